/*
 * Builds the menu-slide form as three tabs inside SpecificGroupBox. Layout holds spin boxes for
 * the thumbnail count, area, position and spacing; Background is left for a caller to fill; HTML
 * Options holds the template, colours and sizes. The two helpers bind each control by name to a
 * field of the page's record buffer. EmbedBackground lets a caller put widgets on the Background
 * tab and return a store function, which accept runs only when the dialog ends accepted.
 */
#include "editor/pages/EditMenuThumbnailF.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "editor/base/Config_VL.h"
#include "platform/widgets/RecordBinders.h"
#include "platform/widgets/kestroDBAware.h"

namespace {

// The object name is the field plus "DBEdit", e.g. "RowCount" becomes "RowCountDBEdit". The
// default QSpinBox range 0..99 is widened to -100000..100000, so that a negative MenuLeft, for
// example, can be shown.
QSpinBox* BoundSpin(const char* field, vl::RecordBuffer& table, QWidget* parent) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(QString(field) + "DBEdit");
  spin->setRange(-100000, 100000);
  new vl::SpinBoxBinder(spin, &table, field);
  return spin;
}

TksDBColor* BoundColor(const char* field, vl::RecordBuffer& table, QWidget* parent) {
  auto* color = new TksDBColor(parent);
  // The object name is the field plus "Button", e.g. "LabelColor" becomes "LabelColorButton".
  color->setObjectName(QString(field) + "Button");
  color->SetDataSource(&table);
  color->SetDataField(field);
  return color;
}

}  // namespace

TEditMenuThumbnailForm::TEditMenuThumbnailForm(std::unique_ptr<TMenuThumbnailPage> page, bool inProject,
                                               QWidget* parent)
    : TEditThumbnailForm(std::move(page), inProject, parent) {
  setObjectName("EditMenuThumbnailForm");
  vl::RecordBuffer& table = Page().Table();
  PageControl = new QTabWidget(SpecificGroupBox);
  PageControl->setObjectName("PageControl");

  LayoutTab = new QWidget(PageControl);
  auto* layout = new QFormLayout(LayoutTab);
  layout->addRow("&Number of Thumbnails Horizontally", BoundSpin("RowCount", table, LayoutTab));
  auto* area = new QGroupBox("Thumbnail area", LayoutTab);
  (new QFormLayout(area))->addRow("&Width", BoundSpin("MenuWidth", table, area));
  layout->addRow(area);
  auto* position = new QGroupBox("Position", LayoutTab);
  auto* positionRows = new QFormLayout(position);
  positionRows->addRow("&Left", BoundSpin("MenuLeft", table, position));
  positionRows->addRow("&Top", BoundSpin("MenuTop", table, position));
  layout->addRow(position);
  auto* spacing = new QGroupBox("Thumbnail spacing", LayoutTab);
  auto* spacingRows = new QFormLayout(spacing);
  spacingRows->addRow("Wi&dth", BoundSpin("XSpacing", table, spacing));
  spacingRows->addRow("&Height", BoundSpin("YSpacing", table, spacing));
  layout->addRow(spacing);
  PageControl->addTab(LayoutTab, "&Layout");

  BackgroundTab = new QWidget(PageControl);
  // Only a layout is set here; the tab's content comes from EmbedBackground.
  new QVBoxLayout(BackgroundTab);
  PageControl->addTab(BackgroundTab, "&Background");

  HtmlTab = new QWidget(PageControl);
  auto* html = new QFormLayout(HtmlTab);
  MenuLayoutImageDBCombo = new QComboBox(HtmlTab);
  MenuLayoutImageDBCombo->setObjectName("MenuLayoutImageDBCombo");
  // Each template name found in the configured directory becomes one item, and the items are
  // filled before the binder is created.
  for (const std::string& name :
       TMenuThumbnailPage::LayoutTemplates(PrjConfig().GetMenuThumbsLayoutTemplatesDir()))
    MenuLayoutImageDBCombo->addItem(QString::fromStdString(name));
  new vl::ComboBoxBinder(MenuLayoutImageDBCombo, &table, "LayoutTemplate");
  html->addRow("&Layout Template", MenuLayoutImageDBCombo);
  html->addRow("&Label Color", BoundColor("LabelColor", table, HtmlTab));
  html->addRow("&Description Color", BoundColor("DescrColor", table, HtmlTab));
  html->addRow("&Info Color", BoundColor("InfoColor", table, HtmlTab));
  html->addRow("&Icon width in % of space available for thumbnail area",
               BoundSpin("ImageWidthPct", table, HtmlTab));
  html->addRow("&Border Size", BoundSpin("BorderSize", table, HtmlTab));
  PageControl->addTab(HtmlTab, "HTML Options");

  PageControl->setCurrentWidget(LayoutTab);
  SpecificLayout->addWidget(PageControl);
  setWindowTitle("Edit Menu Properties");
}

void TEditMenuThumbnailForm::EmbedBackground(
    const std::function<std::function<void()>(QWidget* tab)>& embed) {
  // An empty embed does nothing and leaves any earlier store function in place.
  if (embed) storeBackground_ = embed(BackgroundTab);
}

void TEditMenuThumbnailForm::accept() {
  TEditThumbnailForm::accept();
  // The store function runs only if the base accept left the dialog Accepted.
  if (result() == QDialog::Accepted && storeBackground_) {
    storeBackground_();
    // Clearing it means a second accept stores nothing again.
    storeBackground_ = nullptr;
  }
}
