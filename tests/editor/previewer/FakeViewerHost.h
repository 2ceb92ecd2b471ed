#pragma once
// Stand-ins for the previewer's window tests: a list of items to step through, and the main window
// as the previewer sees it.

#include <QRect>
#include <QWidget>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "editor/browsers/ListViewScrollBox.h"
#include "editor/browsers/NodeIconView.h"
#include "editor/viewers/ViewerActions_VL.h"
#include "editor/viewers/ViewerHost_VL.h"

namespace vl::test {

// A window's geometry for failure messages.
inline std::string RectText(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}

class TestIconView : public TVLNodeIconView {
 public:
  int BuiltInThumbnailIndex() const override { return 0; }
};

class TestList : public TVL_ListViewScrollBox {
 public:
  TVLNodeIconView* Items(int index) const override { return items_.at(index).get(); }
  int Count() const override { return static_cast<int>(items_.size()); }
  // The view owns the node unless a project does.
  void Add(TVLNodeData* node, bool owns = true) {
    auto view = std::make_unique<TestIconView>();
    view->AttachNode(node, owns);
    view->SetList(this);
    items_.push_back(std::move(view));
  }

 private:
  std::vector<std::unique_ptr<TestIconView>> items_;
};

// The main window as the previewer sees it: a window with a preview panel, and the commands it runs.
class FakeHost : public TViewerHost {
 public:
  FakeHost() {
    Main.resize(800, 600);
    Panel = new QWidget(&Main);
    Panel->setGeometry(0, 400, 800, 200);
  }
  TVL_ListViewScrollBox* ActiveListView() const override { return List; }
  bool IsBrowserActive() const override { return BrowserActive; }
  bool IsProjectActive() const override { return ProjectActive; }
  QWidget* DockPreview(QWidget* control) override {
    Docked = control;
    return control ? Panel : nullptr;
  }
  void RunCommand(const std::string& caption) override {
    Commands.push_back(caption);
    FlagDuringCommand.push_back(DeletingFromPreviewer);
    if (FailCommands) throw std::runtime_error("refused");
  }
  void OpenPreferences(const std::string& page) override { Pages.push_back(page); }
  TViewerPreferences ViewerPreferences() const override { return Prefs; }
  TProjectDocument* OpenDocument() const override { return Document; }

  QWidget Main;
  QWidget* Panel;
  QWidget* Docked = nullptr;
  TVL_ListViewScrollBox* List = nullptr;
  TProjectDocument* Document = nullptr;
  bool BrowserActive = false;
  bool ProjectActive = false;
  bool FailCommands = false;
  std::vector<std::string> Commands;
  std::vector<bool> FlagDuringCommand;
  std::vector<std::string> Pages;
  TViewerPreferences Prefs;
};

}  // namespace vl::test
