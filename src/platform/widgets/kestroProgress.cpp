/*
 * TksBasicProgress keeps the job names, lengths and positions. TksProgress adds display: Start
 * either shows the dialog at once or pushes the busy cursor and arms a single-shot timer, and once
 * ShowDelayTimerInterval milliseconds have passed by Clock the dialog takes the cursor's place.
 * Step advances and pumps events, and Finish can wait for the user to close a done dialog before
 * freeing it. Every live progress sits in a set, so SetStopping(true) cancels them all, and a
 * Start while stopping begins cancelled.
 */
#include "platform/widgets/kestroProgress.h"

#include <QApplication>
#include <QEventLoop>
#include <QPushButton>
#include <algorithm>
#include <chrono>
#include <set>

#include "platform/widgets/kestroBusyCursor.h"
#include "platform/widgets/kestroProgressDialog.h"
#include "pool/Exceptions.h"
#include "pool/ShownText.h"

namespace vl::progress {

void MakeBusy() {
  // Unlike the global MakeBusy, reaching the limit throws here.
  if (vl::BusyCursorDepth() >= vl::kBusyCursorDepth)
    throw Exception("Illegal state found in operation MakeBusy");
  vl::PushBusyCursor();
}

void MakeIdle() {
  // It nudges only when a pop really happened.
  if (vl::PopBusyCursor()) NudgeMouse();
}

}  // namespace vl::progress

namespace {

// Every progress there is, for a stop request to cancel; touched on the GUI thread only.
std::set<TksProgress*>& LiveProgresses() {
  static std::set<TksProgress*> live;
  return live;
}

bool stopping = false;

}  // namespace

void TksBasicProgress::SetMainJobName(const std::string& value) {
  mainJobSet_ = true;
  mainJobName_ = value;
}

void TksBasicProgress::SetMainJobLength(int value) {
  mainJobSet_ = true;
  // The position is rescaled to the new length, e.g. 50 of 100 with a new length of 200 becomes
  // 100. It beeps when the result lies past the new length, e.g. 150 of 100 with a new length of
  // 10 becomes 15.
  if (mainPosition_ > 0 && mainJobLength_ != 0) {
    mainPosition_ = static_cast<int>(static_cast<std::int64_t>(mainPosition_) * value / mainJobLength_);
    if (value < mainPosition_) QApplication::beep();
  }
  mainJobLength_ = value;
}

void TksBasicProgress::SetSubJobName(const std::string& value) {
  subJobSet_ = true;
  subJobName_ = value;
}

void TksBasicProgress::SetSubJobLength(int value) {
  subJobSet_ = true;
  subJobLength_ = value;
}

void TksBasicProgress::StartMainJob(const std::string& name, int length) {
  SetMainJobName(name);
  SetMainJobLength(length);
  if (!running_) Start();
}

void TksBasicProgress::StartSubJob(const std::string& name, int length) {
  SetSubJobName(name);
  SetSubJobLength(length);
  if (!running_) Start();
}

void TksBasicProgress::Start() {
  running_ = true;
  mainPosition_ = 0;
  subPosition_ = 0;
  totalSteps_ = 0;
}

void TksBasicProgress::Finish() {
  running_ = false;
  mainJobSet_ = false;
  subJobSet_ = false;
}

void TksBasicProgress::Advance() {
  ++totalSteps_;
  // With SeperateSubJobUnits the main position moves only on the sub job's last unit, e.g. with a
  // sub length of 3 only the step from 2 advances it; without the flag every step does.
  if (!(SeperateSubJobUnits && subPosition_ < subJobLength_ - 1)) ++mainPosition_;
  // The sub position wraps at the sub length, e.g. length 3 gives 0, 1, 2, 0.
  subPosition_ = subPosition_ + 1 == subJobLength_ ? 0 : subPosition_ + 1;
}

TksProgress::TksProgress(QObject* parent) : QObject(parent) {
  LiveProgresses().insert(this);
  Clock = [] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  };
  delayTimer_.setSingleShot(true);
  // The timer only wakes us; the clock decides, so a replaced clock alone drives the delay.
  QObject::connect(&delayTimer_, &QTimer::timeout, this, [this] {
    CheckDelay();
    // The timer is re-armed for the time still left by Clock, at least 1 ms.
    if (delayPending_)
      delayTimer_.start(
          static_cast<int>(std::max<std::int64_t>(1, ShowDelayTimerInterval - (Clock() - startedAt_))));
  });
}

