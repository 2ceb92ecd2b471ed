/*
 * Runs a visitor's walk over a project's node list, sending each node to the visit for its class,
 * and implements the change test. Execute brackets the walk with BeginVisit and EndVisit, running
 * EndVisit on both the normal and the error path. It sets Finished only when the loop completed,
 * so an EndVisit override can tell a finished walk from a failed one.
 */
#include "model/PrjVisitor_Prj.h"

#include <string>

#include "model/PrjDataSaved_Prj.h"
#include "model/SlideNodes_Prj.h"
#include "pool/Assert.h"

void TPrjVisitor::Accept(TVLNodeData& node, TPrjVisitor& visitor) {
  // Most derived first: index and template slides are frame nodes, frame nodes are picture nodes.
  if (auto* menu = dynamic_cast<TMenuNodeData*>(&node)) return visitor.VisitMenuNode(*menu);
  if (auto* frame = dynamic_cast<TFrameNodeData*>(&node)) return visitor.VisitFrameNode(*frame);
  if (auto* image = dynamic_cast<TImageNodeData*>(&node)) return visitor.VisitImageNode(*image);
  if (auto* audio = dynamic_cast<TAudioNode*>(&node)) return visitor.VisitAudioNode(*audio);
  VL_ASSERT(false, "No visit for this node class");
}

TVLNodeData* TPrjVisitor::CurrentNode() const {
  VL_ASSERT(Project != nullptr, "The visitor has no project");
  return Project->GetItem(CurrentIndex);
}

bool TPrjVisitor::Execute(bool range) {
  Finished = false;
  BeginVisit();
  try {
    VL_ASSERT(Project != nullptr, "The visitor has no project");
    int last = Project->GetCount() - 1;
    if (Project->GetCount() > 0) {
      if (range) {
        const int count = Project->GetCount();
        VL_ASSERT(RangeFirst >= 0 && RangeFirst <= RangeLast && RangeLast < count,
                  "Node range " + std::to_string(RangeFirst) + ".." + std::to_string(RangeLast) +
                      " outside 0.." + std::to_string(count - 1));
        // Example: with 10 nodes and range 2..5, node 0 is deleted twice, then the last node four
        // times. Old nodes 2..5 are left at 0..3, so last becomes 3.
        for (int i = 0; i < RangeFirst; ++i) Project->DeleteNode(0);
        for (int i = 0; i < count - (RangeLast + 1); ++i) Project->DeleteNode(Project->GetCount() - 1);
        last = RangeLast - RangeFirst;
      }
      // Cleared here so an abort left over from an earlier walk does not stop this one before its
      // first node.
      Aborted = false;
      for (int i = 0; !Aborted && i <= last; ++i) {
        BeforeNode();
        // BeforeNode still sees the previous index.
        CurrentIndex = i;
        TVLNodeData* node = Project->GetItem(i);
        VL_ASSERT(node != nullptr, "Empty node slot " + std::to_string(i));
        Accept(*node, *this);
        AfterNode();
      }
    }
    Finished = true;
  } catch (...) {
    EndVisit();
    throw;
  }
  EndVisit();
  return true;
}

// Test mode only ever sets IsDirty and never clears it, so it must be false before a test walk.
void TPrjIsDirtyVisitor::Step(TVLNodeData& node) {
  switch (Mode) {
    case ModeTest:
      if (node.IsModified()) IsDirty = true;
      break;
    case ModeClear:
      node.SetModified(false);
      break;
    default:
      VL_ASSERT(false, "Unknown mode " + std::to_string(Mode));
  }
}

void TPrjIsDirtyVisitor::VisitImageNode(TImageNodeData& node) {
  Step(node);
}
void TPrjIsDirtyVisitor::VisitMenuNode(TMenuNodeData& node) {
  Step(node);
}
void TPrjIsDirtyVisitor::VisitFrameNode(TFrameNodeData& node) {
  Step(node);
}
void TPrjIsDirtyVisitor::VisitAudioNode(TAudioNode& node) {
  Step(node);
}
