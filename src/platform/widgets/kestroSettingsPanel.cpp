/*
 * Saves and restores control states through vl::UserStore, walking the panel's tree of named
 * widgets with one visitor for each direction. Both directions need the panel to sit inside a form
 * and ProductName to be set. Both use the form's object name as the section whose "Saved" flag
 * marks that a snapshot exists. Restore reads each value with the control's current state as the
 * default, so a control with no stored value keeps its designed state.
 */
#include "platform/widgets/kestroSettingsPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <functional>

#include "pool/UserStore.h"
#include "pool/kestroError.h"
#include "pool/kestroStrings.h"

namespace {

std::string Name(const QObject* o) {
  return o->objectName().toStdString();
}

bool Skipped(const QWidget* w) {
  const QString name = w->objectName();
  return name.isEmpty() || name.startsWith("qt_");
}

// Only direct children count, so the index follows child order and radio buttons inside a nested
// widget do not belong to this group.
QList<QRadioButton*> RadioButtons(const QWidget* group) {
  return group->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
}

// Visits Root and, depth first in child order, every named widget inside it.
void Visit(QWidget* root, const std::string& path,
           const std::function<void(QWidget*, const std::string&)>& f) {
  // The root is visited under its own name even if it has none. Child windows, such as dialogs
  // parented inside the panel, are not entered.
  f(root, path);
  for (QObject* child : root->children()) {
    auto* w = qobject_cast<QWidget*>(child);
    if (w == nullptr || w->isWindow() || Skipped(w)) continue;
    Visit(w, path + "." + Name(w), f);
  }
}

}  // namespace

TksSettingsPanel::TksSettingsPanel(QWidget* parent) : QFrame(parent) {}

std::string TksSettingsPanel::GetIniLocation() const {
  ksError().Require(!ProductName.empty(), "no productname", "TksSettingsPanel.GetIniLocation");
  // With an empty CompanyName, "\Software\\Prod" collapses to "\Software\Prod".
  return CollapseBackslashes("\\Software\\" + CompanyName + "\\" + ProductName);
}

QWidget* TksSettingsPanel::OwnerForm(const char* where) const {
  // A panel that is itself a window has no owner form.
  QWidget* form = isWindow() ? nullptr : window();
  ksError().Require(form != nullptr, "owner is not a form", where);
  return form;
}

bool TksSettingsPanel::IsRadioGroup(const QWidget* widget) {
  return qobject_cast<const QGroupBox*>(widget) != nullptr && !RadioButtons(widget).isEmpty();
}

int TksSettingsPanel::RadioGroupIndex(const QWidget* group) {
  const auto buttons = RadioButtons(group);
  for (int i = 0; i < buttons.size(); ++i)
    if (buttons[i]->isChecked()) return i;
  return -1;
}

void TksSettingsPanel::SetRadioGroupIndex(QWidget* group, int index) {
  const auto buttons = RadioButtons(group);
  if (index >= 0 && index < buttons.size()) {
    buttons[index]->setChecked(true);
    return;
  }
  for (QRadioButton* b : buttons) {
    // Unchecking the checked one of an exclusive set needs exclusivity off for a moment.
    bool exclusive = b->autoExclusive();
    b->setAutoExclusive(false);
    b->setChecked(false);
    b->setAutoExclusive(exclusive);
  }
}

void TksSettingsPanel::Restore() {
  QWidget* form = OwnerForm("TksSettingsPanel.Restore");
  if (form == nullptr) return;
  vl::UserStore store(GetIniLocation());
  const std::string formName = Name(form);
  // On the first run there is no "Saved" flag yet, so the designed states are written instead of
  // read.
  if (!store.ReadBool(formName, "Saved", false)) {
    Snapshot();
    return;
  }
  Visit(this, Name(this), [&](QWidget* w, const std::string& path) {
    // A form named "Main" with the path "Panel.Box" gives the subkey "Settings for
    // Main.Panel.Box".
    const std::string key = "Settings for " + formName + "." + path;
    if (auto* box = qobject_cast<QCheckBox*>(w)) {
      box->setChecked(store.ReadBool(key, "Checked", box->isChecked()));
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
      int index = store.ReadInteger(key, "ItemIndex", combo->currentIndex());
      // A stored index the list no longer has selects nothing rather than failing.
      combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
    } else if (IsRadioGroup(w)) {
      // An index outside the group's buttons unchecks them all.
      SetRadioGroupIndex(w, store.ReadInteger(key, "ItemIndex", RadioGroupIndex(w)));
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
      label->setText(QString::fromStdString(store.ReadString(key, "Caption", label->text().toStdString())));
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      edit->setText(QString::fromStdString(store.ReadString(key, "Text", edit->text().toStdString())));
    }
  });
}

void TksSettingsPanel::Snapshot() {
  QWidget* form = OwnerForm("TksSettingsPanel.Snapshot");
  if (form == nullptr) return;
  vl::UserStore store(GetIniLocation());
  const std::string formName = Name(form);
  // The flag is written before the values, so the next Restore reads the stored values instead of
  // snapshotting again.
  store.WriteBool(formName, "Saved", true);
  Visit(this, Name(this), [&](QWidget* w, const std::string& path) {
    const std::string key = "Settings for " + formName + "." + path;
    if (auto* box = qobject_cast<QCheckBox*>(w)) {
      store.WriteBool(key, "Checked", box->isChecked());
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      store.WriteString(key, "Text", edit->text().toStdString());
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
      store.WriteString(key, "Caption", label->text().toStdString());
    } else if (IsRadioGroup(w)) {
      store.WriteInteger(key, "ItemIndex", RadioGroupIndex(w));
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
      store.WriteInteger(key, "ItemIndex", combo->currentIndex());
    }
  });
}
