#pragma once
// Runs of the real single-file stub for its tests: shows packed by hand, a stand-in replayer that
// records how it was started, and a run with a chosen environment.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vl::test::extractor {

// A stand-in replayer: it records where its own name and its arguments lead (every link resolved), its
// working folder and what lies there in the file named by VL_RECORD, and ends with 7.
extern const char* const kStandInReplayer;

struct RunResult {
  int ExitCode = -1;
  std::string Stderr;
};

// Environment entries a run changes: a value, or none to leave the variable out.
using EnvChanges = std::vector<std::pair<std::string, std::optional<std::string>>>;

// Runs `program` without arguments, with TMPDIR and VL_RECORD set and no display (unless `changes`
// give one), and waits for it. `inChild`, when given, runs in the new process just before the
// program starts, with `childArg` (it may call only what is safe after fork), and returns an exit
// code to end with instead, or 0 to go on.
RunResult RunShow(const std::string& program, const std::filesystem::path& tmpDir,
                  const std::filesystem::path& record, EnvChanges changes = {},
                  int (*inChild)(const char*) = nullptr, const char* childArg = nullptr);

std::vector<std::string> Lines(const std::string& text);
std::string U32(std::uint32_t value);

// The real stub followed by the given entries (names and contents taken as they are).
std::string StubWith(const std::vector<std::pair<std::string, std::string>>& files,
                     bool corruptCheck = false);

// Writes `bytes` to `path`, runnable by its owner only.
void MakeExecutable(const std::filesystem::path& path, const std::string& bytes);

}  // namespace vl::test::extractor
