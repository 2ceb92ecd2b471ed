/*
 * Tests HTML publishing at two levels: the page-part helpers (menu template filling, background
 * sound markup, the navigation bar), and the whole publishing walk, which writes a project's
 * pages, pictures and sounds into a temporary folder. The fixture prepares, before each test, the
 * navigation pictures and the template folder the run reads. Tests add nodes in show order, adjust
 * the fixture fields that feed the publish settings, call Publish, and read the pages back by file
 * name. Pages and media are numbered by node position, sounds and menus included, unless source
 * names are kept. Messages the run shows go through scripted dialogs answered OK.
 */
#include <gtest/gtest.h>
#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ScriptedDialogService.h"
#include "SoundFiles.h"
#include "TestEnvironment.h"
#include "model/ImageNodes_Prj.h"
#include "model/MediaObject_VL.h"
#include "model/PrjDataSaved_Prj.h"
#include "model/SlideNodes_Prj.h"
#include "platform/picture/FreeImageCodec.h"
#include "platform/picture/PictureLimits.h"
#include "pool/Exceptions.h"
#include "publish/HTMLStream_VL.h"
#include "publish/PrjVisitorOutputHTML_Prj.h"

namespace fs = std::filesystem;
using vl::test::ReadFileBytes;
using vl::test::WriteFileBytes;

namespace {

const char* const kNavigationPictures[] = {"None.GIF", "Menu.GIF", "Prev.GIF", "Next.GIF", "Exit.GIF"};

// Counts matches that do not overlap: after each match the search resumes past it, so "aa" occurs
// once in "aaa".
int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + part.size()))
    ++count;
  return count;
}

// ------------------------------------------------------------------------------ page parts

TEST(MenuTemplate, LongerPlaceholdersWinAndInsertedValuesAreNeverSearchedAgain) {
  // %LabelColor must be taken whole, not read as %Label followed by "Color". The description holds
  // placeholder names that must come out literally, because values already inserted are not
  // searched again. Red in the lowest byte gives #FF0000.
  TMenuCellValues values;
  values.LabelColor = 0x0000FF;  // red in the lowest byte
  values.Label = "Beach";
  values.Description = "%Link and %Label";
  values.Link = "Slide002.html";
  const std::string filled = FillTemplateText("<font color=\"%LabelColor\">%Label</font>\n%Description|%Link",
                                              MenuTemplatePlaceholders(values));
  EXPECT_EQ(filled, "<font color=\"#FF0000\">Beach</font>\r\n%Link and %Label|Slide002.html\r\n");
}

TEST(MenuTemplate, EveryPlaceholderHasItsValue) {
  // %TotalWidth and %ThumbWidth both come from CellWidth (120). %AlternateText defaults to
  // "Thumbnail" and %ImageDim to empty. FileSize 5000 gives 5000 / 1024 = 4.88, written as "4 KB".
  // InfoColor 0xFF0000 has blue in its high byte, so it is written #0000FF. An unknown placeholder
  // stays as written.
  TMenuCellValues values;
  values.CellWidth = 120;
  values.ImageWidth = 100;
  values.ImageHeight = 75;
  values.ImageURL = "Slide001_Image3.JPG";
  values.FileSize = 5000;
  values.DescrColor = 0x00FF00;
  values.InfoColor = 0xFF0000;
  values.BorderSize = 2;
  const std::string filled = FillTemplateText(
      "%TotalWidth %ThumbWidth %ImageWidth %ImageHeight %ImageURL %AlternateText [%ImageDim] "
      "%FileSize %DescrColor %InfoColor %BorderSize %Unknown",
      MenuTemplatePlaceholders(values));
  EXPECT_EQ(filled, "120 120 100 75 Slide001_Image3.JPG Thumbnail [] 4 KB #00FF00 #0000FF 2 %Unknown\r\n");
}

TEST(MenuTemplate, LineEndsBecomeCrLf) {
  // LF, CRLF and CR each become CRLF, and a final line end is added even to empty text.
  EXPECT_EQ(FillTemplateText("a\nb\r\nc\rd", {}), "a\r\nb\r\nc\r\nd\r\n");
  EXPECT_EQ(FillTemplateText("", {}), "\r\n");
}

