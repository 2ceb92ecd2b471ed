#pragma once
// A show project: its settings (one value list over the project's descriptors, inheriting from the
// global defaults) and the ordered list of nodes that it owns. It reads a project file, keeps the
// node references inside frame objects pointing at the same nodes when nodes are inserted, deleted
// or moved, and tracks whether anything changed.
//
// Change notices go through the model host: a project whose NotifyChanges is set (the editor's live
// project) sends ProjectChanged when it is marked modified and ProjectNotModified once when it is
// marked not modified. Without a host (the replayer) nothing is sent.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/NodeData_Prj.h"
#include "model/PropValueList.h"

// A media file that the project names but that was missing (or no regular file) when the project was
// read, and the file used in its place: one of the same name beside the project or in the folder the
// user last picked, or one the user picked when asked.
struct TReplacedMedia {
  // Where the project names the file (a stored bare name resolved against the project's folder).
  std::string Named;
  std::string Used;
  bool operator==(const TReplacedMedia&) const = default;
};

class TPrjData {
 public:
  // The most nodes a project holds; a file that claims more is refused when it is read.
  static constexpr int MaxNodes = 10000;
  // The longest section name, key or value a project file may hold (64 KiB): far beyond any title, text
  // or path a show needs; a longer one makes the file damaged.
  static constexpr std::size_t MaxValueBytes = 65536;
  // The format version that the writer stores; a file of any other version loads as modified.
  static constexpr int CurrentVersion = 3;

  // Not modified, not notifying, no file name, no nodes; the settings hold their initial values and
  // the global defaults' current frame size as own values.
  TPrjData();
  TPrjData(const TPrjData&) = delete;
  TPrjData& operator=(const TPrjData&) = delete;
  virtual ~TPrjData();

  // The project descriptor list, built on first use. Building it draws the seed default (RandSeed)
  // and makes it the transition choice's seed.
  static TPropDescrList* SettingsDescriptors();

  // Reads the project file (missing: empty). convert: convert the settings of files older than the
  // current format; only the file's own stored Version makes it old. A missing node, a node without
  // kind, a kind without class or a node count beyond MaxNodes stops reading with an ERuntimeError
  // that names the file and what is wrong with it; the nodes read before stay.
  virtual void LoadFromIniFile(const std::string& fileName, bool convert);
  // Reads the nodes of a node file's text (section "Nodes" with "Count", then the node and object
  // sections from index 0) on parentList, without owner. None of a project's load steps run: no
  // locator questions, no seed, no settings. The text comes from outside: a missing or impossible
  // count, a kind without class, a damaged size or any failure while reading gives no nodes and the
  // reason in error.
  static std::vector<std::unique_ptr<TVLNodeData>> ReadNodesFromText(const std::string& text,
                                                                     TPropValueList* parentList,
                                                                     std::string& error);
  // Inserts before index (0..count) and takes ownership; references are kept valid. Appending (index =
  // count) moves no node, so only the new node's own references are mapped.
  virtual void InsertNode(int index, std::unique_ptr<TVLNodeData> node);
  virtual void AddNode(std::unique_ptr<TVLNodeData> node);
  // Frees the node at index; references to it become -1, the others are kept valid.
  virtual void DeleteNode(int index);

  int GetCount() const { return static_cast<int>(nodes_.size()); }
  // The node at index (null for an empty slot left by PutItem). Index out of range fails an assertion.
  TVLNodeData* GetItem(int index) const;
  // Frees the node at index and puts node (or an empty slot) there. A node owned by another project
  // fails an assertion; one without owner gets this project.
  void PutItem(int index, std::unique_ptr<TVLNodeData> node);
  // Frees the node at index and puts node in its place (references keep the index); marks modified.
  void ReplaceItem(int index, std::unique_ptr<TVLNodeData> node);
  // Moves the node at from to index to (both 0..count-1); references are kept valid.
  void MoveItem(int from, int to);
  // Frees every node.
  void Clear();
  // The index of the node; a node not in the list is a program error "Can't find item".
  int GetItemIndex(const TVLNodeData* node) const;
  // The next picture or frame node after index that is listed in index slides, -1 at an index slide
  // or at the end.
  int NextListedSlide(int index) const;
  // Whether some node's media file path equals path, compared without regard to ASCII case.
  bool ContainsMediaFile(const std::string& path) const;

  // A media file that this project names is looked for through the model host's locator when it is
  // missing: true with path := the file used in its place, which is kept for TakeReplacedMedia; false
  // leaves path alone (nothing missing, nothing found, no host, or a quiet reading).
  bool LocateMissingMedia(std::string& path, const std::string& description);
  // The files used in place of missing ones since the project was last read (or since the last
  // take), in the order they were met; the list is empty afterwards.
  std::vector<TReplacedMedia> TakeReplacedMedia() { return std::exchange(replacedMedia_, {}); }

