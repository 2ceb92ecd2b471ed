#pragma once
// What the simple slide editor does to a template slide, without a screen: a slide without objects
// gets the standard objects of its layout; every text object of the slide gets one field, labelled by
// its element kind, in list order; a field left at the placeholder stores an empty text.

#include <string>
#include <vector>

class TFrameNodeData;
class TVLTextObject;

struct TSlideTextField {
  TVLTextObject* Object = nullptr;
  int Kind = 0;
  std::string Caption;
  bool MultiLine = false;
  // The text the field shows: the object's text, or the placeholder when that is empty.
  std::string Text;
};

class TSlideEditor {
 public:
  static constexpr const char* kPlaceholder = "<Text goes here>";

  // The standard objects on a slide without objects: the white background and a border of 30 inside
  // it, then by the layout number 0 a headline, a spacer of 30, the main text and a footer, tied to
  // each other by anchors; 1 and 2 a footer only. Another number is a program error.
  static void CreateObjects(TFrameNodeData& node, int layout);
  // Headline, Main text and Footer; a text object linked to no element kind (one placed in the frame
  // editor) is a plain "Text".
  static std::string KindCaption(int kind);
  // Headlines and footers are one line; main and plain texts may have several.
  static bool KindMultiLine(int kind);
  // One field per text object, in list order.
  static std::vector<TSlideTextField> Fields(TFrameNodeData& node);
  // Stores what the field shows into the object: the placeholder stores an empty text. True when the
  // object's text changed.
  static bool WriteBack(TVLTextObject& object, const std::string& shown);
};
