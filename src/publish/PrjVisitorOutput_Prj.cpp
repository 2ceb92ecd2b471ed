#include "publish/PrjVisitorOutput_Prj.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "model/MediaObject_VL.h"
#include "model/MediaPaths.h"
#include "model/ModelHost.h"
#include "model/PrjDataSaved_Prj.h"
#include "model/SlideNodes_Prj.h"
#include "model/gfx/GraphicMachine_Prj.h"
#include "platform/kestroGfxUtils.h"
#include "platform/picture/JpegCodec.h"
#include "platform/picture/PictureFootprint.h"
#include "platform/picture/PictureLimits.h"
#include "platform/picture/PngReader.h"
#include "pool/Assert.h"
#include "pool/DialogService.h"
#include "pool/Exceptions.h"
#include "pool/RegularFile.h"
#include "pool/SharedFolderLinks.h"
#include "pool/WriteRefusal.h"
#include "pool/kestroError.h"
#include "pool/kestroEssentials.h"
#include "pool/kestroStrings.h"
#include "publish/MediaContent_Prj.h"
#include "publish/PictureJob_Prj.h"
#include "publish/PrjVisitorOutputHTML_Prj.h"
#include "publish/ProgramFolder.h"
#include "publish/ReplayerPlacement.h"
#include "publish/SingleFileOutput_Prj.h"

namespace fs = std::filesystem;

namespace {

// The piece a copy reads and writes at a time.
constexpr std::size_t kCopyChunk = 1 << 20;
// Names tried for a copy's temporary file before giving up: more than any folder has taken.
constexpr int kTempAttempts = 100;

constexpr const char* kImagesNotice =
    "Images in generated slides in the output are processed so they will not be larger than necessary in "
    "relation to the project frame size, set via the menu option: \"Project\", \"Edit Settings\". \r\n\r\nIf "
    "you only need to process graphics, use the output type option \"Graphics processing only\"";
constexpr const char* kMidiNotice =
    "The Midi music in the project cannot be replayed in the replayer and is not included in the results. "
    "\r\n(Tip: you can find software products to convert from midi to mp3).\r\n\r\n";
constexpr const char* kHtmlFlatNotice =
    "When outputting as HTML, all slides with text or image objects will be converted to flat images in the "
    "resulting output.\r\n\r\n";
constexpr const char* kHtmlTransitionNotice =
    "When outputting as HTML, there will be no transitions in the resulting output. This ensures the slide "
    "show can be displayed using any browser on any computer.\r\n\r\n";

bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

std::string FileNameOf(const std::string& path) {
  const std::size_t sep = path.find_last_of("/\\");
  return sep == std::string::npos ? path : path.substr(sep + 1);
}

// The extension with its dot, "" without one; names stored on Windows may use "\".
std::string ExtensionOf(const std::string& path) {
  const std::string name = FileNameOf(path);
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
  return s;
}

std::string Replace(std::string text, const std::string& placeholder, const std::string& value) {
  const std::size_t at = text.find(placeholder);
  if (at != std::string::npos) text.replace(at, placeholder.size(), value);
  return text;
}

// A notice the user can silence; shown through the editor's message viewer, nowhere without a host.
void Notice(const std::string& id, const std::string& text) {
  if (vl::ModelHost* host = vl::Host()) host->InformSilenceable(id, text);
}

// Copies the open file `in` into the open file `out`; false with errno set when a read or write fails.
bool CopyBytes(int in, int out) {
  std::string buffer(kCopyChunk, '\0');
  for (;;) {
    const ssize_t got = ::read(in, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = ::write(out, buffer.data() + done, static_cast<std::size_t>(got - done));
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) return false;
      done += put;
    }
  }
}

// Copies source over target so that target is never seen half written: the bytes go to a temporary
// file beside it, which is then renamed. The copy keeps the source's permission bits (the replayer
// stays executable). Raises EFCreateError naming the target.
void CopyFileReplacing(const std::string& source, const std::string& target) {
  const auto failed = [&](const std::string& reason) {
    return EFCreateError("Cannot copy \"" + source + "\" to \"" + target + "\". " + reason);
  };
  std::string refused;
  vl::FollowLinksAsSystem(target, refused);
  if (!refused.empty()) throw failed(vl::RefusedLinkReason(refused));
  // A device or FIFO under the name stays what it is.
  if (const std::string reason = vl::NotReplaceableReason(target); !reason.empty()) throw failed(reason);
  // Non-blocking, so that a pipe in the source's place is refused instead of waited on.
  const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (in < 0) throw failed(std::strerror(errno));
  struct stat info {};
  const bool statted = ::fstat(in, &info) == 0;
  if (!statted || !S_ISREG(info.st_mode)) {
    const std::string reason = statted ? "Not a regular file" : std::strerror(errno);
    ::close(in);
    throw failed(reason);
  }
  // The temporary file is made anew, never opened through a link or file already under its name (in
  // a shared output folder that may be another user's): a name that is taken is passed over.
  const fs::path to(target);
  const std::string stem = ".~" + to.filename().string() + "." + std::to_string(::getpid());
  std::string temp;
  int out = -1;
  for (int attempt = 0; attempt < kTempAttempts && out < 0; ++attempt) {
    temp = (to.parent_path() / (attempt == 0 ? stem : stem + "." + std::to_string(attempt))).string();
    out = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0 && errno != EEXIST) break;
  }
  if (out < 0) {
    const int error = errno;
    ::close(in);
    throw failed(std::strerror(error));
  }
  int error = CopyBytes(in, out) ? 0 : errno;
  ::close(in);
  if (error == 0 && ::fchmod(out, info.st_mode & 07777) != 0) error = errno;
  if (::close(out) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temp.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temp.c_str());
    throw failed(std::strerror(error));
  }
}

bool IsMidiNode(const TVLNodeData& node) {
  if (dynamic_cast<const TAudioNode*>(&node) == nullptr) return false;
  const std::string ext = Lower(ExtensionOf(node.GetMediaFilePath()));
  return ext == ".mid" || ext == ".midi";
}

// The size the output's picture steps (crop, scale, fit, border) give a w x h picture.
vl::Point ProcessedSize(int w, int h, const TOutputPictureSettings& s, int sideX, int sideY) {
  if (s.UseAspect) {
    const vl::Rect keep = vl::AspectCropRect(w, h, s.AspectW, s.AspectH, sideX, sideY);
    w = keep.Right - keep.Left;
    h = keep.Bottom - keep.Top;
  }
  if (s.ScalePct != 100) {
    const vl::Point scaled = vl::ScaledSize(w, h, s.ScalePct);
    w = scaled.X;
    h = scaled.Y;
  }
  const vl::Point fitted = vl::FittedSize(w, h, s);
  w = fitted.X;
  h = fitted.Y;
  if (s.UseBorderColor && s.UseMinSize) {
    w = std::max(s.MinWidth, w);
    h = std::max(s.MinHeight, h);
  }
  return {w, h};
}

