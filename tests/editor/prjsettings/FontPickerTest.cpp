// The "Set Font..." buttons of the styles editor, the text object dialog and the project settings ask
// the dialog service's font picker: it starts at the font the form shows, Cancel changes nothing,
// and a chosen font is taken as far as the form's font holds it.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <functional>
#include <memory>
#include <ostream>

#include "../objectforms/ObjectFormsTestSupport.h"
#include "ScriptedDialogService.h"
#include "editor/frame/EditStyles_VL.h"
#include "editor/frame/TextObjectEditF_Prj.h"
#include "editor/frame/TextObjectPage_VL.h"
#include "editor/pages/PrjSettingsEdit_Prj.h"
#include "model/ElementStyles_Prj.h"
#include "model/PrjDataSaved_Prj.h"

namespace vl {

void PrintTo(const FontChoice& f, std::ostream* os) {
  *os << '"' << f.family << "\" " << f.pointSize << (f.bold ? " bold" : "") << (f.italic ? " italic" : "")
      << (f.underline ? " underline" : "") << (f.strikeOut ? " strike-out" : "");
}

}  // namespace vl

namespace {

using vl::FontChoice;

// A form with a font button: what it shows as its font, and the click.
class FontForm {
 public:
  virtual ~FontForm() = default;
  virtual void ClickSetFont() = 0;
  virtual FontChoice Font() = 0;
};

FontChoice ChoiceOf(const std::string& name, int size, const TFontStyles& s) {
  return {name, size, s.Bold, s.Italic, s.Underline, s.StrikeOut};
}

class StylesForm : public FontForm {
 public:
  StylesForm() {
    // The parent holds every kind; the form edits the second, whose text is italic.
    for (int kind = 1; kind <= 3; ++kind) {
      auto style = std::make_unique<TElementStyle>();
      style->ElementKind = static_cast<uint8_t>(kind);
      style->FontName = "Times New Roman";
      style->FontSize = 10 * kind;
      style->FontStyle.Italic = kind == 2;
      parent_.SetStyle(kind, std::move(style));
    }
    set_.Parent = &parent_;
    form_.SetStyles(&set_);
    form_.ElementTypeComboBox->setCurrentIndex(1);
  }
  void ClickSetFont() override { form_.SetFontButton->click(); }
  FontChoice Font() override {
    const TElementStyle& style = *set_.GetStyle(2);
    FontChoice choice = ChoiceOf(style.FontName, style.FontSize, style.FontStyle);
    choice.color = style.FontColor;  // a style's colour is chosen with its font
    return choice;
  }

 private:
  TElementStyles parent_, set_;
  TEditStylesForm form_;
};

class TextObjectForm : public FontForm {
 public:
  TextObjectForm() {
    TSlideNodeData* slide = project_.AddSlide(true);
    auto* text = dynamic_cast<TVLTextObject*>(slide->AddObject(TVLObject::TypeText, slide->GetObject(1)));
    text->Font = {"Liberation Sans", 12, true, false, false, false};
    text->FontToProps();
    form_.Begin(*text);
  }
  void ClickSetFont() override { form_.FontButton->click(); }
  FontChoice Font() override {
    const TEditedFont& font = form_.Page().Font;
    FontChoice choice = ChoiceOf(font.Name, font.Size, font.Style);
    choice.color = font.Color;  // a text's colour is chosen with its font
    return choice;
  }

 private:
  vl::test::SmallProject project_;
  TTextObjectEditForm form_;
};

class PrjSettingsForm : public FontForm {
 public:
  PrjSettingsForm() : dialog_(QImage{}) {
    dialog_.LoadSettings(*project_.Settings);
    dialog_.Table().SampleFont = {"Arial", 16, true, false, false, false};
  }
  void ClickSetFont() override { dialog_.findChild<QPushButton*>("SetFontButton")->click(); }
  FontChoice Font() override {
    const vl::TextFont& f = dialog_.Table().SampleFont;
    return {f.Name, f.Size, f.Bold, f.Italic, f.Underline, f.StrikeOut};
  }

 private:
  TPrjDataSaved project_;
  TEditPrjSettings dialog_;
};

TEST(FontPicker, EachFontButtonStartsAtItsFontAndTakesTheChoice) {
  const FontChoice chosen{"Liberation Serif", 14, true, true, true, true};
  // The text object's and the style's pickers are offered their colour (white, black) too; an answer
  // without one keeps it.
  const auto inColor = [](FontChoice font, int color) {
    font.color = color;
    return font;
  };
  const auto inWhite = [&](const FontChoice& font) { return inColor(font, 0xFFFFFF); };
  struct Case {
    const char* form;
    std::function<std::unique_ptr<FontForm>()> make;
    FontChoice shown;
    FontChoice taken;
  };
  const Case cases[] = {
      {"styles editor", [] { return std::make_unique<StylesForm>(); },
       inColor({"Times New Roman", 20, false, true, false, false}, 0), inColor(chosen, 0)},
      {"text object", [] { return std::make_unique<TextObjectForm>(); },
       inWhite({"Liberation Sans", 12, true, false, false, false}), inWhite(chosen)},
      // The sample font of the automatic text has no underline or strike-out.
      {"project settings",
       [] { return std::make_unique<PrjSettingsForm>(); },
       {"Arial", 16, true, false, false, false},
       {"Liberation Serif", 14, true, true, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    vl::test::ScopedScriptedDialogs dialogs;
    const std::unique_ptr<FontForm> form = c.make();
    ASSERT_EQ(form->Font(), c.shown);

    dialogs->AnswerFont(std::nullopt);
    form->ClickSetFont();
    EXPECT_EQ(form->Font(), c.shown);

    dialogs->AnswerFont(chosen);
    form->ClickSetFont();
    EXPECT_EQ(form->Font(), c.taken);

    ASSERT_EQ(dialogs->Recorded().size(), 2u);
    for (const vl::test::RecordedDialog& asked : dialogs->Recorded()) {
      EXPECT_EQ(asked.what, "font");
      EXPECT_EQ(asked.font, c.shown);
    }
  }
}

}  // namespace
