#pragma once
// TEditFrameForm: the window in which the objects of one complex slide (or template slide) are
// designed: a menu, a Run button and the frame in a scroll box. Its commands live in
// TEditFrameCommands; the window shows them, sets the design up when it shows and tears it down when
// it closes. A close asked for while a command runs (a form, the test run, a transition) waits until
// that command has ended.

#include <QDialog>
#include <QSize>
#include <memory>

class QMenu;
class QScrollArea;
class QStatusBar;
class QToolBar;
class TEditFrameCommands;
class TFrameNodeData;
class TVLNodeData;

// The editor window's size: the frame plus the window's own parts around it (chrome), so that the
// whole frame shows at once; never below the designed size, never above the available screen area.
QSize FrameEditorSize(QSize frame, QSize chrome, QSize available);

class TEditFrameForm : public QDialog {
 public:
  // node is not owned and must outlive the form.
  explicit TEditFrameForm(TFrameNodeData& node, QWidget* parent = nullptr);
  ~TEditFrameForm() override;

  TEditFrameCommands& Commands() { return *commands_; }
  QMenu* ObjectMenu() const { return objectMenu_; }
  QMenu* TestMenu() const { return testMenu_; }
  QScrollArea* ScrollBox() const { return scrollBox_; }
  QStatusBar* StatusLine() const { return statusLine_; }
  // Sizes the window to its frame where the screen allows (FrameEditorSize), centred; a frame too
  // large for the screen gets a maximised window in which it scrolls.
  void FitToFrame();

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TEditFrameCommands* commands_;
  QScrollArea* scrollBox_;
  QStatusBar* statusLine_;
  QToolBar* toolBar_;
  QMenu* objectMenu_;
  QMenu* testMenu_;
  QMenu* objectPopup_;
  bool closePending_ = false;
};

// Shows the frame editor modally on a complex or template slide and frees it; true when the slide
// changed. Other nodes are left alone (false). Serves the frame slide views' edit operation.
bool EditFrameNode(TVLNodeData& node, QWidget* parent);
