/*
 * Loads the editor's layout sizes and tip index from the per-user store when a TPrjRegistry is
 * made, and writes all five back in Save, which the destructor also calls. PrjRegistry creates the
 * instance lazily. FreePrjRegistry destroys it, so the values are written at that point and read
 * afresh on the next call.
 */
#include "editor/base/Registry_Prj.h"

#include <memory>

#include "pool/Exceptions.h"
#include "pool/UserStore.h"

namespace {
const char kKey[] = "\\Software\\kestro\\Vellumark2";

std::unique_ptr<TPrjRegistry>& Instance() {
  static std::unique_ptr<TPrjRegistry> instance;
  return instance;
}
}  // namespace

TPrjRegistry::TPrjRegistry() {
  vl::UserStore store(kKey);
  // -1 marks a size that was never saved.
  TreePanelWidth = store.ReadInteger("Layout", "TreePanelWidth", -1);
  ShellListWidth = store.ReadInteger("Layout", "ShellListWidth", -1);
  PreviewPanelHeight = store.ReadInteger("Layout", "PreviewPanelHeight", -1);
  StripHeight = store.ReadInteger("Layout", "StripHeight", -1);
  CurrTipIdx = store.ReadInteger("Div", "CurrTipIdx", 0);
}

TPrjRegistry::~TPrjRegistry() {
  // A store failure is reported as Exception, which is kept from leaving the destructor.
  try {
    Save();
  } catch (const Exception&) {
    // Layout values are a convenience; failing to keep them must not end the program.
  }
}

void TPrjRegistry::Save() const {
  vl::UserStore store(kKey);
  store.WriteInteger("Layout", "TreePanelWidth", TreePanelWidth);
  store.WriteInteger("Layout", "ShellListWidth", ShellListWidth);
  store.WriteInteger("Layout", "PreviewPanelHeight", PreviewPanelHeight);
  store.WriteInteger("Layout", "StripHeight", StripHeight);
  store.WriteInteger("Div", "CurrTipIdx", CurrTipIdx);
}

TPrjRegistry& PrjRegistry() {
  if (!Instance()) Instance() = std::make_unique<TPrjRegistry>();
  return *Instance();
}

void FreePrjRegistry() {
  Instance().reset();
}
