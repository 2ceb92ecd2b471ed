/*
 * Builds and reads template slides without a screen. CreateObjects adds a background image, a
 * border anchored to it and linked text objects anchored inside the border. Fields walks the
 * node's object list and gives each text object a caption, a multi-line flag and its text in edit
 * form. WriteBack turns the edited text back into stored form and stores it only when it differs.
 * Fields and WriteBack share the placeholder rule and TTextObjectPage's line-break conversion.
 */
#include "editor/frame/SlideEditor_VL.h"

#include "editor/frame/TextObjectPage_VL.h"
#include "model/ImageNodes_Prj.h"
#include "model/MediaObject_VL.h"
#include "model/SlideNodes_Prj.h"
#include "model/VLObjectList_Prj.h"
#include "pool/kestroError.h"

namespace {

constexpr int kWhite = 0xFFFFFF;

// The object list takes ownership of the new text object, and the caller gets a pointer that does
// not own it.
TVLTextObject* AddLinked(TFrameNodeData& node, TVLObject* border, int kind) {
  std::unique_ptr<TVLTextObject> text = TSlideNodeData::CreateLinkedObject(node, border, kind);
  TVLTextObject* result = text.get();
  node.Objects().Add(std::move(text));
  return result;
}

// The text's own background colour becomes its transparent colour, so that background drops out
// and the slide behind shows through.
void SeeThrough(TVLTextObject& text) {
  text.SetTransparent(true);
  text.SetTransparentColor(text.GetBkgColor());
}

}  // namespace

void TSlideEditor::CreateObjects(TFrameNodeData& node, int layout) {
  // A layout outside 0 to 2 is reported before any object is added.
  if (layout < 0 || layout > 2) ksError().ProgError("A64781", "TEditSlideForm.CreateObjects");
  // The background spans the whole frame size, and the border is pinned to all four of its edges
  // with 30 on each side.
  auto* background = dynamic_cast<TVLImageObject*>(node.AddObject(TVLObject::TypeImage, nullptr));
  background->SetWidth(node.GetFrameWidth());
  background->SetHeight(node.GetFrameHeight());
  background->SetIsBackground(true);
  background->SetBkgColor(kWhite);
  background->SetSolid(true);

  auto* border = dynamic_cast<TVLBorderObject*>(node.AddObject(TVLObject::TypeBorder, background));
  border->SetLeftAnchor(background, false);
  border->SetRightAnchor(background, false);
  border->SetTopAnchor(background, false);
  border->SetBottomAnchor(background, false);
  border->SetBorderSizes(30, 30, 30, 30);

  // Layouts 1 and 2 get only a footer of kind 3, and no anchors are set on it here.
  if (layout != 0) {
    AddLinked(node, border, 3);
    return;
  }
  TVLTextObject* headline = AddLinked(node, border, 1);
  headline->SetLeftAnchor(border, false);
  headline->SetRightAnchor(border, false);
  headline->SetTopAnchor(border, false);
  // The headline hangs from the border's top and grows with its text, so its height pushes the
  // spacer and the main text down.
  headline->SetVertAutoSize(true);
  headline->SetVertAlign(1);
  SeeThrough(*headline);

  TVLObject* spacer = node.AddObject(TVLObject::TypeSimple, border);
  spacer->SetLeftAnchor(border, false);
  spacer->SetRightAnchor(border, false);
  spacer->SetTopAnchor(headline, true);
  spacer->SetHeight(30);

  TVLTextObject* main = AddLinked(node, border, 2);
  main->SetLeftAnchor(spacer, false);
  main->SetRightAnchor(spacer, false);
  main->SetTopAnchor(spacer, true);
  SeeThrough(*main);

  TVLTextObject* footer = AddLinked(node, border, 3);
  footer->SetHeight(20);
  footer->SetBottomAnchor(border, false);
  footer->SetLeftAnchor(border, false);
  footer->SetRightAnchor(border, false);
  footer->SetVertAutoSize(true);
  SeeThrough(*footer);

  // This anchor is set last because the footer has to exist first; the main text then fills the
  // space between the spacer and the footer.
  main->SetBottomAnchor(footer, true);
}

std::string TSlideEditor::KindCaption(int kind) {
  switch (kind) {
    case 1:
      return "Headline";
    case 2:
      return "Main text";
    case 3:
      return "Footer";
    default:
      return "Text";
  }
}

bool TSlideEditor::KindMultiLine(int kind) {
  // Every kind other than 1 and 3 is multi-line, including 0 and any unknown kind.
  return kind != 1 && kind != 3;
}

std::vector<TSlideTextField> TSlideEditor::Fields(TFrameNodeData& node) {
  std::vector<TSlideTextField> fields;
  TVLObjectList& list = node.Objects();
  for (int i = 0; i < list.Count(); ++i) {
    auto* text = dynamic_cast<TVLTextObject*>(list.Get(i));
    if (text == nullptr) continue;
    TSlideTextField field;
    field.Object = text;
    field.Kind = text->GetLinkElementKind();
    field.Caption = KindCaption(field.Kind);
    field.MultiLine = KindMultiLine(field.Kind);
    const std::string stored = text->GetText();
    // An empty stored text shows the placeholder; any other text has its CR LF breaks turned into
    // LF for the edit control.
    field.Text = stored.empty() ? kPlaceholder : TTextObjectPage::ToEditText(stored);
    fields.push_back(std::move(field));
  }
  return fields;
}

bool TSlideEditor::WriteBack(TVLTextObject& object, const std::string& shown) {
  const std::string stored = object.GetText();
  // A field the user left alone keeps the stored text byte for byte, whatever its line breaks.
  if (shown == kPlaceholder ? stored.empty() : TTextObjectPage::ToEditText(stored) == shown) return false;
  // A field showing exactly the placeholder stores an empty text; any other text gets its CR LF
  // breaks back.
  const std::string text = shown == kPlaceholder ? std::string() : TTextObjectPage::FromEditText(shown);
  object.SetText(text);
  return true;
}