  void SetModified(bool flag);
  bool IsModified() const;
  void SetNotifyChanges(bool flag);
  bool GetNotifyChanges() const { return NotifyChanges; }

  // Replaces the settings (the old list is freed).
  void SetSettings(std::unique_ptr<TPropValueList> settings);

  // Named settings.
  std::string GetAlternateTextCustom() const { return Str("AlternateTextCustom"); }
  void SetAlternateTextCustom(const std::string& v) { SetStr("AlternateTextCustom", v); }
  int GetAlternateTextType() const { return Int("AlternateTextType"); }
  void SetAlternateTextType(int v) { SetInt("AlternateTextType", v); }
  int GetBorderColor() const { return Color("BorderColor"); }
  void SetBorderColor(int v) { SetColor("BorderColor", v); }
  bool GetCenterSlides() const { return Bool("CenterSlides"); }
  void SetCenterSlides(bool v) { SetBool("CenterSlides", v); }
  std::string GetInstPath() const { return Str("InstPath"); }
  void SetInstPath(const std::string& v) { SetStr("InstPath", v); }
  bool GetLoop() const { return Bool("Loop"); }
  void SetLoop(bool v) { SetBool("Loop", v); }
  int GetMaxHeight() const { return Int("MaxHeight"); }
  void SetMaxHeight(int v) { SetInt("MaxHeight", v); }
  int GetMaxWidth() const { return Int("MaxWidth"); }
  void SetMaxWidth(int v) { SetInt("MaxWidth", v); }
  int GetMinHeight() const { return Int("MinHeight"); }
  void SetMinHeight(int v) { SetInt("MinHeight", v); }
  int GetMinWidth() const { return Int("MinWidth"); }
  void SetMinWidth(int v) { SetInt("MinWidth", v); }
  bool GetNavigatorNearFrame() const { return Bool("NavigatorNearFrame"); }
  void SetNavigatorNearFrame(bool v) { SetBool("NavigatorNearFrame", v); }
  int GetNavigatorPosition() const { return Int("NavigatorPosition"); }
  void SetNavigatorPosition(int v) { SetInt("NavigatorPosition", v); }
  bool GetNavigatorVisible() const { return Bool("NavigatorVisible"); }
  void SetNavigatorVisible(bool v) { SetBool("NavigatorVisible", v); }
  // Setting the frame size outside loading turns InheritFrameSize off.
  int GetFrameHeight() const { return Int("FrameHeight"); }
  void SetFrameHeight(int v) { SetInt("FrameHeight", v); }
  int GetFrameWidth() const { return Int("FrameWidth"); }
  void SetFrameWidth(int v) { SetInt("FrameWidth", v); }
  int GetScalePct() const { return Int("ScalePct"); }
  void SetScalePct(int v) { SetInt("ScalePct", v); }
  int GetTimeOutSecs() const { return Int("TimeOutSecs"); }
  void SetTimeOutSecs(int v) { SetInt("TimeOutSecs", v); }
  bool GetUseBorderColor() const { return Bool("UseBorderColor"); }
  void SetUseBorderColor(bool v) { SetBool("UseBorderColor", v); }
  bool GetUseClicks() const { return Bool("UseClicks"); }
  void SetUseClicks(bool v) { SetBool("UseClicks", v); }
  bool GetUseMaxSize() const { return Bool("UseMaxSize"); }
  void SetUseMaxSize(bool v) { SetBool("UseMaxSize", v); }
  bool GetUseMinSize() const { return Bool("UseMinSize"); }
  void SetUseMinSize(bool v) { SetBool("UseMinSize", v); }
  bool GetUseTimeOut() const { return Bool("UseTimeOut"); }
  void SetUseTimeOut(bool v) { SetBool("UseTimeOut", v); }
  bool GetWaitForNarration() const { return Bool("WaitForNarration"); }
  void SetWaitForNarration(bool v) { SetBool("WaitForNarration", v); }
  bool GetShowTextInImageSlides() const { return Bool("ShowTextInImageSlides"); }
  void SetShowTextInImageSlides(bool v) { SetBool("ShowTextInImageSlides", v); }
  bool GetEnlargeToFit() const { return Bool("EnlargeToFit"); }
  void SetEnlargeToFit(bool v) { SetBool("EnlargeToFit", v); }
  bool GetShrinkToFit() const { return Bool("ShrinkToFit"); }
  void SetShrinkToFit(bool v) { SetBool("ShrinkToFit", v); }
  int GetVersion() const { return Int("Version"); }
  void SetVersion(int v) { SetInt("Version", v); }
  std::string GetSplashNote() const { return Str("SplashNote"); }

