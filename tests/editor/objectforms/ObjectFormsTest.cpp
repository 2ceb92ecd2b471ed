// The object property dialogs: what OK writes (once), and that Cancel leaves the object exactly as
// it was, whatever the dialog did to it meanwhile (a browsed picture, a preview).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "ObjectFormsTestSupport.h"
#include "ScriptedDialogService.h"
#include "editor/frame/EditImageObjF_VL.h"
#include "editor/frame/EditObject_VL.h"
#include "editor/frame/EditSlideObjStylesF_VL.h"
#include "editor/frame/EditStyles_VL.h"
#include "editor/frame/ImageObjectEditF_Prj.h"
#include "editor/frame/ImageObjectPage_VL.h"
#include "editor/frame/TextObjectEditF_Prj.h"
#include "editor/frame/TextObjectPage_VL.h"
#include "editor/viewers/NiceImageDisplay_VL.h"
#include "platform/widgets/kestroDBAware.h"

using namespace vl::test;

namespace {

struct ObjectFormsTest : ::testing::Test {
  void SetUp() override {
    slide = project.AddSlide(true);
    border = slide->GetObject(1);
  }
  // Fills known values and then clears Modified, so a test can tell whether the dialog set it.
  TVLImageObject* AddImage() {
    auto* image = dynamic_cast<TVLImageObject*>(slide->AddObject(TVLObject::TypeImage, border));
    image->SetNormPict_FileName("a.png");
    image->SetTile(false);
    image->SetShrinkToFit(true);
    image->SetTransparentColor(0x123456);
    image->Props.Modified = false;
    return image;
  }
  // FontToProps copies Font and FontColor into Props, and Modified is cleared afterwards.
  // FontColor 0x0000FF is red in 0x00BBGGRR.
  TVLTextObject* AddText() {
    auto* text = dynamic_cast<TVLTextObject*>(slide->AddObject(TVLObject::TypeText, border));
    text->SetText("old text");
    text->Font = {"Liberation Sans", 12, false, false, false, false};
    text->FontColor = 0x0000FF;
    text->FontToProps();
    text->Props.Modified = false;
    return text;
  }

