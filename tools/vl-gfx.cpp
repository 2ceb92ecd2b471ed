// vl-gfx convert IN OUT [--quality Q] [--fit WxH]: loads IN through the image machine, optionally
// fits it into W x H (never enlarging), and saves it as OUT in the format of OUT's extension, so one
// can look at what the machine makes of a picture. A PNG converted to JPEG without --fit goes a row
// at a time from the decoder to the encoder, so a picture of any size takes the memory of a few rows.
// A file the machine cannot read is reported and nothing is written; the exit status is then 1, as
// for a file that cannot be saved.
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "model/gfx/GraphicMachine_Prj.h"
#include "platform/picture/PictureFootprint.h"
#include "platform/picture/PngReader.h"
#include "pool/DialogService.h"
#include "pool/FileExtension.h"
#include "pool/ShownText.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: vl-gfx convert IN OUT [--quality Q] [--fit WxH]\n"
               "Loads IN with the image machine and saves it as OUT (format by extension).\n"
               "  --quality Q  for JPEG output, 1..100, rounded down to one of five levels: above 90\n"
               "               gives quality 100, above 70 gives 75, above 50 gives 50, above 30\n"
               "               gives 25, else 10. Without it: 70, which gives 50. Other formats\n"
               "               ignore it.\n"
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
  // Pictures hold text in places (error pictures), which needs a GUI application; offscreen is enough.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  vl::InstallDialogService(std::make_unique<vl::TerminalDialogService>("vl-gfx: "));
  try {
    TGfxMachine& machine = GfxMachine();
    // Without a change of size a PNG goes to a JPEG a row at a time, never held whole.
    const std::string outExt = vl::UpperExtension(out);
    const bool jpeg = outExt == ".JPG" || outExt == ".JPEG" || outExt == ".JPE" || outExt == ".JIF";
    std::string loadError;
    if (fitW == 0 && jpeg && TGfxMachine::ConvertPngToJpeg(in, out, quality, loadError)) {
      if (!loadError.empty()) {
        std::fprintf(stderr, "vl-gfx: \"%s\" could not be read: %s\n", vl::ShownText(in).c_str(),
                     vl::ShownText(loadError, vl::ShownBreaks::Kept).c_str());
        return 1;
      }
      int width = 0, height = 0;
      vl::picture::PngSize(vl::picture::ReadRegularFileHead(in, 24), width, height);
      std::printf("%s: %d x %d\n", vl::ShownText(out).c_str(), width, height);
      return 0;
    }
    if (fitW > 0) {
      machine.LoadFromFileFitted(in, fitW, fitH);
    } else {
      machine.LoadFromFile(in);
    }
    if (machine.LoadFailed) {
      std::fprintf(stderr, "vl-gfx: \"%s\" could not be read: %s\n", vl::ShownText(in).c_str(),
                   vl::ShownText(machine.LoadError, vl::ShownBreaks::Kept).c_str());
      return 1;
    }
    machine.SaveToFile(out, true, quality);
    std::printf("%s: %d x %d\n", vl::ShownText(out).c_str(), machine.Current->Width(),
                machine.Current->Height());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vl-gfx: %s\n", vl::ShownText(e.what(), vl::ShownBreaks::Kept).c_str());
    return 1;
  }
  return 0;
}