  std::string GetAutoTextFontName() const { return Str("AutoTextFontName"); }
  void SetAutoTextFontName(const std::string& v) { SetStr("AutoTextFontName", v); }
  int GetAutoTextFontSize() const { return Int("AutoTextFontSize"); }
  void SetAutoTextFontSize(int v) { SetInt("AutoTextFontSize", v); }
  int GetAutoTextFontTypo() const { return Int("AutoTextFontTypo"); }
  void SetAutoTextFontTypo(int v) { SetInt("AutoTextFontTypo", v); }
  int GetAutoTextFontColor() const { return Color("AutoTextFontColor"); }
  void SetAutoTextFontColor(int v) { SetColor("AutoTextFontColor", v); }
  int GetAutoTextFontTransp() const { return Int("AutoTextFontTransp"); }
  void SetAutoTextFontTransp(int v) { SetInt("AutoTextFontTransp", v); }
  int GetAutoTextPlace() const { return Int("AutoTextPlace"); }
  void SetAutoTextPlace(int v) { SetInt("AutoTextPlace", v); }
  int GetAutoTextTopMargin() const { return Int("AutoTextTopMargin"); }
  void SetAutoTextTopMargin(int v) { SetInt("AutoTextTopMargin", v); }
  int GetAutoTextBottomMargin() const { return Int("AutoTextBottomMargin"); }
  void SetAutoTextBottomMargin(int v) { SetInt("AutoTextBottomMargin", v); }
  int GetAutoTextAlignment() const { return Int("AutoTextAlignment"); }
  void SetAutoTextAlignment(int v) { SetInt("AutoTextAlignment", v); }
  int GetAutoTextLeftMargin() const { return Int("AutoTextLeftMargin"); }
  void SetAutoTextLeftMargin(int v) { SetInt("AutoTextLeftMargin", v); }
  int GetAutoTextRightMargin() const { return Int("AutoTextRightMargin"); }
  void SetAutoTextRightMargin(int v) { SetInt("AutoTextRightMargin", v); }
  bool GetAutoTextTVTextEffectOn() const { return Bool("AutoTextTVTextEffectOn"); }
  void SetAutoTextTVTextEffectOn(bool v) { SetBool("AutoTextTVTextEffectOn", v); }
  int GetAutoTextTVTextBkgColor() const { return Color("AutoTextTVTextBkgColor"); }
  void SetAutoTextTVTextBkgColor(int v) { SetColor("AutoTextTVTextBkgColor", v); }
  int GetAutoTextTVTextBkgTransp() const { return Int("AutoTextTVTextBkgTransp"); }
  void SetAutoTextTVTextBkgTransp(int v) { SetInt("AutoTextTVTextBkgTransp", v); }
  int GetAutoTextTVTextExtraWidth() const { return Int("AutoTextTVTextExtraWidth"); }
  void SetAutoTextTVTextExtraWidth(int v) { SetInt("AutoTextTVTextExtraWidth", v); }
  int GetAutoTextTVTextExtraHeight() const { return Int("AutoTextTVTextExtraHeight"); }
  void SetAutoTextTVTextExtraHeight(int v) { SetInt("AutoTextTVTextExtraHeight", v); }

  // Set while the project is read or deep-copied; node references are not remapped then.
  bool Loading = false;
  std::unique_ptr<TPropValueList> Settings;
  std::string FileName;
  bool Modified = false;
  bool NotifyChanges = false;

 protected:
  // Every node's OldIndex := its index.
  void RecordItemIndexes();
  // Unless Loading: builds the table from recorded to current indexes once and lets every node map
  // its references through it (a node that was not recorded matches none).
  void RemapNodeRefs(int oldCount);
  // LoadFromIniFile on a file already read into Ini, so a derived reader parses the file only once.
  void LoadFromParsedFile(const TFastMemIniFile& ini, const std::string& fileName, bool convert);

 private:
  std::string Str(const char* name) const;
  int Int(const char* name) const;
  bool Bool(const char* name) const;
  int Color(const char* name) const;
  void SetStr(const char* name, const std::string& v);
  void SetInt(const char* name, int v);
  void SetBool(const char* name, bool v);
  void SetColor(const char* name, int v);
  void CheckIndex(int index, const char* what) const;
  void LocateLogoFile(const char* name, const std::string& description);

  std::vector<std::unique_ptr<TVLNodeData>> nodes_;
  std::vector<TReplacedMedia> replacedMedia_;
};