// The label holds the "<#^" include form that template files use (see the include test below).
// Encoding it to &lt; keeps it from being read as an include, and the URL values are
// percent-encoded so they stay inside their quotes.
TEST(MenuTemplate, UserTextCannotAddMarkupOrTemplateTags) {
  TMenuCellValues values;
  values.Label = "<#^ /etc/passwd><script>\"x\"&";
  values.Description = "<b onclick='y'>";
  values.ImageURL = "my \"pic\" <1>.JPG";
  values.Link = "a b\".html";
  const std::string filled = FillTemplateText(
      "<a href=\"%Link\"><img src=\"%ImageURL\"></a>%Label %Description", MenuTemplatePlaceholders(values));
  EXPECT_EQ(filled,
            "<a href=\"a%20b%22.html\"><img src=\"my%20%22pic%22%20%3C1%3E.JPG\"></a>"
            "&lt;#^ /etc/passwd&gt;&lt;script&gt;&quot;x&quot;&amp; &lt;b onclick='y'&gt;\r\n");
  // The page's stream element finds no tag in it.
  THTMLStream stream(filled, "");
  EXPECT_EQ(stream.Produce(), filled);
}

TEST(MenuTemplate, MissingFileIsAnOpenError) {
  // A template path that does not exist throws the file-open exception; nothing is filled.
  EXPECT_THROW(FillMenuTemplate((vl::test::MakeTempDir() / "none.html").string(), {}), EFOpenError);
}

TEST(BackgroundSound, NamesTheFileTwiceEncoded) {
  // The sound is named twice, both times percent-encoded, and the raw quotes of the name never
  // appear.
  const std::string markup = BackgroundSoundMarkup("My \"song\".WAV");
  EXPECT_EQ(Count(markup, "My%20%22song%22.WAV"), 2);
  EXPECT_EQ(markup.find("\"song\""), std::string::npos);
  EXPECT_EQ(markup.rfind("<EMBED SRC=\"", 0), 0u);
}

struct BarCase {
  int position;
  const char* start;
};

class NavigationBar : public testing::TestWithParam<BarCase> {};

// Only the first link is set; the check looks at how the bar's paragraph starts.
TEST_P(NavigationBar, AlignsByPosition) {
  const std::string text = MakeNavigationBar(GetParam().position, {"x.html", "", "", ""})->Produce();
  EXPECT_EQ(text.rfind(GetParam().start, 0), 0u) << text;
}

// Alignment repeats every three positions: 0 and 3 are left (no align), 1 and 4 centre, 2 and 5
// right.
INSTANTIATE_TEST_SUITE_P(Positions, NavigationBar,
                         testing::Values(BarCase{0, "<p><a"}, BarCase{1, "<p align=center>"},
                                         BarCase{2, "<p align=right>"}, BarCase{3, "<p><a"},
                                         BarCase{4, "<p align=center>"}, BarCase{5, "<p align=right>"}));

TEST(NavigationBar, ButtonsInOrderAndNoneWithoutLink) {
  // A button with an empty link becomes None.GIF with alt "-" and no anchor, in that button's
  // place, so the bar keeps its width.
  const std::string text = MakeNavigationBar(0, {"../index.html", "", "Slide003.html", ""})->Produce();
  EXPECT_EQ(text,
            "<p><a href=\"../index.html\"><img src=\"Exit.GIF\" border=0 alt=\"Exit\"></a>"
            "<img src=\"None.GIF\" border=0 alt=\"-\">"
            "<a href=\"Slide003.html\"><img src=\"Next.GIF\" border=0 alt=\"Next Slide\"></a>"
            "<img src=\"None.GIF\" border=0 alt=\"-\"></p>\r\n");
}

// ---------------------------------------------------------------------- the publishing walk

class HTMLOutput : public testing::Test {
 protected:
  // Fresh destination and media folders for each test. The navigation GIFs are copied from the
  // built program folder into the app folder's Elements, from where the run copies them into the
  // output (the golden test checks that they arrive).
  void SetUp() override {
    dest_ = vl::test::MakeTempDir("site");
    source_ = vl::test::MakeTempDir("media");
    const fs::path elements = vl::test::AppDir() / "Elements";
    fs::create_directories(elements);
    for (const char* name : kNavigationPictures)
      fs::copy_file(fs::path(VL_PROGRAM_DIR) / "Elements" / name, elements / name,
                    fs::copy_options::overwrite_existing);
    templates_ = vl::test::AppDir() / "MenuThumbsLayoutTemplates";
    fs::create_directories(templates_);
    project_.SetFrameWidth(80);
    project_.SetFrameHeight(60);
    project_.Settings->ValueByName("FrameColor")->SetColor(0x203040);
  }

