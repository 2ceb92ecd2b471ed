#pragma once
// The index slide (a grid of linked pictures of the slides that follow it, so the viewer can jump to
// one), the template slide (a frame node into which the editor places text objects linked to the
// element kinds) and the audio node (an audio file played on one of the two audio channels).

#include <memory>
#include <string>

#include "model/ImageNodes_Prj.h"

class TVLTextObject;

class TMenuNodeData : public TFrameNodeData {
 public:
  static TPropDescrList* MenuDescriptors();

  // The frame node with its two default objects and the grid's initial settings.
  TMenuNodeData(TPropValueList* parentProps, bool mustBeTrue);
  // The same without objects, for a node about to be read.
  TMenuNodeData(TPropValueList* parentProps, bool mustBeTrue, TWithoutObjects);

  int GetRowCount() const;
  void SetRowCount(int value);
  int GetMenuLeft() const;
  void SetMenuLeft(int value);
  int GetMenuTop() const;
  void SetMenuTop(int value);
  int GetMenuWidth() const;
  void SetMenuWidth(int value);
  int GetXSpacing() const;
  void SetXSpacing(int value);
  int GetYSpacing() const;
  void SetYSpacing(int value);
  std::string GetLayoutTemplate() const;
  void SetLayoutTemplate(const std::string& value);
  int GetImageWidthPct() const;
  void SetImageWidthPct(int value);
  int GetLabelColor() const;
  void SetLabelColor(int value);
  int GetDescrColor() const;
  void SetDescrColor(int value);
  int GetInfoColor() const;
  void SetInfoColor(int value);
  int GetBorderSize() const;
  void SetBorderSize(int value);

  // The frame node's reading; a stored -1 picture width reads as 100, -1 colours and border as 0.
  void LoadFromIni(const TFastMemIniFile& ini, int nodeIndex, bool convertOld, int objectIndex) override;
  // The default objects when the slide has fewer than two, then the rendered frame.
  std::unique_ptr<TInBitmap> CreateBitmap(bool keep) override;
  // With exactly one object the list is emptied and the defaults made; with two or more the layout
  // stays.
  void CreateDefaultObjects() override;

  // Replaces the linked pictures by one per slide after this one (up to the end of the project) that
  // is listed in index slides, in a grid; the frame grows to hold the grid. Needs an owning project.
  void Rebuild();

  // Object 0's picture file when the node has more than one object and object 0 is a picture object.
  static std::string GetFrameBackgroundFile(const TFrameNodeData& node);
  // Object 0's background colour when the node has more than one object and object 0 is a media
  // object; 0 otherwise.
  static int GetFrameBackgroundColor(const TFrameNodeData& node);

 private:
  int IntValue(const char* name) const;
  void SetIntValue(const char* name, int value);
  int ColorValue(const char* name) const;
  void SetColorValue(const char* name, int value);
  // The descriptors and the grid's initial settings, after the frame's construction.
  void InitMenu();
};

class TSlideNodeData : public TFrameNodeData {
 public:
  TSlideNodeData(TPropValueList* parentProps, bool mustBeTrue);
  // The same without objects, for a node about to be read.
  TSlideNodeData(TPropValueList* parentProps, bool mustBeTrue, TWithoutObjects);

  // A text object linked to the element kind (1 Headline, 2 Maintext, 3 Footer) under parent, on the
  // frame node's values but not in its list: inheriting its kind's styles, in the kind's default font,
  // placed by kind. The caller places and owns it. Another kind is a program error.
  static std::unique_ptr<TVLTextObject> CreateLinkedObject(TFrameNodeData& frameNode, TVLObject* parent,
                                                           int elementKind);
};

// Sound, MIDI music and audio files alike: every audio node is of kind 13. Its values have no parent
// list.
class TAudioNode : public TVLNodeData {
 public:
  // The base node's descriptors (with HideInMenu on by default), then Volume, SecondChannelSelected and
  // FadeOutPreviousOn.
  static TPropDescrList* AudioDescriptors();

  TAudioNode(TPropValueList* parentProps, bool mustBeTrue);

  int GetVolume() const;
  bool GetSecondChannelSelected() const;
  void SetSecondChannelSelected(bool value);
  bool GetFadeOutPreviousOn() const;
};
