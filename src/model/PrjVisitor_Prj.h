#pragma once
// Whole-project operations walk the node list with a visitor: a begin step, for each node a before
// step, the visit chosen by the node's class, an after step, and an end step that runs also when the
// walk fails. The project writer, the change test and the publishing visitors are visitors.
//
// In range mode the walk first deletes the nodes outside RangeFirst..RangeLast from the visited
// project, so that project must be a working copy then.

#include <cstdint>

class TAudioNode;
class TFrameNodeData;
class TImageNodeData;
class TMenuNodeData;
class TPrjDataSaved;
class TVLNodeData;

class TPrjVisitor {
 public:
  TPrjVisitor() = default;
  TPrjVisitor(const TPrjVisitor&) = delete;
  TPrjVisitor& operator=(const TPrjVisitor&) = delete;
  virtual ~TPrjVisitor() = default;

  virtual void BeginVisit() {}
  // Runs after the walk, also when a step raised (the error then goes on to the caller).
  virtual void EndVisit() {}
  virtual void BeforeNode() {}
  virtual void AfterNode() {}
  virtual void VisitImageNode(TImageNodeData& node) = 0;
  // Index slides.
  virtual void VisitMenuNode(TMenuNodeData& node) = 0;
  // Frame nodes and template slides.
  virtual void VisitFrameNode(TFrameNodeData& node) = 0;
  virtual void VisitAudioNode(TAudioNode& node) = 0;

  // Runs the walk over Project (range: only RangeFirst..RangeLast, after deleting the other nodes);
  // true when it reached its end. Nodes inserted or deleted by a visit are not accounted for: the
  // last index is fixed before the first node.
  virtual bool Execute(bool range);

  // The node at CurrentIndex of Project.
  TVLNodeData* CurrentNode() const;

  // The node's visit for its class: picture nodes VisitImageNode, frame nodes and template slides
  // VisitFrameNode, index slides VisitMenuNode, audio nodes VisitAudioNode.
  static void Accept(TVLNodeData& node, TPrjVisitor& visitor);

  int32_t CurrentIndex = 0;
  // Set by a subclass to end the walk before the next node.
  bool Aborted = false;
  // The visited project; not owned.
  TPrjDataSaved* Project = nullptr;
  // The walk ran to its end without an error.
  bool Finished = false;
  int32_t RangeFirst = 0;
  int32_t RangeLast = 0;
};

// Tests whether any node changed (Mode 0: IsDirty) or marks every node unchanged (Mode 1).
class TPrjIsDirtyVisitor : public TPrjVisitor {
 public:
  static constexpr uint8_t ModeTest = 0;
  static constexpr uint8_t ModeClear = 1;

  void VisitImageNode(TImageNodeData& node) override;
  void VisitMenuNode(TMenuNodeData& node) override;
  void VisitFrameNode(TFrameNodeData& node) override;
  void VisitAudioNode(TAudioNode& node) override;

  uint8_t Mode = ModeTest;
  bool IsDirty = false;

 private:
  void Step(TVLNodeData& node);
};
