// The simple slide editor: the standard objects of a new slide, one field per text object, what the
// fields write back, and the fields after the frame editor changed the slide.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

#include "ObjectFormsTestSupport.h"
#include "editor/frame/EditFrameF_VL.h"
#include "editor/frame/EditSlideF_VL.h"
#include "editor/frame/SlideEditor_VL.h"
#include "editor/viewers/ViewerActions_VL.h"
#include "editor/viewers/ViewerHost_VL.h"
#include "model/VLObjectList_Prj.h"
#include "pool/kestroError.h"

using namespace vl::test;

namespace {

// Reads the text of a field editor of either kind the slide form creates. The editor must be a
// QLineEdit or a QPlainTextEdit.
QString TextOf(QWidget* edit) {
  if (auto* line = qobject_cast<QLineEdit*>(edit)) return line->text();
  return qobject_cast<QPlainTextEdit*>(edit)->toPlainText();
}

// Puts text straight into the editor, as if it had been typed, with no keystrokes. The same two
// editor kinds are required as in TextOf.
void Type(QWidget* edit, const QString& text) {
  if (auto* line = qobject_cast<QLineEdit*>(edit))
    line->setText(text);
  else
    qobject_cast<QPlainTextEdit*>(edit)->setPlainText(text);
}

// Lists the group box titles in the form's field order, so a test can check which fields exist and
// their order in one comparison.
std::vector<QString> Captions(const TEditSlideForm& form) {
  std::vector<QString> captions;
  for (QGroupBox* box : form.FieldBoxes()) captions.push_back(box->title());
  return captions;
}

// The main window as the previewer's commands see it: nothing active, nothing docked.
class IdleViewerHost : public TViewerHost {
 public:
  // Every answer is fixed, so the test depends on no real window. Only whether an editor owns the
  // node is left to vary.
  TVL_ListViewScrollBox* ActiveListView() const override { return nullptr; }
  bool IsBrowserActive() const override { return false; }
  bool IsProjectActive() const override { return true; }
  QWidget* DockPreview(QWidget*) override { return nullptr; }
  void RunCommand(const std::string&) override {}
  void OpenPreferences(const std::string&) override {}
  TViewerPreferences ViewerPreferences() const override { return {}; }
};

// Each test gets a new 200 by 150 project. Slides from different tests never share a project.
struct SlideEditorTest : ::testing::Test {
  SmallProject project;
};

TEST_F(SlideEditorTest, LayoutZeroMakesTheStandardObjectsTiedByAnchors) {
  // A slide made without objects is empty, so Prepare has to create the layout-zero objects
  // itself.
  TSlideNodeData* slide = project.AddSlide(false);
  TEditSlideForm form;
  form.SetNode(slide);
  form.Prepare();
  // There are six objects in a fixed index order: background 0, border 1, headline 2, spacer 3,
  // main text 4, footer 5.
  ASSERT_EQ(slide->GetObjectCount(), 6);
  auto* background = dynamic_cast<TVLImageObject*>(slide->GetObject(0));
  auto* border = dynamic_cast<TVLBorderObject*>(slide->GetObject(1));
  auto* headline = dynamic_cast<TVLTextObject*>(slide->GetObject(2));
  // The spacer is left uncast because only its anchors and its height are checked.
  TVLObject* spacer = slide->GetObject(3);
  auto* main = dynamic_cast<TVLTextObject*>(slide->GetObject(4));
  auto* footer = dynamic_cast<TVLTextObject*>(slide->GetObject(5));
  ASSERT_TRUE(background && border && headline && main && footer);
  EXPECT_TRUE(background->GetIsBackground());
  // The background is solid white (0xFFFFFF) and covers the whole 200 by 150 frame.
  EXPECT_EQ(background->GetBkgColor(), 0xFFFFFF);
  EXPECT_TRUE(background->GetSolid());
  EXPECT_EQ(background->Width(), 200);
  EXPECT_EQ(background->Height(), 150);
  EXPECT_EQ(border->Parent(), background);
  // The border leaves 30 units at the left and the bottom, the same 30 as the spacer's height
  // below.
  EXPECT_EQ(border->GetLeftSize(), 30);
  EXPECT_EQ(border->GetBottomSize(), 30);

  // Object: left, right, top and bottom anchors with their opposite-side flags.
  const struct {
    TVLObject* object;
    TVLObject *left, *right, *top, *bottom;
    bool topToBottom, bottomToTop;
  } anchors[] = {
      {border, background, background, background, background, false, false},
      {headline, border, border, border, nullptr, false, false},
      {spacer, border, border, headline, nullptr, true, false},
      {main, spacer, spacer, spacer, footer, true, true},
      {footer, border, border, nullptr, border, false, false},
  };
  // A nullptr anchor leaves that side free. The headline has no bottom anchor and takes its height
  // from vertical auto size. The footer has no top anchor and sits on the border's bottom. The
  // main text runs from the spacer's bottom side to the footer's top side, so it fills the space
  // between them. SCOPED_TRACE prints the object's index, for example 4 for the main text, so a
  // failure names its row.
  for (const auto& a : anchors) {
    SCOPED_TRACE(slide->Objects().IndexOf(a.object));
    EXPECT_EQ(a.object->AnchorLeftObject, a.left);
    EXPECT_EQ(a.object->AnchorRightObject, a.right);
    EXPECT_EQ(a.object->AnchorTopObject, a.top);
    EXPECT_EQ(a.object->AnchorBottomObject, a.bottom);
    EXPECT_EQ(a.object->GetAnchorTopToBottomSide(), a.topToBottom);
    EXPECT_EQ(a.object->GetAnchorBottomToTopSide(), a.bottomToTop);
    EXPECT_FALSE(a.object->GetAnchorLeftToRightSide());
    EXPECT_FALSE(a.object->GetAnchorRightToLeftSide());
    // Every object but the border hangs under the border. The border itself hangs under the
    // background, as checked above.
    if (a.object != border) {
      EXPECT_EQ(a.object->Parent(), border);
    }
  }
  // Link element kinds 1, 2 and 3 belong to the headline, the main text and the footer, in the
  // same order as the captions checked below.
  EXPECT_EQ(headline->GetLinkElementKind(), 1);
  EXPECT_TRUE(headline->GetVertAutoSize());
  EXPECT_EQ(headline->GetVertAlign(), 1);
  EXPECT_EQ(spacer->Height(), 30);
  EXPECT_EQ(main->GetLinkElementKind(), 2);
  EXPECT_EQ(footer->GetLinkElementKind(), 3);
  EXPECT_EQ(footer->Height(), 20);
  EXPECT_TRUE(footer->GetVertAutoSize());
  // Each text object is transparent over its own background colour.
  for (TVLTextObject* text : {headline, main, footer}) {
    EXPECT_TRUE(text->GetTransparent());
    EXPECT_EQ(text->GetTransparentColor(), text->GetBkgColor());
  }

  EXPECT_EQ(Captions(form), (std::vector<QString>{"Headline", "Main text", "Footer"}));
  // An untouched field shows the placeholder, not an empty string.
  for (int i = 0; i < form.FieldCount(); ++i) EXPECT_EQ(TextOf(form.FieldEdit(i)), "<Text goes here>");
  // The headline and footer get single-line editors; the main text gets a multi-line one.
  EXPECT_NE(qobject_cast<QLineEdit*>(form.FieldEdit(0)), nullptr);
  EXPECT_NE(qobject_cast<QPlainTextEdit*>(form.FieldEdit(1)), nullptr);
  EXPECT_NE(qobject_cast<QLineEdit*>(form.FieldEdit(2)), nullptr);
  // Creating the standard objects already counts as a change, even before anything is typed.
  EXPECT_TRUE(form.Changed());
}

TEST_F(SlideEditorTest, OtherLayoutsMakeAFooterOnly) {
  // Layouts 1 and 2 create only the background, border and footer, so the footer is at index 2
  // with kind 3.
  for (int layout : {1, 2}) {
    TSlideNodeData* slide = project.AddSlide(false);
    TSlideEditor::CreateObjects(*slide, layout);
    ASSERT_EQ(slide->GetObjectCount(), 3);
    EXPECT_EQ(dynamic_cast<TVLTextObject&>(*slide->GetObject(2)).GetLinkElementKind(), 3);
  }
  // Only layouts 0 to 2 are accepted here; layout 3 throws EProgError.
  EXPECT_THROW(TSlideEditor::CreateObjects(*project.AddSlide(false), 3), EProgError);
}

TEST_F(SlideEditorTest, AFieldLeftAtThePlaceholderWritesAnEmptyText) {
  TSlideNodeData* slide = project.AddSlide(false);
  TEditSlideForm form;
  form.SetNode(slide);
  form.Prepare();
  // The footer object gets text directly, behind the form's back, so the write-back below has
  // something to overwrite.
  form.FieldObject(2)->SetText("old footer");
  Type(form.FieldEdit(0), "Title");
  // Text equal to the placeholder is treated as untouched. The footer's "old footer" is replaced
  // by an empty string, not by the placeholder.
  Type(form.FieldEdit(2), "<Text goes here>");
  form.reject();  // closing writes back
  EXPECT_EQ(form.FieldObject(0)->GetText(), "Title");
  // The main text was never typed into, so it too is written back empty.
  EXPECT_EQ(form.FieldObject(1)->GetText(), "");
  EXPECT_EQ(form.FieldObject(2)->GetText(), "");
}

TEST_F(SlideEditorTest, ATextObjectOfNoElementKindGetsATextField) {
  TSlideNodeData* slide = project.AddSlide(true);
  // This text object hangs under the border (object 1) and starts with element kind 0.
  auto* text = dynamic_cast<TVLTextObject*>(slide->AddObject(TVLObject::TypeText, slide->GetObject(1)));
  ASSERT_EQ(text->GetLinkElementKind(), 0);
  // A CRLF line break in the object shows as LF in the editor and is written back as CRLF, as the
  // checks at the end of this test show.
  text->SetText("line one\r\nline two");
  // The image object gets no field; only text objects do.
  slide->AddObject(TVLObject::TypeImage, slide->GetObject(1));
  TEditSlideForm form;
  form.SetNode(slide);
  form.Prepare();
  EXPECT_EQ(slide->GetObjectCount(), 4) << "a slide with objects keeps them";
  EXPECT_EQ(Captions(form), std::vector<QString>{"Text"});
  EXPECT_EQ(TextOf(form.FieldEdit(0)), "line one\nline two");
  ASSERT_NE(qobject_cast<QPlainTextEdit*>(form.FieldEdit(0)), nullptr);
  form.WriteBack();
  EXPECT_EQ(text->GetText(), "line one\r\nline two");
  // Nothing was added and the text came back unaltered, so the form reports no change.
  EXPECT_FALSE(form.Changed());
}

TEST_F(SlideEditorTest, FieldsAreWrittenBackAndMadeAnewAroundEditAsFrame) {
  TSlideNodeData* slide = project.AddSlide(false);
  std::string headlineSeenByFrameEditor;
  TSlideEditorHost host;
  host.EditAsFrame = [&](TSlideNodeData& node, QWidget*) {
    // The frame editor sees the typed headline, which shows the fields were written back before it
    // ran.
    headlineSeenByFrameEditor = dynamic_cast<TVLTextObject&>(*node.GetObject(2)).GetText();
    // Removing the main text and adding a kind-0 text object changes which fields the form must
    // rebuild afterwards.
    node.Objects().Remove(node.GetObject(4));  // the main text
    auto* added = dynamic_cast<TVLTextObject*>(node.AddObject(TVLObject::TypeText, node.GetObject(1)));
    added->SetText("added");
    return true;
  };
  TEditSlideForm form(nullptr, host);
  form.SetNode(slide);
  form.Prepare();
  Type(form.FieldEdit(0), "Typed headline");
  Type(form.FieldEdit(1), "Main words");
  // Triggering Layout1 runs the host's EditAsFrame callback.
  form.Layout1->trigger();
  EXPECT_EQ(headlineSeenByFrameEditor, "Typed headline");
  // After the frame editor returns, the fields are rebuilt from the slide's objects in order. The
  // new kind-0 object comes last, captioned "Text".
  EXPECT_EQ(Captions(form), (std::vector<QString>{"Headline", "Footer", "Text"}));
  EXPECT_EQ(TextOf(form.FieldEdit(0)), "Typed headline");
  EXPECT_EQ(TextOf(form.FieldEdit(2)), "added");
  // The third field is bound to the newly added object, which is the slide's last object.
  EXPECT_EQ(form.FieldObject(2), slide->GetObject(slide->GetObjectCount() - 1));
  Type(form.FieldEdit(2), "changed");
  form.accept();
  EXPECT_EQ(form.FieldObject(2)->GetText(), "changed");
}

TEST_F(SlideEditorTest, TheTestRunWritesBackAndShowsTheSlide) {
  TSlideNodeData* slide = project.AddSlide(false);
  TSlideNodeData* shown = nullptr;
  std::string headlineShown;
  int closed = 0;
  TSlideEditorHost host;
  // Counts how many times the editor asks the previewer to stop its test run.
  host.CloseTestRun = [&] { ++closed; };
  host.ShowInPreviewer = [&](TSlideNodeData& node) {
    shown = &node;
    headlineShown = dynamic_cast<TVLTextObject&>(*node.GetObject(2)).GetText();
  };
  TEditSlideForm form(nullptr, host);
  form.SetNode(slide);
  form.Prepare();
  Type(form.FieldEdit(0), "Run me");
  // A test run first writes the fields back, so the previewer is shown the typed headline.
  form.Test1->trigger();
  EXPECT_EQ(shown, slide);
  EXPECT_EQ(headlineShown, "Run me");
  EXPECT_EQ(closed, 0);
  form.reject();
  EXPECT_EQ(closed, 1) << "the previewer stops showing the slide when the editor closes";
}

TEST_F(SlideEditorTest, EditSlideShowsTheFieldsAndReportsTheChange) {
  TSlideNodeData* slide = project.AddSlide(false);
  int fields = -1;
  // Once the modal editor shows, type a headline and close it.
  QTimer::singleShot(0, [&] {
    // This runs inside the modal loop of EditSlide, once the form is showing.
    auto* form = dynamic_cast<TEditSlideForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    fields = form->FieldCount();
    Type(form->FieldEdit(0), "Shown");
    form->reject();
  });
  // EditSlide returns true because the form created the standard objects and the headline changed.
  EXPECT_TRUE(EditSlide(*slide, nullptr));
  EXPECT_EQ(fields, 3);
  EXPECT_EQ(dynamic_cast<TVLTextObject&>(*slide->GetObject(2)).GetText(), "Shown");
  // A second session that changes nothing says so.
  QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
  // This time nothing is typed and the objects already exist, so EditSlide reports no change.
  EXPECT_FALSE(EditSlide(*slide, nullptr));
}

// The slide stays the editors' while the slide editor is open: the frame editor opened from it
// ("Edit as frame...") gives the previewer's delete commands back only when the slide editor closes.
TEST_F(SlideEditorTest, ThePreviewersDeleteCommandsStayOffUntilTheSlideEditorCloses) {
  // Constructing TViewerActions first lets it observe which editor owns the slide for the whole
  // session.
  IdleViewerHost viewerHost;
  TViewerActions viewer(viewerHost);
  TSlideNodeData* slide = project.AddSlide(false);
  bool offInFrameEditor = false, offAfterFrameEditor = false, sawFrameEditor = false;
  QTimer::singleShot(0, [&] {
    auto* form = dynamic_cast<TEditSlideForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    // This inner timer fires inside the frame editor's own modal loop, which Layout1 starts from
    // within the slide editor's loop.
    QTimer::singleShot(0, [&] {
      auto* frameEditor = dynamic_cast<TEditFrameForm*>(QApplication::activeModalWidget());
      sawFrameEditor = frameEditor != nullptr;
      offInFrameEditor = viewer.EditorOwnsNode();
      if (frameEditor) frameEditor->close();
    });
    form->Layout1->trigger();
    // Closing the frame editor returns to the still-open slide editor, so the node stays owned.
    offAfterFrameEditor = viewer.EditorOwnsNode();
    form->reject();
  });
  EditSlide(*slide, nullptr);
  EXPECT_TRUE(sawFrameEditor);
  EXPECT_TRUE(offInFrameEditor);
  EXPECT_TRUE(offAfterFrameEditor);
  // Ownership ends only once EditSlide has returned.
  EXPECT_FALSE(viewer.EditorOwnsNode());
}

}  // namespace