TksProgress::~TksProgress() {
  LiveProgresses().erase(this);
  delayTimer_.stop();
  if (busyPushed_) vl::progress::MakeIdle();
  FreeDialog();
}

void TksProgress::SetStopping(bool stop) {
  // stopping is shared by all progresses and is read by every later Start and Finish.
  stopping = stop;
  if (!stop) return;
  for (TksProgress* progress : LiveProgresses()) progress->Cancel();
}

void TksProgress::SetMainJobName(const std::string& value) {
  TksBasicProgress::SetMainJobName(value);
  UpdateDialog();
}

void TksProgress::SetMainJobLength(int value) {
  TksBasicProgress::SetMainJobLength(value);
  UpdateDialog();
}

void TksProgress::SetSubJobName(const std::string& value) {
  // Without a main job, a sub-job name or length is taken as the main one.
  if (!mainJobSet_) return SetMainJobName(value);
  TksBasicProgress::SetSubJobName(value);
  UpdateDialog();
}

void TksProgress::SetSubJobLength(int value) {
  if (!mainJobSet_) return SetMainJobLength(value);
  TksBasicProgress::SetSubJobLength(value);
  UpdateDialog();
}

void TksProgress::Start() {
  // A done dialog left from an earlier run is dropped first.
  if (doneShown_) FreeDialog();
  TksBasicProgress::Start();
  cancelled_ = stopping;
  if (Options & poShowImmediately) {
    ShowDialog();
    return;
  }
  // The busy cursor stands in until the delayed dialog appears.
  vl::progress::MakeBusy();
  busyPushed_ = true;
  startedAt_ = Clock();
  delayPending_ = true;
  delayTimer_.start(ShowDelayTimerInterval);
}

void TksProgress::CheckDelay() {
  if (delayPending_ && Clock() - startedAt_ >= ShowDelayTimerInterval) DelayTimerFired();
}

void TksProgress::DelayTimerFired() {
  if (!delayPending_) return;
  delayPending_ = false;
  delayTimer_.stop();
  ShowDialog();
}

void TksProgress::ShowDialog() {
  // The dialog replaces the wait cursor; with poNoDialog the cursor still goes once the delay
  // passes.
  if (busyPushed_) {
    vl::progress::MakeIdle();
    busyPushed_ = false;
  }
  if (Options & poNoDialog) return;
  if (dialog_ != nullptr) return;
  dialog_ = std::make_unique<TProgressDialog>(*this);
  dialog_->setWindowTitle(QString::fromStdString(Caption));
  if (Options & poCancelButton) {
    dialog_->CloseButton->setText("&Cancel");
    dialog_->CloseButton->show();
  }
  dialog_->show();
}

void TksProgress::ShowDone(const std::string& summary) {
  FreeDialog();
  if (Options & poNoDialog) return;
  dialog_ = std::make_unique<TProgressDialog>(*this);
  dialog_->setWindowTitle(QString::fromStdString(Caption));
  dialog_->show();
  dialog_->ShowDone(vl::ShownQString(summary, vl::ShownBreaks::Kept));
  doneShown_ = true;
}

void TksProgress::FreeDialog() {
  doneShown_ = false;
  if (dialog_ == nullptr) return;
  // dialog_ is already null while hide runs; the dialog is deleted when this scope ends.
  std::unique_ptr<TProgressDialog> dialog = std::move(dialog_);
  dialog->hide();  // gives the other windows back
}

void TksProgress::UpdateDialog() {
  // A done dialog keeps its summary and is not overwritten by later updates.
  if (dialog_ != nullptr && dialog_->isVisible() && !doneShown_) dialog_->UpdateDisplay();
}

void TksProgress::Step() {
  Advance();
  CheckDelay();
  // With a dialog on screen every event is handled, so its Cancel button works; without one, user
  // input waits in the queue while work goes on.
  if (dialog_ != nullptr && dialog_->isVisible())
    QCoreApplication::processEvents();
  else
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TksProgress::Finish() {
  TksBasicProgress::Finish();
  delayTimer_.stop();
  delayPending_ = false;
  if (dialog_ == nullptr && busyPushed_) {
    vl::progress::MakeIdle();
    busyPushed_ = false;
  }
  // With poCloseButton the dialog shows its done state and waits for the user to close it, except
  // while stopping.
  if (dialog_ != nullptr && dialog_->isVisible() && (Options & poCloseButton) && !stopping) {
    dialog_->ShowDone();
    // WaitForMoreEvents sleeps until an event arrives instead of spinning.
    while (dialog_ != nullptr && dialog_->isVisible())
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  FreeDialog();
}
