/*
 * Turns the output wizard's control values into page visibility, publishing settings and a
 * pass-or-fail check, and answers the wizard's path questions from the Linux file system.
 * ValidateSettings runs its checks in a fixed order and stops at the first failure. It asks Yes/No
 * questions through the caller's ask function and reads destination facts the caller found, for
 * example with LiesOnOpticalDisc and ProjectFilesInside. PublishSettings expects values that
 * passed ValidateSettings, and both read size texts through ParseWholeNumber. Path comparisons go
 * through Normal, so ".", ".." and links cannot hide a file inside the destination.
 */
#include "editor/viewers/OutputRules_VL.h"

#include <QDir>
#include <QStorageInfo>
#include <QString>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "model/ImageNodes_Prj.h"
#include "model/MediaObject_VL.h"
#include "model/MediaPaths.h"
#include "model/PrjData_Prj.h"
#include "publish/PrjVisitorOutput_Prj.h"

namespace vl::output {

namespace fs = std::filesystem;

namespace {

// Indexed by QualityOfIndex. IndexOfQuality maps any quality to the first entry not below it, and
// to 100 for anything above 90.
constexpr int kQualities[] = {30, 50, 70, 90, 100};

// Only the first occurrence is replaced, and a text without what comes back unchanged; each
// message template here holds each placeholder once.
std::string Replace(std::string text, const std::string& what, const std::string& with) {
  const size_t at = text.find(what);
  if (at != std::string::npos) text.replace(at, what.size(), with);
  return text;
}

// A failed check carries the message to show and the objectName of the control to focus, with
// NewDestination left unset.
TCheckResult Fail(std::string message, std::string control) {
  TCheckResult result;
  result.Passed = false;
  result.Message = std::move(message);
  result.Control = std::move(control);
  return result;
}

// The file a path names, with "." and ".." and links resolved as far as the path exists.
fs::path Normal(const std::string& path) {
  // weakly_canonical resolves the existing leading part through the file system and only
  // normalises the rest. When it reports an error, the path is normalised by its text alone, and
  // links then stay unresolved.
  std::error_code error;
  fs::path normal = fs::weakly_canonical(fs::path(path), error);
  if (error) normal = fs::path(path).lexically_normal();
  return normal;
}

// Compares whole components, so /a/b/c is inside /a/b but /a/bc is not. The file must have at
// least one component left after the folder's, so /a/b itself is not inside /a/b.
bool Inside(const fs::path& file, const fs::path& folder) {
  auto f = file.begin();
  for (auto d = folder.begin(); d != folder.end(); ++d, ++f) {
    // "/a/b/" ends in an empty component; skipping it makes /a/b/ and /a/b behave alike.
    if (d->empty()) continue;  // a trailing separator
    if (f == file.end() || *f != *d) return false;
  }
  return f != file.end();
}

// One size check: a whole number above 0 and below limit.
std::optional<TCheckResult> CheckSize(const std::string& text, const std::string& label, int limit,
                                      const std::string& control) {
  // Checks form, then lower bound, then upper bound, the same order as the scale check. For
  // example, "0" fails as not larger than 0, and "100000" with limit 100000 fails as not less.
  const std::optional<int> value = ParseWholeNumber(text);
  if (!value) return Fail(label + " must be a whole number", control);
  if (*value <= 0) return Fail(label + " must be larger than 0", control);
  if (*value >= limit) return Fail(label + " must be less than " + std::to_string(limit), control);
  return std::nullopt;
}

}  // namespace

// Starts with every page visible and then sets each purpose-dependent page. Purpose 3 (or any
// value outside 0..2) hides the replayer, installation, CD, Internet and navigator pages and keeps
// graphics, aspect, scaling and advanced.
std::vector<bool> VisiblePages(int purpose) {
  std::vector<bool> pages(PageCount, true);
  pages[PageReplayer] = purpose == 0 || purpose == 1;
  // The installation page is hidden for every purpose.
  pages[PageInstallation] = false;
  pages[PageCD] = purpose == 1;
  pages[PageInternet] = purpose == 2;
  pages[PageNavigator] = purpose == 2;
  return pages;
}

int QualityOfIndex(int index) {
  // The index is clamped, so -1 gives 30 and 7 gives 100.
  return kQualities[std::clamp(index, 0, 4)];
}

// Boundaries fall on the list's entries: 90 gives 3 and 91 gives 4.
int IndexOfQuality(int quality) {
  if (quality <= 30) return 0;
  if (quality <= 50) return 1;
  if (quality <= 70) return 2;
  if (quality > 90) return 4;
  return 3;
}

// GIF and JPEG ignore fewColours. Only BMP's depth depends on it: 0 with few colours, 2 otherwise.
// The BMP case breaks out to the shared return.
FormatChoice FormatAndDepth(FormatButton button, bool fewColours) {
  switch (button) {
    case FormatButton::GIF:
      return {1, 0};
    case FormatButton::JPEG:
      return {2, 2};
    case FormatButton::BMP:
      break;
  }
  return {0, static_cast<std::uint8_t>(fewColours ? 0 : 2)};
}

TPublishSettings PublishSettings(const TOutputValues& v) {
  TPublishSettings s;
  // Only purposes 0 (disk) and 1 (CD-ROM) carry a replayer; a checked box for HTML or
  // graphics-only output is dropped.
  const bool player = v.Purpose == 0 || v.Purpose == 1;
  s.Purpose = static_cast<std::uint8_t>(v.Purpose);
  s.DestFolder = WithoutTrailingSeparator(v.Destination);
  s.IncludePlayer = v.IncludePlayer && player;
  s.Autorun = v.Purpose == 1 && v.Autorun;
  s.Split = v.Split;
  const FormatChoice format = FormatAndDepth(v.Format, v.FewColours);
  s.Format = format.format;
  s.ColourDepth = format.colourDepth;
  s.ColourReduction = static_cast<std::uint8_t>(std::clamp(v.ColourReduction, 0, 2));
  s.UserPalette = v.UserPalette;
  s.JpegQuality = QualityOfIndex(v.QualityIndex);
  s.DisplayIconTextInMenus = v.DisplayIconText;
  s.KeepSourceNames = v.KeepNames;
  s.SingleFile = v.SingleFile;
  s.MinDigits = v.MinDigits;
  s.PreventGfxChange = v.PreventGfxChange;

  TOutputPictureSettings& p = s.Pictures;
  // Size text that does not parse becomes 0; after ValidateSettings this can only be a size whose
  // Use box was off.
  const auto number = [](const std::string& text) { return ParseWholeNumber(text).value_or(0); };
  // Aspect in hundredths: 1.333 gives 133 and 1.0 gives 100. The clamp to 0..1e6 keeps the product
  // within int (at most 1e8) and turns negatives into 0.
  const auto hundredths = [](double value) {
    return static_cast<int>(std::nearbyint(std::clamp(value, 0.0, 1e6) * 100));
  };
  p.UseAspect = v.UseAspect;
  p.AspectW = hundredths(v.AspectW);
  p.AspectH = hundredths(v.AspectH);
  p.ScalePct = number(v.ScalePct);
  p.UseMaxSize = v.UseMaxSize;
  p.MaxWidth = number(v.MaxWidth);
  p.MaxHeight = number(v.MaxHeight);
  p.UseMinSize = v.UseMinSize;
  p.MinWidth = number(v.MinWidth);
  p.MinHeight = number(v.MinHeight);
  p.UseBorderColor = v.UseBorderColor;
  p.BorderColor = v.BorderColor;

  THTMLPublishSettings& html = s.HTML;
  html.ShowNavigation = v.NavigatorVisible;
  html.NavigatorPosition = static_cast<std::uint8_t>(v.NavigatorPosition);
  html.NearFrame = v.NavigatorNearFrame;
  // A null alternate text type is stored as 0.
  html.AlternateTextType = static_cast<std::uint8_t>(v.AlternateTextType.value_or(0));
  html.AlternateTextCustom = v.AlternateTextCustom;
  html.CenterSlides = v.CenterSlides;
  html.ExitLink = v.ExitLink;
  return s;
}

// For example, "/home/u/" gives "/home/u/No Name Slide Show".
std::string DefaultDestination(const std::string& home) {
  return WithoutTrailingSeparator(home) + "/" + kDefaultDestinationName;
}

bool HasDrivePart(const std::string& path) {
  // The path must be non-empty and start with "/", so "~/x" and "x/y" fail.
  return !path.empty() && path.front() == '/';
}

bool IsOpticalFileSystemType(const std::string& type) {
  return type == "iso9660" || type == "udf";
}

bool LiesOnOpticalDisc(const std::string& path) {
  // Walks up the parents until one exists; /media/cd/new/dir is judged by /media/cd when only that
  // exists. The loop stops at the root, which has no relative part.
  fs::path existing = Normal(path);
  std::error_code error;
  while (!existing.empty() && !fs::exists(existing, error) && existing.has_relative_path())
    existing = existing.parent_path();
  const QStorageInfo storage(QString::fromStdString(existing.string()));
  // A storage that is not valid for the path counts as not optical.
  return storage.isValid() && IsOpticalFileSystemType(storage.fileSystemType().toStdString());
}

bool IsMountRoot(const std::string& path) {
  const fs::path folder = Normal(path);
  const QStorageInfo storage(QString::fromStdString(folder.string()));
  if (!storage.isValid()) return false;
  // Both sides go through Normal, so a trailing slash or a link to the mount point still compares
  // equal.
  return Normal(storage.rootPath().toStdString()) == folder;
}

std::string WithoutTrailingSeparator(const std::string& path) {
  std::string result = path;
  while (result.size() > 1 && result.back() == '/') result.pop_back();
  return result;
}

std::string ProposedDestination(const std::string& projectFileName) {
  const fs::path file(projectFileName);
  const std::string name = file.filename().string();
  // Cuts at the first ".", so "/home/u/show.v2.prj" gives "/home/u/show".
  return (file.parent_path() / name.substr(0, name.find('.'))).string();
}

std::optional<int> ParseWholeNumber(const std::string& text) {
  // Only spaces and tabs are trimmed, and text that is blank or all spaces gives nothing.
  size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return std::nullopt;
  const size_t end = text.find_last_not_of(" \t") + 1;
  const std::string digits = text.substr(begin, end - begin);
  size_t i = digits[0] == '-' || digits[0] == '+' ? 1 : 0;
  // A lone sign gives nothing. At most 9 digits are allowed, so stoi cannot overflow int:
  // "999999999" passes and "1000000000" gives nothing.
  if (i == digits.size() || digits.size() - i > 9) return std::nullopt;
  for (size_t k = i; k < digits.size(); ++k)
    if (!std::isdigit(static_cast<unsigned char>(digits[k]))) return std::nullopt;
  // digits holds only an optional sign and digits, so stoi reads all of it. "-5" gives -5, which
  // the size checks then reject as not larger than 0.
  return std::stoi(digits);
}

std::vector<std::string> ProjectFilesInside(const TPrjData& project, const std::string& folder) {
  std::vector<std::string> files;
  // An unsaved project has no file name and adds nothing here.
  if (!project.FileName.empty()) files.push_back(project.FileName);
  // Stored paths name files as the project reads them (bare names and relative paths in its folder).
  const auto resolve = [&](const std::string& media) {
    return vl::ResolveMediaPath(media, project.FileName);
  };
  for (int i = 0; i < project.GetCount(); ++i) {
    const TVLNodeData* node = project.GetItem(i);
    if (node == nullptr) continue;
    files.push_back(resolve(node->GetMediaFilePath()));
    // Only frame nodes carry objects, and their image objects resolve their own file names.
    const auto* frame = dynamic_cast<const TFrameNodeData*>(node);
    for (int k = 0; frame != nullptr && k < frame->GetObjectCount(); ++k)
      if (const auto* image = dynamic_cast<const TVLImageObject*>(frame->GetObject(k)))
        files.push_back(image->ResolvedFileName());
  }
  // The logo image and mask count as project files too; empty names are dropped below.
  const TLogoSettings logo = TPrjVisitorOutput::LogoSettingsOf(project);
  files.push_back(resolve(logo.LogoImageFileName));
  files.push_back(resolve(logo.LogoMaskFileName));

  // Each path is normalised only for the comparison. The result keeps the path as collected, and a
  // path collected twice appears once.
  const fs::path dest = Normal(folder);
  std::vector<std::string> inside;
  for (const std::string& file : files)
    if (!file.empty() && Inside(Normal(file), dest) &&
        std::find(inside.begin(), inside.end(), file) == inside.end())
      inside.push_back(file);
  return inside;
}

TCheckResult ValidateSettings(const TOutputValues& v, const TDestinationFacts& facts, const TAsk& ask,
                              const std::string& home) {
  const std::string dest = WithoutTrailingSeparator(v.Destination);
  // A blank field fails even though a destination is filled in: the caller takes NewDestination
  // and the user must press Go again.
  if (v.Destination.empty()) {
    TCheckResult result = Fail(Replace("The \"%s\" field was left blank. The path has now automatically been "
                                       "filled in.\r\nEdit the path if needed, then press [Go] again.",
                                       "%s", kDestinationCaption),
                               "DestPathEdit");
    result.NewDestination = DefaultDestination(home);
    return result;
  }
  // A relative path fails before any question is asked.
  if (!HasDrivePart(v.Destination))
    return Fail("You must specify a full path for the destination", "DestPathEdit");
  // Yes (abort) ends the check with an empty message, since the question has already told the
  // user; No continues.
  if (facts.OnOpticalDisc &&
      ask({"You have entered a destination located on a CD drive.\r\nTo save the results on a CD drive you "
           "will "
           "have to first temporally save it on your hard drive, then as a separate step use the CD burning "
           "software that came with your CD drive to actually save the files for the slide show on the "
           "CD.\r\n\r\nAlternatively if your drive has been prepared to accept files directly, you can "
           "choose "
           "to continue and the current destination is ok. \r\n\r\nAbort operation?",
           false}))
    return Fail("", "DestPathEdit");
  // Asked only for an existing folder, and No on either question fails with an empty message. The
  // project-files warning is chosen when ProjectFiles is non-empty and names its first entry.
  if (facts.Exists) {
    // A folder holding the project's own files is worth a warning of its own that cannot be silenced:
    // publishing refuses to write over a file it reads, so such a run may stop half way.
    const TQuestion question =
        facts.ProjectFiles.empty()
            ? TQuestion{Replace(
                            "Warning: The destination folder \"%s\" exists and may hold some of your files "
                            "already.\r\nExisting files in the folder will be overridden, without any "
                            "further warning. Continue?",
                            "%s", dest),
                        true}
            : TQuestion{Replace(Replace("Warning: The destination folder \"%s\" holds files of this project, "
                                        "such as \"%f\".\r\nThe output will not replace them: an output file "
                                        "that would replace one of them stops the output. Choose an empty "
                                        "folder to be safe.\r\n\r\nContinue anyway?",
                                        "%s", dest),
                                "%f", facts.ProjectFiles.front()),
                        false};
    if (!ask(question)) return Fail("", "DestPathEdit");
  }
  // Only HTML output needs an alternate text type.
  if (v.Purpose == 2 && !v.AlternateTextType)
    return Fail("Alternate text type must be specified", "AlternateTextGroup");

  // The percentage must lie in 1..9999.
  const std::optional<int> scale = ParseWholeNumber(v.ScalePct);
  if (!scale) return Fail("% must be a whole number", "ScalePctEdit");
  if (*scale <= 0) return Fail("% must be larger than 0", "ScalePctEdit");
  if (*scale >= 10000) return Fail("% must be less than 10000", "ScalePctEdit");

  if (v.UseMaxSize)
    if (auto failed = CheckSize(v.MaxWidth, "Max. width", 100000, "MaxWidthEdit")) return *failed;
  if (v.UseMinSize)
    if (auto failed = CheckSize(v.MinWidth, "Min. width", 100000, "MinWidthEdit")) return *failed;
  // The dereference is sound: with both flags set, both widths have just passed CheckSize. Equal
  // values pass.
  if (v.UseMaxSize && v.UseMinSize && *ParseWholeNumber(v.MaxWidth) < *ParseWholeNumber(v.MinWidth))
    return Fail("Max. width must be greater than or equal to min. width", "MaxWidthEdit");
  if (v.UseMaxSize)
    if (auto failed = CheckSize(v.MaxHeight, "Max. height", 100000, "MaxHeightEdit")) return *failed;
  if (v.UseMinSize)
    if (auto failed = CheckSize(v.MinHeight, "Min. height", 100000, "MinHeightEdit")) return *failed;
  // All width checks come before any height check, so a bad width is focused first.
  if (v.UseMaxSize && v.UseMinSize && *ParseWholeNumber(v.MaxHeight) < *ParseWholeNumber(v.MinHeight))
    return Fail("Max. height  must be greater than or equal to min. height", "MaxHeightEdit");
  // A default TCheckResult is Passed with no message.
  return {};
}

}  // namespace vl::output
