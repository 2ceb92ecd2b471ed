/*
 * Builds HTML text from a tree of element objects. Each Produce returns its own markup, and
 * containers append their children's markup in the order they were added. The global HTMLChecks
 * flags decide whether a missing required attribute or a deprecated attribute throws EHTMLError,
 * and that happens during Produce. The attribute helpers leave out an attribute whose value is
 * empty, 0 or HTMLNoColor, and escape text and URL values on the way.
 */
#include "publish/HTMLDocument_VL.h"

// By default only missing required attributes raise. Deprecated attributes are written silently
// unless HTMLCheckDeprecated is set in this value.
int HTMLChecks = HTMLCheckRequired;

namespace {

bool Checking(int flag) {
  return (HTMLChecks & flag) != 0;
}

void Require(bool present, const char* message) {
  if (Checking(HTMLCheckRequired) && !present) throw EHTMLError(message);
}

void CheckDeprecated(bool used, const std::string& tag) {
  if (Checking(HTMLCheckDeprecated) && used) throw EHTMLError("Deprecated attribute(s) in " + tag + " tag");
}

std::string StringAttribute(const char* name, const std::string& value) {
  if (value.empty()) return "";
  return std::string(" ") + name + "=\"" + HTMLEncodeText(value) + "\"";
}

std::string UrlAttribute(const char* name, const std::string& value) {
  if (value.empty()) return "";
  return std::string(" ") + name + "=\"" + HTMLEncodeUrl(value) + "\"";
}

std::string LengthAttribute(const char* name, int32_t value) {
  if (value == 0) return "";
  return std::string(" ") + name + "=" + HTMLLengthText(value);
}

std::string ColorAttribute(const char* name, uint32_t color) {
  if (color == HTMLNoColor) return "";
  return std::string(" ") + name + "=" + HTMLColor(color);
}

template <std::size_t N>
std::string EnumAttribute(const char* name, uint8_t value, const char* const (&names)[N]) {
  // Enum values are 1-based, and 0 means unset: Align 2 with kParagraphAlign writes "
  // align=center". A value beyond the table is left out as well.
  if (value == 0 || value > N) return "";
  return std::string(" ") + name + "=" + names[value - 1];
}

constexpr const char* kParagraphAlign[] = {"left", "center", "right"};
constexpr const char* kImageAlign[] = {"top", "middle", "bottom", "left", "right"};
constexpr const char* kCaptionAlign[] = {"top", "bottom", "left", "right"};
constexpr const char* kClear[] = {"left", "right", "all"};
constexpr const char* kFrame[] = {"above", "below", "hsides", "vsides", "lhs", "rhs", "box", "border"};
constexpr const char* kRules[] = {"groups", "rows", "cols", "all"};
constexpr const char* kCellAlign[] = {"left", "center", "right", "justify", "char"};
constexpr const char* kCellVAlign[] = {"top", "middle", "bottom", "baseline"};
constexpr const char* kDir[] = {"ltr", "rtl"};

}  // namespace

std::string THTMLBase::Produce() {
  return "";
}

std::string THTMLBase::CommonAttributes() const {
  std::string text = StringAttribute("style", Style) + StringAttribute("id", Id) +
                     StringAttribute("class", Class) + StringAttribute("lang", Lang) +
                     StringAttribute("title", Title);
  if (TabIndex != 0) text += " tabindex=" + std::to_string(TabIndex);
  if (AccessKey != 0) text += StringAttribute("accesskey", std::string(1, AccessKey));
  text += EnumAttribute("dir", Dir, kDir);
  // Extra is appended as given, without encoding, after all the other attributes.
  if (!Extra.empty()) text += " " + Extra;
  return text;
}

std::string THTMLContainer::Produce() {
  return ProduceChildren();
}

THTMLBase& THTMLContainer::Add(std::unique_ptr<THTMLBase> element) {
  // A null pointer is refused before the container takes ownership. The returned reference lets
  // callers fill in the element after adding it.
  if (!element) throw EHTMLError("Cannot add a non-HTML-producing object");
  Elements.push_back(std::move(element));
  return *Elements.back();
}

