#pragma once
// Publishing: a walk over a working copy of the project that writes every media file into the
// destination folder under a generated name, processes every picture for the output, turns the nodes
// the replayer cannot play into frame nodes and finally writes the rewritten project as
// "AUTOSHOW.VLP" beside the replayer. The project being published is never changed.
//
// Purposes: 0 normal disk, 1 CD-ROM, 2 HTML pages, 3 graphics processing only, 4 preview.
// Calling order: ProduceVisitor; Setup with the settings (HTML pages read their own part of them);
// Run; free.

#include <QImage>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/PrjVisitor_Prj.h"
#include "publish/LinkedPictures_Prj.h"
#include "publish/OutputNaming_Prj.h"
#include "publish/OutputProgress.h"
#include "publish/PictureProcessing_Prj.h"
#include "publish/PictureWorkers_Prj.h"
#include "publish/PublishSettings.h"
#include "publish/RunSources_Prj.h"
#include "publish/UnreadPictures_Prj.h"

class TPrjData;
class TPrjDataSaved;
class TVLNodeData;

// Media files copied in one run: source -> copy, looked up ignoring letter case.
class TInstalledFiles {
 public:
  void Add(const std::string& source, const std::string& copy);
  // The copy of the first matching source, or "" when the source was not copied.
  std::string Find(const std::string& source) const;

  std::vector<std::string> Sources;
  std::vector<std::string> Copies;
};

class TPrjVisitorOutput : public TPrjVisitor, public TOutputNamingSource {
 public:
  static constexpr std::uint8_t PurposeDisk = 0;
  static constexpr std::uint8_t PurposeCD = 1;
  static constexpr std::uint8_t PurposeHTML = 2;
  static constexpr std::uint8_t PurposeGraphics = 3;
  static constexpr std::uint8_t PurposePreview = 4;

  // Texts shown or raised by a run.
  static constexpr const char* FailedText = "Slide show output failed. \r\n\r\n%s";
  static constexpr const char* AbortedText = "Slide show output aborted";
  static constexpr const char* ProjectFileName = "AUTOSHOW.VLP";

  TPrjVisitorOutput();
  ~TPrjVisitorOutput() override;

  // Keeps the project to publish (not owned, never changed), the settings and the progress (not owned,
  // may be null; called on the thread that runs the walk only).
  void Setup(TPrjDataSaved* project, const TPublishSettings& settings,
             vl::OutputProgress* progress = nullptr);
  // Runs the walk (range: only RangeFirst..RangeLast, given as indexes of the source project) and
  // writes what follows it (autorun file, single executable). True when everything was written and
  // the user did not cancel. A failure is shown as FailedText and then raised as EAbort; an abort is
  // shown as AbortedText and gives false. A file the run reads is never written over: such an output
  // fails the run, naming the file. Pictures that could not be found or read leave their slides with
  // the error picture; a successful run names them in a warning at its end (not for previews) and
  // leaves them in UnreadPictures. So are audio slides whose files are not what the slides play: such
  // a slide is left out and nothing of its file is copied.
  bool Run(bool rangeOnly);
  // The program the output starts: "Start.exe" or the single executable's name (after SingleFileName
  // when set, else after the project file or the destination).
  std::string GetExeName() const;

  void BeginVisit() override;
  void EndVisit() override;
  void BeforeNode() override;
  void AfterNode() override;
  // Graphics processing only (purposes 3 and 4).
  void VisitImageNode(TImageNodeData& node) override;
  // Checks the menu's row count; TPrjVisitorOutputFiles turns the menu into a frame node.
  void VisitMenuNode(TMenuNodeData& node) override;
  void VisitFrameNode(TFrameNodeData& node) override;
  void VisitAudioNode(TAudioNode& node) override;
  bool Execute(bool range) override;

  // The names of this run (valid from BeginVisit on).
  std::string GetOutputName(int nodeIndex, int objectIndex);
  std::string NodeOutputName(int nodeIndex);

  // Stored by Setup.
  bool IsSetUp = false;
  TPrjDataSaved* SourceProject = nullptr;
  TPublishSettings Settings;
  // Not owned; may stay null. Called on the thread that runs the walk only.
  vl::OutputProgress* Progress = nullptr;
  // The worker threads that make the pictures of slides for purposes 0, 1 and 3; 0 gives one per core.
  // The output is the same whatever their number.
  int PictureWorkers = 0;

  // The command that runs the finished output, set by Run: the program and its parameters (each
  // quoted), or the single executable without parameters.
  std::string RunProgram;
  std::string RunParameters;

  TInstalledFiles InstalledFiles;
  // The message of the last failed run ("" after success or abort).
  std::string FailureMessage;
  // The pictures the last run could not find or read.
  TUnreadPictureList UnreadPictures;

  // The settings a run reads from a project: its logo, and the picture settings the output wizard
  // keeps with the project (for callers without the wizard).
  static TLogoSettings LogoSettingsOf(const TPrjData& project);
  static TOutputPictureSettings PictureSettingsOf(const TPrjData& project);

 protected:
  // Copies source to target (overwriting) unless reuse finds an earlier copy; returns the file used.
  // A missing source raises "File \"%s\" not found in slide".
  std::string CopyMediaFile(const std::string& source, const std::string& target, bool reuse);
  // The menu must have a positive row count (a check violation otherwise).
  void CheckMenuRowCount(const TMenuNodeData& menu) const;
  // Writes the pictures of a frame for purposes 0, 1 and 4 and replaces texts that the replayer
  // cannot draw by pictures.
  void OutputFrameObjects(TFrameNodeData& node);
  // The published project's folder (of SourceProject's file), for bare media names; "" when unsaved.
  std::string ProjectFolder() const;
  // A stored media path as it is opened: a bare name is taken from the project's folder.
  std::string ResolveMedia(const std::string& media) const;

