#include "platform/widgets/IdlePump.h"

#include <QApplication>
#include <algorithm>
#include <atomic>

#include "platform/effects/TransitionGuard.h"

namespace vl {

namespace {
std::atomic<int> modalDepth{0};
constexpr int kTickMs = 10;
}  // namespace

ModalScope::ModalScope() {
  ++modalDepth;
}
ModalScope::~ModalScope() {
  --modalDepth;
}
int ModalDepth() {
  return modalDepth.load();
}

IdlePump::IdlePump(QObject* parent) : QObject(parent) {
  timer_.setInterval(kTickMs);
  // Precise: a long wait ends when the work falls due, not up to a twentieth of it later.
  timer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer_, &QTimer::timeout, this, [this] { ArmTimer(RunPass()); });
}

int IdlePump::TickMs() const {
  return kTickMs;
}

void IdlePump::ArmTimer(bool passRan) {
  if (!handler_) return;
  // A pass held back (a dialog, a menu, a transition) is tried again at the next tick.
  const int wait = passRan && waitQuery_ ? std::clamp(waitQuery_(), kTickMs, kMaxWaitMs) : kTickMs;
  if (wait != timer_.interval() || !timer_.isActive()) timer_.start(wait);
}

IdlePump::~IdlePump() = default;

void IdlePump::SetHandler(Handler handler) {
  handler_ = std::move(handler);
  if (handler_ && !timer_.isActive()) timer_.start();
  if (!handler_) timer_.stop();
}

void IdlePump::Kick() {
  if (kickPending_) return;
  kickPending_ = true;
  QTimer::singleShot(0, this, [this] {
    kickPending_ = false;
    ArmTimer(RunPass());
  });
}

bool IdlePump::MayRunNow() const {
  if (inPass_ || ModalDepth() > 0 || TransitionRunning()) return false;
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
    if (QApplication::activeModalWidget() != nullptr || QApplication::activePopupWidget() != nullptr)
      return false;
  }
  return true;
}

bool IdlePump::RunPass() {
  if (!handler_ || !MayRunNow()) return false;
  inPass_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{inPass_};
  // A copy: the handler may replace itself.
  Handler handler = handler_;
  ++passes_;
  handler();
  return true;
}

}  // namespace vl
