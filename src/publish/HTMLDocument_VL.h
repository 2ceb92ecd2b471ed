#pragma once
// A small object model of HTML 4 pages: a document with head and body, paragraphs, pictures,
// links, line breaks, tables, comments, raw text and meta elements. Each element produces its own
// text; a container produces its children's texts in order and owns them. Element texts and
// attribute values are encoded (HTMLEncodeText), link and picture references percent-encoded
// (HTMLEncodeUrl); only THTMLCustom and `Extra` carry markup as it is. The template stream element
// is in HTMLStream_VL.h.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pool/Exceptions.h"
#include "publish/HTMLEncoding_VL.h"

class EHTMLError : public Exception {
  using Exception::Exception;
};

// Process-wide checks made while producing: required content (on at start) and deprecated
// attributes (off at start).
inline constexpr int HTMLCheckDeprecated = 1;
inline constexpr int HTMLCheckRequired = 2;
extern int HTMLChecks;

class THTMLBase {
 public:
  virtual ~THTMLBase() = default;
  virtual std::string Produce();

  std::string Style;
  std::string Id;
  std::string Class;
  std::string Lang;
  uint8_t Dir = 0;  // 0 none, 1 ltr, 2 rtl
  std::string Title;
  char AccessKey = 0;
  int16_t TabIndex = 0;
  std::string Extra;  // further attributes, written as they are

 protected:
  // style, id, class, lang, title, tabindex, accesskey, dir, then Extra; each only when set.
  std::string CommonAttributes() const;
};

class THTMLContainer : public THTMLBase {
 public:
  std::string Produce() override;
  // Appends `element` and takes it over; a null element raises EHTMLError.
  THTMLBase& Add(std::unique_ptr<THTMLBase> element);
  int Count() const { return static_cast<int>(Elements.size()); }
  THTMLBase& Items(int index) const;
  void Clear() { Elements.clear(); }

  std::vector<std::unique_ptr<THTMLBase>> Elements;

 protected:
  std::string ProduceChildren();
};

class THTMLComment : public THTMLBase {
 public:
  explicit THTMLComment(std::string text) : Text(std::move(text)) {}
  std::string Produce() override;
  std::string Text;
};

// Raw HTML, written unchanged.
class THTMLCustom : public THTMLBase {
 public:
  explicit THTMLCustom(std::string text) : Text(std::move(text)) {}
  std::string Produce() override;
  std::string Text;
};

class THTMLMetadata : public THTMLBase {
 public:
  THTMLMetadata(std::string name, std::string headerEquiv, std::string content)
      : Name(std::move(name)), HeaderEquiv(std::move(headerEquiv)), Content(std::move(content)) {}
  std::string Produce() override;
  std::string Name;
  std::string HeaderEquiv;
  std::string Content;
};

class THTMLParagraph : public THTMLContainer {
 public:
  explicit THTMLParagraph(std::string text, std::string style = "", std::string id = "",
                          std::string cls = "");
  std::string Produce() override;
  std::string Text;
  uint8_t Align = 0;  // 1 left, 2 center, 3 right
};

class THTMLImage : public THTMLBase {
 public:
  THTMLImage(std::string src, std::string alt, int32_t height = 0, int32_t width = 0, uint8_t align = 0)
      : Src(std::move(src)), Height(height), Width(width), Align(align), Alt(std::move(alt)) {}
  std::string Produce() override;
  std::string Src;
  int32_t Height = 0;
  int32_t Width = 0;
  uint8_t Align = 0;  // 1 top, 2 middle, 3 bottom, 4 left, 5 right
  int16_t HSpace = 0;
  int16_t VSpace = 0;
  int16_t Border = 0;
  std::string Alt;
  std::string UseMap;
  bool IsMap = false;
};

class THTMLAnchor : public THTMLContainer {
 public:
  explicit THTMLAnchor(std::string href, std::string name = "", std::string target = "",
                       std::string text = "")
      : Href(std::move(href)), Name(std::move(name)), Target(std::move(target)), Text(std::move(text)) {}
  std::string Produce() override;
  std::string Href;
  std::string Name;
  std::string Target;
  std::string MimeType;
  std::string Text;
};

class THTMLLineBreak : public THTMLBase {
 public:
  explicit THTMLLineBreak(uint8_t clear = 0) : Clear(clear) {}
  std::string Produce() override;
  uint8_t Clear = 0;  // 1 left, 2 right, 3 all
};

class THTMLTableBase : public THTMLContainer {
 public:
  uint8_t Align = 0;   // 1 left, 2 center, 3 right, 4 justify, 5 char
  uint8_t VAlign = 0;  // 1 top, 2 middle, 3 bottom, 4 baseline
  char Char = 0;       // written when it is a blank or above
  uint32_t BgColor = HTMLNoColor;
  uint32_t BorderColor = HTMLNoColor;
  uint32_t BorderColorLight = HTMLNoColor;
  uint32_t BorderColorDark = HTMLNoColor;

 protected:
  std::string AlignmentAttributes() const;
  std::string ColorAttributes() const;
  bool HasColors() const;
  void CheckColors() const;
};

class THTMLTable : public THTMLTableBase {
 public:
  explicit THTMLTable(int32_t width, std::string caption = "", uint8_t captionAlign = 0, int16_t border = 0)
      : Caption(std::move(caption)), CaptionAlign(captionAlign), Border(border), Width(width) {}
  std::string Produce() override;
  std::string Caption;
  uint8_t CaptionAlign = 0;  // 1 top, 2 bottom, 3 left, 4 right
  std::string Summary;
  uint8_t Frame = 0;  // 1 above .. 8 border
  uint8_t Rules = 0;  // 1 groups, 2 rows, 3 cols, 4 all
  int16_t Border = 0;
  int32_t Width = 0;
  int16_t CellSpacing = 0;
  int16_t CellPadding = 0;
};

class THTMLTableRow : public THTMLTableBase {
 public:
  std::string Produce() override;
};

class THTMLTableCellBase : public THTMLTableBase {
 public:
  int16_t ColSpan = 1;
  int16_t RowSpan = 1;
  int32_t Width = 0;
  int32_t Height = 0;
  std::string Text;
};

class THTMLTableDetail : public THTMLTableCellBase {
 public:
  explicit THTMLTableDetail(std::string text = "", int16_t rowSpan = 1, int16_t colSpan = 1);
  std::string Produce() override;
};

class THTMLDocument : public THTMLContainer {
 public:
  explicit THTMLDocument(std::string title, uint8_t dir = 0, std::string lang = "", std::string base = "");
  std::string Produce() override;
  THTMLBase& AddHead(std::unique_ptr<THTMLBase> element) { return Head.Add(std::move(element)); }

  // The document's own language, direction and title (written on its head); they hide the common
  // attributes of the same names, which the body carries.
  std::string Lang;
  uint8_t Dir = 0;
  std::string Title;
  std::string Base;
  THTMLContainer Head;
  std::unique_ptr<THTMLBase> HeadElement;  // written after the base reference
  std::unique_ptr<THTMLBase> BodyElement;  // written in place of the body
  std::string Background;
  uint32_t BgColor = HTMLNoColor;
  uint32_t TextColor = HTMLNoColor;
  uint32_t LinkColor = HTMLNoColor;
  uint32_t VLinkColor = HTMLNoColor;
  uint32_t ALinkColor = HTMLNoColor;
};