// Camera pictures are far larger than a show needs. A background JPEG whose picture steps give the
// same size from a copy decoded at 1/2, 1/4 or 1/8 at the DCT level is loaded that way: the steps
// then shrink a quarter (or less) of the pixels to the same result. Only while one object loads its
// picture; every other picture comes from the source installed before.
class ScaledJpegSource : public vl::ObjectPictureSource {
 public:
  ScaledJpegSource(std::string file, int divisor)
      : inner_(vl::PictureSource()), file_(std::move(file)), divisor_(divisor) {
    previous_ = vl::InstallPictureSource(this);
  }
  ScaledJpegSource(const ScaledJpegSource&) = delete;
  ScaledJpegSource& operator=(const ScaledJpegSource&) = delete;
  ~ScaledJpegSource() override { vl::InstallPictureSource(previous_); }

  vl::Bitmap32 LoadPicture(const std::string& fileName) override {
    if (divisor_ > 1 && fileName == file_) {
      try {
        // A PNG (one beyond the whole decode's cap) is shrunk as its rows come, never held whole.
        int width = 0, height = 0;
        if (vl::picture::PngSize(vl::picture::ReadRegularFileHead(fileName, 24), width, height)) {
          if (std::optional<vl::Bitmap32> shrunk = vl::picture::DecodePngFileResized(
                  fileName, (width + divisor_ - 1) / divisor_, (height + divisor_ - 1) / divisor_))
            return std::move(*shrunk);
          return inner_.LoadPicture(fileName);
        }
        // Read only as a regular file: a FIFO under the name would hold the run for good.
        const std::string bytes = vl::RegularFile::ReadWhole(fileName, std::int64_t{1} << 30, fileName);
        return vl::picture::DecodeJpegScaled(bytes, divisor_, false, fileName);
      } catch (const std::exception&) {
        // The usual loader gives its error picture for what cannot be decoded.
      }
    }
    return inner_.LoadPicture(fileName);
  }
  // Any other picture is shown as the source before shows it (an index cell's slide from its pictures
  // decoded at the cell's size), not read whole here.
  vl::PictureToShow LoadPictureToShow(const std::string& fileName, int boxWidth, int boxHeight) override {
    if (divisor_ > 1 && fileName == file_) return {LoadPicture(fileName), {0, 0}};
    return inner_.LoadPictureToShow(fileName, boxWidth, boxHeight);
  }
  vl::Bitmap32 NodePicture(TPrjData* project, int nodeIndex) override {
    return inner_.NodePicture(project, nodeIndex);
  }
  vl::Bitmap32 TextPicture(const std::string& text) override { return inner_.TextPicture(text); }
  bool PlainTextOnly() const override { return inner_.PlainTextOnly(); }

 private:
  vl::ObjectPictureSource& inner_;
  vl::ObjectPictureSource* previous_ = nullptr;
  std::string file_;
  int divisor_;
};

// Scaled sources for several pictures, taken back in the opposite order to their installing, so each
// puts back the source installed before it.
class ScaledSources {
 public:
  ScaledSources() = default;
  ScaledSources(const ScaledSources&) = delete;
  ScaledSources& operator=(const ScaledSources&) = delete;
  ~ScaledSources() {
    while (!sources_.empty()) sources_.pop_back();
  }
  void Add(const std::string& file, int divisor) {
    sources_.push_back(std::make_unique<ScaledJpegSource>(file, divisor));
  }

 private:
  std::vector<std::unique_ptr<ScaledJpegSource>> sources_;
};

// The divisor a PNG or JPEG beyond the whole decode's cap is decoded at (a whole decode cannot give it
// at all), when its processed picture is shown at `shown`: the largest of 8, 4 and 2 whose copy,
// within the cap, the picture steps still only shrink to it; 8 when none does.
int DivisorBeyondCap(int width, int height, vl::Point shown, const TOutputPictureSettings& settings,
                     int sideX, int sideY) {
  for (int divisor : {8, 4, 2}) {
    const int w = (width + divisor - 1) / divisor, h = (height + divisor - 1) / divisor;
    if (std::int64_t{w} * h > vl::picture::MaxPicturePixels()) break;
    const vl::Point processed = ProcessedSize(w, h, settings, sideX, sideY);
    if (processed.X >= shown.X && processed.Y >= shown.Y) return divisor;
  }
  return 8;
}

// The divisor for a picture object's PNG or JPEG beyond the cap: what the object shows of the
// processed picture is what the copy must still cover.
int OversizedDivisor(TVLImageObject& image, int width, int height, const TOutputPictureSettings& settings,
                     TFrameNodeData& node) {
  const int sideX = node.GetAspectSelectedSideX(), sideY = node.GetAspectSelectedSideY();
  const vl::Point whole = ProcessedSize(width, height, settings, sideX, sideY);
  vl::Point shown = whole;
  if (image.GetShrinkToFit() && image.GetWidth() > 0 && image.GetHeight() > 0 &&
      (image.GetWidth() < whole.X || image.GetHeight() < whole.Y)) {
    const double s = std::min(static_cast<double>(image.GetWidth()) / whole.X,
                              static_cast<double>(image.GetHeight()) / whole.Y);
    shown = {std::max(1, static_cast<int>(std::ceil(whole.X * s))),
             std::max(1, static_cast<int>(std::ceil(whole.Y * s)))};
  }
  return DivisorBeyondCap(width, height, shown, settings, sideX, sideY);
}

// The divisor a picture slide's PNG or JPEG is decoded at when only the graphics are processed: 1
// within the cap, where the whole decode is what the steps start from; beyond it, the copy the
// processed picture is still only shrunk from.
int ImageNodeDivisor(TImageNodeData& node, const std::string& file, const TOutputPictureSettings& settings) {
  int width = 0, height = 0;
  const std::string ext = Lower(ExtensionOf(file));
  try {
    if (ext == ".jpg" || ext == ".jpeg")
      GetJpegSize(file, width, height);
    else if (!vl::picture::PngSize(vl::picture::ReadRegularFileHead(file, 24), width, height))
      return 1;
  } catch (const std::exception&) {
    return 1;
  }
  if (width <= 0 || height <= 0 || std::int64_t{width} * height <= vl::picture::MaxPicturePixels()) return 1;
  const int sideX = node.GetAspectSelectedSideX(), sideY = node.GetAspectSelectedSideY();
  return DivisorBeyondCap(width, height, ProcessedSize(width, height, settings, sideX, sideY), settings,
                          sideX, sideY);
}

