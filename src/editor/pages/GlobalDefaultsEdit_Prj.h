#pragma once
// "Defaults": the dialog of the global project defaults, of which it offers the frame size. The
// defaults change only when the user presses OK, and are then written to their file at once.

#include <functional>
#include <string>

#include "editor/pages/GlobalDefaultsTable_VL.h"
#include "platform/widgets/kestroEditPopup.h"

class QComboBox;
class TGlobalPrjProperties;
class TPropValueList;

class TGlobalDefaultsEdit : public TksEditPopup {
 public:
  explicit TGlobalDefaultsEdit(QWidget* parent = nullptr);

  // Loads the defaults into the dialog; OK writes them back.
  void SetProperties(TPropValueList& defaults);
  vl::pages::TGlobalDefaultsTable& Table() { return table_; }

  void accept() override;

 private:
  void ShowFrameSizeItem();

  vl::pages::TGlobalDefaultsTable table_;
  QComboBox* frameSizeCombo_ = nullptr;
  bool saved_ = false;
};

// "Defaults...": shows the dialog over defaults, captioned with the action's caption without "&"
// and "..."; on OK the defaults are written to fileName at once (replacing it atomically) and true
// comes back. A failed write is reported and leaves the old file. run shows the dialog and returns
// its result (exec() when not given).
bool EditGlobalDefaults(QWidget* parent, const std::string& actionCaption, TGlobalPrjProperties& defaults,
                        const std::string& fileName,
                        const std::function<int(TGlobalDefaultsEdit&)>& run = {});
// The same on the global defaults and their file in the program folder.
bool EditGlobalDefaults(QWidget* parent, const std::string& actionCaption);
