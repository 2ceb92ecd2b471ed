#pragma once
// The clipboard's node format: the project writer's text of the chosen nodes (section "Nodes" with
// "Count", then one section per node and per frame object, numbered from 0), so that nodes copied
// from one project paste into another, or into the same one, with all their settings.

#include <memory>
#include <string>
#include <vector>

#include "editor/base/Globals_Prj.h"
#include "model/NodeData_Prj.h"
#include "model/PrjDataSaved_Prj.h"

class TVLMediaObject;

// ClipboardFormat(), the node format's MIME type, lives with the editor's globals.

// The writer's text of the nodes at indexes, in the order given, numbered from 0. Every media name
// that the project stores relative to its folder (the slides' files, the frame objects' pictures) is
// written in full, so the text names the same files wherever it is pasted. A picture's link to a slide
// copied along is written as that slide's number in the text; links to slides left behind are
// dropped. Indexes outside the project are a program error.
std::string NodesToClipboardText(const TPrjDataSaved& project, const std::vector<int>& indexes);
// The same for nodes outside a project (a browser's); projectFile resolves relative media names (""
// for none); links stay as the nodes hold them. Null entries are left out.
std::string NodesToClipboardText(const std::vector<TVLNodeData*>& nodes, const std::string& projectFile);

// The nodes of a clipboard text, ready to go into the project into (on its settings, without owner,
// ShortCut on). A node made from a browser file (ShortCut off) is made afresh from its file; a
// picture pasted earlier in this run stays a pasted picture. The text is outside input: it asks no
// locator questions and changes no seed; garbage gives no nodes and the reason in error.
std::vector<std::unique_ptr<TVLNodeData>> NodesFromClipboardText(const std::string& text,
                                                                 const TPrjDataSaved& into,
                                                                 std::string& error);

// The links of pasted pictures to slides pasted with them (an index slide's pictures of its slides),
// numbered in the text from 0. Inserting a node into a project maps its links through the project's
// own numbering, which these are not: they are taken off the nodes before the first goes in and put
// back, counted from where the first went, once all are in.
class TPastedNodeLinks {
 public:
  explicit TPastedNodeLinks(const std::vector<std::unique_ptr<TVLNodeData>>& nodes);
  // The nodes lie at first, first + 1, ... of project in their order.
  void Restore(TPrjData& project, int first) const;

 private:
  struct Link {
    TVLMediaObject* object;
    int node;    // the node holding the object, counted among the pasted ones
    int number;  // the linked node, counted among the pasted ones
  };
  std::vector<Link> links_;
};
