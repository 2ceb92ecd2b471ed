#pragma once
// The open project's slide strip as the editing commands see it: every node they add, replace or
// remove gets or loses its icon view in the strip.

#include "editor/project/EditStrip_VL.h"

class TPrjView;

class TPrjViewEditStrip : public TEditStrip {
 public:
  explicit TPrjViewEditStrip(TPrjView& view) : view_(view) {}

  TProjectDocument& Document() override;
  std::vector<int> SelectedIndexes() const override;
  int CurrentIndex() const override;
  int InsertionIndex() const override;
  void InsertNode(std::unique_ptr<TVLNodeData> node, int index) override;
  void ReplaceNode(int index, std::unique_ptr<TVLNodeData> node) override;
  void DeleteSelected() override;
  void Layout() override;
  void ClearSelection() override;
  void AddToSelection(int index) override;
  void SelectCurrent(int index) override;

 private:
  TPrjView& view_;
};
