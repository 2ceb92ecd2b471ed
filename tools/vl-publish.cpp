// vl-publish IN.VLP --purpose 0|1|2|3|4 --to DIR [--single-file NAME]: publishes a project the way the
// output wizard does, with the picture settings stored in the project and the wizard's defaults for
// the rest (HTML pages take the project's navigator and alternate-text settings; JPEG at quality 90, true
// colour, replayer included for purposes 0 and 1, autorun file for purpose 1; purpose 4 as the editor's
// preview). --single-file packs purposes 0 and 1 into one executable named after NAME. Progress goes to the
// terminal; the destination is created when missing. Exit 0, or 1 with the message; a show whose
// pictures could not all be found or read is written with error pictures in their place, named, and
// exits 1 too, and so does one that left out media files that are not what their slides say. SIGTERM,
// SIGINT or SIGHUP cancel the run as the editor's Cancel does: exit 1 with a message, no temporary left.
#include <signal.h>

#include <QGuiApplication>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "model/ModelHost.h"
#include "model/PrjDataSaved_Prj.h"
#include "pool/DialogService.h"
#include "pool/Exceptions.h"
#include "pool/ShownText.h"
#include "pool/SystemPath.h"
#include "pool/kestroEssentials.h"
#include "publish/PrjVisitorOutput_Prj.h"
#include "publish/SingleFileOutput_Prj.h"

namespace fs = std::filesystem;

namespace {

// The stop signal that came (SIGTERM, SIGINT, SIGHUP), 0 while none did.
volatile std::sig_atomic_t stopSignal = 0;

void OnStop(int signal) {
  stopSignal = signal;
}

// A stop request cancels the run as the editor's Cancel does: the walk ends at its next step and
// removes what it had under way. Only the first is answered so; a second one ends the tool at once.
void CancelOnStopSignals() {
  struct sigaction action {};
  action.sa_handler = OnStop;
  action.sa_flags = SA_RESETHAND | SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

const char* SignalName(int signal) {
  return signal == SIGTERM ? "SIGTERM" : signal == SIGINT ? "SIGINT" : "SIGHUP";
}

int Usage() {
  std::fprintf(
      stderr,
      "usage: vl-publish IN.VLP --purpose 0|1|2|3|4 --to DIR [--single-file NAME]\n"
      "Publishes IN.VLP into DIR: 0 normal disk, 1 CD-ROM, 2 HTML pages, 3 graphics processing only,\n"
      "4 preview.\n");
  return 2;
}

// Texts of the system come with CR LF line ends, where a terminal wants LF; the names they quote may
// hold control characters, which must not reach the terminal as they are.
std::string TerminalText(const std::string& text) {
  return vl::ShownText(text, vl::ShownBreaks::Kept);
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "vl-publish: %s\n", TerminalText(message).c_str());
  return 1;
}

// The neutral host, with the notices the user could silence printed instead of dropped.
class TerminalHost : public vl::ModelHost {
 public:
  void InformSilenceable(const std::string&, const std::string& text) override {
    std::fprintf(stderr, "note: %s\n", TerminalText(text).c_str());
  }
};

class TerminalProgress : public vl::OutputProgress {
 public:
  void StartMainJob(const std::string& name, int length) override {
    main_ = name;
    length_ = length;
    position_ = 0;
    Print();
  }
  void StartSubJob(const std::string& name, int length) override {
    sub_ = name;
    subLength_ = std::max(1, length);
    subPosition_ = 0;
    Print();
  }
  // The main job advances when the sub job has gone round once.
  void Step() override {
    if (++subPosition_ >= subLength_) {
      ++position_;
      subPosition_ = 0;
    }
    Print();
  }
  bool Cancelled() const override { return stopSignal != 0; }
  void Finish() override {
    if (printed_) std::fprintf(stderr, "\n");
    printed_ = false;
  }

 private:
  void Print() {
    std::fprintf(stderr, "\r%s: %d/%d %s\033[K", vl::ShownText(main_).c_str(), position_, length_,
                 vl::ShownText(sub_).c_str());
    std::fflush(stderr);
    printed_ = true;
  }
  std::string main_, sub_;
  int length_ = 0;
  int position_ = 0;
  int subLength_ = 1;
  int subPosition_ = 0;
  bool printed_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // The replayer and the navigation pictures come from the program folder; a tool of the build tree
  // takes the build's program folder beside its own unless one is named.
  if (!std::getenv("VELLUMARK_APPDIR")) {
    std::error_code exeError;
    const fs::path beside =
        fs::read_symlink("/proc/self/exe", exeError).parent_path().parent_path() / "program";
    if (!exeError && fs::is_directory(beside / "Elements", exeError))
      ::setenv("VELLUMARK_APPDIR", beside.c_str(), 1);
  }
  QGuiApplication app(argc, argv);  // fonts for text objects

