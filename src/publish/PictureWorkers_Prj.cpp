/*
 * A fixed pool of worker threads writes picture jobs side by side, each worker with its own
 * graphics machine and a copy of the run's picture settings, so workers share only the job list.
 * Submit appends a job to entries_ and returns its index. Workers take entries in order through
 * next_, run them outside the lock and store the outcome under the mutex, then wake anyone waiting
 * on ended_. Callers poll with Ended or block with WaitFor before reading OutcomeOf. Stop ends the
 * pool and marks every job without an outcome as stopped.
 */
#include "publish/PictureWorkers_Prj.h"

#include <algorithm>

#include "model/gfx/GraphicMachine_Prj.h"
#include "platform/picture/DecodeBudget.h"
#include "platform/picture/PictureFootprint.h"
#include "pool/Assert.h"
#include "pool/Exceptions.h"
#include "publish/PictureProcessing_Prj.h"

// Worker machines are built without error pictures; only the main context switches them back on.
TPictureWorkers::Context TPictureWorkers::MakeContext(const TOutputPictures& run) {
  Context context;
  context.Machine = std::make_unique<TGfxMachine>();
  context.Machine->MakesErrorPictures = false;
  context.Pictures = std::make_unique<TOutputPictures>(*context.Machine);
  context.Pictures->CopyRun(run);
  return context;
}

// main_ copies the run like the workers do. A count below 1 still gives one worker.
TPictureWorkers::TPictureWorkers(int count, const TOutputPictures& run) : main_(MakeContext(run)) {
  main_.Machine->MakesErrorPictures = true;
  count = std::max(1, count);
  // Every context is made before any thread starts, so no worker reads the run while it is copied.
  contexts_.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) contexts_.push_back(MakeContext(run));
  threads_.reserve(contexts_.size());
  try {
    // If a thread fails to start, Stop joins those already running before the exception leaves,
    // since destroying a joinable std::thread terminates the program.
    for (Context& context : contexts_) threads_.emplace_back([this, &context] { Work(context); });
  } catch (...) {
    Stop();
    throw;
  }
}

TPictureWorkers::~TPictureWorkers() {
  Stop();
}

// The returned number is the job's index in entries_, which every query takes. A job submitted
// after Stop is marked Stopped at once because no worker will take it; ended_ is notified so a
// waiter sees that.
std::size_t TPictureWorkers::Submit(TPictureJob job) {
  std::size_t number = 0;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    number = entries_.size();
    entries_.push_back({std::move(job), {}});
    if (stop_) entries_.back().Result.Kind = End::Stopped;
  }
  queued_.notify_one();
  ended_.notify_all();
  return number;
}

std::size_t TPictureWorkers::Submitted() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return entries_.size();
}

bool TPictureWorkers::Ended(std::size_t job) const {
  const std::lock_guard<std::mutex> lock(mutex_);
  VL_ASSERT(job < entries_.size(), "No such picture job");
  return entries_[job].Result.Kind != End::None;
}

bool TPictureWorkers::WaitFor(std::size_t job, std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(mutex_);
  VL_ASSERT(job < entries_.size(), "No such picture job");
  // Returns false when the timeout passes first; the predicate is checked under the lock, so an
  // outcome stored just before the wait is not missed.
  return ended_.wait_for(lock, timeout, [&] { return entries_[job].Result.Kind != End::None; });
}

const TPictureJob& TPictureWorkers::Job(std::size_t job) const {
  const std::lock_guard<std::mutex> lock(mutex_);
  VL_ASSERT(job < entries_.size(), "No such picture job");
  return entries_[job].Job;
}

TPictureWorkers::Outcome TPictureWorkers::OutcomeOf(std::size_t job) const {
  const std::lock_guard<std::mutex> lock(mutex_);
  VL_ASSERT(job < entries_.size() && entries_[job].Result.Kind != End::None, "The picture job has not ended");
  return entries_[job].Result;
}

void TPictureWorkers::Stop() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  queued_.notify_all();
  // A job waiting for room in the decode budget gives up rather than keep the stop waiting.
  vl::picture::TDecodeBudget::Shared().WakeWaiters();
  // Only after every join does no worker store outcomes any more, so the marking below cannot race
  // a late result.
  for (std::thread& thread : threads_)
    if (thread.joinable()) thread.join();
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    for (Entry& entry : entries_)
      if (entry.Result.Kind == End::None) entry.Result.Kind = End::Stopped;
  }
  ended_.notify_all();
}

void TPictureWorkers::Work(Context& context) {
  const vl::picture::TDecodeBudget::StopScope budgetStop(stop_);
  for (;;) {
    const TPictureJob* job = nullptr;
    std::size_t number = 0;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // On stop a worker returns even with jobs still queued; Stop marks those afterwards.
      queued_.wait(lock, [this] { return stop_ || next_ < entries_.size(); });
      if (stop_) return;
      number = next_++;
      job = &entries_[number].Job;
    }
    Outcome outcome = Run(*job, context);
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      entries_[number].Result = std::move(outcome);
    }
    ended_.notify_all();
  }
}

TPictureWorkers::Outcome TPictureWorkers::Run(const TPictureJob& job, Context& context) const {
  Outcome outcome;
  try {
    // A positive LinkedScale means the picture is only decoded for a linked slide, not processed
    // or written, and reserves no budget.
    if (job.LinkedScale > 0) {
      outcome.Linked = DecodeLinkedPicture({job.File, job.BoxWidth, job.BoxHeight, job.LinkedScale});
      outcome.Kind = End::Decoded;
      return outcome;
    }
    // Workers decode side by side, and the editor's thumbnails beside them: each picture waits until
    // it fits the budget they share, and holds its share until the job is done.
    const auto held =
        vl::picture::TDecodeBudget::Shared().Reserve(vl::picture::WholeDecodeBytes(job.File, job.Divisor));
    vl::Bitmap32 picture;
    if (!LoadJobPicture(job, *context.Machine, picture, outcome.LoadError)) {
      // The loader's message stays in outcome.LoadError for the caller to record.
      outcome.Kind = End::Unread;
      return outcome;
    }
    // Checked after the decode so a stopped run skips the processing and the write.
    if (stop_) {
      outcome.Kind = End::Stopped;
      return outcome;
    }
    outcome.Written = FinishPictureJob(job, std::move(picture), *context.Machine, *context.Pictures,
                                       [this] { return stop_.load(); });
    // An empty path means the stop check cut FinishPictureJob short.
    outcome.Kind = outcome.Written.empty() ? End::Stopped : End::Written;
  } catch (const EAbort&) {
    // Stopped while it waited for the budget.
    outcome.Kind = End::Stopped;
  } catch (...) {
    outcome.Kind = End::Failed;
    // Any other exception is kept in the outcome for whoever reads OutcomeOf.
    outcome.Error = std::current_exception();
  }
  return outcome;
}
