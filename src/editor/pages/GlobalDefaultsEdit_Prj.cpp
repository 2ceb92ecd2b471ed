/*
 * Builds the global defaults dialog around a TGlobalDefaultsTable: a frame-size combo, two spin
 * boxes and the inherit switch, all bound to the table's record. Picking a combo item goes through
 * ChooseFrameSize. The table calls OnFrameSizeChanged back, so the combo always shows the item
 * that matches the current sizes. EditGlobalDefaults loads the defaults, runs the dialog, and on
 * OK writes them to their file, reporting a failure.
 */
#include "editor/pages/GlobalDefaultsEdit_Prj.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QSpinBox>
#include <QVBoxLayout>
#include <exception>

#include "editor/base/MsgDlg_Prj.h"
#include "editor/pages/FrameSizeChoice_VL.h"
#include "model/GlobalDefaults_Prj.h"
#include "platform/widgets/RecordBinders.h"

namespace {

constexpr int kMaxPixels = 20000;

// "&Defaults..." -> "Defaults".
std::string PlainCaption(std::string caption) {
  // Only a trailing "..." is removed, e.g. "&Defaults..." becomes "Defaults".
  std::erase(caption, '&');
  if (caption.ends_with("...")) caption.resize(caption.size() - 3);
  return caption;
}

}  // namespace

TGlobalDefaultsEdit::TGlobalDefaultsEdit(QWidget* parent) : TksEditPopup(parent) {
  setObjectName("GlobalDefaultsEdit");
  vl::RecordBuffer& t = table_.MemTable();
  auto* group = new QGroupBox("Frame Size", EditPanel);
  group->setObjectName("FrameSizeGroupBox");
  auto* form = new QFormLayout(group);
  frameSizeCombo_ = new QComboBox(group);
  frameSizeCombo_->setObjectName("FrameSizeCombo");
  for (const std::string& item : vl::pages::FrameSizeItems())
    frameSizeCombo_->addItem(QString::fromStdString(item));
  // Qt emits activated only for the user's choice, not for setCurrentIndex, so ShowFrameSizeItem
  // does not loop back into ChooseFrameSize.
  connect(frameSizeCombo_, &QComboBox::activated, this, [this](int item) { table_.ChooseFrameSize(item); });
  form->addRow(frameSizeCombo_);
  for (const char* field : {"FrameWidth", "FrameHeight"}) {
    auto* spin = new QSpinBox(group);
    spin->setObjectName(QString(field) + "Edit");
    spin->setRange(0, kMaxPixels);
    new vl::SpinBoxBinder(spin, &t, field);
    // field is a const char*, so it is compared as a std::string, not by pointer.
    form->addRow(field == std::string("FrameWidth") ? "Width" : "Height", spin);
  }
  auto* inherit = new QCheckBox("Use default setting (inherit)", group);
  inherit->setObjectName("InheritFrameSizeCheckBox");
  new vl::CheckBoxBinder(inherit, &t, "InheritFrameSize");
  form->addRow(inherit);
  auto* layout = new QVBoxLayout(EditPanel);
  layout->addWidget(group);
  layout->addStretch();
  // Set after the combo exists; the SetProperties call that follows triggers it, so the combo
  // starts on the matching item.
  table_.OnFrameSizeChanged = [this] { ShowFrameSizeItem(); };
}

void TGlobalDefaultsEdit::SetProperties(TPropValueList& defaults) {
  // Clears the write-once flag, so a reloaded dialog can save again.
  saved_ = false;
  table_.SetProperties(defaults);
}

void TGlobalDefaultsEdit::accept() {
  // The values are written once, whatever presses OK again before the dialog is gone.
  if (saved_) return;
  saved_ = true;
  table_.Save();
  TksEditPopup::accept();
}

void TGlobalDefaultsEdit::ShowFrameSizeItem() {
  frameSizeCombo_->setCurrentIndex(table_.FrameSizeItem());
}

bool EditGlobalDefaults(QWidget* parent, const std::string& actionCaption, TGlobalPrjProperties& defaults,
                        const std::string& fileName, const std::function<int(TGlobalDefaultsEdit&)>& run) {
  TGlobalDefaultsEdit dialog(parent);
  dialog.SetProperties(defaults);
  dialog.setWindowTitle(QString::fromStdString(PlainCaption(actionCaption)));
  // run lets the caller drive the dialog in its own way; without it the dialog runs modally.
  const int result = run ? run(dialog) : dialog.exec();
  // On Cancel, accept never ran, so the defaults in memory are untouched.
  if (result != QDialog::Accepted) return false;
  try {
    defaults.SaveToFile(fileName);
  } catch (const std::exception& e) {
    // After a failed write the result is still true: accept has already changed the defaults in
    // memory.
    PrjMsgViewer().ErrorWithSystemMessage("The global defaults could not be saved", e);
  }
  return true;
}

bool EditGlobalDefaults(QWidget* parent, const std::string& actionCaption) {
  // Uses the shared defaults instance and its standard file name.
  return EditGlobalDefaults(parent, actionCaption, *TGlobalPrjProperties::GetInstance(),
                            TGlobalPrjProperties::DefaultsFileName());
}
