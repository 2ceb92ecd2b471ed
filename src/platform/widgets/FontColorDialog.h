#pragma once
// The font picker that offers a text's colour with its font. Qt's font dialog has no colour, so it is
// embedded here beside a colour button: the button's swatch shows the colour, a click opens the colour
// picker on it.

#include <QColor>
#include <QDialog>
#include <QFont>

class QFontDialog;
class QPushButton;

namespace vl {

class FontColorDialog : public QDialog {
 public:
  FontColorDialog(const QFont& font, const QColor& color, QWidget* parent = nullptr);

  QFont CurrentFont() const;
  QColor CurrentColor() const { return color_; }
  // The swatch follows.
  void SetColor(const QColor& color);

 private:
  void PickColor();

  QFontDialog* fonts_;
  QPushButton* colorButton_;
  QColor color_;
};

}  // namespace vl