// The largest DCT divisor at which the background's picture steps give exactly what the whole
// picture gives, or, where the object shrinks the processed picture into its box, at which the
// processed copy still covers what the object shows at the very size it shows the whole picture (1
// when nothing is gained or the size could depend on the decoded size); beyond the whole decode's cap,
// for any picture object, the one OversizedDivisor gives.
int BackgroundDecodeDivisor(TFrameNodeData& node, TVLImageObject& image, const std::string& file,
                            const TOutputPictureSettings& settings) {
  if (image.GetTile() || image.EffectiveVertAutoSize() || image.EffectiveHorzAutoSize() ||
      image.GetNodeRefIdx() != -1)
    return 1;
  const std::string ext = Lower(ExtensionOf(file));
  int width = 0, height = 0;
  if (ext == ".jpg" || ext == ".jpeg") {
    // The size the photo is seen at: the scaled decoder turns it by its orientation as well.
    try {
      GetJpegSize(file, width, height);
    } catch (const std::exception&) {
      return 1;
    }
    // Beyond the cap every picture object, a slide's own pictures as well as its background, can only
    // be decoded scaled; within it only the background's steps are known to give the same size.
    if (width > 0 && height > 0 && std::int64_t{width} * height > vl::picture::MaxPicturePixels())
      return OversizedDivisor(image, width, height, settings, node);
    if (!image.GetIsBackground()) return 1;
  } else {
    // A PNG beyond the whole decode's cap is shrunk as it decodes; within it, it is read whole as
    // before. Never waits on a FIFO: what is no regular file has no head.
    if (!vl::picture::PngSize(vl::picture::ReadRegularFileHead(file, 24), width, height) ||
        std::int64_t{width} * height <= vl::picture::MaxPicturePixels())
      return 1;
    return OversizedDivisor(image, width, height, settings, node);
  }
  if (width <= 0 || height <= 0) return 1;
  const int sideX = node.GetAspectSelectedSideX(), sideY = node.GetAspectSelectedSideY();
  const vl::Point whole = ProcessedSize(width, height, settings, sideX, sideY);
  // A camera picture shown in a screen-sized box: only that much of it needs decoding. A border that
  // pads the processed picture to a least size would frame a smaller copy differently.
  const bool fitted = !(settings.UseBorderColor && settings.UseMinSize);
  const int boxW = image.GetWidth(), boxH = image.GetHeight();
  const bool shrink = image.GetShrinkToFit();
  const vl::Point shown = FittedToObjectSize(whole.X, whole.Y, boxW, boxH, shrink);
  for (int divisor : {8, 4, 2}) {
    const int w = (width + divisor - 1) / divisor, h = (height + divisor - 1) / divisor;
    const vl::Point processed = ProcessedSize(w, h, settings, sideX, sideY);
    // The steps must shrink from the decoded copy as they do from the whole picture...
    if (w >= whole.X && h >= whole.Y && processed == whole) return divisor;
    // ...or the object must shrink the copy to what it shows of the whole picture, never enlarge it.
    if (fitted && shown != whole && processed.X >= shown.X && processed.Y >= shown.Y &&
        FittedToObjectSize(processed.X, processed.Y, boxW, boxH, shrink) == shown)
      return divisor;
  }
  return 1;
}

}  // namespace

// --- TInstalledFiles

void TInstalledFiles::Add(const std::string& source, const std::string& copy) {
  Sources.push_back(source);
  Copies.push_back(copy);
}

std::string TInstalledFiles::Find(const std::string& source) const {
  for (std::size_t i = 0; i < Sources.size(); ++i)
    if (EqualsIgnoringCase(Sources[i], source)) return Copies[i];
  return {};
}

// --- Process-wide

std::string& OutputStartPage() {
  static std::string page;
  return page;
}

std::string ElementsFolder() {
  return ksEssentials().AppPath() + "Elements";
}

std::unique_ptr<TPrjVisitorOutput> ProduceVisitor(std::uint8_t purpose) {
  switch (purpose) {
    case TPrjVisitorOutput::PurposeDisk:
    case TPrjVisitorOutput::PurposeCD:
    case TPrjVisitorOutput::PurposeGraphics:
    case TPrjVisitorOutput::PurposePreview:
      return std::make_unique<TPrjVisitorOutputFiles>();
    case TPrjVisitorOutput::PurposeHTML:
      return std::make_unique<TPrjVisitorOutputHTML>();
    default:
      break;
  }
  ksError().ProgError("Illegal purpose type", "ProduceVisitor");
  return nullptr;  // ProgError raises
}

// --- TPrjVisitorOutput

TPrjVisitorOutput::TPrjVisitorOutput() = default;

TPrjVisitorOutput::~TPrjVisitorOutput() = default;

void TPrjVisitorOutput::Setup(TPrjDataSaved* project, const TPublishSettings& settings,
                              vl::OutputProgress* progress) {
  SourceProject = project;
  Settings = settings;
  Progress = progress;
  IsSetUp = true;
}

std::string TPrjVisitorOutput::GetExeName() const {
  if (Settings.SingleFile && !Settings.SingleFileName.empty())
    return ::GetExeName(true, Settings.SingleFileName, Settings.DestFolder);
  return ::GetExeName(Settings.SingleFile, SourceProject ? SourceProject->FileName : std::string(),
                      Settings.DestFolder);
}