  // Hook of the HTML output: builds the slide's page after its flat picture was written.
  virtual void AddSlideContent(TVLNodeData& node) {}

  TOutputPictures& Pictures() { return *pictures_; }
  // The files this run reads, which it must never write over.
  const TRunSources& RunSources() const { return sources_; }
  TOutputNaming& Naming() { return *naming_; }

  // TOutputNamingSource over the visited project.
  int NodeKind(int nodeIndex) const override;
  std::string NodeMediaFilePath(int nodeIndex) const override;
  std::string& NodeOutputNameSlot(int nodeIndex) override;
  bool IsPictureObject(int nodeIndex, int objectIndex) const override;
  bool IsBackgroundPicture(int nodeIndex, int objectIndex) const override;

 private:
  void StartRun();
  // Records every file the run reads, before anything is written.
  void CollectSources();
  // Frees the working copy, forgets the palette and finishes the progress.
  void ReleaseRun();
  // Whether the output is a show folder with "AUTOSHOW.VLP" (not HTML pages, not pictures alone).
  bool WritesProjectFile() const;
  // Removes the destination's project file of an earlier run before this one writes any slide.
  void RemoveEarlierProjectFile();
  // Before the copy is saved: the slides' files that the walk wrote, held by full path.
  void HoldWrittenMediaInFull();
  void ConvertNodesToFrames();
  // Deletes the working copy's nodes for which drop(index) holds; the range follows the nodes it named.
  // True when any went.
  bool RemoveNodes(const std::function<bool(int)>& drop);
  bool RemoveMidiNodes();
  // Audio slides of the range whose files are not what the slides play (a sound, MIDI music) go, with
  // nothing of their files copied; the files are named in UnreadPictures. A missing file stays for
  // the walk to fail on.
  void LeaveOutFalseAudio();
  void ShowNotices(bool midiRemoved);
  std::vector<std::string> PalettePictures() const;
  void ChoosePalette();

  // Pictures made on workers: the walk hands them out in its order and commits their ends in that
  // order, so a failure, an unreadable picture and the progress come as one worker gives them.
  // missingByName: an unread picture is recorded as the object loader records it (a file that is not
  // there by its name), else with the image machine's reason. restore: gives the object or node the
  // file it named before the job was planned.
  std::size_t SubmitPictureJob(TPictureJob job, bool missingByName, std::function<void()> restore);
  // Commits the ended jobs in order and delivers each node's sub job and step once its pictures are
  // written, until at least `count` jobs are committed (or the workers stopped); polls the cancel.
  void SettleJobs(std::size_t count);
  void CommitJob(std::size_t job);
  // The pictures of the slides the frame's cells link to, decoded on the workers at the cells' scale,
  // the node's sub job stepping with each; the source that draws the linked slides from them, or null
  // when the frame links to no slide with pictures (or the run was cancelled meanwhile).
  std::unique_ptr<TLinkedPictureSource> DecodeLinkedPictures(TFrameNodeData& node);
  // A cancel ends the run after the last node whose step was delivered, as without workers: they
  // stop, and the pictures of later nodes are removed and their objects and nodes get their files
  // back.
  void CancelJobs();

  std::unique_ptr<TPrjDataSaved> copy_;
  std::unique_ptr<TPictureWorkers> workers_;
  std::size_t committed_ = 0;
  struct JobRecord {
    // The place in the unread list the job's verdict takes.
    std::size_t UnreadPlace = 0;
    bool MissingByName = true;
    std::function<void()> Restore;
  };
  std::vector<JobRecord> jobs_;
  // For every node whose step is still owed: how many jobs must be committed first, and its sub job.
  struct OwedStep {
    std::size_t Jobs = 0;
    std::string SubJob;
    // The node's sub job was started with its linked pictures, which stepped it: only its last step
    // is owed.
    bool Started = false;
  };
  std::deque<OwedStep> owedSteps_;
  // The jobs of the nodes whose steps were delivered.
  std::size_t steppedJobs_ = 0;
  std::unique_ptr<TOutputPictures> pictures_;
  std::unique_ptr<TOutputNaming> naming_;
  TRunSources sources_;
  // Installed for the walk: records the pictures the slides could not load.
  std::unique_ptr<TRecordingPictureSource> recorder_;
  bool rangeOnly_ = false;
  int nodeNumber_ = 0;
  // The current node's sub job was started by its linked pictures.
  bool linkedSubJob_ = false;
};

class TPrjVisitorOutputFiles : public TPrjVisitorOutput {
 public:
  // The menu becomes a frame node of the same values with a linked picture per listed slide.
  void VisitMenuNode(TMenuNodeData& node) override;
};

// A new visitor for the purpose, owned by the caller: HTML for 2, files for 0, 1, 3 and 4. A purpose
// of 5 or more is a program error.
std::unique_ptr<TPrjVisitorOutput> ProduceVisitor(std::uint8_t purpose);

// The first page the last HTML run wrote (emptied at the start of every publishing run).
std::string& OutputStartPage();

// The program folder's "Elements" folder, from which the replayer, the stub and the navigation
// pictures are copied.
std::string ElementsFolder();
