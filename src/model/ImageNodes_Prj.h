#pragma once
// The picture node (a slide that shows one picture file) and the frame node (a complex slide: a frame
// of positioned objects). The picture node adds the frame size, the transition and the auto-advance
// settings, each behind an inherit switch that makes it follow the project. The frame node owns its
// objects: object 0 is the background picture, the others hang below it and are placed by anchors.
// It reads, copies, lays out and renders them, applies element styles to its text objects and keeps an
// automatic caption; it can be made from a picture node.

#include <memory>
#include <string>
#include <vector>

#include "model/FrameObjectOwner.h"
#include "model/NodeData_Prj.h"
#include "model/PrjData_Prj.h"
#include "model/VLObjectList_Prj.h"

class TElementStyles;
class TVLBorderObject;
class TVLObject;
class TVLTextObject;

namespace vl {
class Bitmap32;
class Control;
}  // namespace vl

class TImageNodeData : public TVLNodeData {
 public:
  // The picture node's descriptors: the base node's, then the frame size, transition and auto-advance
  // settings with their switches, and the aspect sides.
  static TPropDescrList* ImageDescriptors();

  // On the built-in defaults the node takes their frame size as own values, no time-out and waiting for
  // narration; on any other list it follows that list.
  TImageNodeData(TPropValueList* parentProps, bool mustBeTrue);

  int GetFrameWidth() const;
  void SetFrameWidth(int value);
  int GetFrameHeight() const;
  void SetFrameHeight(int value);
  int GetTimeOutSecs() const;
  bool GetUseTimeOut() const;
  void SetUseTimeOut(bool value);
  bool GetWaitForNarration() const;
  void SetWaitForNarration(bool value);
  int GetWipeIdx() const;
  void SetWipeIdx(int value);
  int GetWipeGroupIdx() const;
  void SetWipeGroupIdx(int value);
  int GetAspectSelectedSideX() const;
  void SetAspectSelectedSideX(int value);
  int GetAspectSelectedSideY() const;
  void SetAspectSelectedSideY(int value);

  // The base reading; a stored width of 0 or -1, or height of -1, makes the node follow the project's
  // frame size again; with convertOld, a project older than version 3 has its transition index mapped to
  // the current catalogue.
  void LoadFromIni(const TFastMemIniFile& ini, int nodeIndex, bool convertOld, int objectIndex) override;
  // The node's picture (loaded by the image machine), or a blank picture without media file.
  std::unique_ptr<TInBitmap> CreateBitmap(bool keep) override;
  // Values by name. A pasted picture is copied to a new pasted-picture file of this node, which stays
  // marked as pasted, so the copy's picture is kept and saved beside the project. A failed copy raises
  // "Unable to copy file "<new file>"".
  void AssignFrom(const TVLNodeData& other) override;

  // The editor's paste: saves the bitmap (which must not be empty) as a new pasted-picture file and
  // makes it the node's picture.
  void SetInMemoryPicture(const vl::Bitmap32& bitmap);

  // The folder of pasted pictures, private to the user and this running program (with trailing '/').
  static std::string PastedPicturesFolder();
  // A new file name in that folder, numbered by the editor's running counter; creates the folder.
  static std::string NewPastedPictureName();
  // Removes this program's folder of pasted pictures (start-up and exit); other programs' stay.
  static void RemovePastedPictures();

 private:
  template <TPropName Name>
  int IntValue() const {
    return Props->Value<Name>()->GetInt();
  }
  template <TPropName Name>
  bool BoolValue() const {
    return Props->Value<Name>()->GetBool();
  }
};

class TFrameNodeData : public TImageNodeData, public vl::FrameObjectOwner {
 public:
  static TPropDescrList* FrameDescriptors();

  // The frame's descriptors and its two default objects.
  TFrameNodeData(TPropValueList* parentProps, bool mustBeTrue);
  // The same without any objects, for a node about to be read: reading replaces the default objects
  // with the stored ones, so making them first would only be thrown away.
  struct TWithoutObjects {};
  TFrameNodeData(TPropValueList* parentProps, bool mustBeTrue, TWithoutObjects);
  ~TFrameNodeData() override;

  int GetObjectCount() const { return objects_.Count(); }
  // Index within the list; the entry must exist.
  TVLObject* GetObject(int index) const;

  // Object 0's picture file (empty without objects or without picture object).
  std::string GetMediaFilePath() const override;
  void SetMediaFilePath(const std::string& path) override;
  void SetSignature(const std::string& text) override;
  void ClearUnsetValues() override;
  bool IsModified() const override;
  void ClearChangeFlags() override;
  // The rendered frame, or none when the frame width is -1. Without keep, the objects drop their
  // pictures afterwards.
  std::unique_ptr<TInBitmap> CreateBitmap(bool keep) override;
  // The picture node's reading, then the objects ("ObjectCount" of them). Objects that cannot be read
  // are reported once for the node and left out; the others are read and linked.
  void LoadFromIni(const TFastMemIniFile& ini, int nodeIndex, bool convertOld, int objectIndex) override;
  // Values by name, then (from a frame node) a copy of every object with the same parents and anchors.
  void AssignFrom(const TVLNodeData& other) override;
  // Media objects' references to other nodes.
  void RemapNodeRefs(const std::vector<int>& oldToNew) override;

