// vl-gfx convert IN OUT [--quality Q] [--fit WxH]: loads IN through the image machine, optionally
// fits it into W x H (never enlarging), and saves it as OUT in the format of OUT's extension, so one
// can look at what the machine makes of a picture. A file the machine cannot read becomes its error
// picture, which is saved like any other picture.
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "model/gfx/GraphicMachine_Prj.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: vl-gfx convert IN OUT [--quality Q] [--fit WxH]\n"
               "Loads IN with the image machine and saves it as OUT (format by extension).\n"
               "  --quality Q  JPEG quality 1..100 (default: the source's, else 70)\n"
               "  --fit WxH    shrink to fit into W x H, keeping the aspect ratio\n");
  return 2;
}

bool ParseInt(const std::string& text, int& value) {
  char* end = nullptr;
  const long parsed = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || parsed < 1 || parsed > 100000) return false;
  value = static_cast<int>(parsed);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || std::string(argv[1]) != "convert") return Usage();
  const std::string in = argv[2], out = argv[3];
  int quality = -1, fitW = 0, fitH = 0;
  for (int i = 4; i < argc; ++i) {
    const std::string option = argv[i];
    if (i + 1 >= argc) return Usage();
    const std::string value = argv[++i];
    if (option == "--quality") {
      if (!ParseInt(value, quality) || quality > 100) return Usage();
    } else if (option == "--fit") {
      const std::size_t x = value.find('x');
      if (x == std::string::npos || !ParseInt(value.substr(0, x), fitW) ||
          !ParseInt(value.substr(x + 1), fitH))
        return Usage();
    } else {
      return Usage();
    }
  }
  // The error picture draws text, which needs a GUI application (offscreen is enough).
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  try {
    TGfxMachine& machine = GfxMachine();
    machine.LoadFromFile(in);
    if (machine.SourceFileName.empty())
      std::fprintf(stderr, "vl-gfx: \"%s\" could not be read; writing the error picture\n", in.c_str());
    if (fitW > 0) machine.Resize(fitW, fitH, true);
    machine.SaveToFile(out, true, quality);
    std::printf("%s: %d x %d\n", out.c_str(), machine.Current->Width(), machine.Current->Height());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vl-gfx: %s\n", e.what());
    return 1;
  }
  return 0;
}
