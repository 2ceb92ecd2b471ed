/*
 * Holds a project, which is a settings value list backed by one shared descriptor table plus an
 * owned list of nodes. Nodes refer to each other by index, so every insert, delete or move that
 * shifts positions first records each node's old index and then has every node remap its
 * references. Loading reads a parsed ini file and rejects damaged ones, with overlong entries
 * refused before anything changes and impossible sizes refused after the nodes are read.
 * ReadNodesFromText builds ownerless nodes from text and reports failure through a message rather
 * than an exception. The modified state combines the project flag, the settings and every node,
 * and the host is told about changes when NotifyChanges is on.
 */
#include "model/PrjData_Prj.h"
#include "pool/FlagScope.h"

#include <algorithm>
#include <numeric>
#include <random>

#include "model/DamagedFile.h"
#include "model/FrameObjectOwner.h"
#include "model/GlobalDefaults_Prj.h"
#include "model/ImageNodes_Prj.h"
#include "model/MediaPaths.h"
#include "model/ModelHost.h"
#include "model/PropValue.h"
#include "model/VLObjectList_Prj.h"
#include "model/VLObject_VL.h"
#include "model/transitions/Wipes_Prj.h"
#include "pool/Assert.h"
#include "pool/FastIniFile.h"
#include "pool/QuitOnSignals.h"
#include "pool/kestroError.h"