  // The background picture and the background border, laid out. The list must be empty.
  virtual void CreateDefaultObjects();

  // Places every object from its anchors; object 0 takes the frame size.
  void Layout();
  // Links every object to the objects its stored parent and anchor indexes name. Object 0 must have
  // no parent; a stored index that names no earlier object (parent) or no object (anchor) gives none,
  // and a child without valid parent goes to object 0.
  void ResolveObjectLinks();
  // A new frame-sized bitmap with the objects before upTo (all without upTo) rendered and painted in
  // list order; the caller owns it. With release, object 0 and its descendants drop to level 0 after.
  // A node whose objects show this node's own picture (directly or through other nodes) gets a blank
  // picture for that inner showing instead of rendering itself again.
  std::unique_ptr<TInBitmap> RenderToBitmap(bool release, TVLObject* upTo);
  // The picture RenderToBitmap(false, nullptr) gives, drawn at scale (0 < scale <= 1) from the start:
  // round(frame width * scale) x round(frame height * scale), each object painted at its scaled place
  // (for thumbnails: far cheaper than the whole frame shrunk). The objects stay at the levels they
  // had: the sources loaded for it are dropped again, also when loading one throws.
  std::unique_ptr<TInBitmap> RenderScaled(double scale);
  // Used by the replayer only (printing and saving a slide): the background's picture alone. Object 0 is
  // brought to level 2 over a black frame-sized picture; the result is a new opaque bitmap of the size
  // of object 0's rendered picture with that picture at (0, 0), or the frame-sized picture when
  // object 0 renders no picture. The caller owns it. A node without objects fails an assertion.
  std::unique_ptr<TInBitmap> RenderBackgroundToBitmap();
  // The objects from object on brought to level 2 (RenderObjectsFrom) or 1 (LoadObjectsFrom) over the
  // rendered objects before it; FreeObjectsFrom drops them to level 0.
  void RenderObjectsFrom(TVLObject* object);
  void LoadObjectsFrom(TVLObject* object);
  void FreeObjectsFrom(TVLObject* object);

  // Element styles of the text objects that are linked to an element kind. ExtractStyles returns the
  // own styles of the objects that inherit none of their styles, on the current project's styles (or
  // the preferences' defaults) as parent. ApplyStyles gives each linked text object the font and
  // transition of its kind's effective style; a kind with no style anywhere keeps the object's own
  // font when the set has no parent (the replayer), and fails an assertion otherwise.
  std::unique_ptr<TElementStyles> ExtractStyles();
  void ApplyStyles(const TElementStyles& styles);
  void RefreshStyles();

  // A new object of the type on the node's values, appended to the list under parent (none: no parent
  // control), brought to the front and told its node. CreateDetachedObject does the same without
  // adding it to the list.
  TVLObject* AddObject(int type, vl::Control* parent);
  std::unique_ptr<TVLObject> CreateDetachedObject(int type, vl::Control* parent);

  // A frame node showing the picture node's picture, with the automatic caption when the project shows
  // texts in picture slides and the node has a signature. Owned by the caller; its owner is the
  // picture node's owner.
  static std::unique_ptr<TFrameNodeData> CreateFromImageNode(TImageNodeData& imageNode,
                                                             TPropValueList* parentList, TPrjData* project);
  // Four margins and a caption text inside the border, set up from the project's automatic text
  // settings (values from the built-in defaults without project).
  void AddAutoCaption(TVLBorderObject* border);

  // The first text object made as automatic caption, or none.
  TVLTextObject* FindCaptionObject() const;
  void UpdateCaptionText();
  // The caption's text becomes the signature (when there is a caption); returns the signature.
  std::string GetSignatureFromCaption();
  bool GetWasImageSlide() const;
  void SetWasImageSlide(bool flag);

  // vl::FrameObjectOwner.
  TPrjData* OwnerProject() const override { return GetOwner(); }
  int StoredVersion() const override { return storedVersion_; }
  bool ProjectNotifies() const override;
  std::string ProjectFolder() const override;
  TPropValueList* NodeProps() override { return Props.get(); }
  TVLObjectList& Objects() override { return objects_; }
  // Styles refreshed, objects hidden and brought to the level over frame; nothing when prepared.
  void Prepare(vl::Bitmap32& frame, int level) override;
  void Unprepare() override;
  // Object 0 becomes a child of the control (which must be given with objects present), the control
  // the root of absolute positions; none releases object 0.
  void AttachToControl(vl::Control* control) override;

  bool Prepared = false;

 protected:
  // Brings the objects from index on to the level over the rendered objects before it.
  void LevelObjectsFrom(TVLObject* object, int level);

 private:
  TVLObjectList objects_;
  // The format version of the values last read: the project file's own when an old file is converted,
  // else current (node files and clipboard text are written by this program in the current format).
  int storedVersion_ = TPrjData::CurrentVersion;
  // Set while this node renders its objects; a nested request for its picture gets a blank one.
  bool rendering_ = false;
};
