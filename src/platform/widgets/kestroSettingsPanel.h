#pragma once
// A panel that keeps the states of the controls placed on it in the per-user store: check boxes
// ("Checked"), combo boxes and radio groups ("ItemIndex"), labels ("Caption") and line edits
// ("Text"). A control is known by its path of object names from the panel down ("Panel.Group.Box");
// its values live in the subkey "Settings for <form>.<path>" of GetIniLocation. Widgets without a
// name, or named "qt_..." (parts of Qt's own composite widgets), are left out with their children.
//
// A radio group is a QGroupBox whose direct children include radio buttons; its ItemIndex is the
// index of the checked one among them (-1 for none).
//
// The form calls Restore once its controls are built: the first time it snapshots the designed
// states, later it brings the saved ones back.

#include <QFrame>
#include <string>

class TksSettingsPanel : public QFrame {
 public:
  explicit TksSettingsPanel(QWidget* parent = nullptr);

  std::string CompanyName;
  std::string ProductName;

  // "\Software\<CompanyName>\<ProductName>" with runs of backslashes collapsed.
  std::string GetIniLocation() const;
  void Restore();
  void Snapshot();

  // The radio group rule above, for callers that build such groups.
  static int RadioGroupIndex(const QWidget* group);
  static void SetRadioGroupIndex(QWidget* group, int index);
  static bool IsRadioGroup(const QWidget* widget);

 private:
  QWidget* OwnerForm(const char* where) const;
};