  ScopedScriptedDialogs dialogs;
  SmallProject project;
  TSlideNodeData* slide = nullptr;
  TVLObject* border = nullptr;
};

// Begin shows the object's values, and clicking a box changes only the dialog. Accept writes them,
// and the counting host must see exactly one change notification.
TEST_F(ObjectFormsTest, ImageDialogShowsTheValuesAndWritesThemOnceOnOk) {
  TVLImageObject* image = AddImage();
  ASSERT_TRUE(image->Props.NotifyChanges);
  ScopedCountingHost counting;
  TImageObjectEditForm form;
  form.Begin(*image);
  EXPECT_FALSE(form.ImagePage->TileCheckBox->isChecked());
  EXPECT_TRUE(form.ImagePage->ShrinkToFitCheckBox->isChecked());
  EXPECT_EQ(form.ImagePage->TranspDBColor->Color(), 0x123456);
  EXPECT_EQ(form.ImagePage->Page().FileName(), "a.png");

  form.ImagePage->TileCheckBox->click();
  EXPECT_FALSE(image->GetTile()) << "nothing is written before OK";
  form.accept();
  EXPECT_TRUE(image->GetTile());
  EXPECT_TRUE(image->GetShrinkToFit());
  EXPECT_EQ(image->GetTransparentColor(), 0x123456);
  EXPECT_EQ(image->GetNormPict_FileName(), "a.png");
  EXPECT_TRUE(form.Changed());
  EXPECT_EQ(counting.host.changes, 1);

  // A second OK (a double click on the button) writes nothing again.
  image->SetTile(false);
  form.accept();
  EXPECT_FALSE(image->GetTile());
}

TEST_F(ObjectFormsTest, APageWritesBackOnlyTheFieldsTheUserChanged) {
  // Saving without edits leaves every value as it was (inherited values stay inherited); a changed
  // field becomes the object's own value and nothing else does.
  TVLImageObject* image = AddImage();
  // Saving an unedited page must give values equal to this copy and must not set Modified.
  const TPropValueList imageBefore(image->Props);
  TImageObjectPage imagePage;
  imagePage.LoadFromObject(*image);
  imagePage.SaveToOwnList();
  EXPECT_TRUE(TObjectEditSession::SameValues(imageBefore, image->Props));
  EXPECT_FALSE(image->Props.Modified);
  imagePage.DataSet().FieldByName("EnlargeToFit").SetAsBoolean(true);
  imagePage.SaveToOwnList();
  EXPECT_TRUE(image->GetEnlargeToFit());
  // Tile's HasValue matches the copy taken before, so a value the page did not change keeps its
  // own-or-inherited state.
  EXPECT_EQ(image->Props.ValueByName("Tile")->HasValue,
            imageBefore.ExistingValue(image->Props.ValueByName("Tile")->Index())->HasValue);

  TVLTextObject* text = AddText();
  const TPropValueList textBefore(text->Props);
  TTextObjectPage textPage;
  textPage.Load(*text);
  // The text page writes into the given list; the changed FontTransp lands while the text stays as
  // it was.
  textPage.SaveToList(text->Props);
  EXPECT_TRUE(TObjectEditSession::SameValues(textBefore, text->Props));
  EXPECT_FALSE(text->Props.Modified);
  textPage.DataSet().FieldByName("FontTransp").SetAsInteger(40);
  textPage.SaveToList(text->Props);
  EXPECT_EQ(text->GetFontTransp(), 40);
  EXPECT_EQ(text->GetText(), "old text");
}

TEST_F(ObjectFormsTest, CancelAfterBrowseOrPreviewRestoresEveryValueAndTheFileName) {
  const struct {
    const char* name;
    bool browse;
    bool preview;
  } cases[] = {{"browse", true, false}, {"preview", false, true}, {"browse and preview", true, true}};
  const std::string picked = WritePng("b.png", 0xFF00FF00);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TVLImageObject* image = AddImage();
    const TPropValueList before(image->Props);
    const vl::Rect bounds = image->BoundsRect();
    ScopedCountingHost counting;
    std::vector<std::string> previewedFiles;
    TObjectFormHost host;
    // Records the file name each time the form applies the object to the host. With a preview this
    // happens twice: once for the preview and once when Cancel restores the old values.
    host.ApplyObjectChange = [&](TVLObject& object) {
      previewedFiles.push_back(dynamic_cast<TVLImageObject&>(object).GetNormPict_FileName());
    };
    TImageObjectEditForm form(nullptr, host);
    form.Begin(*image);
    if (c.browse) {
      // The scripted file dialog returns `picked`; the browse writes it to the object at once, so
      // Cancel has to undo it.
      dialogs->AnswerFile({true, {picked}, 1});
      form.ImagePage->BrowseButton->click();
      EXPECT_EQ(image->GetNormPict_FileName(), picked) << "a browsed file is the object's at once";
    }
    form.ImagePage->TileCheckBox->click();
    if (c.preview) {
      form.PreviewButton->click();
      EXPECT_TRUE(image->GetTile());
    }
    // Cancel must restore the file name, every property, Modified, NotifyChanges and the bounds,
    // and must report no change to the counting host.
    form.reject();
    EXPECT_EQ(image->GetNormPict_FileName(), "a.png");
    EXPECT_FALSE(image->GetTile());
    EXPECT_TRUE(TObjectEditSession::SameValues(before, image->Props));
    EXPECT_FALSE(image->Props.Modified);
    EXPECT_TRUE(image->Props.NotifyChanges);
    EXPECT_EQ(image->BoundsRect(), bounds);
    EXPECT_EQ(counting.host.changes, 0);
    // A frame that showed the preview shows the old values again.
    if (c.preview) {
      ASSERT_EQ(previewedFiles.size(), 2u);
      EXPECT_EQ(previewedFiles.back(), "a.png");
    } else {
      EXPECT_TRUE(previewedFiles.empty());
    }
  }
  // Every scripted answer must have been consumed, so no browse case left its file dialog unused.
  EXPECT_EQ(dialogs->PendingAnswers(), 0u);
}

TEST_F(ObjectFormsTest, TextDialogCancelAfterPreviewRestoresTextAndFont) {
  TVLTextObject* text = AddText();
  const vl::TextFont font = text->Font;
  std::string previewed;
  int previewedSize = 0;
  TObjectFormHost host;
  host.ApplyObjectChange = [&](TVLObject&) {
    previewed = text->GetText();
    previewedSize = text->Font.Size;
  };
  TTextObjectEditForm form(nullptr, host);
  // The font answer is queued before Begin and consumed when FontButton is clicked.
  dialogs->AnswerFont(vl::FontChoice{"Liberation Serif", 20});
  form.Begin(*text);
  EXPECT_EQ(form.TextMemo->toPlainText(), "old text");
  form.TextMemo->setPlainText("new text");
  form.FontButton->click();
  form.PreviewButton->click();
  EXPECT_EQ(previewed, "new text");
  EXPECT_EQ(previewedSize, 20);
  form.reject();
  EXPECT_EQ(text->GetText(), "old text");
  EXPECT_EQ(text->Font, font);
  EXPECT_EQ(text->FontColor, 0x0000FF);
  // The restored Props still hold the old size 12, not the previewed 20.
  EXPECT_EQ(text->Props.ValueByName("FontSize")->GetInt(), 12);
}