  // The returned reference points into the node that the project now owns; it stays usable only
  // while the project keeps the node, and project_.Clear drops all of them.
  TFrameNodeData& AddSlide(const std::string& caption) {
    auto node = TVLNodeData::CreateOfKind(TVLNodeData::KindFrame, project_.Settings.get(), &project_);
    auto& frame = dynamic_cast<TFrameNodeData&>(*node);
    frame.SetSignature(caption);
    project_.AddNode(std::move(node));
    return frame;
  }
  TMenuNodeData& AddMenu(int rowCount) {
    auto node = TVLNodeData::CreateOfKind(TVLNodeData::KindMenu, project_.Settings.get(), &project_);
    auto& menu = dynamic_cast<TMenuNodeData&>(*node);
    menu.SetRowCount(rowCount);
    menu.SetMenuWidth(400);
    menu.SetXSpacing(10);
    menu.SetYSpacing(4);
    menu.SetBorderSize(1);
    menu.SetImageWidthPct(100);
    menu.SetLabelColor(0x0000FF);
    project_.AddNode(std::move(node));
    return menu;
  }
  TAudioNode& AddAudio(const std::string& fileName) {
    // A short 22050 Hz sound of 2205 frames (0.1 s), copied under the chosen name. Overwriting
    // lets a test reuse a name.
    fs::copy_file(vl::test::WriteSound({.rate = 22050, .frames = 2205}, "sound.wav"), source_ / fileName,
                  fs::copy_options::overwrite_existing);
    auto node = TVLNodeData::CreateOfKind(TVLNodeData::KindAudio, project_.Settings.get(), &project_);
    auto& audio = dynamic_cast<TAudioNode&>(*node);
    audio.SetMediaFilePath((source_ / fileName).string());
    project_.AddNode(std::move(node));
    return audio;
  }

  // Publishes the project as HTML; true when the run succeeded.
  bool Publish() {
    visitor_ = ProduceVisitor(TPrjVisitorOutput::PurposeHTML);
    auto* html = dynamic_cast<TPrjVisitorOutputHTML*>(visitor_.get());
    EXPECT_NE(html, nullptr) << "HTML pages are made by the HTML visitor";
    if (html == nullptr) return false;
    TPublishSettings settings;
    settings.Purpose = TPrjVisitorOutput::PurposeHTML;
    settings.DestFolder = dest_.string();
    // With Format 0, the pictures come out as .BMP files, as the later tests expect.
    settings.Format = 0;
    settings.DisplayIconTextInMenus = displayIconText_;
    settings.KeepSourceNames = keepSourceNames_;
    settings.HTML.ExitLink = exitLink_;
    settings.HTML.ShowNavigation = true;
    settings.HTML.NavigatorPosition = navigatorPosition_;
    settings.HTML.AlternateTextType = alternateTextType_;
    settings.HTML.AlternateTextCustom = "Custom text";
    settings.HTML.CenterSlides = true;
    html->Setup(&project_, settings);
    try {
      return html->Run(false);
    } catch (const EAbort&) {
      return false;
    }
  }
  std::string Page(const std::string& name) { return ReadFileBytes(dest_ / name); }

  TPrjDataSaved project_;
  fs::path dest_, source_, templates_;
  // Defaults for the publish settings; tests change these before calling Publish.
  std::string exitLink_ = "../index.html";
  std::uint8_t navigatorPosition_ = 1;
  std::uint8_t alternateTextType_ = TPrjVisitorOutputHTML::AltCaption;
  bool displayIconText_ = true;
  bool keepSourceNames_ = false;
  std::unique_ptr<TPrjVisitorOutput> visitor_;
};

