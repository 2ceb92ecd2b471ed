#pragma once
// Text layout and drawing into a Bitmap32: the one place the system lays out text. Word break, tab
// expansion, prefix handling and alignment work like the classic rectangle text call the system's
// objects were designed around; fonts are sized in points at 96 DPI. Glyphs are drawn without
// anti-aliasing, so every text pixel has exactly the text colour (colour keys and masks rely on it).
//
// Font names are matched through fontconfig; the names Arial, Times New Roman and Courier New map to
// their metric-compatible Liberation families.

#include <string>
#include <vector>

#include <QFont>

#include "platform/Bitmap32.h"
#include "pool/Geometry.h"

namespace vl {

struct TextFont {
  std::string Name = "Arial";
  int Size = 10;  // points; at most 1000 is used
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  friend bool operator==(const TextFont&, const TextFont&) = default;
};

// Format flags of DrawTextRect; alignment is left unless TextCenter or TextRight is given.
enum TextFormat : unsigned {
  TextWordBreak = 1u << 0,   // wrap lines at blanks to the rectangle's width
  TextExpandTabs = 1u << 1,  // a tab advances to the next multiple of eight average character widths
  TextNoPrefix = 1u << 2,  // '&' is an ordinary character (otherwise "&&" shows '&' and a lone '&' vanishes)
  TextCenter = 1u << 3,
  TextRight = 1u << 4,
  TextCalcRect = 1u << 5,  // measure only: r's Right and Bottom move to the extent; nothing is drawn
};

// The QFont for a font at 96 DPI, without anti-aliasing.
QFont MakeQFont(const TextFont& font);

// The laid-out lines of a text: each line's text and its width in pixels.
struct TextLine {
  QString Text;
  int Width = 0;
};
struct TextLayoutResult {
  std::vector<TextLine> Lines;
  int LineHeight = 0;
  int MaxWidth = 0;
};
// Lays out text for the given width (only used with TextWordBreak). A word wider than the width keeps
// a line of its own and is not split. Line breaks are CR LF, CR or LF. An empty text has one empty line.
TextLayoutResult LayoutText(const TextFont& font, const std::string& text, int width, unsigned format);

// Lays out text in r and draws it into target (unless TextCalcRect), lines stacked from r's top and
// aligned inside r's width, clipped to nothing but the target. With a background colour each line's
// extent is filled with it first (opaque text). Returns the height of the text.
int DrawTextRect(Bitmap32* target, const TextFont& font, const std::string& text, Rect& r, unsigned format,
                 Color32 color, const Color32* background = nullptr);

// Height and width of a single-line text (no wrap, no prefix).
int TextHeightOf(const TextFont& font, const std::string& text);
int TextWidthOf(const TextFont& font, const std::string& text);

}  // namespace vl