THTMLBase& THTMLContainer::Items(int index) const {
  // The index is checked against Count, so out-of-range reads raise instead of touching the
  // vector.
  if (index < 0 || index >= Count())
    throw EHTMLError("Element index " + std::to_string(index) + " out of range");
  return *Elements[static_cast<std::size_t>(index)];
}

std::string THTMLContainer::ProduceChildren() {
  std::string text;
  for (auto& element : Elements) text += element->Produce();
  return text;
}

std::string THTMLComment::Produce() {
  // The comment text goes in unencoded.
  return "<!--" + Text + "-->";
}

std::string THTMLCustom::Produce() {
  // The text is emitted raw.
  return Text;
}

std::string THTMLMetadata::Produce() {
  // Either a name or an HTTP-equivalent satisfies the first check; content is always required.
  Require(!Name.empty() || !HeaderEquiv.empty(), "Missing meta data name or HTTP-equivalent");
  Require(!Content.empty(), "Missing meta data content");
  return "<meta" + StringAttribute("name", Name) + StringAttribute("http-equiv", HeaderEquiv) +
         StringAttribute("content", Content) + CommonAttributes() + ">\r\n";
}

THTMLParagraph::THTMLParagraph(std::string text, std::string style, std::string id, std::string cls)
    : Text(std::move(text)) {
  Style = std::move(style);
  Id = std::move(id);
  Class = std::move(cls);
}

std::string THTMLParagraph::Produce() {
  CheckDeprecated(Align != 0, "p");
  return "<p" + EnumAttribute("align", Align, kParagraphAlign) + CommonAttributes() + ">" +
         HTMLEncodeText(Text) + ProduceChildren() + "</p>\r\n";
}

std::string THTMLImage::Produce() {
  Require(!Src.empty(), "Missing image source");
  Require(!Alt.empty(), "Missing image alternate text");
  CheckDeprecated(Border != 0, "img");
  // src and border are always written, even when empty or 0. The deprecation check fires only for
  // a nonzero border.
  std::string text = "<img src=\"" + HTMLEncodeUrl(Src) + "\" border=" + std::to_string(Border) +
                     StringAttribute("alt", Alt) + EnumAttribute("align", Align, kImageAlign) +
                     LengthAttribute("width", Width) + LengthAttribute("height", Height) +
                     LengthAttribute("hspace", HSpace) + LengthAttribute("vspace", VSpace) +
                     StringAttribute("usemap", UseMap);
  if (IsMap) text += " ismap";
  return text + CommonAttributes() + ">";
}

std::string THTMLAnchor::Produce() {
  Require(!Href.empty() || !Name.empty(), "Missing anchor name and destination");
  // Unlike the block elements, no line break follows the closing tag.
  return "<a" + UrlAttribute("href", Href) + StringAttribute("name", Name) +
         StringAttribute("target", Target) + StringAttribute("type", MimeType) + CommonAttributes() + ">" +
         HTMLEncodeText(Text) + ProduceChildren() + "</a>";
}

std::string THTMLLineBreak::Produce() {
  return "<br" + EnumAttribute("clear", Clear, kClear) + CommonAttributes() + ">\r\n";
}

std::string THTMLTableBase::AlignmentAttributes() const {
  std::string text = EnumAttribute("align", Align, kCellAlign) + EnumAttribute("valign", VAlign, kCellVAlign);
  // The unsigned test leaves out '\0' (unset) and control characters, but keeps bytes 0x80 and
  // above.
  if (static_cast<unsigned char>(Char) >= ' ')
    text += std::string(" char=\"") + HTMLEncodeText(std::string(1, Char)) + "\"";
  return text;
}

std::string THTMLTableBase::ColorAttributes() const {
  return ColorAttribute("bgcolor", BgColor) + ColorAttribute("bordercolor", BorderColor) +
         ColorAttribute("bordercolorlight", BorderColorLight) +
         ColorAttribute("bordercolordark", BorderColorDark);
}