// A menu, three slides and a sound between the first and the second slide: every page byte for byte.
TEST_F(HTMLOutput, GoldenMenuSlidesAndSound) {
  AddMenu(2);
  AddSlide("Arrival");
  AddAudio("waves.wav");
  TFrameNodeData& harbour = AddSlide("Harbour & boats");
  harbour.Props->ValueByName("Description")->SetString("Early morning");
  TFrameNodeData& last = AddSlide("Farewell");
  last.SetUseTimeOut(true);
  last.Props->ValueByName("TimeOutSecs")->SetInt(5);
  ASSERT_TRUE(Publish());

  // Setting VL_WRITE_GOLDEN rewrites the golden files from this run before the comparison, which
  // then passes by construction. Page 3 is missing from the list because node 3 is the sound,
  // which gives Audio_003.WAV instead of a page.
  const fs::path golden = vl::test::DataDir() / "html" / "golden";
  const std::vector<std::string> pages = {"Slide001.html", "Slide002.html", "Slide004.html", "Slide005.html"};
  if (std::getenv("VL_WRITE_GOLDEN") != nullptr) {
    fs::create_directories(golden);
    for (const std::string& page : pages) WriteFileBytes(golden / page, Page(page));
  }
  for (const std::string& page : pages) EXPECT_EQ(Page(page), ReadFileBytes(golden / page)) << page;
  for (const char* picture : {"Slide002.BMP", "Slide004.BMP", "Slide005.BMP", "Slide001_Image1.BMP",
                              "Slide001_Image3.BMP", "Slide001_Image4.BMP", "Audio_003.WAV"})
    EXPECT_TRUE(fs::exists(dest_ / picture)) << picture;
  for (const char* name : kNavigationPictures) EXPECT_TRUE(fs::exists(dest_ / name)) << name;
  EXPECT_EQ(OutputStartPage(), (dest_ / "Slide001.html").string());
}

// Pages of slides whose pictures are panoramas beyond the cap (a lowered cap stands for the machine's),
// a frame's background and a picture slide's, show them shrunk as they decode, not as error pictures.
TEST_F(HTMLOutput, PanoramasBeyondTheCapShowOnTheirPages) {
  // The two formats go through separate decoders. Each pass clears the project and gets its own
  // scripted dialogs, so the passes do not affect each other.
  for (const char* name : {"panorama.png", "panorama.jpg"}) {
    SCOPED_TRACE(name);
    vl::test::ScopedScriptedDialogs dialogs;
    project_.Clear();
    project_.SetFrameWidth(320);
    project_.SetFrameHeight(240);
    QImage panorama(1600, 1200, QImage::Format_RGB32);
    panorama.fill(qRgb(30, 90, 210));
    const fs::path file = source_ / name;
    ASSERT_TRUE(panorama.save(QString::fromStdString(file.string()), nullptr, 90));
    TFrameNodeData& frame = AddSlide("Panorama");
    dynamic_cast<TVLImageObject&>(*frame.GetObject(0)).SetNormPict_FileName(file.string());
    auto node = TVLNodeData::CreateOfKind(TVLNodeData::KindImage, project_.Settings.get(), &project_);
    node->SetMediaFilePath(file.string());
    project_.AddNode(std::move(node));
    // 1600 x 1200 = 1,920,000 pixels against a cap of 1 << 18 = 262,144. The cap is restored
    // before the ASSERT, so a failed run cannot leave the lowered cap to later tests.
    const std::int64_t cap = vl::picture::MaxPicturePixels();
    vl::picture::SetMaxPicturePixels(std::int64_t{1} << 18);
    const bool published = Publish();
    vl::picture::SetMaxPicturePixels(cap);

    ASSERT_TRUE(published);
    EXPECT_TRUE(visitor_->UnreadPictures.Empty()) << visitor_->UnreadPictures.NoticeText();
    // Slide001 holds the frame's background and Slide002 the picture slide. Their centre pixels
    // must keep the fill colour, within JPEG-sized tolerance.
    for (const char* picture : {"Slide001.BMP", "Slide002.BMP"}) {
      const QImage shown(QString::fromStdString((dest_ / picture).string()));
      ASSERT_FALSE(shown.isNull()) << picture;
      const QRgb centre = shown.pixel(shown.width() / 2, shown.height() / 2);
      EXPECT_NEAR(qRed(centre), 30, 8) << picture;
      EXPECT_NEAR(qGreen(centre), 90, 8) << picture;
      EXPECT_NEAR(qBlue(centre), 210, 8) << picture;
    }
  }
}

