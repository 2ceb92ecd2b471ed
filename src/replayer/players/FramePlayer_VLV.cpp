#include "replayer/players/FramePlayer_VLV.h"

#include <QCoreApplication>
#include <QEvent>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <optional>
#include <thread>
#include <typeinfo>

#include "model/ImageNodes_Prj.h"
#include "model/MediaObject_VL.h"
#include "model/PrjData_Prj.h"
#include "model/PropValue.h"
#include "model/VLObject_VL.h"
#include "model/transitions/Wipes_Prj.h"
#include "platform/kestroGfxUtils.h"
#include "platform/picture/JpegCodec.h"
#include "platform/picture/JpegHeader.h"
#include "platform/widgets/IdlePump.h"
#include "platform/widgets/Synchronize.h"
#include "pool/Assert.h"
#include "pool/Exceptions.h"
#include "pool/kestroError.h"
#include "replayer/LoadGfx_VL.h"
#include "replayer/div/ShowClock.h"
#include "replayer/ui/ShowController.h"

namespace {

const QEvent::Type kThreadEndedEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

class ThreadEndedEvent : public QEvent {
 public:
  explicit ThreadEndedEvent(unsigned serial) : QEvent(kThreadEndedEvent), Serial(serial) {}
  unsigned Serial;
};

bool IsJpegName(const std::string& file) {
  const auto dot = file.rfind('.');
  if (dot == std::string::npos) return false;
  std::string ext = file.substr(dot);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".jpg" || ext == ".jpeg";
}

// The JPEG file's bytes at 1/divisor of its size; bytes that cannot be decoded raise Exception naming
// the file (as the replayer's picture loader does).
vl::Bitmap32 DecodeJpegBytes(const std::string& bytes, const std::string& name, int divisor) {
  try {
    return vl::picture::DecodeJpegScaled(bytes, divisor, false, name);
  } catch (const Exception& e) {
    const std::string text = e.what();
    if (text.find(name) != std::string::npos) throw;
    throw Exception("The picture \"" + name + "\" cannot be decoded: " + text);
  }
}

// Frame sizes read from files, bounded as the model bounds them where it renders.
int ClampFrameSide(int value) {
  return std::clamp(value, 1, vl::kMaxObjectSize);
}

}  // namespace

// Lives on the GUI thread as long as its player; runs the player's end handler for the thread the
// event names, when that is still the player's thread.
class TFramePlayerEndReceiver : public QObject {
 public:
  explicit TFramePlayerEndReceiver(std::function<void(unsigned)> onEnd) : onEnd_(std::move(onEnd)) {}
  bool event(QEvent* e) override {
    if (e->type() != kThreadEndedEvent) return QObject::event(e);
    onEnd_(static_cast<ThreadEndedEvent*>(e)->Serial);
    return true;
  }

 private:
  std::function<void(unsigned)> onEnd_;
};

TFramePlayer::TFramePlayer(TVLNodeData* node, int nodeIndex, TShowPlayerContext& context)
    : TVLPlayer(node, nodeIndex), context_(context) {
  endReceiver_ = std::make_unique<TFramePlayerEndReceiver>([this](unsigned serial) {
    if (Thread != nullptr && serial == threadSerial_ && Thread->Finished()) ThreadTerminate(*Thread);
  });
}

TFramePlayer::~TFramePlayer() {
  if (context_.Audio != nullptr && context_.Audio->AudioStartPlayer == this)
    context_.Audio->AudioStartPlayer = nullptr;
  if (Thread == nullptr) return;
  Thread->Cancel();
  // The worker may wait in a synchronised call: serve it until the worker ends. A channel that was
  // shut down refuses the calls instead, and the worker ends at once.
  if (context_.Sync != nullptr && !context_.Sync->IsShutDown()) {
    vl::ModalScope modal;
    while (!Thread->Finished())
      context_.Sync->WaitServing([this] { return Thread->Finished(); }, std::chrono::seconds(1));
  }
  Thread->WaitFor();
  Thread.reset();
  --PrepareThreadCount();
}

TFrameNodeData* TFramePlayer::FrameNode() const {
  return dynamic_cast<TFrameNodeData*>(Node);
}

bool TFramePlayer::ProjectBool(const char* name) const {
  TPrjData* project = context_.Project;
  if (project == nullptr && FrameNode() != nullptr) project = FrameNode()->OwnerProject();
  if (project == nullptr || !project->Settings) return false;
  TPropValue* value = project->Settings->ValueByName(name, true);
  return value != nullptr && value->GetBool();
}

