#pragma once
// What the global defaults dialog edits, without any widget: the frame size of the global project
// defaults and whether it follows the built-in one, in a one-record table that is copied back only
// when the user confirms.

#include <functional>

#include "pool/RecordBuffer.h"

class TPropValueList;

namespace vl::pages {

class TGlobalDefaultsTable {
 public:
  TGlobalDefaultsTable();
  TGlobalDefaultsTable(const TGlobalDefaultsTable&) = delete;
  TGlobalDefaultsTable& operator=(const TGlobalDefaultsTable&) = delete;

  // Fills the record from the defaults (kept for Save) and starts editing.
  void SetProperties(TPropValueList& defaults);
  // Writes the record back: an inherited size, or both sizes as own values, then the switch.
  void Save();

  vl::RecordBuffer& MemTable() { return memTable_; }
  int FrameSizeItem();
  // Items 1 to 3 write their size (ending the inheritance); item 0 writes nothing.
  void ChooseFrameSize(int item);

  // The frame-size list may need another item.
  std::function<void()> OnFrameSizeChanged;

 private:
  void FieldChanged(vl::RecordField& field);

  vl::RecordBuffer memTable_;
  TPropValueList* defaults_ = nullptr;
};

}  // namespace vl::pages
