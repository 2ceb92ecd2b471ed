#pragma once
// What the editing commands reach of the open project's slide strip. The project view serves it, so
// that every node the commands add, replace or remove gets or loses its icon view with it; tests
// serve it over a bare project.

#include <memory>
#include <vector>

#include "editor/project/ProjectDocument_VL.h"
#include "model/NodeData_Prj.h"
#include "model/PrjDataSaved_Prj.h"

class TEditStrip {
 public:
  virtual ~TEditStrip() = default;

  // The document the commands change, each through one edit named by its undo caption.
  virtual TProjectDocument& Document() = 0;
  TPrjDataSaved& Project() { return Document().Project(); }
  // The selected slides' indexes, ascending.
  virtual std::vector<int> SelectedIndexes() const = 0;
  // The current slide's index, -1 when there is none.
  virtual int CurrentIndex() const = 0;
  // Where pasted and inserted slides go: after the current slide, or 0.
  virtual int InsertionIndex() const = 0;
  // Inserts the node into the project at index with its icon view; the strip is laid out by Layout.
  virtual void InsertNode(std::unique_ptr<TVLNodeData> node, int index) = 0;
  // Puts the node in place of the one at index (which is freed) with a new icon view.
  virtual void ReplaceNode(int index, std::unique_ptr<TVLNodeData> node) = 0;
  // Removes the selected slides from the project; their files stay.
  virtual void DeleteSelected() = 0;
  virtual void Layout() = 0;
  virtual void ClearSelection() = 0;
  // Selects the slide without clearing the other selected ones.
  virtual void AddToSelection(int index) = 0;
  // Selects the slide alone and makes it the current one (-1: none).
  virtual void SelectCurrent(int index) = 0;
};