// ---- preparation (GUI thread) ----------------------------------------------------------------------

void TFramePlayer::StartPrepare() {
  // A thread whose preparation is over (prepared and cleaned up since, or failed) is freed first; its
  // worker may still be returning from its last step.
  if (Thread != nullptr && !Prepared && !Preparing) {
    WaitForThreadEnd();
    if (Thread != nullptr) ThreadTerminate(*Thread);
  }
  TVLPlayer::StartPrepare();
  if (Prepared) return;
  if (!Preparing) return;
  // A show that is ending (a failed preparation of another slide) starts no more work.
  if (context_.Controller != nullptr &&
      (context_.Controller->ExceptionShown || context_.Controller->Terminating)) {
    Preparing = false;
    return;
  }
  TFrameNodeData* node = FrameNode();
  VL_ASSERT(node != nullptr, "A frame player needs a frame node");
  for (int i = 0; i < node->GetObjectCount(); ++i)
    if (auto* image = dynamic_cast<TVLImageObject*>(node->GetObject(i)))
      image->SetNormPict_FileName(ResolvePath(image->GetNormPict_FileName()));
  FitFrameToScreen();
  ++PrepareThreadCount();
  if (Thread == nullptr) {
    Thread = std::make_unique<TPrepareFrameThread>(this);
    const unsigned serial = ++threadSerial_;
    QObject* receiver = endReceiver_.get();
    vl::SyncChannel* sync = context_.Sync;
    Thread->OnEnded = [serial, receiver, sync] {
      QCoreApplication::postEvent(receiver, new ThreadEndedEvent(serial));
      if (sync != nullptr) sync->Notify();
    };
  }
  Thread->Resume();
}

void TFramePlayer::FitFrameToScreen() {
  TFrameNodeData* node = FrameNode();
  if (node == nullptr || !node->GetWasImageSlide()) return;
  const int sw = context_.ScreenWidth, sh = context_.ScreenHeight;
  if (sw <= 0 || sh <= 0) return;
  int fw = node->GetFrameWidth(), fh = node->GetFrameHeight();
  if (ProjectBool("ShrinkToFit") && (fw > sw || fh > sh)) {
    const vl::Ratio x = vl::FrameShrinkRatio(fw, fh, sw, sh);
    if (x.Below1()) {
      node->SetFrameWidth(sw);
      node->SetFrameHeight(sh);
      ScaleObjects(x);
    }
  }
  fw = node->GetFrameWidth();
  fh = node->GetFrameHeight();
  if (ProjectBool("EnlargeToFit") && (fw < sw || fh < sh)) {
    const vl::Ratio x = vl::FrameEnlargeRatio(fw, fh, sw, sh);
    Scale = x;
    ScaleFactor = x.Value();
    if (x.Above1()) {
      node->SetFrameWidth(sw);
      node->SetFrameHeight(sh);
      ScaleObjects(x);
    }
  }
}

void TFramePlayer::ScaleObjects(vl::Ratio x) {
  TFrameNodeData* node = FrameNode();
  for (int i = 0; i < node->GetObjectCount(); ++i) {
    TVLObject* o = node->GetObject(i);
    if (o == nullptr) continue;
    const int left = x.Apply(o->GetLeft()), top = x.Apply(o->GetTop());
    const int width = x.Apply(o->GetWidth()), height = x.Apply(o->GetHeight());
    o->SetLeft(left);
    o->SetTop(top);
    o->SetWidth(width);
    o->SetHeight(height);
  }
}

