#include "model/gfx/MachinePictures.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>

#include "model/Defs_Prj.h"
#include "model/gfx/GraphicMachine_Prj.h"
#include "platform/kestroGfxUtils.h"
#include "platform/picture/JpegCodec.h"
#include "platform/picture/PictureFootprint.h"
#include "platform/picture/PictureLimits.h"

namespace {

// What a load replaces in the machine besides its verdict, taken out for the time of an object's load
// and put back: objects load in the middle of other work of the machine (a publishing run renders its
// slides while it holds a picture).
class MachineStateKeeper {
 public:
  explicit MachineStateKeeper(TGfxMachine& machine)
      : machine_(machine),
        current_(std::move(machine.Current)),
        file_(machine.SourceFileName),
        qualityKnown_(machine.JpegQualityKnown),
        quality_(machine.JpegQuality),
        jpegWidth_(machine.JpegWidth),
        jpegHeight_(machine.JpegHeight) {}
  ~MachineStateKeeper() {
    machine_.Current = std::move(current_);
    machine_.SourceFileName = file_;
    machine_.JpegQualityKnown = qualityKnown_;
    machine_.JpegQuality = quality_;
    machine_.JpegWidth = jpegWidth_;
    machine_.JpegHeight = jpegHeight_;
  }
  MachineStateKeeper(const MachineStateKeeper&) = delete;
  MachineStateKeeper& operator=(const MachineStateKeeper&) = delete;

 private:
  TGfxMachine& machine_;
  std::unique_ptr<TInBitmap> current_;
  std::string file_;
  bool qualityKnown_;
  int quality_;
  std::uint16_t jpegWidth_;
  std::uint16_t jpegHeight_;
};

bool IsJpegName(const std::string& fileName) {
  const std::size_t dot = fileName.rfind('.');
  if (dot == std::string::npos || fileName.find('/', dot) != std::string::npos) return false;
  std::string ext = fileName.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c); });
  return ext == "JPG" || ext == "JPEG";
}

// The divisor at which a JPEG shrunk into the box can be decoded (1 when it is not shrunk or its header
// cannot be read).
int BoxDivisor(const std::string& fileName, int boxWidth, int boxHeight) {
  if (boxWidth <= 0 || boxHeight <= 0 || !IsJpegName(fileName)) return 1;
  int width = 0, height = 0;
  try {
    GetJpegSize(fileName, width, height);
  } catch (const std::exception&) {
    return 1;
  }
  if (width <= boxWidth && height <= boxHeight) return 1;
  return vl::picture::FitScaleDivisor(boxWidth, boxHeight, width, height);
}

// A PNG or JPEG beyond the whole decode's pixel cap, which only a fitted load reads.
bool BeyondTheCap(const std::string& fileName) {
  int width = 0, height = 0;
  return vl::picture::PictureHeaderSize(fileName, width, height) &&
         std::int64_t{width} * height > vl::picture::MaxPicturePixels();
}

// The file loaded into the machine: shrunk to fit into the box as it decodes when it is beyond the cap
// and a box is given, else whole.
void LoadInto(TGfxMachine& machine, const std::string& fileName, int boxWidth, int boxHeight) {
  if (boxWidth > 0 && boxHeight > 0 && BeyondTheCap(fileName))
    machine.LoadFromFileFitted(fileName, boxWidth, boxHeight);
  else
    machine.LoadFromFile(fileName);
}

}  // namespace

namespace vl {

Bitmap32 LoadPictureWithMachine(const std::string& fileName, int boxWidth, int boxHeight) {
  TGfxMachine& machine = GfxMachine();
  MachineStateKeeper keep(machine);
  if (const int divisor = BoxDivisor(fileName, boxWidth, boxHeight); divisor > 1) {
    try {
      Bitmap32 picture = TGfxMachine::DecodeJpegFileScaled(fileName, divisor);
      machine.LoadFailed = false;
      machine.LoadError.clear();
      return picture;
    } catch (const std::exception&) {
      // The machine reads the file whole and gives its verdict (and error picture) below.
    }
  }
  LoadInto(machine, fileName, boxWidth, boxHeight);
  std::unique_ptr<TInBitmap> picture = machine.ExtractCurrent();
  if (!picture) picture = TGfxMachine::LoadErrorPicture("Reader failure");
  return Bitmap32(std::move(*picture));
}

Bitmap32 DecodePictureFitted(const std::string& fileName, int boxWidth, int boxHeight, std::string& error) {
  error.clear();
  if (const int divisor = BoxDivisor(fileName, boxWidth, boxHeight); divisor > 1) {
    try {
      return TGfxMachine::DecodeJpegFileScaled(fileName, divisor);
    } catch (const std::exception&) {
      // Read whole below, which gives the machine's verdict.
    }
  }
  TGfxMachine machine;
  machine.MakesErrorPictures = false;
  LoadInto(machine, fileName, boxWidth, boxHeight);
  std::unique_ptr<TInBitmap> picture = machine.ExtractCurrent();
  if (machine.LoadFailed || !picture || picture->Empty()) {
    error = machine.LoadFailed && !machine.LoadError.empty() ? machine.LoadError : "Reader failure";
    return {};
  }
  return Bitmap32(std::move(*picture));
}

}  // namespace vl
