#pragma once
// The output wizard's rules, free of widgets: which pages each output type shows, the JPEG quality
// list, the format radio buttons, the checks run before publishing (in the order the user meets
// them), the arguments publishing is set up with, and what the Windows-minded notions of the wizard
// mean on Linux (a drive part is an absolute path, a CD is an iso9660 or udf file system, the root of
// a drive is a mount root).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "publish/PublishSettings.h"

class TPrjData;

namespace vl::output {

// The wizard's pages in tab order.
enum Page : int {
  PageGraphics,
  PageReplayer,
  PageInstallation,
  PageCD,
  PageInternet,
  PageAspect,
  PageScaling,
  PageNavigator,
  PageAdvanced,
  PageCount
};

// Which pages an output type (0 disk, 1 CD-ROM, 2 HTML, 3 graphics only) shows, indexed by Page.
std::vector<bool> VisiblePages(int purpose);

// The JPEG quality list: index 0..4 <-> 30, 50, 70, 90, 100.
int QualityOfIndex(int index);
int IndexOfQuality(int quality);

enum class FormatButton { BMP, JPEG, GIF };
struct FormatChoice {
  std::uint8_t format;
  std::uint8_t colourDepth;
  bool operator==(const FormatChoice&) const = default;
};
// Publishing's format and colour depth for the checked format button ("256" only matters for BMP).
FormatChoice FormatAndDepth(FormatButton button, bool fewColours);

// What the wizard's controls hold when "Go" is pressed. Size texts are as typed.
struct TOutputValues {
  int Purpose = 0;
  std::string Destination;
  std::string InstPath;
  FormatButton Format = FormatButton::JPEG;
  bool FewColours = false;
  int ColourReduction = 0;
  int QualityIndex = 3;
  bool IncludePlayer = true;
  bool SingleFile = false;
  bool Autorun = true;
  bool Split = false;
  std::string ExitLink = "../index.html";
  bool DisplayIconText = false;
  bool CenterSlides = false;
  std::string ScalePct = "100";
  bool UseMaxSize = true;
  std::string MaxWidth = "0";
  std::string MaxHeight = "0";
  bool UseMinSize = true;
  std::string MinWidth = "0";
  std::string MinHeight = "0";
  bool UseBorderColor = false;
  int BorderColor = 0;
  bool NavigatorVisible = false;
  int NavigatorPosition = 0;
  bool NavigatorNearFrame = false;
  bool KeepNames = false;
  // The table fields; a NULL alternate text type is nothing.
  std::optional<int> AlternateTextType = 0;
  std::string AlternateTextCustom;
  int MinDigits = 3;
  bool PreventGfxChange = false;
  double AspectW = 1.0;
  double AspectH = 1.0;
  bool UseAspect = false;
  bool ReuseFiles = true;
  // The picture chosen for its palette; not owned.
  const QImage* UserPalette = nullptr;
};

// The publishing settings of a run from values that passed ValidateSettings: the replayer only for
// disk and CD-ROM, autorun only for CD-ROM, the destination without trailing separator, sizes as whole
// numbers and the aspect in hundredths (as publishing reads them from a project); what the wizard has
// no control for keeps its default.
TPublishSettings PublishSettings(const TOutputValues& values);

// --- Paths on Linux

// The default destination: $HOME/No Name Slide Show.
std::string DefaultDestination(const std::string& home);
// "A drive part": the path is absolute.
bool HasDrivePart(const std::string& path);
// The file system types of optical discs.
bool IsOpticalFileSystemType(const std::string& type);
// Whether the path (or the nearest folder above it that exists) lies on an optical disc.
bool LiesOnOpticalDisc(const std::string& path);
// "The root of the drive": the folder is the root of the file system mounted there.
bool IsMountRoot(const std::string& path);
std::string WithoutTrailingSeparator(const std::string& path);
// The destination proposed for a saved project: its folder + its file name up to the first ".".
std::string ProposedDestination(const std::string& projectFileName);
// A size text as a whole number; nothing for anything else (blanks around it are allowed).
std::optional<int> ParseWholeNumber(const std::string& text);

// The project's own files (project file, media, frame pictures, logo) that lie inside folder.
std::vector<std::string> ProjectFilesInside(const TPrjData& project, const std::string& folder);

// --- Validation

// What ValidateSettings needs to know of the destination, found by the caller.
struct TDestinationFacts {
  bool Exists = false;
  bool OnOpticalDisc = false;
  // Files of the project inside the destination (see ProjectFilesInside).
  std::vector<std::string> ProjectFiles;
};

struct TQuestion {
  std::string Text;
  bool Suppressible = false;
};
// Asks a Yes/No question; true on Yes.
using TAsk = std::function<bool(const TQuestion& question)>;

struct TCheckResult {
  bool Passed = true;
  // The information to show ("" when a question already told the user).
  std::string Message;
  // objectName of the control to focus.
  std::string Control;
  // Set when the check filled in the destination.
  std::optional<std::string> NewDestination;
};

inline constexpr const char* kDestinationCaption = "Destination";
inline constexpr const char* kDefaultDestinationName = "No Name Slide Show";

// The checks before publishing, in order; the first that fails ends the validation. home: the
// folder the default destination goes into.
TCheckResult ValidateSettings(const TOutputValues& values, const TDestinationFacts& facts, const TAsk& ask,
                              const std::string& home);

}  // namespace vl::output