void TFramePlayer::WaitForThreadEnd() {
  if (Thread == nullptr || Thread->Finished()) return;
  vl::ModalScope modal;
  while (Thread != nullptr && !Thread->Finished()) {
    if (context_.Sync != nullptr && !context_.Sync->IsShutDown())
      context_.Sync->WaitServing([this] { return Thread == nullptr || Thread->Finished(); },
                                 std::chrono::milliseconds(100));
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void TFramePlayer::WaitUntilReady() {
  if (!Prepared && !PrepareFailed) {
    ksError().Check(Thread != nullptr, "No prepare thread",
                    ksError().QualifiedName(ClassName(), "WaitUntilReady"));
    if (Thread != nullptr) {
      // The worker's synchronised steps are served meanwhile, so waiting here cannot block it.
      vl::ModalScope modal;
      const auto ready = [this] {
        return Prepared || Thread == nullptr || Thread->Finished() || QCoreApplication::closingDown();
      };
      while (!ready()) {
        if (context_.Sync != nullptr)
          context_.Sync->WaitServing(ready, std::chrono::milliseconds(100));
        else
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      if (Thread != nullptr && Thread->Finished()) ThreadTerminate(*Thread);
    }
  }
  TVLPlayer::WaitUntilReady();
}

void TFramePlayer::ThreadTerminate(TPrepareThread& thread) {
  ksError().Require(Thread != nullptr && Thread.get() == &thread, "No thread to free",
                    ksError().QualifiedName(ClassName(), "ThreadTerminate"));
  if (Thread == nullptr || Thread.get() != &thread) return;
  Thread->WaitFor();
  const bool failed = Thread->Failed;
  const bool aborted = Thread->Aborted;
  const std::string message = Thread->ErrorMessage;
  Thread.reset();
  --PrepareThreadCount();
  if (!failed && !aborted) return;
  // The preparation did not end: the player is neither prepared nor preparing any more.
  Preparing = false;
  if (!failed) return;
  PrepareFailed = true;
  Trace("Preparing slide #" + std::to_string(NodeIndex) + " failed: " + message);
  TShowController* controller = context_.Controller;
  if (controller != nullptr && !controller->ExceptionShown && !controller->Terminating)
    controller->HandleFatalError(message);
}

// ---- preparation (worker) --------------------------------------------------------------------------

void TFramePlayer::Synchronized(const std::function<void()>& fn) {
  Thread->CheckCancelled();
  VL_ASSERT(context_.Sync != nullptr, "A frame preparation needs the way to the GUI thread");
  context_.Sync->Call(fn);
  Thread->CheckCancelled();
}

void TFramePlayer::PrepareBody() {
  CollectJobs();
  DecodePictures();
  HandOverPictures();
  ResamplePictures();
  Synchronized([this] {
    TakeBackPictures();
    RenderObjects();
  });
  NextTransition next;
  Synchronized([this, &next] {
    CenterBackground();
    next = TransitionToWarm();
  });
  WarmTransition(next);
  if (context_.PaletteDisplay) Synchronized([this] { ReducePalette(); });
  Synchronized([this] { FinishPreparation(); });
}

void TFramePlayer::CollectJobs() {
  Synchronized([this] {
    ksError().Require(!Prepared, "Player now prepared yet", ksError().QualifiedName(ClassName(), "Execute"));
    TFrameNodeData* node = FrameNode();
    Thread->Jobs.clear();
    for (int i = 0; i < node->GetObjectCount(); ++i) {
      auto* media = dynamic_cast<TVLMediaObject*>(node->GetObject(i));
      if (media == nullptr) continue;
      TPrepareFrameThread::Job job;
      job.Object = media;
      job.Index = i;
      auto* image = dynamic_cast<TVLImageObject*>(media);
      job.IsImage = image != nullptr;
      if (image != nullptr) {
        job.ShrinkToFit = image->GetShrinkToFit();
        job.EnlargeToFit = image->GetEnlargeToFit();
        if (!image->GetNormPict_FileName().empty() && image->Level == 0) job.File = image->ResolvedFileName();
      }
      job.Width = media->Width();
      job.Height = media->Height();
      Thread->Jobs.push_back(std::move(job));
    }
  });
}

// Decoding and fitting of the picture files: on the worker, on buffers it owns.
void TFramePlayer::DecodePictures() {
  for (auto& job : Thread->Jobs) {
    if (job.File.empty()) continue;
    Thread->CheckCancelled();
    job.Picture = DecodeAndFit(job);
    job.Decoded = true;
  }
}

// A picture file decoded and fitted to its object. A JPEG that the fitting first reduces by a whole
// factor of 2 or more is decoded at 1/2, 1/4 or 1/8 of its size by the decoder itself (no more than
// that factor), and the nearest-neighbour reduction goes on from there to the same size as from the
// whole picture; every size follows from the file's own width and height as before.
std::unique_ptr<vl::Bitmap32> TFramePlayer::DecodeAndFit(const TPrepareFrameThread::Job& job) {
  int w = 0, h = 0;
  std::unique_ptr<vl::Bitmap32> picture;
  const std::optional<std::string> found = job.IsImage && job.ShrinkToFit && IsJpegName(job.File)
                                               ? vl::FindFileIgnoringCase(job.File)
                                               : std::nullopt;
  // Read without blocking; a file that is no longer there, or no regular file, is the loader's case.
  const std::optional<std::string> bytes = found ? vl::ReadPictureBytes(*found, job.File) : std::nullopt;
  if (bytes) {
    const vl::picture::JpegHeaderInfo header = vl::picture::ReadJpegHeader(*bytes);
    if (header.HasFrame) vl::picture::OrientedJpegSize(header, w, h);
    const int divisor = vl::DecodeDivisorFor(vl::ShrinkPreReduction(w, h, job.Width, job.Height));
    if (divisor > 1) {
      picture = std::make_unique<vl::Bitmap32>(DecodeJpegBytes(*bytes, job.File, divisor));
      // A header that does not tell the picture's size: decoded whole below instead.
      if (picture->Width() < w / divisor || picture->Height() < h / divisor) picture.reset();
    }
  }
  if (picture == nullptr) {
    std::unique_ptr<TInBitmap> decoded = LoadGfx(job.File);
    picture = std::make_unique<vl::Bitmap32>(std::move(*decoded));
    w = picture->Width();
    h = picture->Height();
  }
  Thread->CheckCancelled();
  const auto steps =
      vl::PictureSteps(job.IsImage, job.ShrinkToFit, job.EnlargeToFit, w, h, job.Width, job.Height, Scale);
  for (const vl::ResampleStep& step : steps)
    if (step.Width != picture->Width() || step.Height != picture->Height())
      *picture = vl::Resized(*picture, step.Width, step.Height, step.Filter);
  return picture;
}

// The decoded pictures become the objects' sources; every object is brought to level 1, and the
// pictures made on the GUI thread that need resizing go to the worker.
void TFramePlayer::HandOverPictures() {
  Synchronized([this] {
    TFrameNodeData* node = FrameNode();
    node->RefreshStyles();
    for (auto& job : Thread->Jobs) {
      if (!job.Picture) continue;
      VL_ASSERT(node->GetObject(job.Index) == job.Object,
                "The frame's objects changed while it was prepared");
      job.Object->TakeSource(std::move(job.Picture));
      job.Object->Level = 1;
    }
    for (int i = 0; i < node->GetObjectCount(); ++i)
      if (TVLObject* o = node->GetObject(i)) o->SetLevel(1, nullptr);
    for (auto& job : Thread->Jobs) {
      if (job.Object->Source == nullptr || job.Object->Source->Empty()) continue;
      // Pictures decoded on the worker were fitted there already.
      if (job.Decoded) continue;
      job.Steps =
          vl::PictureSteps(job.IsImage, job.ShrinkToFit, job.EnlargeToFit, job.Object->Source->Width(),
                           job.Object->Source->Height(), job.Object->Width(), job.Object->Height(), Scale);
      if (!job.Steps.empty()) job.Picture = std::move(job.Object->Source);
    }
  });
}

void TFramePlayer::ResamplePictures() {
  for (auto& job : Thread->Jobs) {
    if (!job.Picture || job.Steps.empty()) continue;
    Thread->CheckCancelled();
    *job.Picture = vl::ApplySteps(std::move(*job.Picture), job.Steps);
  }
}

void TFramePlayer::TakeBackPictures() {
  for (auto& job : Thread->Jobs) {
    if (!job.Picture) continue;
    job.Object->TakeSource(std::move(job.Picture));
  }
  Thread->Jobs.clear();
}

// Every object rendered over a frame-sized bitmap, in list order.
void TFramePlayer::RenderObjects() {
  TFrameNodeData* node = FrameNode();
  node->Prepared = false;
  vl::Bitmap32 frame(ClampFrameSide(node->GetFrameWidth()), ClampFrameSide(node->GetFrameHeight()),
                     vl::Color32FromARGB(255, 0, 0, 0));
  node->Prepare(frame, 2);
}

// The background picture becomes frame-sized with the picture centred on black; its children move
// with it.
void TFramePlayer::CenterBackground() {
  TFrameNodeData* node = FrameNode();
  if (node->GetObjectCount() == 0) return;
  TVLObject* first = node->GetObject(0);
  auto* bg = dynamic_cast<TVLImageObject*>(first);
  VL_ASSERT(bg != nullptr && typeid(*first) == typeid(TVLImageObject) && bg->GetIsBackground(),
            "The first object of a frame must be its background picture");
  const int fw = ClampFrameSide(node->GetFrameWidth()), fh = ClampFrameSide(node->GetFrameHeight());
  const int dx = (fw - bg->Width()) / 2, dy = (fh - bg->Height()) / 2;
  // A rendered picture that already covers the frame from its corner is its own centred copy: on a
  // large frame, a second picture of the frame's size would cost as much time and memory as the first.
  const bool coversFrame = dx == 0 && dy == 0 && bg->OffsetX == 0 && bg->OffsetY == 0 && !PaintTestMode &&
                           bg->RenderedPicture && bg->RenderedPicture->Width() == fw &&
                           bg->RenderedPicture->Height() == fh;
  std::unique_ptr<vl::Bitmap32> centred;
  if (coversFrame) {
    centred = std::move(bg->RenderedPicture);
  } else {
    centred = std::make_unique<vl::Bitmap32>(fw, fh, vl::Color32FromARGB(255, 0, 0, 0));
    vl::PaintContext context(*centred, {dx, dy}, centred->BoundsRect());
    bg->PaintTo(context);
  }
  // Where the background and its children stood: the clean-up puts them back, so that preparing the
  // frame again fits its picture to the same object and shows the same slide.
  movedBounds_.clear();
  movedBounds_.emplace_back(bg, bg->BoundsRect());
  for (int i = 1; i < node->GetObjectCount(); ++i) {
    TVLObject* o = node->GetObject(i);
    if (o != nullptr && o->Parent() == bg) movedBounds_.emplace_back(o, o->BoundsRect());
  }
  bg->RenderedPicture = std::move(centred);
  bg->OffsetX = 0;
  bg->OffsetY = 0;
  bg->SetBounds(0, 0, fw, fh);
  for (int i = 1; i < node->GetObjectCount(); ++i) {
    TVLObject* o = node->GetObject(i);
    if (o != nullptr && o->Parent() == bg)
      o->SetBounds(o->Left() + dx, o->Top() + dy, o->Width(), o->Height());
  }
}

TFramePlayer::NextTransition TFramePlayer::TransitionToWarm() const {
  TFrameNodeData* node = FrameNode();
  auto* bg = node->GetObjectCount() > 0 ? dynamic_cast<TVLImageObject*>(node->GetObject(0)) : nullptr;
  if (bg == nullptr) return {};
  const bool defaultWipe = context_.Controller != nullptr && !context_.Controller->TransitionsChecked;
  NextTransition next;
  next.Id = TWipeUtils::FixedWipeId(defaultWipe ? 0 : bg->GetWipeGroupIdx(),
                                    defaultWipe ? 2 : bg->GetWipeIdx(), bg->GetIsBackground());
  next.Frame = {ClampFrameSide(node->GetFrameWidth()), ClampFrameSide(node->GetFrameHeight())};
  next.Screen = {context_.ScreenWidth, context_.ScreenHeight};
  return next;
}

// A transition chosen at random or in turn is drawn only as it starts, so its tables are not known
// here. A frame larger than the screen shows in part, over an area that depends on the scroll bars:
// only the screen's size is warmed for it.
void TFramePlayer::WarmTransition(const NextTransition& next) {
  if (next.Id <= 0) return;
  const bool screenKnown = next.Screen.X > 0 && next.Screen.Y > 0;
  if (!screenKnown || (next.Frame.X <= next.Screen.X && next.Frame.Y <= next.Screen.Y)) {
    Thread->CheckCancelled();
    TWipeUtils::WarmTables(next.Id, next.Frame, vl::Rect::FromSize(0, 0, next.Frame.X, next.Frame.Y));
  }
  if (screenKnown && !(next.Frame == next.Screen)) {
    Thread->CheckCancelled();
    TWipeUtils::WarmTables(next.Id, next.Screen, vl::Rect::FromSize(0, 0, next.Screen.X, next.Screen.Y));
  }
}

// Displays of 256 colours through one palette do not occur under Qt (every screen it drives is a
// true-colour surface), so there is nothing to reduce; the step is kept so the order stays visible.
void TFramePlayer::ReducePalette() {}

void TFramePlayer::FinishPreparation() {
  SetPrepared(true);
  Preparing = false;
  if (Host != nullptr) Host->ClearPreloading();
}

// ---- running (GUI thread) --------------------------------------------------------------------------

void TFramePlayer::AddToStartTick(int64_t ms) {
  StartTick += static_cast<uint32_t>(ms);
}

void TFramePlayer::Run() {
  TVLPlayer::Run();
  TShowController* controller = context_.Controller;
  if (controller != nullptr && controller->TransitionsChecked) controller->SkipTransitions = false;
  const bool includeWipeTime = ProjectBool("IncludeWipeTime");
  if (includeWipeTime) StartTick = vl::ShowTicks();
  TFrameNodeData* node = FrameNode();
  if (context_.ShowFrame && node != nullptr) context_.ShowFrame(*node);
  if (context_.Audio != nullptr) context_.Audio->StartAudioWithFrame(this);
  if (node != nullptr) {
    for (int i = 0; i < node->GetObjectCount(); ++i) {
      auto* media = dynamic_cast<TVLMediaObject*>(node->GetObject(i));
      if (media == nullptr || media->GetNodeRefIdx() == -1) continue;
      media->SetClickHandler(
          [](TVLMediaObject& sender, void* data) { static_cast<TFramePlayer*>(data)->LinkClick(sender); },
          this);
    }
  }
  if (!includeWipeTime) StartTick = vl::ShowTicks();
  if (context_.Audio != nullptr) context_.Audio->FrameRan();
}

void TFramePlayer::LinkClick(TVLObject& sender) {
  auto* media = dynamic_cast<TVLMediaObject*>(&sender);
  if (media == nullptr || context_.Controller == nullptr) return;
  context_.Controller->LinkClick(NodeIndex, media->GetNodeRefIdx());
}

void TFramePlayer::Stop() {
  if (context_.HideFrame) context_.HideFrame();
  TVLPlayer::Stop();
}

void TFramePlayer::Cleanup() {
  if (TFrameNodeData* node = FrameNode()) {
    for (int i = 0; i < node->GetObjectCount(); ++i)
      if (auto* media = dynamic_cast<TVLMediaObject*>(node->GetObject(i)))
        media->SetClickHandler(nullptr, nullptr);
    node->Unprepare();
    for (const auto& [object, bounds] : movedBounds_)
      object->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
  }
  movedBounds_.clear();
  TVLPlayer::Cleanup();
}

int TFramePlayer::IdleWaitMs() const {
  const TShowController* controller = context_.Controller;
  TFrameNodeData* node = FrameNode();
  if (controller == nullptr || node == nullptr) return 0;
  const TShowAudio* audio = context_.Audio;
  // Sounds that start or a narration to wait for change on the audio's side: asked on every pass.
  if (audio != nullptr && (audio->MainStarting || audio->SecondStarting)) return 0;
  if (node->GetWaitForNarration() && audio != nullptr) return 0;
  // Held by the user: only their input (which kicks a pass) lets it go on.
  if (!node->GetUseTimeOut() || controller->InDialog || controller->PauseChecked) return kForever;
  const int64_t elapsed = vl::TicksSince(StartTick, vl::ShowTicks());
  const int64_t due = static_cast<int64_t>(std::max(0, node->GetTimeOutSecs())) * 1000;
  return static_cast<int>(std::clamp<int64_t>(due - elapsed, 0, kForever));
}

bool TFramePlayer::IsFinished() {
  TShowController* controller = context_.Controller;
  TFrameNodeData* node = FrameNode();
  if (controller == nullptr || node == nullptr) return false;
  const bool clickDone = controller->UseClicks && controller->PendingCommand == TShowController::cmdForward;
  bool timed = node->GetUseTimeOut() && !controller->InDialog;
  const TShowAudio* audio = context_.Audio;
  if (node->GetWaitForNarration() && audio != nullptr) {
    if (audio->SecondChannelUsed)
      timed = timed && audio->SecondIdle && audio->SecondQueue.empty();
    else
      timed = timed && audio->MainIdle && audio->MainQueue.empty();
  }
  // Across a wrap of the counter the difference still counts forward; a negative time-out read from
  // the file counts as none.
  const int64_t elapsed = vl::TicksSince(StartTick, vl::ShowTicks());
  timed = timed && elapsed >= static_cast<int64_t>(std::max(0, node->GetTimeOutSecs())) * 1000;
  if (audio != nullptr && (audio->MainStarting || audio->SecondStarting)) return false;
  return clickDone || (timed && !controller->PauseChecked);
}