TEST_F(HTMLOutput, FirstPageHasNoPreviousAndTheLastLeadsToTheExit) {
  AddSlide("One");
  AddSlide("Two");
  ASSERT_TRUE(Publish());
  const std::string first = Page("Slide001.html"), last = Page("Slide002.html");
  // The first page has no previous slide, so None.GIF stands directly before the link to the next
  // page.
  EXPECT_NE(first.find("<img src=\"None.GIF\" border=0 alt=\"-\"><a href=\"Slide002.html\">"),
            std::string::npos);
  EXPECT_NE(last.find("<a href=\"Slide001.html\"><img src=\"Prev.GIF\""), std::string::npos);
  // The last slide's picture leads to the exit link instead of a next page.
  EXPECT_NE(last.find("<a href=\"../index.html\"><img src=\"Slide002.BMP\""), std::string::npos);
  // Not listed in any menu: no menu button.
  EXPECT_EQ(first.find("Menu.GIF"), std::string::npos);
}

TEST_F(HTMLOutput, TimedSlideRefreshesToTheNextPage) {
  TFrameNodeData& timed = AddSlide("Timed");
  timed.SetUseTimeOut(true);
  timed.Props->ValueByName("TimeOutSecs")->SetInt(5);
  AddSlide("Next");
  ASSERT_TRUE(Publish());
  // TimeOutSecs 5 gives a Refresh of 5 seconds to the next page. The last slide has no next page
  // and gets no Refresh.
  EXPECT_NE(Page("Slide001.html").find("<meta http-equiv=\"Refresh\" content=\"5;URL=Slide002.html\">\r\n"),
            std::string::npos);
  EXPECT_EQ(Page("Slide002.html").find("Refresh"), std::string::npos);
}

TEST_F(HTMLOutput, EmptyExitLinkGivesThePictureWithoutAnchor) {
  exitLink_ = "";
  TFrameNodeData& last = AddSlide("Only");
  last.SetUseTimeOut(true);
  ASSERT_TRUE(Publish());
  const std::string page = Page("Slide001.html");
  // With no exit link and no next page, the last picture has no anchor and no exit button, and its
  // timeout yields no Refresh.
  EXPECT_NE(page.find("<p align=center><img src=\"Slide001.BMP\""), std::string::npos) << page;
  EXPECT_EQ(page.find("Exit.GIF"), std::string::npos);
  EXPECT_EQ(page.find("Refresh"), std::string::npos);
}

TEST_F(HTMLOutput, SlideBeforeAMenuLeadsToTheMenuPage) {
  AddSlide("Intro");
  TFrameNodeData& hidden = AddSlide("Hidden");
  hidden.Props->ValueByName("HideInMenu")->SetBool(true);
  AddMenu(3);
  AddSlide("Listed");
  ASSERT_TRUE(Publish());
  // The first slide's picture goes past the hidden slide to the menu page, Slide003, and the
  // menu's Next button leads to the first listed slide.
  EXPECT_NE(Page("Slide001.html").find("<a href=\"Slide003.html\"><img src=\"Slide001.BMP\""),
            std::string::npos);
  EXPECT_NE(Page("Slide003.html").find("<a href=\"Slide004.html\"><img src=\"Next.GIF\""), std::string::npos);
  // The listed slide's menu button leads back to its menu.
  EXPECT_NE(Page("Slide004.html").find("<a href=\"Slide003.html\"><img src=\"Menu.GIF\""), std::string::npos);
}

TEST_F(HTMLOutput, TwoSoundsInARowGiveOneBoxAndTheFirstSound) {
  AddAudio("first.wav");
  AddAudio("second.wav");
  AddSlide("Slide");
  vl::test::ScopedScriptedDialogs dialogs;
  // The run shows one message about only one sound being used; the OK answer lets it continue.
  dialogs->AnswerMessage(vl::ModalResult::OK);
  ASSERT_TRUE(Publish());
  EXPECT_EQ(dialogs->MessageTexts(), std::vector<std::string>{TPrjVisitorOutputHTML::OneSoundText});
  const std::string page = Page("Slide003.html");
  // Only the first of the two consecutive sounds is embedded, named twice as in the background
  // sound markup.
  EXPECT_EQ(Count(page, "Audio_001.WAV"), 2);
  EXPECT_EQ(page.find("Audio_002"), std::string::npos);
}

TEST_F(HTMLOutput, MenuRowsHoldRowCountCells) {
  AddMenu(3);
  // Seven slides with a row count of 3 give rows of 3, 3 and 1; row count is the number of cells
  // per row, and the last row takes what is left.
  for (int i = 0; i < 7; ++i) AddSlide("S" + std::to_string(i));
  ASSERT_TRUE(Publish());
  const std::string page = Page("Slide001.html");
  std::vector<int> cells;
  for (std::size_t row = page.find("<tr>"); row != std::string::npos; row = page.find("<tr>", row + 1))
    cells.push_back(Count(page.substr(row, page.find("</tr>", row) - row), "<td align=center>"));
  EXPECT_EQ(cells, (std::vector<int>{3, 3, 1}));
}