bool TPrjVisitorOutput::Run(bool rangeOnly) {
  VL_ASSERT(IsSetUp, "The publishing visitor was not set up");
  VL_ASSERT(SourceProject != nullptr, "The publishing visitor has no project");
  FailureMessage.clear();
  UnreadPictures.Clear();
  const std::string dest = Settings.DestFolder;
  const bool singleFile =
      Settings.SingleFile && (Settings.Purpose == PurposeDisk || Settings.Purpose == PurposeCD);
  try {
    // Nothing is written where others could later put their own files in the place of the replayer's.
    if (Settings.IncludePlayer || singleFile)
      if (const std::string refusal = vl::ProgramFolderRefusal(dest); !refusal.empty())
        throw Exception(refusal);
    // This run's own folder, gone when the run ends however it ends.
    std::unique_ptr<TSingleFileWorkFolder> work;
    bool result = false;
    try {
      if (singleFile) {
        work = std::make_unique<TSingleFileWorkFolder>();
        Settings.DestFolder = work->Path();
      } else {
        // A show without its own replayer (the editor's preview) plays in the program folder's.
        RunProgram = "\"" + (Settings.IncludePlayer ? dest : ElementsFolder()) + "/Start.exe\"";
        RunParameters = "\"" + dest + "/" + ProjectFileName + "\"";
      }
      result = Execute(rangeOnly) && !Aborted;
    } catch (...) {
      Settings.DestFolder = dest;
      throw;
    }
    Settings.DestFolder = dest;
    if (Settings.Autorun) {
      sources_.CheckTarget(Settings.DestFolder + "/AUTORUN.INF");
      WriteAutorunInf(Settings.DestFolder, GetExeName());
    }
    if (result && singleFile) {
      sources_.CheckTarget(Settings.DestFolder + "/" + GetExeName());
      RunProgram = PackSingleFile(ExtractorStubPath(), work->Path(), Settings.DestFolder, GetExeName());
      RunParameters.clear();
    }
    if (result && !UnreadPictures.Empty() && Settings.Purpose != PurposePreview)
      vl::ShowMessage(vl::MsgKind::Warning, UnreadPictures.NoticeText(), vl::mbOK);
    return result;
  } catch (const EAbort&) {
    Notice("SlideShowOutputAborted", AbortedText);
    return false;
  } catch (const std::exception& e) {
    FailureMessage = Replace(FailedText, "%s", e.what());
    vl::ShowMessage(vl::MsgKind::Error, FailureMessage, vl::mbOK);
    throw EAbort();
  }
}

bool TPrjVisitorOutput::Execute(bool range) {
  rangeOnly_ = range;
  return TPrjVisitor::Execute(range);
}

void TPrjVisitorOutput::BeginVisit() {
  // The walk runs no end step when its begin step fails: the run is released here then.
  try {
    StartRun();
  } catch (...) {
    ReleaseRun();
    throw;
  }
}

void TPrjVisitorOutput::ReleaseRun() {
  // The workers go first: they hold copies of this run's palette and logo.
  workers_.reset();
  owedSteps_.clear();
  Project = nullptr;
  copy_.reset();
  recorder_.reset();
  if (pictures_) {
    pictures_->ClearPalette();
    pictures_->ClearLogo();
  }
  if (Progress) Progress->Finish();
}

void TPrjVisitorOutput::CollectSources() {
  sources_.Clear();
  sources_.Add(SourceProject->FileName);
  for (int i = 0; i < SourceProject->GetCount(); ++i) {
    const TVLNodeData* node = SourceProject->GetItem(i);
    if (node == nullptr) continue;
    sources_.Add(ResolveMedia(node->GetMediaFilePath()));
    const auto* frame = dynamic_cast<const TFrameNodeData*>(node);
    for (int k = 0; frame != nullptr && k < frame->GetObjectCount(); ++k)
      if (const auto* image = dynamic_cast<const TVLImageObject*>(frame->GetObject(k)))
        sources_.Add(image->ResolvedFileName());
  }
  const TLogoSettings logo = LogoSettingsOf(*SourceProject);
  sources_.Add(ResolveMedia(logo.LogoImageFileName));
  sources_.Add(ResolveMedia(logo.LogoMaskFileName));
}

void TPrjVisitorOutput::StartRun() {
  TPrjVisitor::BeginVisit();
  OutputStartPage().clear();
  nodeNumber_ = 0;
  CollectSources();

  // Element files.
  const auto copyElement = [this](const std::string& name) {
    sources_.CheckTarget(Settings.DestFolder + "/" + name);
    CopyFileReplacing(ElementsFolder() + "/" + name, Settings.DestFolder + "/" + name);
  };
  // The replayer travels with its libraries, so that the show plays where Vellumark is not installed.
  if (Settings.IncludePlayer)
    vl::PlaceReplayer(ElementsFolder(), Settings.DestFolder,
                      [this](const std::string& target) { sources_.CheckTarget(target); });
  if (Settings.Purpose == PurposeHTML)
    for (const char* name : {"None.GIF", "Menu.GIF", "Prev.GIF", "Next.GIF", "Exit.GIF"}) copyElement(name);

  // The working copy; the project being published is only read.
  copy_ = std::make_unique<TPrjDataSaved>();
  copy_->Assign(*SourceProject);
  Project = copy_.get();
  // A frame size that follows the global defaults is written as the project's own, so the show plays
  // at the size the author saw wherever it is replayed.
  copy_->SetFrameWidth(copy_->GetFrameWidth());
  copy_->SetFrameHeight(copy_->GetFrameHeight());
  if (Settings.DropImageSlideTexts) copy_->SetShowTextInImageSlides(false);

  pictures_ = std::make_unique<TOutputPictures>(GfxMachine());
  pictures_->Settings = Settings.Pictures;
  pictures_->Purpose = Settings.Purpose;
  pictures_->DestFolder = Settings.DestFolder;
  pictures_->Format = Settings.Format;
  pictures_->ColourDepth = Settings.ColourDepth;
  pictures_->JpegQuality = Settings.JpegQuality;
  pictures_->Sources = &sources_;
  pictures_->Unread = &UnreadPictures;
  recorder_ = std::make_unique<TRecordingPictureSource>(UnreadPictures, GfxMachine());
  TLogoSettings logo = LogoSettingsOf(*copy_);
  // Logo files stored by bare name lie beside the project, like its media.
  logo.LogoImageFileName = ResolveMedia(logo.LogoImageFileName);
  logo.LogoMaskFileName = ResolveMedia(logo.LogoMaskFileName);
  pictures_->LoadLogoSettings(logo);

  if (Settings.Purpose != PurposeGraphics && Settings.Purpose != PurposePreview)
    Notice("OutputImagesProcessed", kImagesNotice);
  ConvertNodesToFrames();

  naming_ = std::make_unique<TOutputNaming>(*this, Settings.MinDigits, Settings.KeepSourceNames);
  for (int i = 0; i < copy_->GetCount(); ++i) naming_->NodeOutputName(i);

  // What a preview plays stays where it is; every other output copies its sounds. A file that is not
  // what its slide says is named even where MIDI music goes anyway.
  if (Settings.Purpose != PurposePreview) LeaveOutFalseAudio();
  const bool midiRemoved = Settings.Purpose != PurposeHTML && RemoveMidiNodes();
  if (Settings.Purpose != PurposePreview) ShowNotices(midiRemoved);

  const bool superPalette = Settings.ColourDepth == 0 && Settings.ColourReduction == 1;
  if (Progress) Progress->StartMainJob(Settings.JobTitle, copy_->GetCount() + (superPalette ? 1 : 0));
  ChoosePalette();

  // The project file of an earlier run would make the folder look like a finished show while this one
  // writes over its slides: it goes before the first of them, and the new one comes when all are done.
  if (WritesProjectFile()) RemoveEarlierProjectFile();

  committed_ = 0;
  jobs_.clear();
  owedSteps_.clear();
  steppedJobs_ = 0;
  if (Settings.Purpose == PurposeDisk || Settings.Purpose == PurposeCD ||
      Settings.Purpose == PurposeGraphics) {
    const int count = PictureWorkers > 0
                          ? PictureWorkers
                          : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    workers_ = std::make_unique<TPictureWorkers>(count, *pictures_);
  }
}

