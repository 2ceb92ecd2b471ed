// vl-project-roundtrip IN.VLP OUT.VLP: reads a project with the project reader and writes it with the
// project writer, so one can see what the model makes of a project file. Exit 0, or 1 with the
// message. What the model asks while it reads (about a damaged frame, say) is printed and answered
// with the safe default, which stops the reading.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include "model/PrjDataSaved_Prj.h"
#include "pool/DialogService.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr,
                 "usage: vl-project-roundtrip IN.VLP OUT.VLP\n"
                 "Reads the project IN.VLP and writes it to OUT.VLP the way the editor saves projects.\n");
    return 2;
  }
  const std::string in = argv[1];
  const std::string out = argv[2];
  // The reader takes a missing file for an empty project; here that would only hide a mistyped name.
  struct stat info {};
  if (::stat(in.c_str(), &info) != 0) {
    std::fprintf(stderr, "vl-project-roundtrip: cannot read \"%s\": %s\n", in.c_str(), std::strerror(errno));
    return 1;
  }
  vl::InstallDialogService(std::make_unique<vl::TerminalDialogService>("vl-project-roundtrip: "));
  try {
    TPrjDataSaved project;
    project.LoadFromIniFile(in, true);
    project.SaveToIniFile(out);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vl-project-roundtrip: %s\n", e.what());
    return 1;
  }
  return 0;
}