  std::string in, to, singleFileName;
  int purpose = -1;
  bool singleFile = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--purpose" && i + 1 < argc) {
      const std::string value = argv[++i];
      if (value.size() != 1 || value[0] < '0' || value[0] > '4') return Usage();
      purpose = value[0] - '0';
    } else if (arg == "--to" && i + 1 < argc) {
      to = argv[++i];
    } else if (arg == "--single-file" && i + 1 < argc) {
      singleFile = true;
      singleFileName = argv[++i];
    } else if (in.empty() && arg.rfind("--", 0) != 0) {
      in = arg;
    } else {
      return Usage();
    }
  }
  if (in.empty() || to.empty() || purpose < 0) return Usage();
  if (singleFile && purpose != TPrjVisitorOutput::PurposeDisk && purpose != TPrjVisitorOutput::PurposeCD)
    return Fail("--single-file serves purposes 0 and 1 only");
  std::error_code error;
  // The reader takes a missing file for an empty project; here that would only hide a mistyped name.
  if (!fs::is_regular_file(in, error)) return Fail("cannot read \"" + in + "\"");

  vl::InstallDialogService(std::make_unique<vl::TerminalDialogService>());
  TerminalHost host;
  vl::InstallModelHost(&host);
  TerminalProgress progress;
  CancelOnStopSignals();
  int status = 0;
  bool completed = false;
  try {
    TPrjDataSaved project;
    // Named in full as the system reads the names: a ".." after a linked folder leads where the link does.
    const std::string file = vl::SystemAbsolutePath(in).string();
    project.LoadFromIniFile(file, true);
    project.FileName = file;

    std::string dest = vl::SystemAbsolutePath(to).string();
    while (dest.size() > 1 && dest.back() == '/') dest.pop_back();
    fs::create_directories(dest, error);
    if (error) return Fail("cannot create \"" + dest + "\": " + error.message());

    std::unique_ptr<TPrjVisitorOutput> visitor = ProduceVisitor(static_cast<std::uint8_t>(purpose));
    if (!visitor) return Fail("this output type is not available");
    TPublishSettings settings;
    if (purpose == TPrjVisitorOutput::PurposePreview) {
      settings = PreviewPublishSettings(dest);
      settings.JobTitle = "Preparing \"" + fs::path(file).filename().string() + "\"";
    } else {
      settings.Purpose = static_cast<std::uint8_t>(purpose);
      settings.DestFolder = dest;
      settings.IncludePlayer =
          purpose == TPrjVisitorOutput::PurposeDisk || purpose == TPrjVisitorOutput::PurposeCD;
      settings.Autorun = purpose == TPrjVisitorOutput::PurposeCD;
      settings.SingleFile = singleFile;
      settings.SingleFileName = singleFileName;
      settings.Pictures = TPrjVisitorOutput::PictureSettingsOf(project);
      // HTML pages take their navigator, alternate texts and centring from the project, as the
      // wizard's page does; values outside their lists fall back inside the HTML output's own checks.
      settings.HTML.ShowNavigation = project.GetNavigatorVisible();
      settings.HTML.NavigatorPosition =
          static_cast<std::uint8_t>(std::clamp(project.GetNavigatorPosition(), 0, 255));
      settings.HTML.NearFrame = project.GetNavigatorNearFrame();
      settings.HTML.AlternateTextType =
          static_cast<std::uint8_t>(std::clamp(project.GetAlternateTextType(), 0, 255));
      settings.HTML.AlternateTextCustom = project.GetAlternateTextCustom();
      settings.HTML.CenterSlides = project.GetCenterSlides();
    }
    visitor->Setup(&project, settings, &progress);
    // Single-file runs of this tool or of the editor that were killed left their work folders.
    if (singleFile) RemoveDeadSingleFileWorkFolders(ksEssentials().TempDir());
    completed = visitor->Run(false);
    if (completed) {
      // What to open: the program that plays the show, the first page, or the folder of pictures.
      if (purpose == TPrjVisitorOutput::PurposeHTML)
        std::printf("%s\n", OutputStartPage().c_str());
      else if (purpose == TPrjVisitorOutput::PurposeGraphics)
        std::printf("%s\n", dest.c_str());
      else
        std::printf("%s %s\n", visitor->RunProgram.c_str(), visitor->RunParameters.c_str());
      std::size_t unread = 0, leftOut = 0;
      for (const TUnreadPicture& entry : visitor->UnreadPictures.Entries())
        ++(entry.LeftOut ? leftOut : unread);
      if (unread > 0)
        status = Fail(std::to_string(unread) + (unread == 1 ? " picture" : " pictures") +
                      " could not be found or read");
      if (leftOut == 1) status = Fail("1 file was left out: it is not what its slide says");
      if (leftOut > 1)
        status = Fail(std::to_string(leftOut) + " files were left out: they are not what their slides say");
    } else {
      status = Fail(TPrjVisitorOutput::AbortedText);
    }
  } catch (const EAbort&) {
    // The run showed its failure already.
    status = 1;
  } catch (const std::exception& e) {
    status = Fail(e.what());
  }
  // A signal that came after the last step found nothing left to cancel: the output is complete.
  if (stopSignal != 0 && !completed)
    status = Fail(std::string("stopped by ") + SignalName(stopSignal) +
                  "; the output is not complete, and nothing of the run is left in the temporary folder");
  vl::InstallModelHost(nullptr);
  // The single-file run's work folder is gone; an empty temporary folder is left to nobody.
  ksEssentials().RemoveEmptyTempDirs();
  return status;
}
