// A replayer stand-in that runs only when the loader finds its library in StartLibs beside it (its
// run path, as the real replayer's): it copies the project it is given into $HOME/genuine and ends
// with its library's exit code.
#include <cstdlib>
#include <fstream>
#include <string>

extern "C" int VlLibraryBesideItExitCode();

int main(int argc, char** argv) {
  const char* home = std::getenv("HOME");
  if (argc < 2 || home == nullptr) return 1;
  std::ifstream project(argv[1], std::ios::binary);
  std::ofstream(std::string(home) + "/genuine", std::ios::binary) << project.rdbuf();
  return VlLibraryBesideItExitCode();
}
