// vl-ini-roundtrip IN OUT: reads IN with the INI class and writes it to OUT with UpdateFile, so one
// can see what the system makes of a file: comments and stray lines gone, sections sorted, CR LF line
// ends, one empty line after each section.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "pool/FastIniFile.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr,
                 "usage: vl-ini-roundtrip IN OUT\n"
                 "Reads the INI file IN and writes it to OUT the way the system writes its files.\n");
    return 2;
  }
  const std::string in = argv[1];
  const std::string out = argv[2];
  // The INI class takes a missing file for an empty one; here that would only hide a mistyped name.
  struct stat info {};
  if (::stat(in.c_str(), &info) != 0) {
    std::fprintf(stderr, "vl-ini-roundtrip: cannot read \"%s\": %s\n", in.c_str(), std::strerror(errno));
    return 1;
  }
  try {
    TFastMemIniFile source(in);
    TFastMemIniFile target(out);
    target.Clear();
    target.SetText(source.GetText());
    target.UpdateFile();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vl-ini-roundtrip: %s\n", e.what());
    return 1;
  }
  return 0;
}
