#pragma once
// A slide strip over a bare project document, as the editing commands see one: a selection, a current
// slide and counts of the layouts asked for.

#include <algorithm>
#include <set>
#include <string>

#include "editor/project/EditStrip_VL.h"

class FakeEditStrip : public TEditStrip {
 public:
  FakeEditStrip() {
    document.CurrentSlide = [this] { return current; };
  }
  TProjectDocument& Document() override { return document; }
  std::vector<int> SelectedIndexes() const override { return {selected.begin(), selected.end()}; }
  int CurrentIndex() const override { return current; }
  int InsertionIndex() const override { return current < 0 ? 0 : current + 1; }
  void InsertNode(std::unique_ptr<TVLNodeData> node, int index) override {
    document.Project().InsertNode(index, std::move(node));
    std::set<int> moved;
    for (const int i : selected) moved.insert(i >= index ? i + 1 : i);
    selected = moved;
    if (current >= index) ++current;
  }
  void ReplaceNode(int index, std::unique_ptr<TVLNodeData> node) override {
    document.Project().ReplaceItem(index, std::move(node));
  }
  void DeleteSelected() override {
    for (auto i = selected.rbegin(); i != selected.rend(); ++i) document.Project().DeleteNode(*i);
    selected.clear();
    current = -1;
  }
  void Layout() override { ++layouts; }
  void ClearSelection() override { selected.clear(); }
  void AddToSelection(int index) override { selected.insert(index); }
  void SelectCurrent(int index) override {
    selected.clear();
    if (index >= 0) selected.insert(index);
    current = index;
  }

  // The slides' signatures in order, joined by blanks.
  std::string Signatures() const {
    std::string text;
    for (int i = 0; i < document.Project().GetCount(); ++i)
      text += (i ? " " : "") + document.Project().GetItem(i)->GetSignature();
    return text;
  }
  // Appends a picture slide with ShortCut on, showing file and signed with signature.
  void AddSlide(const std::string& signature, const std::string& file = {}) {
    std::unique_ptr<TVLNodeData> node =
        TVLNodeData::CreateOfKind(6, document.Project().Settings.get(), nullptr);
    node->SetSignature(signature);
    if (!file.empty()) node->SetMediaFilePath(file);
    node->SetShortCut(true);
    document.Project().AddNode(std::move(node));
  }

  TProjectDocument document;
  std::set<int> selected;
  int current = -1;
  int layouts = 0;
};
