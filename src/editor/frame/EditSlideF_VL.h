#pragma once
// "Edit Slide", the simple slide editor: a template slide shown as one text field per text object
// (Headline, Main text, Footer, or a plain Text), in list order. A slide without objects gets the
// standard objects the first time. From here the slide opens in the frame editor, its element styles
// are edited, and it runs in the previewer. The fields are written back when the form closes, before
// a test run, before the frame editor opens (the fields are made anew from the slide afterwards) and
// on Button1.

#include <QDialog>
#include <functional>
#include <vector>

class QAction;
class QGroupBox;
class QPushButton;
class QScrollArea;
class QToolButton;
class QWidget;
class TSlideNodeData;
class TVLTextObject;

// What the slide editor borrows from other parts of the editor. Every member may be empty.
struct TSlideEditorHost {
  // Shows the frame editor on the slide modally; true when it changed the slide.
  std::function<bool(TSlideNodeData& node, QWidget* parent)> EditAsFrame;
  // Shows the slide in the previewer.
  std::function<void(TSlideNodeData& node)> ShowInPreviewer;
  // Runs when the editor closes after a test run (the previewer must not go on showing the slide).
  std::function<void()> CloseTestRun;
};

class TEditSlideForm : public QDialog {
 public:
  explicit TEditSlideForm(QWidget* parent = nullptr, TSlideEditorHost host = {});
  ~TEditSlideForm() override;

  // The slide (not owned) and the layout number that chooses its standard objects.
  void SetNode(TSlideNodeData* node, int layout = 0);
  TSlideNodeData* Node() const { return node_; }
  // What showing the form does: the standard objects when the slide has none, then the fields. Runs
  // once; showing runs it when it has not run yet.
  void Prepare();
  // The fields made anew from the slide's text objects.
  void ProduceEditPanels();
  // Every field's text into its object (the placeholder as an empty text).
  void WriteBack();
  // Whether the form changed the slide (objects made, a text written, the frame editor or the styles).
  bool Changed() const { return changed_; }

  void Test1Click();
  void Layout1Click();
  void Editstyles1Click();

  // The fields from the top: group boxes and their edit controls (QLineEdit or QPlainTextEdit).
  std::vector<QGroupBox*> FieldBoxes() const;
  QWidget* FieldEdit(int index) const { return fields_[static_cast<size_t>(index)].edit; }
  TVLTextObject* FieldObject(int index) const { return fields_[static_cast<size_t>(index)].object; }
  int FieldCount() const { return static_cast<int>(fields_.size()); }

  QAction* Test1;
  QAction* Setbackground1;
  QAction* Editstyles1;
  QAction* Layout1;
  QToolButton* sbFileNew;
  QScrollArea* ScrollBox;
  QWidget* EditControlsContainerPanel;
  QPushButton* Button1;

  // Runs Edit styles' dialog; replaceable (tests). Returns whether it was confirmed.
  std::function<bool(TSlideNodeData& node, QWidget* parent)> RunStylesDialog;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  struct Field {
    QGroupBox* box = nullptr;
    QWidget* edit = nullptr;
    TVLTextObject* object = nullptr;
  };
  void ClearFields();
  static QString FieldText(QWidget* edit);

  TSlideEditorHost host_;
  TSlideNodeData* node_ = nullptr;
  int layout_ = 0;
  bool prepared_ = false;
  bool changed_ = false;
  bool testRun_ = false;
  std::vector<Field> fields_;
};

// Shows the slide editor modally on the slide; true when it changed the slide. Host members left
// empty go to the editor's previewer (which keeps its delete commands off meanwhile) and frame editor.
bool EditSlide(TSlideNodeData& node, QWidget* parent, TSlideEditorHost host = {});