std::size_t TPrjVisitorOutput::SubmitPictureJob(TPictureJob job, bool missingByName,
                                                std::function<void()> restore) {
  jobs_.push_back({UnreadPictures.Reserve(), missingByName, std::move(restore)});
  return workers_->Submit(std::move(job));
}

void TPrjVisitorOutput::SettleJobs(std::size_t count) {
  for (;;) {
    const std::size_t submitted = workers_->Submitted();
    while (committed_ < submitted && workers_->Ended(committed_)) CommitJob(committed_++);
    while (!Aborted && !owedSteps_.empty() && owedSteps_.front().Jobs <= committed_) {
      const OwedStep step = std::move(owedSteps_.front());
      owedSteps_.pop_front();
      steppedJobs_ = step.Jobs;
      if (!Progress) continue;
      if (!step.Started) Progress->StartSubJob(step.SubJob, 1);
      Progress->Step();
      if (Progress->Cancelled()) CancelJobs();
    }
    // Also while no step comes: a long picture must not hold off the user's cancel.
    if (!Aborted && Progress && Progress->Cancelled()) CancelJobs();
    if (committed_ >= std::min(count, submitted)) return;
    workers_->WaitFor(committed_, std::chrono::milliseconds(20));
  }
}

void TPrjVisitorOutput::CommitJob(std::size_t number) {
  const TPictureWorkers::Outcome outcome = workers_->OutcomeOf(number);
  const TPictureJob& job = workers_->Job(number);
  switch (outcome.Kind) {
    case TPictureWorkers::End::Written:
      VL_ASSERT(outcome.Written == job.Target, "The picture job wrote another file than planned");
      break;
    case TPictureWorkers::End::Unread: {
      // As the walk's loader records it: for objects a missing file by its name, else the reader's
      // reason (a device or FIFO under the name exists and is refused as no regular file).
      std::error_code error;
      const std::string reason =
          !jobs_[number].MissingByName || fs::exists(job.File, error)
              ? outcome.LoadError
              : "File \"" + fs::path(job.File).filename().string() + "\" does not exist";
      UnreadPictures.AddAt(jobs_[number].UnreadPlace, job.File, reason);
      // The slide shows the error picture, which only this thread may draw.
      if (!Aborted)
        FinishPictureJob(job, UnreadJobPicture(outcome.LoadError), workers_->MainMachine(),
                         workers_->MainPictures(), {});
      break;
    }
    case TPictureWorkers::End::Failed:
      workers_->Stop();
      std::rethrow_exception(outcome.Error);
    default:
      break;
  }
}

std::unique_ptr<TLinkedPictureSource> TPrjVisitorOutput::DecodeLinkedPictures(TFrameNodeData& node) {
  TLinkedPicturePlan plan = PlanLinkedPictures(node, *Project);
  if (plan.Keys.empty()) return nullptr;
  std::vector<std::size_t> numbers;
  for (const TLinkedPictureKey& key : plan.Keys) {
    TPictureJob job;
    job.File = key.File;
    job.BoxWidth = key.BoxWidth;
    job.BoxHeight = key.BoxHeight;
    job.LinkedScale = key.Scale;
    numbers.push_back(SubmitPictureJob(std::move(job), false, [] {}));
  }
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    // Settling the first also delivers the steps of the nodes before this one.
    SettleJobs(numbers[i] + 1);
    if (Aborted) return nullptr;
    if (!Progress) continue;
    if (i == 0) {
      Progress->StartSubJob("Slide " + std::to_string(nodeNumber_), static_cast<int>(numbers.size()) + 1);
      linkedSubJob_ = true;
    }
    Progress->Step();
    if (Progress->Cancelled()) {
      CancelJobs();
      return nullptr;
    }
  }
  const std::vector<TLinkedPictureKey> keys = plan.Keys;
  auto source = std::make_unique<TLinkedPictureSource>(std::move(plan));
  for (std::size_t i = 0; i < numbers.size(); ++i)
    source->Keep(keys[i], workers_->OutcomeOf(numbers[i]).Linked);
  return source;
}

void TPrjVisitorOutput::CancelJobs() {
  if (Aborted) return;
  Aborted = true;
  workers_->Stop();
  const std::size_t submitted = workers_->Submitted();
  for (std::size_t n = steppedJobs_; n < submitted; ++n) {
    if (workers_->OutcomeOf(n).Kind == TPictureWorkers::End::Written) {
      std::error_code ignored;
      fs::remove(workers_->Job(n).Target, ignored);
    }
    jobs_[n].Restore();
  }
  // Nothing of those nodes is committed: not even a picture they could not read.
  committed_ = std::max(committed_, submitted);
}

void TPrjVisitorOutput::ConvertNodesToFrames() {
  for (int i = 0; i < copy_->GetCount(); ++i) {
    TVLNodeData* node = copy_->GetItem(i);
    if (node == nullptr) continue;
    const int kind = node->GetKind();
    if (kind == TVLNodeData::KindImage && Settings.Purpose != PurposeGraphics) {
      auto* image = dynamic_cast<TImageNodeData*>(node);
      VL_ASSERT(image != nullptr, "A picture node of another class");
      std::unique_ptr<TFrameNodeData> frame =
          TFrameNodeData::CreateFromImageNode(*image, copy_->Settings.get(), copy_.get());
      copy_->ReplaceItem(i, std::move(frame));
    } else if (kind == TVLNodeData::KindSlide) {
      // The replayer plays no template slides: they become frame slides with the same objects.
      std::unique_ptr<TVLNodeData> frame =
          TVLNodeData::CreateOfKind(TVLNodeData::KindFrame, copy_->Settings.get(), copy_.get());
      frame->AssignFrom(*node);
      copy_->ReplaceItem(i, std::move(frame));
    }
  }
}

