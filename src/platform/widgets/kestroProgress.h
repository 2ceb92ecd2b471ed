#pragma once
// Progress of long work on the GUI thread. The working code names a main job and an optional sub
// job, sets their lengths, calls Step per unit of work and polls Cancelled. The hourglass shows at
// once; when the work lasts longer than ShowDelayTimerInterval a small dialog shows the jobs with
// their bars and a Cancel or Close button. The working code calls Finish in all cases (a scope
// guard or catch), or the other windows stay disabled while the dialog is up.
//
// Until the dialog shows, Step runs pending events without user input, so no second command can
// start while the work is half done; once it shows, the dialog itself holds off the other windows.

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TProgressDialog;

class TksBasicProgress {
 public:
  TksBasicProgress() = default;
  virtual ~TksBasicProgress() = default;
  TksBasicProgress(const TksBasicProgress&) = delete;
  TksBasicProgress& operator=(const TksBasicProgress&) = delete;

  virtual void SetMainJobName(const std::string& value);
  // Rescales a started main position to the new length (a beep when the length drops below it).
  virtual void SetMainJobLength(int value);
  virtual void SetSubJobName(const std::string& value);
  virtual void SetSubJobLength(int value);
  virtual void StartMainJob(const std::string& name, int length);
  virtual void StartSubJob(const std::string& name, int length);
  virtual void Start();
  virtual void Finish();

  const std::string& MainJobName() const { return mainJobName_; }
  int MainJobLength() const { return mainJobLength_; }
  const std::string& SubJobName() const { return subJobName_; }
  int SubJobLength() const { return subJobLength_; }
  int MainPosition() const { return mainPosition_; }
  int SubPosition() const { return subPosition_; }
  int TotalSteps() const { return totalSteps_; }
  bool Running() const { return running_; }
  bool MainJobSet() const { return mainJobSet_; }
  bool SubJobSet() const { return subJobSet_; }

  // Main steps count only when a sub job has gone round once.
  bool SeperateSubJobUnits = false;

 protected:
  // One unit of work: the positions advance.
  void Advance();

  std::string mainJobName_;
  int mainJobLength_ = 0;
  std::string subJobName_;
  int subJobLength_ = 0;
  int mainPosition_ = 0;
  int subPosition_ = 0;
  int totalSteps_ = 0;
  bool running_ = false;
  bool mainJobSet_ = false;
  bool subJobSet_ = false;
};

enum TksProgressOption : unsigned {
  poCancelButton = 1u << 0,
  poCloseButton = 1u << 1,
  poShowImmediately = 1u << 2,
  poNoDialog = 1u << 3,
};

class TksProgress : public QObject, public TksBasicProgress {
 public:
  explicit TksProgress(QObject* parent = nullptr);
  ~TksProgress() override;

  void SetMainJobName(const std::string& value) override;
  void SetMainJobLength(int value) override;
  // Name and length of the main job while none has been set.
  void SetSubJobName(const std::string& value) override;
  void SetSubJobLength(int value) override;
  void Start() override;
  // Ends the run; with poCloseButton and a shown dialog, waits until the user closes it.
  void Finish() override;
  // After a finished run: the dialog (shown anew) says that the main job is done and what it made
  // (summary), with a Close button. It holds off no other window and stays until the user closes
  // it or the next run starts.
  void ShowDone(const std::string& summary);

  void Step();
  void Cancel() { cancelled_ = true; }
  bool Cancelled() const { return cancelled_; }
  // The program is on its way out (the system asked it to stop): every progress is cancelled now as
  // its Cancel button does, so the work it reports stops at its next step and cleans up as after a
  // cancel, and while stopping is set a progress that starts is cancelled from the start. Nobody
  // may be there to close a dialog: Finish waits for none. GUI thread only.
  static void SetStopping(bool stopping);

  unsigned Options = 0;
  std::string Caption = "Progress...";
  int ShowDelayTimerInterval = 500;
  // Milliseconds of a monotonic clock; tests replace it to drive the show delay by hand.
  std::function<std::int64_t()> Clock;

  // The dialog while shown, else null.
  TProgressDialog* Dialog() const { return dialog_.get(); }
  void ShowDialog();
  void FreeDialog();
  void DelayTimerFired();

 private:
  void UpdateDialog();
  void CheckDelay();

  std::unique_ptr<TProgressDialog> dialog_;
  QTimer delayTimer_;
  std::int64_t startedAt_ = 0;
  bool delayPending_ = false;
  bool cancelled_ = false;
  bool busyPushed_ = false;
  bool doneShown_ = false;
};

// The progress unit's own hourglass: raises Exception "Illegal state found in operation MakeBusy"
// when ten are pending already. Shares its count with the busy-cursor unit.
namespace vl::progress {
void MakeBusy();
void MakeIdle();
}  // namespace vl::progress