// The scripted font sets all four style flags, but only the first two survive. The text's line
// break is stored as CRLF.
TEST_F(ObjectFormsTest, TextDialogKeepsBoldAndItalicOnly) {
  TVLTextObject* text = AddText();
  TTextObjectEditForm form;
  dialogs->AnswerFont(vl::FontChoice{"Liberation Serif", 14, true, true, true, true});
  form.Begin(*text);
  form.FontButton->click();
  form.TextMemo->setPlainText("line one\nline two");
  form.accept();
  EXPECT_EQ(text->GetFontTypo(), 3);
  EXPECT_EQ(text->Font, (vl::TextFont{"Liberation Serif", 14, true, true, false, false}));
  EXPECT_EQ(text->GetText(), "line one\r\nline two");
  EXPECT_TRUE(form.Changed());
}

// How many pixels of the text, drawn on black, are the green and the red its tests choose between.
struct LetterColours {
  int green = 0, red = 0;
};
// Draws the text with SetLevel(2, ...) into a 200x60 opaque black frame and counts pixels that
// exactly equal full green 0x00C000 or full red. Blended edge pixels count as neither colour.
LetterColours DrawnLetters(TVLTextObject& text) {
  vl::Bitmap32 frame(200, 60, 0xFF000000u);
  text.SetLevel(2, &frame);
  LetterColours counted;
  for (int y = 0; y < frame.Height(); ++y)
    for (int x = 0; x < frame.Width(); ++x) {
      counted.green += frame.Pixel(x, y) == vl::Color32FromARGB(255, 0, 0xC0, 0);
      counted.red += frame.Pixel(x, y) == vl::Color32FromARGB(255, 0xFF, 0, 0);
    }
  return counted;
}

// A style's text colour is chosen with its font in the element styles editor ("Set font"), and the
// texts linked to that element are then drawn in it.
TEST_F(ObjectFormsTest, AStylesFontColourReachesTheTextsOfItsElement) {
  // The project's styles inherit every element from the preferences' styles (black letters).
  struct StylesHost : vl::ModelHost {
    TElementStyles defaults;
    TPrjData* project = nullptr;
    TPrjData* CurrentProject() override { return project; }
    TElementStyles* DefaultElementStyles() override { return &defaults; }
  } host;
  // Element kinds 1 to 3 get defaults with a font but no colour set here.
  for (int kind = 1; kind <= 3; ++kind) {
    auto style = std::make_unique<TElementStyle>();
    style->ElementKind = static_cast<uint8_t>(kind);
    style->FontName = "Liberation Sans";
    style->FontSize = 12;
    host.defaults.SetStyle(kind, std::move(style));
  }
  host.project = &project.project;
  // Linking the project's styles to the host's defaults gives them the inherited values.
  project.project.Styles->Parent = &host.defaults;
  // The destructor puts the previous model host back even when an assertion ends the test early.
  struct Installed {
    vl::ModelHost* previous;
    ~Installed() { vl::InstallModelHost(previous); }
  } installed{vl::InstallModelHost(&host)};
  TVLTextObject* text = AddText();  // red letters
  text->SetText("WWW");
  text->SetLinkElementKind(2);  // Maintext, as the project's styles give it
  // The text follows element kind 2's style instead of its own red colour.
  text->SetInheritsStyle(true);
  vl::FontChoice answer{"Liberation Sans", 12};
  answer.color = 0x00C000;  // green
  dialogs->AnswerFont(answer);

  TEditSlideObjStylesPopup popup;
  popup.SetNode(*slide);
  // Picks the element type at combo index 1 and clicks Set font, which consumes the green font
  // answer.
  popup.StylesForm->ElementTypeComboBox->setCurrentIndex(1);
  QTest::mouseClick(popup.StylesForm->SetFontButton, Qt::LeftButton);
  popup.accept();

  ASSERT_EQ(dialogs->Recorded().size(), 1u);
  // The picker was offered colour 0, the inherited default, not the text's own red.
  EXPECT_EQ(dialogs->Recorded()[0].font.color, std::optional<int>(0));
  const LetterColours drawn = DrawnLetters(*text);
  EXPECT_GT(drawn.green, 0);
  EXPECT_EQ(drawn.red, 0);
}