TEST_F(HTMLOutput, MenuWithoutSlidesSaysSo) {
  AddMenu(2);
  vl::test::ScopedScriptedDialogs dialogs;
  dialogs->AnswerMessage(vl::ModalResult::OK);
  ASSERT_TRUE(Publish());
  // The message is shown, and the menu page is still written, without any table row.
  EXPECT_EQ(dialogs->MessageTexts(), std::vector<std::string>{TPrjVisitorOutputHTML::NoSlidesText});
  EXPECT_EQ(Page("Slide001.html").find("<tr"), std::string::npos);
}

struct AltCase {
  std::uint8_t type;
  const char* alt;
};

class AlternateText : public HTMLOutput, public testing::WithParamInterface<AltCase> {};

TEST_P(AlternateText, ComesFromTheChosenSource) {
  alternateTextType_ = GetParam().type;
  TFrameNodeData& slide = AddSlide("Caption <1>");
  slide.Props->ValueByName("Description")->SetString("Said \"so\"");
  ASSERT_TRUE(Publish());
  EXPECT_NE(Page("Slide001.html").find(std::string("alt=\"") + GetParam().alt + "\""), std::string::npos);
}

// Types 0 to 4 give the custom text, the caption, the description, the picture file name and the
// word "Image". Caption and description come out encoded.
INSTANTIATE_TEST_SUITE_P(Types, AlternateText,
                         testing::Values(AltCase{0, "Custom text"}, AltCase{1, "Caption &lt;1&gt;"},
                                         AltCase{2, "Said &quot;so&quot;"}, AltCase{3, "Slide001.BMP"},
                                         AltCase{4, "Image"}));

TEST_F(HTMLOutput, UnknownAlternateTextTypeFailsTheRun) {
  alternateTextType_ = 9;
  AddSlide("A");
  vl::test::ScopedScriptedDialogs dialogs;
  dialogs->AnswerMessage(vl::ModalResult::OK);
  // Type 9 is outside the known range, so the run fails and returns false after one message.
  EXPECT_FALSE(Publish());
  ASSERT_EQ(dialogs->MessageTexts().size(), 1u);
  EXPECT_NE(dialogs->MessageTexts()[0].find("Unknown AlternateTextType"), std::string::npos);
}

TEST_F(HTMLOutput, MenuBackgroundPictureIsWrittenUnderTheMenuName) {
  TMenuNodeData& menu = AddMenu(2);
  const fs::path picture = source_ / "paper.png";
  // An 8 x 6 grey PNG. The menu's background is written under the menu's own page number, as
  // Slide001.BMP.
  WriteFileBytes(picture, vl::picture::EncodeWithFreeImage(vl::Bitmap32(8, 6, 0xFF808080u), "png", 0, "p"));
  menu.SetMediaFilePath(picture.string());
  AddSlide("A");
  ASSERT_TRUE(Publish());
  EXPECT_NE(Page("Slide001.html").find("<body background=\"Slide001.BMP\" bgcolor="), std::string::npos);
  EXPECT_TRUE(fs::exists(dest_ / "Slide001.BMP"));
}

