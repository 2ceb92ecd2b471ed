#pragma once
// The editor's per-user layout values and tip index, under the key "\Software\kestro\Vellumark2".
// All are read when the object is made and written back when it goes; -1 stands for a size
// that was never saved (the main window then keeps its designed size).

class TPrjRegistry {
 public:
  TPrjRegistry();
  virtual ~TPrjRegistry();
  TPrjRegistry(const TPrjRegistry&) = delete;
  TPrjRegistry& operator=(const TPrjRegistry&) = delete;

  // Writes every value back now (the destructor does the same, and swallows a failure there).
  void Save() const;

  int TreePanelWidth = -1;
  int ShellListWidth = -1;
  int PreviewPanelHeight = -1;
  int StripHeight = -1;
  int CurrTipIdx = 0;
};

// The one TPrjRegistry, created on first call and freed (so written) at program end.
TPrjRegistry& PrjRegistry();
// Frees it (so writes it); the next PrjRegistry call reads the store anew.
void FreePrjRegistry();
