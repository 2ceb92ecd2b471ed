#pragma once
// A program started the way the replayer benchmarks start one: on an offscreen screen of 1920 x 1080,
// with the dummy audio driver and a private home and runtime folder inside the run's own folder, so
// that nothing of the person's own settings or of this process's environment reaches it.

#include <spawn.h>
#include <sys/types.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchPictures.h"

namespace vl::bench {

// Starts `argv` (argv[0] the program's path); the process id, or 0 when it cannot be started.
inline pid_t SpawnOffscreen(std::vector<std::string> argv) {
  namespace fs = std::filesystem;
  const fs::path screen = Folder() / "screen.json";
  std::ofstream(screen) << R"({"screens":[{"name":"Screen","x":0,"y":0,"width":1920,"height":1080,)"
                        << R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})";
  const fs::path home = Folder() / "home", runtime = Folder() / "runtime";
  fs::create_directories(home);
  fs::create_directories(runtime);
  fs::permissions(runtime, fs::perms::owner_all);
  std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen:configfile=" + screen.string(),
                                  "SDL_AUDIODRIVER=dummy", "HOME=" + home.string(),
                                  "XDG_RUNTIME_DIR=" + runtime.string(), "PATH=/usr/bin:/bin"};
  std::vector<char*> envp, args;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0].c_str(), nullptr, nullptr, args.data(), envp.data()) != 0) return 0;
  return pid;
}

}  // namespace vl::bench