bool TPrjVisitorOutput::RemoveNodes(const std::function<bool(int)>& drop) {
  bool removed = false;
  int i = 0;
  while (i < copy_->GetCount()) {
    if (copy_->GetItem(i) == nullptr || !drop(i)) {
      ++i;
      continue;
    }
    copy_->DeleteNode(i);
    removed = true;
    // The range names nodes of the whole project; it follows the nodes it named.
    if (i < RangeFirst) {
      --RangeFirst;
      --RangeLast;
    } else if (i <= RangeLast) {
      --RangeLast;
    }
  }
  // Every node of the range went: nothing is left to publish.
  if (rangeOnly_ && RangeLast < RangeFirst) copy_->Clear();
  return removed;
}

bool TPrjVisitorOutput::RemoveMidiNodes() {
  return RemoveNodes([this](int i) { return IsMidiNode(*copy_->GetItem(i)); });
}

void TPrjVisitorOutput::LeaveOutFalseAudio() {
  RemoveNodes([this](int i) {
    if (rangeOnly_ && (i < RangeFirst || i > RangeLast)) return false;
    const TVLNodeData& node = *copy_->GetItem(i);
    if (dynamic_cast<const TAudioNode*>(&node) == nullptr) return false;
    const std::string file = ResolveMedia(node.GetMediaFilePath());
    std::error_code error;
    if (file.empty() || !fs::is_regular_file(file, error)) return false;
    const std::string problem = vl::output::AudioFileProblem(file);
    if (problem.empty()) return false;
    UnreadPictures.AddLeftOut(file, problem);
    return true;
  });
}

void TPrjVisitorOutput::ShowNotices(bool midiRemoved) {
  std::string text;
  if (midiRemoved) text += kMidiNotice;
  if (Settings.Purpose == PurposeHTML) {
    if (copy_->HasNodeOfKind(TVLNodeData::KindFrame) || copy_->HasNodeOfKind(TVLNodeData::KindSlide))
      text += kHtmlFlatNotice;
    text += kHtmlTransitionNotice;
  }
  if (!text.empty()) Notice("SlideShowOutputNotes", text);
}

std::vector<std::string> TPrjVisitorOutput::PalettePictures() const {
  std::vector<std::string> files;
  for (int i = 0; i < copy_->GetCount(); ++i) {
    const auto* image = dynamic_cast<const TImageNodeData*>(copy_->GetItem(i));
    if (image == nullptr) continue;
    // Image slides have become frames here except for graphics processing; their pictures feed it.
    if (const auto* frame = dynamic_cast<const TFrameNodeData*>(image); frame && !frame->GetWasImageSlide())
      continue;
    const std::string file = ResolveMedia(image->GetMediaFilePath());
    if (!file.empty()) files.push_back(file);
  }
  return files;
}

void TPrjVisitorOutput::ChoosePalette() {
  const bool superPalette = Settings.ColourDepth == 0 && Settings.ColourReduction == 1;
  if (superPalette && Progress) Progress->StartSubJob("Generating a Super Palette", copy_->GetCount());
  std::function<void()> step;
  if (Progress) step = [this] { Progress->Step(); };
  pictures_->ChoosePalette(Settings.ColourDepth, Settings.ColourReduction, Settings.UserPalette,
                           superPalette ? PalettePictures() : std::vector<std::string>(), step);
}

bool TPrjVisitorOutput::WritesProjectFile() const {
  return Settings.Purpose != PurposeHTML && Settings.Purpose != PurposeGraphics;
}

void TPrjVisitorOutput::RemoveEarlierProjectFile() {
  const std::string file = Settings.DestFolder + "/" + ProjectFileName;
  // Only the user's own file, never a link (a link of the user's own is written through at the end,
  // as the system follows it) nor a file this run reads (it refuses to write over that at the end).
  struct stat info {};
  if (::lstat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() ||
      sources_.Contains(file))
    return;
  if (::unlink(file.c_str()) != 0 && errno != ENOENT)
    throw EFCreateError("Cannot remove the earlier project file \"" + file + "\". " + std::strerror(errno));
}

void TPrjVisitorOutput::EndVisit() {
  TPrjVisitor::EndVisit();
  // Whatever happens to the save, the copy goes and the machine forgets this run's palette.
  struct Cleanup {
    TPrjVisitorOutput& v;
    ~Cleanup() { v.ReleaseRun(); }
  } cleanup{*this};
  // Every picture handed out lies before wherever the walk ended: the first of them that failed is
  // the run's failure, as it would have been without workers.
  if (workers_) SettleJobs(workers_->Submitted());
  // A show folder holds its project file only when every slide of it was written: a cancelled walk
  // writes none.
  if (Finished && !Aborted && WritesProjectFile()) {
    sources_.CheckTarget(Settings.DestFolder + "/" + ProjectFileName);
    HoldWrittenMediaInFull();
    copy_->SaveToIniFile(Settings.DestFolder + "/" + ProjectFileName);
  }
}

void TPrjVisitorOutput::HoldWrittenMediaInFull() {
  // The walk names the files it wrote for the slides (pictures and audio) by their bare names in the
  // destination folder, while the copy still holds the source project's name, against which the save
  // would read a bare name. Held in full, they are stored by bare name again beside the written
  // project; whatever else the copy holds keeps naming its file in the source project's folder.
  for (int i = 0; i < copy_->GetCount(); ++i) {
    TVLNodeData* node = copy_->GetItem(i);
    if (node == nullptr) continue;
    const std::string media = node->GetMediaFilePath();
    if (media.empty() || media.find_first_of("/\\") != std::string::npos) continue;
    const std::string written = Settings.DestFolder + "/" + media;
    std::error_code error;
    if (fs::is_regular_file(written, error)) node->SetMediaFilePath(vl::AbsoluteMediaPath(written));
  }
}

void TPrjVisitorOutput::BeforeNode() {
  TPrjVisitor::BeforeNode();
  ++nodeNumber_;
  // With workers the sub job is announced with its step, once the node's pictures are written.
  if (Progress && !workers_) Progress->StartSubJob("Slide " + std::to_string(nodeNumber_), 1);
}

void TPrjVisitorOutput::AfterNode() {
  TPrjVisitor::AfterNode();
  if (workers_) {
    // The node's step comes when its pictures are written.
    owedSteps_.push_back({workers_->Submitted(), "Slide " + std::to_string(nodeNumber_), linkedSubJob_});
    linkedSubJob_ = false;
    SettleJobs(0);
    return;
  }
  if (!Progress) return;
  Progress->Step();
  if (Progress->Cancelled()) Aborted = true;
}

