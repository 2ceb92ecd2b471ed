#include "platform/widgets/IdlePump.h"

#include <QApplication>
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
  QObject::connect(&timer_, &QTimer::timeout, this, [this] { RunPass(); });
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
    RunPass();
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
  handler();
  return true;
}

}  // namespace vl