namespace {

// This is the highest index GetItem accepts, checked before the count.
constexpr int kMaxItemIndex = TPrjData::MaxNodes - 1;

// A function-local static holds the settings table. SettingsDescriptors builds it on first use,
// and every project shares it.
std::unique_ptr<TPropDescrList>& DescriptorHolder() {
  static std::unique_ptr<TPropDescrList> list;
  return list;
}

// A fresh random number is drawn on each call. It is called only once, when the table is built, so
// all projects created in one run share the same default RandSeed.
int32_t DrawSeed() {
  std::random_device device;
  return static_cast<int32_t>(device());
}

// Frames need at least one pixel each way, so a size of 0 x 600 is out of range.
bool FrameSizeOutOfRange(int width, int height) {
  return width < 1 || width > vl::kMaxObjectSize || height < 1 || height > vl::kMaxObjectSize;
}

// Renders a size as, for example, "800 x 600".
std::string SizeText(int width, int height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

// A frame size outside what any picture may have: a show of 100000 x 100000 would only allocate for
// ever, a negative one draws nothing. Empty when every frame size is sound.
std::string FrameSizeProblem(TPrjData& project) {
  // The show's own frame size is checked first, then each image node in list order. Only the first
  // problem is reported, and slide numbers count from 1.
  if (FrameSizeOutOfRange(project.GetFrameWidth(), project.GetFrameHeight()))
    return "the show's frame size is " + SizeText(project.GetFrameWidth(), project.GetFrameHeight());
  for (int i = 0; i < project.GetCount(); ++i) {
    auto* node = dynamic_cast<TImageNodeData*>(project.GetItem(i));
    if (node && FrameSizeOutOfRange(node->GetFrameWidth(), node->GetFrameHeight()))
      return "slide " + std::to_string(i + 1) + " has the frame size " +
             SizeText(node->GetFrameWidth(), node->GetFrameHeight());
  }
  return {};
}

// An object stored with a size outside the object range. The objects clamp what they read, so only the
// stored values tell that the file was damaged.
std::string NodeObjectSizeProblem(TVLNodeData* node, int index, const TFastMemIniFile& ini) {
  auto* frame = dynamic_cast<vl::FrameObjectOwner*>(node);
  // Nodes that are not frames have no objects, so they have nothing to check.
  if (!frame) return {};
  static const std::string widthKey = "Width", heightKey = "Height";
  for (int j = 0; j < frame->Objects().Count(); ++j) {
    // The section's entries looked up once for both sizes, converted as ReadInteger converts.
    const TDualStrings* entries = ini.SectionEntries(TPropValue::SectionName(index, j));
    const auto read = [entries](const std::string& key) {
      const int at = entries ? entries->IndexOfName(key) : -1;
      // A missing section or key reads as 0, which lies inside the object range, so an absent size
      // never counts as a problem.
      return at < 0 ? 0 : IniTextToInteger(entries->Value(at), 0);
    };
    const int width = read(widthKey), height = read(heightKey);
    // Objects may measure 0, unlike frames. A 0 x 0 object passes this check, while a frame of
    // that size does not.
    if (width < 0 || width > vl::kMaxObjectSize || height < 0 || height > vl::kMaxObjectSize)
      return "slide " + std::to_string(index + 1) + " has an object of the size " + SizeText(width, height);
  }
  return {};
}

// A section name, key or value longer than a project file may hold, named with its section; empty when
// there is none. Checked before anything of the file is taken: such a text would only cost time and
// memory wherever it is shown, copied or looked up.
std::string LongEntryProblem(const TFastMemIniFile& ini) {
  std::vector<std::string> sections;
  ini.ReadSections(sections);
  const auto named = [](std::string_view name) {
    // A name is quoted and cut to 40 characters, with "..." added when it was longer, so the
    // message itself stays short.
    constexpr std::size_t kShown = 40;
    return "\"" + std::string(name.substr(0, kShown)) + (name.size() > kShown ? "..." : "") + "\"";
  };
  // All section names are checked before any entry is. A long section name is therefore reported
  // even if an earlier section holds a long entry.
  for (const std::string& section : sections) {
    if (section.size() > TPrjData::MaxValueBytes)
      return "the name of the section " + named(section) + " is " + std::to_string(section.size()) +
             " bytes long, more than the " + std::to_string(TPrjData::MaxValueBytes) + " a name may hold";
  }
  for (const std::string& section : sections) {
    const TDualStrings* entries = ini.SectionEntries(section);
    for (int i = 0; entries && i < entries->Count(); ++i) {
      // Only the longer of the entry's name and value is compared against the limit.
      const std::size_t longest = std::max(entries->Name(i).size(), entries->Value(i).size());
      if (longest > TPrjData::MaxValueBytes)
        return "the entry " + named(entries->Name(i)) + " of the section " + named(section) + " is " +
               std::to_string(longest) + " bytes long, more than the " +
               std::to_string(TPrjData::MaxValueBytes) + " an entry may hold";
    }
  }
  return {};
}

std::string LowerAscii(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
  return text;
}

// Builds the settings table in its order, which is the order of the keys in [Settings].
void BuildSettings(TPropDescrList& d) {
  // The in helper puts a descriptor in [Settings] and marks it to be written even when it equals
  // its default.
  const auto in = [](TPropDescr* descr) {
    descr->Section = "Settings";
    descr->AlwaysWrite = true;
    return descr;
  };
  // Stored, but not written when it repeats its default.
  const auto optional = [&](TPropDescr* descr) {
    // The optional helper first applies in, then clears AlwaysWrite again.
    in(descr)->AlwaysWrite = false;
    return descr;
  };
  in(d.AddInt("Version", true));
  // InstPath is the one entry of the table stored outside [Settings].
  TPropDescr* instPath = d.AddString("InstPath", true, "InstallationDestination");
  instPath->Section = "Paths";
  instPath->AlwaysWrite = true;
  in(d.AddBool("Loop", true));
  in(d.AddBool("UseTimeOut", true));
  in(d.AddInt("TimeOutSecs", true));
  in(d.AddBool("UseClicks", true));
  in(d.AddBool("IncludeWipeTime", false));
  TPropDescr* inheritFrameSize = in(d.AddSwitch("InheritFrameSize", true));
  in(d.AddInt("FrameWidth", true, "", inheritFrameSize));
  in(d.AddInt("FrameHeight", true, "", inheritFrameSize));
  in(d.AddInt("ScalePct", true));
  in(d.AddBool("UseMaxSize", false));
  in(d.AddInt("MaxWidth", false));
  in(d.AddInt("MaxHeight", false));
  in(d.AddBool("UseMinSize", false));
  in(d.AddInt("MinWidth", false));
  in(d.AddInt("MinHeight", false));
  in(d.AddBool("UseBorderColor", false));
  in(d.AddColor("BorderColor", false));
  in(d.AddBool("NavigatorVisible", true));
  in(d.AddInt("NavigatorPosition", true));
  in(d.AddBool("NavigatorNearFrame", true));
  in(d.AddBool("CenterSlides", true));
  in(d.AddBool("WaitForNarration", true));
  in(d.AddString("SplashNote", false));
  in(d.AddString("AlternateTextCustom", true));
  in(d.AddInt("AlternateTextType", true));
  in(d.AddBool("ShowTextInImageSlides", true));
  in(d.AddInt("WipeGroupIdx", false));
  in(d.AddInt("WipeIdx", false));
  in(d.AddBool("ShrinkToFit", true));
  in(d.AddBool("EnlargeToFit", false));
  in(d.AddString("AutoTextFontName", false));
  in(d.AddInt("AutoTextFontSize", false));
  in(d.AddInt("AutoTextFontTypo", true));
  in(d.AddColor("AutoTextFontColor", true));
  in(d.AddInt("AutoTextFontTransp", false));
  in(d.AddInt("AutoTextPlace", false));
  in(d.AddInt("AutoTextTopMargin", true));
  in(d.AddInt("AutoTextBottomMargin", true));
  in(d.AddInt("AutoTextAlignment", false));
  in(d.AddInt("AutoTextLeftMargin", true));
  in(d.AddInt("AutoTextRightMargin", true));
  in(d.AddBool("AutoTextTVTextEffectOn", true));
  in(d.AddColor("AutoTextTVTextBkgColor", true));
  in(d.AddInt("AutoTextTVTextBkgTransp", false));
  in(d.AddInt("AutoTextTVTextExtraWidth", true));
  in(d.AddInt("AutoTextTVTextExtraHeight", true));
  in(d.AddColor("FrameColor", false));
  in(d.AddColor("BkgColor", false));
  optional(d.AddBool("UseCustomLogo", false))->SetDefaultBool(true);
  optional(d.AddString("LogoImageFileName", false));
  optional(d.AddString("LogoMaskFileName", false));
  in(d.AddInt("LogoPlace", false))->SetDefaultInt(2);
  in(d.AddInt("LogoTopMargin", false));
  in(d.AddInt("LogoBottomMargin", false));
  in(d.AddInt("LogoAlignment", false));
  in(d.AddInt("LogoLeftMargin", false));
  in(d.AddInt("LogoRightMargin", false));
  in(d.AddInt("LogoTransp", false))->SetDefaultInt(10);
  // The seed is drawn when the table is built, which makes it the default for every project that
  // does not store its own.
  in(d.AddInt("RandSeed", false))->SetDefaultInt(DrawSeed());
  optional(d.AddBool("DisablePrint", false));
  optional(d.AddBool("DisableSave", false));
  optional(d.AddBool("PauseMainChanneOn", false));
  optional(d.AddInt("FadeOutPreviousDurationSecs", false))->SetDefaultInt(3);
  optional(d.AddInt("LowerMainChannelVolumePercent", false))->SetDefaultInt(30);
  optional(d.AddFloat("AspectW", false))->SetDefaultFloat(1.0);
  optional(d.AddFloat("AspectH", false))->SetDefaultFloat(1.0);
  optional(d.AddBool("UseAspect", false));
  optional(d.AddBool("ReuseFiles", false))->SetDefaultBool(true);
}

using vl::FlagScope;

}  // namespace

// The table is built once. Building it also hands the RandSeed default to the wipes, so they have
// a seed even before any project file is loaded.
TPropDescrList* TPrjData::SettingsDescriptors() {
  auto& list = DescriptorHolder();
  if (!list) {
    list = std::make_unique<TPropDescrList>();
    BuildSettings(*list);
    TWipeUtils::WipeRandSeed = static_cast<uint32_t>(list->ByName("RandSeed")->GetDefaultInt());
  }
  return list.get();
}

TPrjData::TPrjData() : Settings(std::make_unique<TPropValueList>()) {
  // All projects point at the same shared table. The global project properties serve as the parent
  // list that inherited values come from.
  Settings->Descriptors = SettingsDescriptors();
  Settings->ParentList = TGlobalPrjProperties::GetInstance();

  // Each of these setters may mark settings as changed. The SetModified(false) at the end clears
  // all of those marks.
  SetVersion(0);
  SetInstPath("c:\\Show");
  SetLoop(false);
  SetUseTimeOut(false);
  SetTimeOutSecs(5);
  SetUseClicks(true);
  SetScalePct(100);
  SetNavigatorVisible(true);
  SetNavigatorPosition(0);
  SetNavigatorNearFrame(false);
  SetCenterSlides(true);
  SetWaitForNarration(true);
  SetAlternateTextCustom("");
  SetAlternateTextType(1);
  SetShowTextInImageSlides(false);
  SetShrinkToFit(true);
  SetAutoTextFontName("Courier New");
  SetAutoTextFontSize(16);
  SetAutoTextFontTypo(1);
  SetAutoTextFontColor(0xFFFFFF);
  SetAutoTextFontTransp(10);
  SetAutoTextTopMargin(10);
  SetAutoTextBottomMargin(10);
  SetAutoTextAlignment(1);
  SetAutoTextLeftMargin(30);
  SetAutoTextRightMargin(30);
  SetAutoTextTVTextEffectOn(true);
  SetAutoTextTVTextBkgColor(0x4D4D4D);
  SetAutoTextTVTextBkgTransp(60);
  SetAutoTextTVTextExtraWidth(15);
  SetAutoTextTVTextExtraHeight(5);

  // The project keeps the frame size the global defaults have now, as its own.
  for (const char* name : {"FrameWidth", "FrameHeight"}) {
    TPropValue* value = Settings->ValueByName(name);
    // The value is set inherited first, so that Materialize takes the global value rather than any
    // own value set earlier.
    value->SetInherited();
    value->Materialize();
  }
  SetModified(false);
}

TPrjData::~TPrjData() = default;

std::string TPrjData::Str(const char* name) const {
  // The name must be in the settings table, because the looked-up value is used without a check.
  // The same holds for every accessor below.
  return Settings->ValueByName(name)->GetString();
}
int TPrjData::Int(const char* name) const {
  return Settings->ValueByName(name)->GetInt();
}
bool TPrjData::Bool(const char* name) const {
  return Settings->ValueByName(name)->GetBool();
}
int TPrjData::Color(const char* name) const {
  return Settings->ValueByName(name)->GetColor();
}
void TPrjData::SetStr(const char* name, const std::string& v) {
  Settings->ValueByName(name)->SetString(v);
}
void TPrjData::SetInt(const char* name, int v) {
  Settings->ValueByName(name)->SetInt(v);
}
void TPrjData::SetBool(const char* name, bool v) {
  Settings->ValueByName(name)->SetBool(v);
}
void TPrjData::SetColor(const char* name, int v) {
  Settings->ValueByName(name)->SetColor(v);
}

// The new list replaces the old one outright, and the old list is destroyed.
void TPrjData::SetSettings(std::unique_ptr<TPropValueList> settings) {
  VL_ASSERT(settings != nullptr, "A project always has settings");
  Settings = std::move(settings);
}

void TPrjData::LoadFromIniFile(const std::string& fileName, bool convert) {
  // This reads the project only. TPrjDataSaved overrides it to read the element styles from the
  // same parse as well.
  const TFastMemIniFile ini(fileName);
  LoadFromParsedFile(ini, fileName, convert);
}

void TPrjData::LoadFromParsedFile(const TFastMemIniFile& ini, const std::string& fileName, bool convert) {
  // This check runs before FileName or any node changes, so a file refused here leaves the project
  // exactly as it was.
  if (std::string problem = LongEntryProblem(ini); !problem.empty())
    vl::ThrowDamagedFile("project file", fileName, problem);
  FileName = fileName;
  // The list is reset so that it names only the files located during this load.
  replacedMedia_.clear();
  std::string sizeProblem;
  {
    // While Loading is set for this block, InsertNode and RecordItemIndexes skip all reference
    // remapping.
    FlagScope loading(Loading);
    Clear();
    Settings->LoadFromIni(ini, -1, -1);
    // Only the file's own stored version makes its nodes old (a file without one is old).
    const bool convertOld = convert && ini.ReadInteger("Settings", "Version", 0) < CurrentVersion;

    // A missing count reads as 0 and gives an empty project. A negative count also reads no nodes.
    const int count = ini.ReadInteger("Nodes", "Count", 0);
    // A fault of the file, not of the program: said as the file's problem, as a bad size is below.
    if (count > MaxNodes)
      throw ERuntimeError("There was a problem with the slide show file \"" + fileName +
                          "\": Illegal node count " + std::to_string(count) + ". A project holds at most " +
                          std::to_string(MaxNodes) + " slides.");
    for (int i = 0; i < count; ++i) {
      // A request to stop the program ends the reading of a large project at its next slide.
      if (vl::QuitOnSignals::StopRequested()) throw EAbort();
      const std::string section = "Nodes" + std::to_string(i);
      // A fault of the file: said as such, with the nodes read before kept.
      if (std::string problem = vl::NodeKindProblem(ini, section, "slide " + std::to_string(i + 1));
          !problem.empty())
        vl::ThrowDamagedFile("project file", fileName, problem);
      const int kind = ini.ReadInteger(section, "Kind", -1);
      std::unique_ptr<TVLNodeData> node = TVLNodeData::CreateOfKind(kind, Settings.get(), this, true);
      const int created = node->GetKind();
      // The kind already passed NodeKindProblem, so CreateOfKind must return a node of a real
      // class.
      VL_ASSERT(created != TVLNodeData::KindUninitialised && TVLNodeData::ClassOfKind(created) != nullptr,
                "4564561");
      node->LoadFromIni(ini, i, convertOld, -1);
      // Checked while the node's sections are fresh in memory; the first problem in node order counts.
      if (sizeProblem.empty()) sizeProblem = NodeObjectSizeProblem(node.get(), i, ini);
      // Since i equals the current count, this insert appends.
      InsertNode(i, std::move(node));
    }
  }
  // A file of an older version stays modified until it is saved as the current version.
  SetModified(GetVersion() != CurrentVersion);
  if (GetFrameWidth() == 0 || GetFrameHeight() == 0)
    Settings->ValueByName("InheritFrameSize")->SetInherited();
  // An object size problem takes precedence over a frame size problem. The error is thrown with
  // the loaded nodes already in place, and the logos are then not looked for.
  if (sizeProblem.empty()) sizeProblem = FrameSizeProblem(*this);
  if (!sizeProblem.empty())
    throw ERuntimeError("There was a problem with the slide show file \"" + fileName + "\": " + sizeProblem +
                        ". Frames measure 1 to " + std::to_string(vl::kMaxObjectSize) +
                        " pixels each way, objects 0 to " + std::to_string(vl::kMaxObjectSize) + ".");

  LocateLogoFile("LogoImageFileName", "the copyright logo image");
  LocateLogoFile("LogoMaskFileName", "the copyright mask image");
  // The wipe seed follows the seed stored in the project, or the table default when none is
  // stored.
  TWipeUtils::WipeRandSeed = static_cast<uint32_t>(Int("RandSeed"));
}

std::vector<std::unique_ptr<TVLNodeData>> TPrjData::ReadNodesFromText(const std::string& text,
                                                                      TPropValueList* parentList,
                                                                      std::string& error) {
  // Nodes are created with no owner, so the caller is free to insert them into any project.
  std::vector<std::unique_ptr<TVLNodeData>> nodes;
  error.clear();
  const auto fail = [&](const std::string& reason) {
    nodes.clear();
    error = reason;
    // Any nodes already built are dropped and an empty vector is returned, so the caller receives
    // either every node or none of them.
    return std::move(nodes);
  };
  // The ini is parsed from the given text, not read from a file.
  TFastMemIniFile ini("", TFastMemIniFile::TStartEmpty{});
  ini.SetText(text);
  // A missing count gets its own message. The range check below reports any count that is present
  // but impossible.
  if (!ini.ValueExists("Nodes", "Count")) return fail("there is no node count");
  const int count = ini.ReadInteger("Nodes", "Count", -1);
  // A count of 0 is accepted and gives an empty vector with an empty error.
  if (count < 0 || count > MaxNodes)
    return fail("the node count " + std::to_string(count) + " is impossible");
  const vl::QuietReading quiet;
  try {
    for (int i = 0; i < count; ++i) {
      const int kind = ini.ReadInteger("Nodes" + std::to_string(i), "Kind", -1);
      // The kind is checked before CreateOfKind, so an unknown kind becomes a message instead of a
      // failed node creation.
      if (!vl::IsNodeClassKind(kind))
        return fail("node " + std::to_string(i + 1) + " has the kind " + std::to_string(kind) +
                    ", which names none");
      std::unique_ptr<TVLNodeData> node = TVLNodeData::CreateOfKind(kind, parentList, nullptr, true);
      node->LoadFromIni(ini, i, false, -1);
      std::string problem = NodeObjectSizeProblem(node.get(), i, ini);
      // The frame size is checked only for image nodes, and only when their object sizes passed.
      if (auto* image = dynamic_cast<TImageNodeData*>(node.get());
          problem.empty() && image && FrameSizeOutOfRange(image->GetFrameWidth(), image->GetFrameHeight()))
        problem = "slide " + std::to_string(i + 1) + " has the frame size " +
                  SizeText(image->GetFrameWidth(), image->GetFrameHeight());
      if (!problem.empty()) return fail(problem);
      nodes.push_back(std::move(node));
    }
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  return nodes;
}

void TPrjData::LocateLogoFile(const char* name, const std::string& description) {
  std::string path = Str(name);
  // The setting is written back only when the host found a replacement file.
  if (LocateMissingMedia(path, description)) SetStr(name, path);
}

bool TPrjData::LocateMissingMedia(std::string& path, const std::string& description) {
  vl::ModelHost* host = vl::LocatorHost();
  // The host works on a copy, so path stays unchanged whenever locating fails.
  std::string used = path;
  // An empty path, no locator host, or a failed search returns false and records nothing.
  if (path.empty() || host == nullptr || !host->LocateMissingFile(used, this, description)) return false;
  // The original path is stored resolved against the project file, paired with the replacement the
  // host chose.
  replacedMedia_.push_back({vl::ResolveMediaPath(path, FileName), used});
  path = used;
  return true;
}

void TPrjData::CheckIndex(int index, const char* what) const {
  VL_ASSERT(index >= 0 && index < GetCount(),
            std::string(what) + ": node index " + std::to_string(index) + " out of range");
}

TVLNodeData* TPrjData::GetItem(int index) const {
  // The capacity bound is checked before the count.
  VL_ASSERT(index <= kMaxItemIndex,
            "Node index " + std::to_string(index) + " above " + std::to_string(kMaxItemIndex));
  CheckIndex(index, "GetItem");
  return nodes_[static_cast<size_t>(index)].get();
}

// Records each node's current position in OldIndex, which RemapNodeRefs later turns into a map
// from old positions to new ones.
void TPrjData::RecordItemIndexes() {
  if (Loading) return;  // nothing is remapped while loading; reading n nodes stays linear
  for (int i = 0; i < GetCount(); ++i)
    if (TVLNodeData* node = nodes_[static_cast<size_t>(i)].get()) node->OldIndex = i;
}

void TPrjData::RemapNodeRefs(int oldCount) {
  if (Loading) return;
  // Each old index maps to its node's new position, or to -1 if that node is gone. Deleting index
  // 1 of three nodes gives {0, -1, 1}. The std::max call keeps a negative count from sizing the
  // vector.
  std::vector<int> oldToNew(static_cast<size_t>(std::max(oldCount, 0)), -1);
  for (int i = 0; i < GetCount(); ++i) {
    const TVLNodeData* node = nodes_[static_cast<size_t>(i)].get();
    // A newly inserted node carries OldIndex -1, so it takes no slot in the map.
    if (node && node->OldIndex >= 0 && node->OldIndex < oldCount)
      oldToNew[static_cast<size_t>(node->OldIndex)] = i;
  }
  for (const auto& node : nodes_)
    if (node) node->RemapNodeRefs(oldToNew);
}

void TPrjData::InsertNode(int index, std::unique_ptr<TVLNodeData> node) {
  VL_ASSERT(node != nullptr, "InsertNode: no node");
  VL_ASSERT(index >= 0 && index <= GetCount(),
            "InsertNode: index " + std::to_string(index) + " out of range");
  VL_ASSERT(GetCount() < MaxNodes, "InsertNode: the project is full");
  const int oldCount = GetCount();
  // Appending moves no node: the nodes already in the list keep their references, and only the new
  // node's own references are mapped (those to nodes in the list stay, the rest become -1). Remapping
  // every node on each append would make building a project of n nodes cost n * n.
  const bool appends = index == oldCount;
  // Inserting at 0 into [A, B] records A as 0 and B as 1. After the insert, the list is [new, A,
  // B] and the map is {1, 2}.
  if (!appends) RecordItemIndexes();
  node->OldIndex = -1;  // it was not in the list: no reference means it
  TVLNodeData* inserted = node.get();
  nodes_.insert(nodes_.begin() + index, std::move(node));
  inserted->SetOwner(this);
  if (!appends) {
    RemapNodeRefs(oldCount);
  } else if (!Loading) {
    // When appending, the map is the identity over the old count; for three nodes it is {0, 1, 2}.
    // Only the new node applies it.
    std::vector<int> unchanged(static_cast<size_t>(oldCount));
    std::iota(unchanged.begin(), unchanged.end(), 0);
    inserted->RemapNodeRefs(unchanged);
  }
  // The project is marked modified even while loading. LoadFromParsedFile sets the flag again
  // after reading.
  SetModified(true);
}

void TPrjData::AddNode(std::unique_ptr<TVLNodeData> node) {
  InsertNode(GetCount(), std::move(node));
}

void TPrjData::DeleteNode(int index) {
  CheckIndex(index, "DeleteNode");
  const int oldCount = GetCount();
  RecordItemIndexes();
  // The remap runs after the erase, so every reference to the removed node becomes -1.
  nodes_.erase(nodes_.begin() + index);
  RemapNodeRefs(oldCount);
  SetModified(true);
}

void TPrjData::MoveItem(int from, int to) {
  CheckIndex(from, "MoveItem");
  CheckIndex(to, "MoveItem");
  const int oldCount = GetCount();
  RecordItemIndexes();
  auto first = nodes_.begin();
  // Moving from 1 to 3 in [A, B, C, D] rotates the range 1 to 4 around 2 and gives [A, C, D, B].
  // Moving from 3 to 1 rotates the range 1 to 4 around 3 and gives [A, D, B, C].
  if (from < to)
    std::rotate(first + from, first + from + 1, first + to + 1);
  else
    std::rotate(first + to, first + from, first + from + 1);
  RemapNodeRefs(oldCount);
  SetModified(true);
}

// Stores without remapping and without marking the project modified. A null node is accepted. A
// node without an owner is adopted, and a node owned by another project fails the assert.
void TPrjData::PutItem(int index, std::unique_ptr<TVLNodeData> node) {
  CheckIndex(index, "PutItem");
  if (node) {
    VL_ASSERT(node->GetOwner() == nullptr || node->GetOwner() == this,
              "PutItem: the node belongs to another project");
    if (!node->GetOwner()) node->SetOwner(this);
  }
  nodes_[static_cast<size_t>(index)] = std::move(node);
}

// The replacement takes the same index and is not remapped, so references to that index now name
// the replacement. The project is marked modified.
void TPrjData::ReplaceItem(int index, std::unique_ptr<TVLNodeData> node) {
  CheckIndex(index, "ReplaceItem");
  VL_ASSERT(node != nullptr, "ReplaceItem: no node");
  TVLNodeData* replacement = node.get();
  nodes_[static_cast<size_t>(index)] = std::move(node);
  replacement->SetOwner(this);
  SetModified(true);
}

void TPrjData::Clear() {
  // Clearing neither remaps nor marks the project modified. Callers such as loading set the state
  // afterwards.
  nodes_.clear();
}

int TPrjData::GetItemIndex(const TVLNodeData* node) const {
  // This is a linear search by address, so a node that is not in the list is reported as a program
  // error.
  for (int i = 0; i < GetCount(); ++i)
    if (nodes_[static_cast<size_t>(i)].get() == node) return i;
  ksError().ProgError("Can't find item", "TPrjData.GetItemIndex");
  return -1;  // not reached: the report raises
}

int TPrjData::NextListedSlide(int index) const {
  // The scan starts after index, with std::max(index + 1, 0) handling negative indexes. A menu
  // node ends the search with -1. Only image and frame nodes that are not hidden from the menu
  // count.
  for (int i = std::max(index + 1, 0); i < GetCount(); ++i) {
    const TVLNodeData* node = nodes_[static_cast<size_t>(i)].get();
    if (!node) continue;
    const int kind = node->GetKind();
    if (kind == TVLNodeData::KindMenu) return -1;
    if ((kind == TVLNodeData::KindImage || kind == TVLNodeData::KindFrame) && !node->GetHideInMenu())
      return i;
  }
  return -1;
}

bool TPrjData::ContainsMediaFile(const std::string& path) const {
  // The comparison is an exact match of the stored text with only ASCII letters lowered. Relative
  // and full spellings of the same file do not match.
  const std::string wanted = LowerAscii(path);
  for (const auto& node : nodes_)
    if (node && LowerAscii(node->GetMediaFilePath()) == wanted) return true;
  return false;
}

void TPrjData::SetModified(bool flag) {
  // Setting the flag marks only the project itself. Clearing it also clears the settings and every
  // node's change flags, so that IsModified reports false afterwards.
  if (flag) {
    Modified = true;
    if (NotifyChanges && vl::Host()) vl::Host()->ProjectChanged(this);
    return;
  }
  Settings->SetModified(false);
  Modified = false;
  for (const auto& node : nodes_)
    if (node) node->ClearChangeFlags();
  if (NotifyChanges && vl::Host()) vl::Host()->ProjectNotModified(this);
}

bool TPrjData::IsModified() const {
  // The project counts as modified when the settings, the project flag or any node reports a
  // change.
  if (Settings->IsModified() || Modified) return true;
  return std::any_of(nodes_.begin(), nodes_.end(),
                     [](const auto& node) { return node && node->IsModified(); });
}

void TPrjData::SetNotifyChanges(bool flag) {
  NotifyChanges = flag;
  // Turning notifications on also turns them on for the settings. Turning them off leaves the
  // settings' own flag as it was.
  if (flag) Settings->NotifyChanges = true;
}