void TPrjVisitorOutput::VisitImageNode(TImageNodeData& node) {
  VL_ASSERT(Settings.Purpose == PurposeGraphics || Settings.Purpose == PurposePreview, "34534");
  if (workers_) {
    const std::string stored = node.GetMediaFilePath();
    const std::string folder = ProjectFolder();
    const int divisor = ImageNodeDivisor(
        node, vl::ResolveMediaPath(stored, folder.empty() ? std::string() : folder + "/"), Settings.Pictures);
    if (std::optional<TPictureJob> job =
            pictures_->PlanImageNode(node, NodeOutputName(CurrentIndex), folder, divisor)) {
      SubmitPictureJob(std::move(*job), false, [&node, stored] { node.SetMediaFilePath(stored); });
      return;
    }
  }
  pictures_->OutputImageNode(node, NodeOutputName(CurrentIndex), ProjectFolder());
}

void TPrjVisitorOutput::CheckMenuRowCount(const TMenuNodeData& menu) const {
  ksError().Check(menu.GetRowCount() > 0, "The index slide has no cells in a row", "47643");
  // Going on anyway would lay out a grid of no columns.
  if (menu.GetRowCount() <= 0)
    throw Exception("The index slide " + std::to_string(CurrentIndex + 1) + " has no cells in a row.");
}

void TPrjVisitorOutput::VisitMenuNode(TMenuNodeData& node) {
  CheckMenuRowCount(node);
}

void TPrjVisitorOutput::VisitFrameNode(TFrameNodeData& node) {
  // A slide never filled in (a template slide not yet opened) holds no objects: it is published as
  // its empty frame, its background, as the editor shows it, and the show goes on past it.
  if (node.GetObjectCount() == 0) node.CreateDefaultObjects();
  switch (Settings.Purpose) {
    case PurposeHTML: {
      // A page shows its slide drawn flat: a picture beyond the whole decode's cap is decoded at the
      // scale its object still only shrinks (each source passes the other pictures to the one before).
      {
        ScaledSources scaled;
        for (int i = 0; i < node.GetObjectCount(); ++i)
          if (auto* image = dynamic_cast<TVLImageObject*>(node.GetObject(i))) {
            const std::string file = image->ResolvedFileName();
            const int divisor = BackgroundDecodeDivisor(node, *image, file, TOutputPictureSettings{});
            if (divisor > 1) scaled.Add(file, divisor);
          }
        pictures_->OutputFlatNode(node, GetOutputName(CurrentIndex, -1));
      }
      AddSlideContent(node);
      break;
    }
    case PurposeDisk:
    case PurposeCD:
    case PurposePreview:
      OutputFrameObjects(node);
      break;
    default:
      break;
  }
  node.Unprepare();
  node.ClearUnsetValues();
}

void TPrjVisitorOutput::OutputFrameObjects(TFrameNodeData& node) {
  const std::string folder = ProjectFolder();
  // Later objects that blend are rendered over what the earlier ones left.
  vl::Bitmap32 frame(std::clamp(node.GetFrameWidth(), 1, vl::kMaxObjectSize),
                     std::clamp(node.GetFrameHeight(), 1, vl::kMaxObjectSize),
                     vl::Color32FromARGB(255, 0, 0, 0));
  struct Release {
    TFrameNodeData& node;
    ~Release() { node.Unprepare(); }
  } release{node};
  // Pictures made on workers are painted into the frame from their files only when a later object
  // draws over what lies under it; the frame is dropped after the last object.
  std::vector<std::pair<int, std::size_t>> unpainted;
  // The slides the cells show are drawn at the cells' scale from pictures the workers decoded.
  std::unique_ptr<TLinkedPictureSource> linked;
  if (workers_) {
    linked = DecodeLinkedPictures(node);
    if (Aborted) return;
  }
  const auto paintUnpainted = [&] {
    for (const auto& [index, job] : unpainted) {
      SettleJobs(job + 1);
      if (!Aborted) node.GetObject(index)->SetLevel(2, &frame);
    }
    unpainted.clear();
  };
  for (int i = 0; i < node.GetObjectCount(); ++i) {
    // A cancel seen while this node waited for its pictures ends the run before this node: the rest
    // of its objects keep their sources, as the pictures it handed out were taken back.
    if (workers_ && Aborted) break;
    TVLObject* object = node.GetObject(i);
    if (object == nullptr) continue;
    if (auto* image = dynamic_cast<TVLImageObject*>(object)) {
      const std::string name = GetOutputName(CurrentIndex, i);
      const std::string file = image->ResolvedFileName();
      const bool processed =
          Settings.Purpose != PurposePreview && !(Settings.PreventGfxChange && image->GetIsBackground());
      // Without the picture steps (the preview) only a picture beyond the cap is decoded scaled: within
      // it, no copy gives the whole picture's size.
      const int divisor = BackgroundDecodeDivisor(node, *image, file,
                                                  processed ? Settings.Pictures : TOutputPictureSettings{});
      if (workers_) {
        const std::string storedName = image->GetNormPict_FileName();
        if (std::optional<TPictureJob> job =
                pictures_->PlanImageObject(node, i, name, Settings.PreventGfxChange, divisor)) {
          unpainted.emplace_back(i, SubmitPictureJob(std::move(*job), true, [image, storedName] {
                                   image->SetNormPict_FileName(storedName);
                                 }));
          if (i > 0) VL_ASSERT(object->Parent() != nullptr, "The object has no parent control");
          continue;
        }
        // This picture may read what the workers write (a linked slide shows its written pictures).
        SettleJobs(workers_->Submitted());
      }
      paintUnpainted();
      if (workers_ && Aborted) break;
      const ScaledJpegSource scaled(file, divisor);
      pictures_->OutputImageObject(node, i, name, Settings.PreventGfxChange, folder);
    } else {
      // Only media objects draw into the frame (a text over what lies under it); borders draw nothing.
      if (dynamic_cast<TVLMediaObject*>(object) != nullptr) {
        paintUnpainted();
        if (workers_ && Aborted) break;
      }
      if (auto* text = dynamic_cast<TVLTextObject*>(object)) {
        text->SetLevel(1, &frame);
        if (!text->IsPlainText())
          pictures_->ReplaceTextObject(node, i, GetOutputName(CurrentIndex, i), &frame);
      }
    }
    object = node.GetObject(i);
    if (i > 0) VL_ASSERT(object->Parent() != nullptr, "The object has no parent control");
    object->SetLevel(2, &frame);
  }
}