TEST_F(HTMLOutput, HostileCaptionsAndKeptNamesAreEscaped) {
  // With source names kept, the slide's page and picture take the stem "a b&c'd" instead of
  // SlideNNN. In references the space becomes %20 and & becomes &amp;, while the apostrophe stays.
  // The sound keeps its stem, with an upper-case extension.
  keepSourceNames_ = true;
  AddMenu(2);
  TFrameNodeData& slide = AddSlide("<script>alert(1)</script>");
  // A kept source name with characters that must not stand bare in a link.
  const fs::path picture = source_ / "a b&c'd.png";
  WriteFileBytes(picture, vl::picture::EncodeWithFreeImage(vl::Bitmap32(8, 6, 0xFF00FF00u), "png", 0, "p"));
  slide.SetMediaFilePath(picture.string());
  AddAudio("tune&x y.wav");
  AddSlide("After");
  ASSERT_TRUE(Publish());
  const std::string menu = Page("Slide001.html");
  EXPECT_EQ(menu.find("<script>"), std::string::npos);
  EXPECT_NE(menu.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  EXPECT_NE(menu.find("<a href=\"a%20b&amp;c'd.html\">"), std::string::npos) << menu;
  const std::string page = Page("a b&c'd.html");
  EXPECT_NE(page.find("<img src=\"a%20b&amp;c'd.BMP\""), std::string::npos) << page;
  const std::string after = Page("Slide004.html");
  EXPECT_NE(after.find("SRC=\"tune&amp;x%20y.WAV\""), std::string::npos) << after;
}

TEST_F(HTMLOutput, TemplateCellsIncludeFromTheTemplateFolder) {
  // The include tag in the cell template is resolved against the template folder.
  WriteFileBytes(templates_ / "Cell.html", "[%Label|%Link|<#^ part.html>]");
  WriteFileBytes(templates_ / "part.html", "part of the template");
  TMenuNodeData& menu = AddMenu(2);
  menu.SetLayoutTemplate("Cell.html");
  AddSlide("A & B");
  ASSERT_TRUE(Publish());
  EXPECT_NE(Page("Slide001.html").find("[A &amp; B|Slide002.html|part of the template]\r\n"),
            std::string::npos);
}

TEST_F(HTMLOutput, TemplateIncludesHaveADepthLimit) {
  // The template includes itself, so the run stops at the depth limit, fails with one message, and
  // writes no menu page.
  WriteFileBytes(templates_ / "Loop.html", "x<#^ Loop.html>");
  TMenuNodeData& menu = AddMenu(2);
  menu.SetLayoutTemplate("Loop.html");
  AddSlide("A");
  vl::test::ScopedScriptedDialogs dialogs;
  dialogs->AnswerMessage(vl::ModalResult::OK);
  EXPECT_FALSE(Publish());
  ASSERT_EQ(dialogs->MessageTexts().size(), 1u);
  EXPECT_NE(dialogs->MessageTexts()[0].find("Template includes nest deeper than"), std::string::npos);
  EXPECT_FALSE(fs::exists(dest_ / "Slide001.html"));
}

struct BadTemplateCase {
  const char* layout;
  const char* message;
};

class BadTemplate : public HTMLOutput, public testing::WithParamInterface<BadTemplateCase> {};

TEST_P(BadTemplate, FailsTheRun) {
  // The target file exists, so rejecting a path that climbs out of the template folder is about
  // where it points, not about a missing file.
  WriteFileBytes(vl::test::AppDir() / "secret.html", "secret");
  TMenuNodeData& menu = AddMenu(2);
  menu.SetLayoutTemplate(GetParam().layout);
  AddSlide("A");
  vl::test::ScopedScriptedDialogs dialogs;
  dialogs->AnswerMessage(vl::ModalResult::OK);
  EXPECT_FALSE(Publish());
  ASSERT_EQ(dialogs->MessageTexts().size(), 1u);
  // Each failure message starts with the shared prefix and its blank line, followed by the cause.
  EXPECT_EQ(dialogs->MessageTexts()[0].rfind("Slide show output failed. \r\n\r\n", 0), 0u);
  EXPECT_NE(dialogs->MessageTexts()[0].find(GetParam().message), std::string::npos);
}

// Parent-folder paths are refused with either separator.
INSTANTIATE_TEST_SUITE_P(
    Layouts, BadTemplate,
    testing::Values(BadTemplateCase{"Missing.html", "Cannot open file"},
                    BadTemplateCase{"../secret.html", "is not a file of the template folder"},
                    BadTemplateCase{"..\\secret.html", "is not a file of the template folder"}));

// ------------------------------------------------------------------------------ the build

TEST(NavigationPictures, AreInTheProgramFolderAfterTheBuild) {
  // Each navigation picture in the built program folder must decode as a 32 x 32 GIF; the type is
  // chosen by file name only.
  for (const char* name : kNavigationPictures) {
    const fs::path file = fs::path(VL_PROGRAM_DIR) / "Elements" / name;
    ASSERT_TRUE(fs::exists(file)) << file;
    const vl::Bitmap32 picture = vl::picture::DecodeWithFreeImage(
        ReadFileBytes(file), "gif", vl::picture::TypeChoice::NameOnly, file.string());
    EXPECT_EQ(picture.Width(), 32) << name;
    EXPECT_EQ(picture.Height(), 32) << name;
  }
}

}  // namespace