// The text's colour is chosen with its font: "Set Font..." offers the picker the colour the text has,
// and the colour chosen there is the one the text is then drawn in. The picker offered the font alone,
// so a text's colour could not be set at all.
TEST_F(ObjectFormsTest, TextDialogChoosesTheColourWithTheFont) {
  TVLTextObject* text = AddText();  // red letters
  text->SetText("WWW");
  text->Props.Modified = false;
  vl::FontChoice answer{"Liberation Sans", 12};
  answer.color = 0x00C000;  // green
  dialogs->AnswerFont(answer);
  TTextObjectEditForm form;
  QColor previewColor;
  // The dialog runs modally as the frame editor runs it; the user clicks Set Font..., then OK.
  QTimer user;
  // The timer polls every 5 ms until the form is the active modal widget. It then stops, clicks
  // Set Font..., reads the preview label's text colour while the dialog is still open, and clicks
  // OK.
  QObject::connect(&user, &QTimer::timeout, [&] {
    if (QApplication::activeModalWidget() != &form) return;
    user.stop();
    QTest::mouseClick(form.FontButton, Qt::LeftButton);
    previewColor = form.FontPreviewLabel->palette().color(QPalette::WindowText);
    QTest::mouseClick(form.OKButton, Qt::LeftButton);
  });
  user.start(5);
  EXPECT_TRUE(form.Execute(*text));

  ASSERT_EQ(dialogs->Recorded().size(), 1u);
  // The picker was offered the text's red 0x0000FF.
  EXPECT_EQ(dialogs->Recorded()[0].font.color, std::optional<int>(0x0000FF));
  // 0x00C000 in 0x00BBGGRR is green 0xC0, shown as QColor(0, 0xC0, 0).
  EXPECT_EQ(previewColor, QColor(0, 0xC0, 0));
  EXPECT_EQ(text->FontColor, 0x00C000);
  EXPECT_EQ(text->Props.ValueByName("FontColor")->GetColor(), 0x00C000);
  // Drawn in it: green letters, no red ones.
  const LetterColours drawn = DrawnLetters(*text);
  EXPECT_GT(drawn.green, 0);
  EXPECT_EQ(drawn.red, 0);
}

// Light colours (white, yellow, silver, green) get a black background; dark ones (black, red,
// blue, dark grey) get white.
TEST(TextObjectPageTest, FontPreviewStandsOnAContrastingBackground) {
  const struct {
    int color;  // 0x00BBGGRR
    int background;
  } cases[] = {
      {0xFFFFFF, 0x000000}, {0x00FFFF, 0x000000}, {0xC0C0C0, 0x000000}, {0x00FF00, 0x000000},
      {0x000000, 0xFFFFFF}, {0x0000FF, 0xFFFFFF}, {0xFF0000, 0xFFFFFF}, {0x404040, 0xFFFFFF},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TTextObjectPage::PreviewBackground(c.color), c.background) << std::hex << c.color;
}

TEST_F(ObjectFormsTest, TextDialogShowsAWhiteFontReadably) {
  TVLTextObject* text = AddText();
  text->FontColor = 0xFFFFFF;
  text->FontToProps();
  TTextObjectEditForm form;
  form.Begin(*text);
  form.show();
  const QImage shown = form.FontPreviewLabel->grab().toImage();
  ASSERT_FALSE(shown.isNull());
  // The corner is the label's background, away from the text.
  EXPECT_EQ(shown.pixelColor(1, 1), QColor(Qt::black));
  EXPECT_EQ(form.FontPreviewLabel->palette().color(QPalette::WindowText), QColor(Qt::white));
}

// The background is object 0 and an image object. Its dialog hides the key colour, and View shows
// the 16-pixel-wide test picture. Clear disables View, and accept stores an empty file name.
TEST_F(ObjectFormsTest, BackgroundDialogHidesTheKeyColourAndClearStoresAnEmptyFile) {
  auto* background = dynamic_cast<TVLImageObject*>(slide->GetObject(0));
  ASSERT_NE(background, nullptr);
  background->SetNormPict_FileName(WritePng("bg.png", 0xFF0000FF));
  TImageObjectEditForm form;
  form.Begin(*background);
  form.show();
  EXPECT_EQ(form.windowTitle(), "Edit Background");
  EXPECT_TRUE(form.ImagePage->TranspDBColor->isHidden());
  EXPECT_TRUE(form.ImagePage->Display()->HasPicture());
  ASSERT_TRUE(form.ImagePage->ViewBitBtn->isEnabled());
  int viewedWidth = 0;
  form.ImagePage->ViewPicture = [&](const vl::Bitmap32& picture) { viewedWidth = picture.Width(); };
  form.ImagePage->ViewBitBtn->click();
  EXPECT_EQ(viewedWidth, 16);
  form.ImagePage->ClearButton->click();
  EXPECT_FALSE(form.ImagePage->ViewBitBtn->isEnabled());
  form.accept();
  EXPECT_EQ(background->GetNormPict_FileName(), "");
}

TEST_F(ObjectFormsTest, OnlyImageAndTextObjectsHaveADialog) {
  EXPECT_NE(CreateObjectEditForm(*AddImage(), nullptr), nullptr);
  EXPECT_NE(CreateObjectEditForm(*AddText(), nullptr), nullptr);
  // The border has no dialog: the factory returns null and EditObject returns false.
  EXPECT_EQ(CreateObjectEditForm(*border, nullptr), nullptr);
  EXPECT_FALSE(EditObject(*border, nullptr));
}

}  // namespace