void TPrjVisitorOutput::VisitAudioNode(TAudioNode& node) {
  const std::string media = node.GetMediaFilePath();
  if (Settings.Purpose == PurposePreview) {
    // The preview plays the file where it is; its project lies in another folder, where a bare name
    // would find nothing.
    if (!media.empty() && media.find_first_of("/\\") == std::string::npos)
      node.SetMediaFilePath(ResolveMedia(media));
    return;
  }
  const std::string source = ResolveMedia(media);
  if (source.empty() || !fs::is_regular_file(source))
    throw Exception("Audio file \"" + media + "\" not found in slide " + std::to_string(CurrentIndex + 1));
  const std::string target =
      Settings.DestFolder + "/" + NodeOutputName(CurrentIndex) + Upper(ExtensionOf(media));
  node.SetMediaFilePath(FileNameOf(CopyMediaFile(source, target, true)));
}

std::string TPrjVisitorOutput::CopyMediaFile(const std::string& source, const std::string& target,
                                             bool reuse) {
  if (!fs::is_regular_file(source)) throw Exception("File \"" + source + "\" not found in slide");
  if (reuse) {
    const std::string earlier = InstalledFiles.Find(source);
    if (!earlier.empty()) return earlier;
  }
  sources_.CheckTarget(target);
  CopyFileReplacing(source, target);
  if (reuse) InstalledFiles.Add(source, target);
  return target;
}

std::string TPrjVisitorOutput::GetOutputName(int nodeIndex, int objectIndex) {
  VL_ASSERT(naming_ != nullptr, "Names are handed out during a run only");
  return naming_->GetOutputName(nodeIndex, objectIndex);
}

std::string TPrjVisitorOutput::NodeOutputName(int nodeIndex) {
  VL_ASSERT(naming_ != nullptr, "Names are handed out during a run only");
  return naming_->NodeOutputName(nodeIndex);
}

std::string TPrjVisitorOutput::ProjectFolder() const {
  if (SourceProject == nullptr) return {};
  const std::string& file = SourceProject->FileName;
  const std::size_t sep = file.find_last_of("/\\");
  return sep == std::string::npos ? std::string() : file.substr(0, sep);
}

std::string TPrjVisitorOutput::ResolveMedia(const std::string& media) const {
  if (media.empty()) return {};
  // Relative paths, bare or with folders, lie in the project's folder, as the model resolves them.
  return vl::ResolveMediaPath(media, SourceProject != nullptr ? SourceProject->FileName : std::string());
}

TLogoSettings TPrjVisitorOutput::LogoSettingsOf(const TPrjData& project) {
  TPropValueList& s = *project.Settings;
  TLogoSettings logo;
  logo.UseCustomLogo = s.ValueByName("UseCustomLogo")->GetBool();
  logo.LogoImageFileName = s.ValueByName("LogoImageFileName")->GetString();
  logo.LogoMaskFileName = s.ValueByName("LogoMaskFileName")->GetString();
  logo.LogoTransp = s.ValueByName("LogoTransp")->GetInt();
  logo.LogoPlace = s.ValueByName("LogoPlace")->GetInt();
  logo.LogoAlignment = s.ValueByName("LogoAlignment")->GetInt();
  logo.LogoTopMargin = s.ValueByName("LogoTopMargin")->GetInt();
  logo.LogoBottomMargin = s.ValueByName("LogoBottomMargin")->GetInt();
  logo.LogoLeftMargin = s.ValueByName("LogoLeftMargin")->GetInt();
  logo.LogoRightMargin = s.ValueByName("LogoRightMargin")->GetInt();
  return logo;
}

TOutputPictureSettings TPrjVisitorOutput::PictureSettingsOf(const TPrjData& project) {
  TPropValueList& s = *project.Settings;
  TOutputPictureSettings p;
  p.UseAspect = s.ValueByName("UseAspect")->GetBool();
  // The aspect is stored as two decimals; hundredths keep ratios such as 1.5 : 1.
  p.AspectW = vl::RoundHalfEven(std::clamp(s.ValueByName("AspectW")->GetFloat(), 0.0, 1e6) * 100);
  p.AspectH = vl::RoundHalfEven(std::clamp(s.ValueByName("AspectH")->GetFloat(), 0.0, 1e6) * 100);
  p.ScalePct = project.GetScalePct();
  p.UseMaxSize = project.GetUseMaxSize();
  p.MaxWidth = project.GetMaxWidth();
  p.MaxHeight = project.GetMaxHeight();
  p.UseMinSize = project.GetUseMinSize();
  p.MinWidth = project.GetMinWidth();
  p.MinHeight = project.GetMinHeight();
  p.UseBorderColor = project.GetUseBorderColor();
  p.BorderColor = project.GetBorderColor();
  return p;
}

// --- TOutputNamingSource over the visited project

int TPrjVisitorOutput::NodeKind(int nodeIndex) const {
  return Project->GetItem(nodeIndex)->GetKind();
}

std::string TPrjVisitorOutput::NodeMediaFilePath(int nodeIndex) const {
  return Project->GetItem(nodeIndex)->GetMediaFilePath();
}

std::string& TPrjVisitorOutput::NodeOutputNameSlot(int nodeIndex) {
  return Project->GetItem(nodeIndex)->OutputName;
}

bool TPrjVisitorOutput::IsPictureObject(int nodeIndex, int objectIndex) const {
  const auto* frame = dynamic_cast<const TFrameNodeData*>(Project->GetItem(nodeIndex));
  if (frame == nullptr || objectIndex < 0 || objectIndex >= frame->GetObjectCount()) return false;
  return dynamic_cast<const TVLImageObject*>(frame->GetObject(objectIndex)) != nullptr;
}

bool TPrjVisitorOutput::IsBackgroundPicture(int nodeIndex, int objectIndex) const {
  if (!IsPictureObject(nodeIndex, objectIndex)) return false;
  const auto* frame = static_cast<const TFrameNodeData*>(Project->GetItem(nodeIndex));
  return static_cast<TVLImageObject*>(frame->GetObject(objectIndex))->GetIsBackground();
}

// --- TPrjVisitorOutputFiles

void TPrjVisitorOutputFiles::VisitMenuNode(TMenuNodeData& node) {
  TPrjVisitorOutput::VisitMenuNode(node);
  node.CreateDefaultObjects();
  node.Rebuild();
  std::unique_ptr<TVLNodeData> created =
      TVLNodeData::CreateOfKind(TVLNodeData::KindFrame, Project->Settings.get(), Project);
  created->AssignFrom(node);
  created->OutputName = node.OutputName;
  auto* frame = dynamic_cast<TFrameNodeData*>(created.get());
  VL_ASSERT(frame != nullptr, "A frame node of another class");
  // The frame takes the menu's place before its pictures are named, so that every text rendered to a
  // picture is counted as a picture and gets a name of its own. The menu is freed here.
  Project->ReplaceItem(CurrentIndex, std::move(created));
  VisitFrameNode(*frame);
}
