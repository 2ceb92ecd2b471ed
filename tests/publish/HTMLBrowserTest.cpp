// Published HTML pages as a browser shows them: headless Chromium opens the first page and a menu
// page and draws the slide pictures, and every link and picture reference of every page names a file
// that exists. Chromium comes with scripts/setup.sh; without it the test fails saying so, unless
// VL_NO_BROWSER=1 asks to skip it.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "ScriptedDialogService.h"
#include "TestEnvironment.h"
#include "model/ImageNodes_Prj.h"
#include "model/MediaObject_VL.h"
#include "model/PrjDataSaved_Prj.h"
#include "model/SlideNodes_Prj.h"
#include "publish/PrjVisitorOutputHTML_Prj.h"

namespace fs = std::filesystem;
using vl::test::ReadFileBytes;
using vl::test::WriteFileBytes;

namespace {

constexpr QRgb kFirst = 0xCC2222, kSecond = 0x22AA22, kThird = 0x2244DD;

// The links, picture references and refresh targets of a page, as written.
std::vector<std::string> References(const std::string& page) {
  std::vector<std::string> found;
  const std::regex attribute(R"re(\b(?:href|src|background)\s*=\s*"([^"]*)")re", std::regex::icase);
  for (auto it = std::sregex_iterator(page.begin(), page.end(), attribute); it != std::sregex_iterator();
       ++it)
    found.push_back((*it)[1].str());
  const std::regex refresh(R"re(content\s*=\s*"\d+;URL=([^"]*)")re", std::regex::icase);
  for (auto it = std::sregex_iterator(page.begin(), page.end(), refresh); it != std::sregex_iterator(); ++it)
    found.push_back((*it)[1].str());
  return found;
}

// How many pixels of the screenshot show the colour (JPEG output is compared loosely).
int PixelsLike(const QImage& shot, QRgb colour) {
  int count = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      const QRgb p = shot.pixel(x, y);
      if (std::abs(qRed(p) - qRed(colour)) < 40 && std::abs(qGreen(p) - qGreen(colour)) < 40 &&
          std::abs(qBlue(p) - qBlue(colour)) < 40)
        ++count;
    }
  return count;
}

// A published site: the show's pages in a folder of their own beside the site's start page.
class HTMLPages : public testing::Test {
 protected:
  void SetUp() override {
    const fs::path elements = vl::test::AppDir() / "Elements";
    fs::create_directories(elements);
    for (const char* name : {"None.GIF", "Menu.GIF", "Prev.GIF", "Next.GIF", "Exit.GIF"})
      fs::copy_file(fs::path(VL_PROGRAM_DIR) / "Elements" / name, elements / name,
                    fs::copy_options::overwrite_existing);
    fs::create_directories(vl::test::AppDir() / "MenuThumbsLayoutTemplates");
    site_ = vl::test::MakeTempDir("site");
    dest_ = site_ / "show";
    fs::create_directories(dest_);
    // The page the exit button leads back to, as on a web site that holds the show.
    WriteFileBytes(site_ / "index.html", "<html><body>Site</body></html>");
  }

  // A slide whose background is a picture of one colour.
  void AddSlide(const std::string& name, QRgb colour) {
    const fs::path file = vl::test::MakeTempDir("media") / (name + ".bmp");
    QImage picture(160, 120, QImage::Format_RGB32);
    picture.fill(colour);
    ASSERT_TRUE(picture.save(QString::fromStdString(file.string()), "BMP"));
    auto node = TVLNodeData::CreateOfKind(TVLNodeData::KindFrame, project_.Settings.get(), &project_);
    auto& frame = dynamic_cast<TFrameNodeData&>(*node);
    frame.SetSignature(name);
    static_cast<TVLImageObject*>(frame.GetObject(0))->SetNormPict_FileName(file.string());
    project_.AddNode(std::move(node));
  }
  void AddMenu() {
    auto node = TVLNodeData::CreateOfKind(TVLNodeData::KindMenu, project_.Settings.get(), &project_);
    auto& menu = dynamic_cast<TMenuNodeData&>(*node);
    menu.SetRowCount(2);
    menu.SetMenuWidth(400);
    menu.SetXSpacing(10);
    menu.SetYSpacing(4);
    menu.SetBorderSize(1);
    menu.SetImageWidthPct(100);
    project_.AddNode(std::move(node));
  }

  // A slide, a menu and the two slides it lists, published.
  void AddShow() {
    AddSlide("First", kFirst);
    AddMenu();
    AddSlide("Second", kSecond);
    AddSlide("Third", kThird);
    Publish();
  }

  void Publish() {
    vl::test::ScopedScriptedDialogs dialogs;
    project_.SetFrameWidth(160);
    project_.SetFrameHeight(120);
    project_.Settings->ValueByName("FrameColor")->SetColor(0xFFFFFF);
    auto visitor = ProduceVisitor(TPrjVisitorOutput::PurposeHTML);
    auto& html = dynamic_cast<TPrjVisitorOutputHTML&>(*visitor);
    TPublishSettings settings;
    settings.Purpose = TPrjVisitorOutput::PurposeHTML;
    settings.DestFolder = dest_.string();
    settings.DisplayIconTextInMenus = true;
    settings.HTML.ExitLink = "../index.html";
    settings.HTML.ShowNavigation = true;
    settings.HTML.NavigatorPosition = 1;
    settings.HTML.AlternateTextType = TPrjVisitorOutputHTML::AltCaption;
    html.Setup(&project_, settings);
    ASSERT_TRUE(html.Run(false));
  }

  TPrjDataSaved project_;
  fs::path site_, dest_;
};

// The pages as headless Chromium draws them.
class HTMLBrowser : public HTMLPages {
 protected:
  void SetUp() override {
    browser_ = QStandardPaths::findExecutable("chromium").toStdString();
    if (browser_.empty()) {
      const char* skip = std::getenv("VL_NO_BROWSER");
      if (skip != nullptr && std::string(skip) == "1") GTEST_SKIP() << "VL_NO_BROWSER=1: no browser test";
      FAIL()
          << "Chromium is not installed: run scripts/setup.sh as root to install it (or set VL_NO_BROWSER=1 "
             "to skip the browser tests)";
    }
    HTMLPages::SetUp();
  }

  // What the browser shows of the page.
  QImage Screenshot(const fs::path& page) {
    const fs::path shot = vl::test::MakeTempDir("shot") / "page.png";
    QProcess chromium;
    chromium.setProcessChannelMode(QProcess::MergedChannels);
    // Without a sandbox of its own, since the tests may run as root.
    chromium.start(QString::fromStdString(browser_),
                   {"--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars", "--no-first-run",
                    "--force-device-scale-factor=1",
                    QString::fromStdString("--user-data-dir=" + vl::test::MakeTempDir("profile").string()),
                    QString::fromStdString("--screenshot=" + shot.string()), "--window-size=600,500",
                    QUrl::fromLocalFile(QString::fromStdString(page.string())).toString()});
    EXPECT_TRUE(chromium.waitForStarted(10000));
    const bool ended = chromium.waitForFinished(90000);
    if (!ended) chromium.kill();
    const std::string output = chromium.readAll().toStdString();
    EXPECT_TRUE(ended) << "the browser does not end: " << output;
    EXPECT_EQ(chromium.exitCode(), 0) << output;
    QImage image(QString::fromStdString(shot.string()));
    EXPECT_FALSE(image.isNull()) << "no screenshot: " << output;
    return image;
  }

  std::string browser_;
};

TEST_F(HTMLBrowser, TheFirstPageShowsTheWholeSlidePicture) {
  AddShow();
  ASSERT_EQ(OutputStartPage(), (dest_ / "Slide001.html").string());

  const QImage first = Screenshot(dest_ / "Slide001.html");

  EXPECT_GE(PixelsLike(first, kFirst), 160 * 120 * 9 / 10);
  EXPECT_EQ(PixelsLike(first, kSecond), 0);
}

TEST_F(HTMLBrowser, AMenuPageShowsTheThumbnailsOfItsSlides) {
  AddShow();

  const QImage menu = Screenshot(dest_ / "Slide002.html");

  EXPECT_GE(PixelsLike(menu, kSecond), 160 * 120 / 2);
  EXPECT_GE(PixelsLike(menu, kThird), 160 * 120 / 2);
  EXPECT_EQ(PixelsLike(menu, kFirst), 0) << "the menu lists only the slides after it";
}

TEST_F(HTMLPages, EveryLinkAndPictureOfEveryPageIsAFileOfTheOutput) {
  AddShow();

  int pages = 0, references = 0;
  for (const auto& entry : fs::directory_iterator(dest_)) {
    if (entry.path().extension() != ".html") continue;
    ++pages;
    SCOPED_TRACE(entry.path().filename().string());
    for (const std::string& reference : References(ReadFileBytes(entry.path()))) {
      ++references;
      const std::string decoded =
          QUrl::fromPercentEncoding(QByteArray::fromStdString(reference)).toStdString();
      EXPECT_EQ(decoded.find(':'), std::string::npos) << reference << " stays inside the site";
      EXPECT_TRUE(fs::is_regular_file(dest_ / decoded)) << reference;
    }
  }
  EXPECT_EQ(pages, 4);
  // Each page names at least its picture and the navigation pictures.
  EXPECT_GE(references, pages * 5);
}

}  // namespace
