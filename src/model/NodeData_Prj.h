#pragma once
// A node is one step of a show: a picture, a frame of positioned objects, an index slide, a template
// slide or an audio file. TVLNodeData is the base of every node class: it holds the node's property
// values (inheriting from the owning project's settings), knows its project, reads itself from a
// section of an INI file, copies itself and reports and clears its changed state.
//
// A node kind number (stored as key "Kind") selects the class. The class operations here are the
// factory: they map kinds to classes and back, create nodes, and make a node from a file that the
// user opened or dropped. A node's kind is the kind of its exact class, fixed when it is constructed:
// reading a file never changes it, so an audio node read as kind 8 or 9 reports and saves 13.

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "model/PropValueList.h"

class TCustomFastIniFile;
class TFastMemIniFile;
class TInBitmap;
class TPrjData;
class TVLNodeData;

// One concrete node class as the factory knows it.
struct TVLNodeClass {
  uint8_t Kind;
  const char* Name;
  std::type_index Type;
  // Constructs a node of the class on the parent list (its owner is set by the caller).
  std::unique_ptr<TVLNodeData> (*Construct)(TPropValueList* parentList);
  // The same for a node that is read at once: a frame node starts without objects (reading replaces
  // them); other classes construct as above.
  std::unique_ptr<TVLNodeData> (*ConstructForReading)(TPropValueList* parentList);
};

class TVLNodeData {
 public:
  static constexpr uint8_t KindUninitialised = 0;
  static constexpr uint8_t KindMenu = 4;
  static constexpr uint8_t KindSlide = 5;
  static constexpr uint8_t KindImage = 6;
  static constexpr uint8_t KindSound = 8;
  static constexpr uint8_t KindMidi = 9;
  static constexpr uint8_t KindFrame = 10;
  static constexpr uint8_t KindAudio = 13;
  // The editor's mark of a selection of nodes of different kinds; no class has it.
  static constexpr uint8_t KindMixed = 14;

  // mustBeTrue guards against constructing a node by accident with a stray Boolean: it must be set.
  // Props is a new list on the base descriptors without parent list; ParentProps is not owned.
  TVLNodeData(TPropValueList* parentProps, bool mustBeTrue);
  TVLNodeData(const TVLNodeData&) = delete;
  TVLNodeData& operator=(const TVLNodeData&) = delete;
  virtual ~TVLNodeData();

  virtual void SetInMemory(bool flag);
  virtual std::string GetMediaFilePath() const;
  // The media file as it is opened: a relative path lies in the owning project's folder.
  std::string ResolvedMediaPath() const;
  // Sets the value MediaFilePath and SourceFile.
  virtual void SetMediaFilePath(const std::string& path);
  virtual void SetSignature(const std::string& text);
  virtual void ClearUnsetValues();
  // Props modified or the node's own flag.
  virtual bool IsModified() const;
  // true: the own flag, and the project-changed notice when the owner notifies. false: clears the
  // flags (ClearChangeFlags) and sends the not-modified notice when the owner notifies.
  virtual void SetModified(bool flag);
  // A new blank 32 by 32 picture; the caller owns it. Nodes with pictures make their own.
  virtual std::unique_ptr<TInBitmap> CreateBitmap(bool flag);
  // Clears the node's flags without the not-modified notice: the project does this for every node
  // when it is marked not modified and then sends that notice once. Nodes that hold more than their
  // values (frame objects) clear those too.
  virtual void ClearChangeFlags();
  // Reads section "Nodes<nodeIndex>" (Props.LoadFromIni), then hands a missing media file to the
  // host's locator. convertOld: the file is of the old format, whose settings a subclass converts.
  // The kind stays the class's kind whatever the file holds.
  virtual void LoadFromIni(const TFastMemIniFile& ini, int nodeIndex, bool convertOld, int objectIndex);
  // Writes the node's values as node nodeIndex (its kind as the class's kind). Subclasses add their
  // own sections.
  virtual void SaveToIni(TCustomFastIniFile& ini, int nodeIndex);
  // Copies the values by name (Kind is not copied).
  virtual void AssignFrom(const TVLNodeData& other);
  // Nodes that refer to other nodes by index (media objects on frames) replace each reference r >= 0
  // by MapNodeRef(oldToNew, r). The base holds no references.
  virtual void RemapNodeRefs(const std::vector<int>& oldToNew);

  // oldToNew[r] for 0 <= r < its size; -1 for -1 and for a reference the table does not cover.
  static int MapNodeRef(const std::vector<int>& oldToNew, int ref);

  std::string GetDescription() const;
  bool GetHideInMenu() const;
  int GetKind() const;
  void SetKind(int kind);
  bool GetShortCut() const;
  void SetShortCut(bool flag);
  std::string GetSignature() const;
  TPrjData* GetOwner() const { return owner_; }
  // Stores the owner (or none) and gives Props the owner's NotifyChanges (false without owner).
  void SetOwner(TPrjData* owner);

  // Reads the node from a node file (node 0; a node file is always of the current format) and
  // remembers the file in SourceFile.
  void LoadFromNodeFile(const std::string& fileName);
  // Replaces the file with a node file holding this node alone as node 0 (atomically).
  void SaveToNodeFile(const std::string& fileName);

  // The factory.
  // The class of a kind. Kind 0 and the unused kinds 1, 2, 3, 7, 11 and 12 are program errors;
  // other kinds (14 and above, negative) have no class: nullptr.
  static const TVLNodeClass* ClassOfKind(int kind);
  // The class of the node's exact class; any other class fails an assertion.
  static const TVLNodeClass& ClassOfNode(const TVLNodeData& node);
  static uint8_t KindOfNode(const TVLNodeData& node);
  static std::unique_ptr<TVLNodeData> CreateOfClass(const TVLNodeClass& nodeClass, TPropValueList* parentList,
                                                    TPrjData* owner, bool forReading = false);
  // A kind without class is a program error like the unused kinds. With forReading the node is about to
  // read itself from a file (a frame node then starts without its default objects).
  static std::unique_ptr<TVLNodeData> CreateOfKind(int kind, TPropValueList* parentList, TPrjData* owner,
                                                   bool forReading = false);
  // A node of the same class with the same values (Kind aside).
  static std::unique_ptr<TVLNodeData> CloneNode(const TVLNodeData& node, TPropValueList* parentList,
                                                TPrjData* owner);
  // By the lower-cased extension: ".vln" 0 (the kind is in the file), ".vlm" 4, ".mid" ".wav" ".mp3"
  // 13, anything else 6.
  static int KindOfFile(const std::string& fileName);
  // A node for a file that the user opened, dropped or picked: a node file is read (ShortCut on),
  // any other file becomes the media file of a node of its kind (ShortCut off, the signature its
  // name without folder and extension).
  static std::unique_ptr<TVLNodeData> ProduceNodeData(const std::string& fileName, TPropValueList* parentList,
                                                      TPrjData* owner);

  // The base descriptor list, built on first use.
  static TPropDescrList* BaseDescriptors();

  std::unique_ptr<TPropValueList> Props;
  TPropValueList* const ParentProps;
  bool Modified = false;
  std::string SourceFile;
  bool InMemory = false;
  // Working fields of publishing.
  std::string MenuPageLink;
  std::string OutputName;
  // Scratch of the project's node-reference maintenance: the node's index before a change, -1 for a
  // node that was not in the list.
  int32_t OldIndex = -1;

 private:
  bool OwnerNotifies() const;

  TPrjData* owner_ = nullptr;
};
