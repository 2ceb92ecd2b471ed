/*
 * Builds a font dialog that also offers a colour. A Qt font dialog is embedded as a plain child
 * widget with no buttons of its own, and a colour button below it shows the current colour as a
 * swatch. One OK/Cancel box closes the whole dialog. CurrentFont reads the embedded dialog, and
 * the colour lives in color_, which SetColor sets.
 */
#include "platform/widgets/FontColorDialog.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace vl {

FontColorDialog::FontColorDialog(const QFont& font, const QColor& color, QWidget* parent) : QDialog(parent) {
  setObjectName("FontColorDialog");
  setWindowTitle("Font");
  auto* layout = new QVBoxLayout(this);
  fonts_ = new QFontDialog(font, this);
  fonts_->setObjectName("FontDialog");
  // NoButtons leaves OK and Cancel to the outer button box added below.
  fonts_->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
  // Qt::Widget makes the font dialog lay out inside this one instead of opening as a window of its
  // own.
  fonts_->setWindowFlags(Qt::Widget);
  layout->addWidget(fonts_, 1);
  // Esc or Enter inside the embedded dialog would close only the embedded part.
  connect(fonts_, &QDialog::rejected, this, &QDialog::reject);
  connect(fonts_, &QDialog::accepted, this, &QDialog::accept);

  auto* row = new QHBoxLayout;
  auto* label = new QLabel("Color:", this);
  colorButton_ = new QPushButton("C&olor...", this);
  colorButton_->setObjectName("FontColorButton");
  label->setBuddy(colorButton_);
  row->addWidget(label);
  row->addWidget(colorButton_);
  row->addStretch(1);
  layout->addLayout(row);
  connect(colorButton_, &QPushButton::clicked, this, [this] { PickColor(); });

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  // Called last because it sets colorButton_'s icon, so the button must already exist.
  SetColor(color);
}

QFont FontColorDialog::CurrentFont() const {
  return fonts_->currentFont();
}

void FontColorDialog::SetColor(const QColor& color) {
  color_ = color;
  QPixmap swatch(32, 16);
  swatch.fill(color);
  colorButton_->setIcon(swatch);
  colorButton_->setIconSize(swatch.size());
  colorButton_->setToolTip(color.name());
}

void FontColorDialog::PickColor() {
  const QColor chosen = QColorDialog::getColor(color_, this, "Text Color");
  // A cancelled colour picker returns an invalid colour, which keeps the current one.
  if (chosen.isValid()) SetColor(chosen);
}

}  // namespace vl
