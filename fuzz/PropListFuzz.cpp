// Loads property value lists from arbitrary INI text, resolves every value, saves the lists and loads
// the saved text again. Nothing may crash, hang or throw: the text is outside input, and every
// descriptor here has a default or a switch with a parent, so resolving can always answer. Integer,
// Boolean and colour values must survive the second load unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <variant>

#include "model/PropValueList.h"
#include "pool/FastIniFile.h"

namespace {

// Defaults <- project settings <- node <- object: each level inherits the frame size through a switch.
struct Lists {
  Lists() {
    for (TPropDescrList* d : {&defaultsDescr, &prjDescr}) {
      d->AddInt("FrameWidth", false)->SetDefaultInt(800);
      d->AddInt("FrameHeight", false)->SetDefaultInt(600);
    }
    for (int i = 0; i < prjDescr.GetCount(); ++i) prjDescr.ByIndex(i)->Section = "Settings";

    TPropDescr* inherit = nodeDescr.AddSwitch("InheritFrameSize", true);
    nodeDescr.AddInt("FrameWidth", true, "Width", inherit);
    nodeDescr.AddInt("FrameHeight", true, "Height", inherit);
    nodeDescr.AddString("Title", false);
    nodeDescr.AddInt("Count", false)->AlwaysWrite = true;
    nodeDescr.AddBool("Visible", false)->SetDefaultBool(true);
    nodeDescr.AddColor("Back", false)->SetDefaultColor(0xFFFFFF);
    nodeDescr.AddFloat("Scale", false)->SetDefaultFloat(1.0);
    nodeDescr.AddString("Note", false)->NotStored = true;
  }

  TPropDescrList defaultsDescr;
  TPropDescrList prjDescr;
  TPropDescrList nodeDescr;
};

Lists& Descriptors() {
  static Lists lists;
  return lists;
}

struct Tree {
  Tree() {
    Lists& d = Descriptors();
    defaults.Descriptors = &d.defaultsDescr;
    prj.Descriptors = &d.prjDescr;
    prj.ParentList = &defaults;
    node.Descriptors = &d.nodeDescr;
    node.ParentList = &prj;
    object.Descriptors = &d.nodeDescr;
    object.ParentList = &node;
  }

  void Load(const TFastMemIniFile& ini) {
    prj.LoadFromIni(ini, -1, -1);
    node.LoadFromIni(ini, 0, -1);
    object.LoadFromIni(ini, 0, 0);
  }

  void Save(TFastMemIniFile& ini) {
    prj.SaveToIni(ini, -1, -1);
    node.SaveToIni(ini, 0, -1);
    object.SaveToIni(ini, 0, 0);
  }

  TPropValueList defaults, prj, node, object;
};

void ResolveAll(TPropValueList& list) {
  for (int i = 0; i < list.Descriptors->GetCount(); ++i) (void)list.ValueByIndex(i)->ToVariant();
}

// True when both hold the same value, floats and strings excepted (they may be rewritten in their
// normal form on saving).
bool SameExact(const TPropVariant& a, const TPropVariant& b) {
  if (std::holds_alternative<double>(a) || std::holds_alternative<std::string>(a)) return true;
  return a == b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFastMemIniFile ini("");
  ini.SetText(std::string(reinterpret_cast<const char*>(data), size));

  Tree first;
  first.Load(ini);
  for (TPropValueList* list : {&first.prj, &first.node, &first.object}) ResolveAll(*list);
  TFastMemIniFile saved("");
  first.Save(saved);

  TFastMemIniFile reread("");
  reread.SetText(saved.GetText());
  Tree second;
  second.Load(reread);
  for (TPropValueList* list : {&first.node, &first.object}) {
    TPropValueList& other = list == &first.node ? second.node : second.object;
    for (int i = 0; i < list->Descriptors->GetCount(); ++i) {
      if (!SameExact(list->ValueByIndex(i)->ToVariant(), other.ValueByIndex(i)->ToVariant())) std::abort();
    }
  }
  return 0;
}
