#pragma once
// TEditFrameForm: the window in which the objects of one complex slide (or template slide) are
// designed: a menu, a Run button and the frame in a scroll box. Its commands live in
// TEditFrameCommands; the window shows them, sets the design up when it shows and tears it down when
// it closes. A close asked for while a command runs (a form, the test run, a transition) waits until
// that command has ended.

#include <QDialog>
#include <memory>

class QMenu;
class QScrollArea;
class TEditFrameCommands;
class TFrameNodeData;
class TVLNodeData;

class TEditFrameForm : public QDialog {
 public:
  // node is not owned and must outlive the form.
  explicit TEditFrameForm(TFrameNodeData& node, QWidget* parent = nullptr);
  ~TEditFrameForm() override;

  TEditFrameCommands& Commands() { return *commands_; }
  QMenu* ObjectMenu() const { return objectMenu_; }
  QMenu* TestMenu() const { return testMenu_; }
  QScrollArea* ScrollBox() const { return scrollBox_; }

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TEditFrameCommands* commands_;
  QScrollArea* scrollBox_;
  QMenu* objectMenu_;
  QMenu* testMenu_;
  QMenu* objectPopup_;
  bool closePending_ = false;
};

// Shows the frame editor modally on a complex or template slide and frees it; true when the slide
// changed. Other nodes are left alone (false). Serves the frame slide views' edit operation.
bool EditFrameNode(TVLNodeData& node, QWidget* parent);