bool THTMLTableBase::HasColors() const {
  return BgColor != HTMLNoColor || BorderColor != HTMLNoColor || BorderColorLight != HTMLNoColor ||
         BorderColorDark != HTMLNoColor;
}

void THTMLTableBase::CheckColors() const {
  // Rows and cells share this check, so any colour they carry is refused under the deprecated
  // checks as well.
  CheckDeprecated(HasColors(), "table");
}

std::string THTMLTable::Produce() {
  CheckColors();
  // The caption alignment is checked even when there is no caption to write it on.
  CheckDeprecated(CaptionAlign != 0, "caption");
  std::string text = "<table border=" + std::to_string(Border) + LengthAttribute("width", Width) +
                     StringAttribute("summary", Summary) + EnumAttribute("frame", Frame, kFrame) +
                     EnumAttribute("rules", Rules, kRules) + LengthAttribute("cellspacing", CellSpacing) +
                     LengthAttribute("cellpadding", CellPadding) + ColorAttributes() + CommonAttributes() +
                     ">\r\n";
  if (!Caption.empty())
    text += "<caption" + EnumAttribute("align", CaptionAlign, kCaptionAlign) + ">" + HTMLEncodeText(Caption) +
            "</caption>\r\n";
  return text + ProduceChildren() + "</table>\r\n";
}

std::string THTMLTableRow::Produce() {
  CheckColors();
  return "<tr" + AlignmentAttributes() + ColorAttributes() + CommonAttributes() + ">" + ProduceChildren() +
         "</tr>\r\n";
}

THTMLTableDetail::THTMLTableDetail(std::string text, int16_t rowSpan, int16_t colSpan) {
  Text = std::move(text);
  RowSpan = rowSpan;
  ColSpan = colSpan;
}

std::string THTMLTableDetail::Produce() {
  CheckColors();
  CheckDeprecated(Width != 0 || Height != 0, "th/td");
  std::string text = "<td";
  // The defaults of 1 are left out. A cell is always written as "td".
  if (ColSpan != 1) text += " colspan=" + std::to_string(ColSpan);
  if (RowSpan != 1) text += " rowspan=" + std::to_string(RowSpan);
  return text + LengthAttribute("width", Width) + LengthAttribute("height", Height) + AlignmentAttributes() +
         ColorAttributes() + CommonAttributes() + ">" + HTMLEncodeText(Text) + ProduceChildren() + "</td>";
}

THTMLDocument::THTMLDocument(std::string title, uint8_t dir, std::string lang, std::string base)
    : Lang(std::move(lang)), Dir(dir), Title(std::move(title)), Base(std::move(base)) {}

std::string THTMLDocument::Produce() {
  Require(!Title.empty(), "Missing document title");
  // The body attributes are checked even when BodyElement replaces the generated body.
  CheckDeprecated(!Background.empty() || BgColor != HTMLNoColor || TextColor != HTMLNoColor ||
                      LinkColor != HTMLNoColor || VLinkColor != HTMLNoColor || ALinkColor != HTMLNoColor,
                  "body");
  std::string text = "<html>\r\n<head" + StringAttribute("lang", Lang) + EnumAttribute("dir", Dir, kDir) +
                     ">\r\n<title>" + HTMLEncodeText(Title) + "</title>\r\n";
  if (!Base.empty()) text += "<base href=\"" + HTMLEncodeUrl(Base) + "\">\r\n";
  // HeadElement goes before the entries of the Head container.
  if (HeadElement) text += HeadElement->Produce();
  text += Head.Produce() + "</head>\r\n";
  if (BodyElement) {
    // With a BodyElement set, only its markup is written: the document's own children and body
    // attributes are not produced.
    text += BodyElement->Produce();
  } else {
    text += "<body" + UrlAttribute("background", Background) + ColorAttribute("bgcolor", BgColor) +
            ColorAttribute("text", TextColor) + ColorAttribute("link", LinkColor) +
            ColorAttribute("vlink", VLinkColor) + ColorAttribute("alink", ALinkColor) +
            THTMLBase::CommonAttributes() + ">\r\n" + ProduceChildren() + "</body>\r\n";
  }
  return text + "</html>";
}
