// The EXIF viewer's form offscreen: its pages, the IPTC fields and their byte limits, OK writing
// them, the tag picker, the XML copy, and the command that opens it.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QValidator>
#include <algorithm>
#include <csignal>

#include "ExifFixtures.h"
#include "JpegFixtures.h"
#include "ScriptedDialogService.h"
#include "TestEnvironment.h"
#include "editor/tools/ExifCommand_VL.h"
#include "editor/tools/ExifF_VL.h"
#include "editor/tools/ExifTagPickDlg_VL.h"
#include "platform/metadata/TiffMetadata.h"
#include "platform/picture/FreeImageCodec.h"

using vl::test::CameraJpeg;
using vl::test::PhotoSpec;

namespace {

// Writes the generated JPEG into a file in the test's temporary photos directory and returns its
// path; the name can be changed, as the raw-switch test does for its file without Exif.
std::string WritePhoto(const PhotoSpec& spec, const std::string& name = "photo.jpg") {
  const auto path = vl::test::MakeTempDir("photos") / name;
  vl::test::WriteFileBytes(path, CameraJpeg(spec));
  return path.string();
}

}  // namespace

// Each case builds its file, loads it into a new form and shows it, then checks which page opens,
// which of the IPTC panel and the no-IPTC notice is hidden, which actions and buttons are on, how
// many edits there are, and that the EXIF memo holds the expected line but cannot be typed in.
TEST(ExifForm, ShowsTheStartPageAndTheIptcPanelByWhatTheFileHolds) {
  struct Case {
    const char* what;
    bool iptc;
    bool tiff;
    const char* page;
    const char* exifLine;
  };
  // The TIFF case expects only ": Ann", so the test holds the artist's value and not the label the
  // viewer gives it.
  const Case cases[] = {
      {"JPEG with IPTC", true, false, "IPTCTabSheet", "Manufacturer: FUJIFILM"},
      {"JPEG with EXIF only", false, false, "ExifTabSheet", "Manufacturer: FUJIFILM"},
      {"TIFF with IPTC", true, true, "IPTCTabSheet", ": Ann"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string file;
    if (c.tiff) {
      file = (vl::test::MakeTempDir("photos") / "scan.tif").string();
      vl::test::WriteFileBytes(file, vl::test::TiffWithMetadata("Ann", "Boats"));
    } else {
      PhotoSpec spec;
      if (c.iptc) spec.Iptc = {{"Caption", "Boats"}, {"City", "Bergen"}};
      file = WritePhoto(spec);
    }
    TExifForm form;
    form.LoadFile(file);
    form.show();
    EXPECT_EQ(form.PageControl->currentWidget()->objectName(), c.page);
    EXPECT_EQ(form.IPTCScrollBox->isHidden(), !c.iptc);
    EXPECT_EQ(form.NoIPTCPanel->isHidden(), c.iptc);
    // The notice's text is checked in every case, also when the notice is hidden.
    EXPECT_EQ(form.NoIPTCPanel->text(), "No IPTC info available");
    EXPECT_EQ(form.IPTCAsXMLAction->isEnabled(), c.iptc);
    EXPECT_TRUE(form.TagsAction->isEnabled());
    const auto* tagsButton = form.findChild<QPushButton*>("TagsActionButton");
    ASSERT_NE(tagsButton, nullptr);
    EXPECT_EQ(tagsButton->text(), "Select IPTC Fields...");
    EXPECT_TRUE(tagsButton->isEnabled());
    // Zero edits without IPTC; the TIFF carries only its caption, so one; the JPEG was given
    // Caption and City, so two.
    EXPECT_EQ(form.IptcEdits().size(), c.iptc ? (c.tiff ? 1u : 2u) : 0u);
    for (const QLineEdit* edit : form.IptcEdits()) EXPECT_FALSE(edit->isReadOnly());
    EXPECT_TRUE(form.EXIFMemo->toPlainText().contains(c.exifLine));
    EXPECT_TRUE(form.EXIFMemo->isReadOnly());
  }
}

// The comment button asks for the EXIF user comment; OK writes it into the file with the IPTC
// fields, Cancel drops it, and an OK without a new comment leaves the EXIF as it was.
TEST(ExifForm, TheCommentButtonAsksForTheCommentAndOkWritesItWithTheFields) {
  PhotoSpec spec;
  spec.UserComment = "Taken by Ann";
  spec.Iptc = {{"Caption", "Boats"}};
  const std::string file = WritePhoto(spec);
  const std::string before = vl::test::ReadFileBytes(file);
  // EXPECT rather than ASSERT inside the lambda, because gtest's ASSERT macros only work in
  // functions returning void; each caller then asserts on the returned pointer.
  const auto commentButton = [](TExifForm& form) {
    auto* button = form.findChild<QPushButton*>("EditEXIFCommentActionButton");
    EXPECT_NE(button, nullptr);
    return button;
  };

  {  // Only the fields edited: the Exif segment stays byte for byte.
    TExifForm form;
    form.LoadFile(file);
    form.show();
    EXPECT_TRUE(form.EXIFMemo->toPlainText().contains("Taken by Ann"));
    form.IptcEdits()[0]->setText("Boats at dusk");
    form.OKButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    const std::string after = vl::test::ReadFileBytes(file);
    // Comparing every 0xE1 segment before and after shows that an OK with only a field changed
    // left the Exif untouched.
    EXPECT_EQ(vl::test::SegmentsWithMarker(after, 0xE1), vl::test::SegmentsWithMarker(before, 0xE1));
    EXPECT_EQ(vl::test::IptcOf(after),
              (std::vector<std::pair<std::string, std::string>>{{"Caption", "Boats at dusk"}}));
  }
  // The file as the first block left it, which the Cancel block must keep.
  const std::string edited = vl::test::ReadFileBytes(file);
  {  // A comment answered, then Cancel: nothing is written.
    // The scripted dialogs give the input box its answer, so clicking the comment button asks
    // nothing of a person.
    vl::test::ScopedScriptedDialogs dialogs;
    dialogs->AnswerInput("Lost on Cancel");
    TExifForm form;
    form.LoadFile(file);
    form.show();
    QPushButton* button = commentButton(form);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Edit EXIF User Comment...");
    ASSERT_TRUE(button->isEnabled());
    button->click();
    form.CancelButton->click();
    // Equal to the bytes before: Cancel dropped the answered comment and wrote nothing.
    EXPECT_EQ(vl::test::ReadFileBytes(file), edited);
  }
  {  // A comment answered, a field edited, then OK: both are in the file.
    vl::test::ScopedScriptedDialogs dialogs;
    dialogs->AnswerInput("Taken by Ann at the pier");
    TExifForm form;
    form.LoadFile(file);
    form.show();
    QPushButton* button = commentButton(form);
    ASSERT_NE(button, nullptr);
    button->click();
    // One input dialog was asked, with this caption and prompt; the prompt names the
    // 2000-character limit.
    ASSERT_EQ(dialogs->Recorded().size(), 1u);
    EXPECT_EQ(dialogs->Recorded()[0].caption, "Enter EXIF comment:");
    EXPECT_EQ(dialogs->Recorded()[0].prompt, "Enter a new comment (limited to 2000 characters )");
    form.IptcEdits()[0]->setText("Boats at night");
    form.OKButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // No answer is left over, so the button asked once and used the queued comment.
    EXPECT_EQ(dialogs->PendingAnswers(), 0u);
  }
  // After both blocks the coded picture is the original's, the caption holds the last edit, and a
  // fresh form reads the new comment next to the camera's other tags.
  const std::string after = vl::test::ReadFileBytes(file);
  EXPECT_EQ(vl::test::ScanData(after), vl::test::ScanData(before));
  EXPECT_EQ(vl::test::IptcOf(after),
            (std::vector<std::pair<std::string, std::string>>{{"Caption", "Boats at night"}}));
  TExifForm reread;
  reread.LoadFile(file);
  EXPECT_TRUE(reread.EXIFMemo->toPlainText().contains("Taken by Ann at the pier"));
  EXPECT_TRUE(reread.EXIFMemo->toPlainText().contains("Manufacturer: FUJIFILM"));
}

TEST(ExifForm, TheRawSwitchShowsTheValuesAsStoredAndBack) {
  PhotoSpec spec;
  // Motorola order, so the raw values must be read big-endian to come out right.
  spec.BigEndian = true;
  TExifForm form;
  form.LoadFile(WritePhoto(spec));
  QCheckBox* raw = form.RawValuesCheckBox;
  ASSERT_EQ(raw, form.findChild<QCheckBox*>("RawValuesCheckBox"));
  EXPECT_TRUE(raw->isEnabled());
  EXPECT_FALSE(raw->isChecked());
  const QString readable = form.EXIFMemo->toPlainText();
  const QStringList readableLines = readable.split('\n');
  // The readable view adds the unit " sec." to the exposure time; the raw view below shows the
  // bare fraction.
  EXPECT_TRUE(readableLines.contains("Exposure Time: 1/125 sec."));

  raw->click();
  const QStringList rawLines = form.EXIFMemo->toPlainText().split('\n');
  EXPECT_TRUE(rawLines.contains("Exposure Time: 1/125"));
  EXPECT_TRUE(rawLines.contains("ISO Speed Ratings: 200"));
  // Raw ASCII values are shown in quotes.
  EXPECT_TRUE(rawLines.contains("Model: \"FinePix X100\""));
  EXPECT_FALSE(rawLines.contains("Exposure Time: 1/125 sec."));
  // Clicking the box switches the viewer behind the form, not only the memo's text.
  EXPECT_TRUE(form.Viewer().RawValues());

  raw->click();
  // A second click gives back exactly the readable text.
  EXPECT_EQ(form.EXIFMemo->toPlainText(), readable);

  TExifForm plain;
  PhotoSpec none;
  none.Exif = false;
  plain.LoadFile(WritePhoto(none, "plain.jpg"));
  // Without an Exif segment the raw switch is disabled.
  EXPECT_FALSE(plain.RawValuesCheckBox->isEnabled());
}

TEST(ExifForm, EditsRefuseTextsBeyondTheFieldsBytes) {
  PhotoSpec spec;
  // The validator counts UTF-8 bytes, not characters: "ÅX" is three bytes and passes, "ÅXY" is
  // four and is refused like "SWED".
  spec.Iptc = {{"CountryCode", "NOR"}};  // three bytes at most
  TExifForm form;
  form.LoadFile(WritePhoto(spec));
  const QValidator* validator = form.IptcEdits().at(0)->validator();
  ASSERT_NE(validator, nullptr);
  struct Case {
    QString text;
    QValidator::State state;
  };
  for (const Case& c :
       {Case{"SWE", QValidator::Acceptable}, Case{"SWED", QValidator::Invalid},
        Case{QString::fromUtf8("\xC3\x85X"), QValidator::Acceptable},  // Å is two bytes in UTF-8
        Case{QString::fromUtf8("\xC3\x85XY"), QValidator::Invalid}}) {
    // validate takes the text and position by non-const reference, so each case works on a copy.
    QString text = c.text;
    int pos = 0;
    EXPECT_EQ(validator->validate(text, pos), c.state) << c.text.toStdString();
  }
}

TEST(ExifForm, FailedWriteKeepsTheDialogOpenAndSaysSo) {
  PhotoSpec spec;
  spec.Iptc = {{"Caption", "Boats"}};
  const std::string file = WritePhoto(spec);
  const std::string before = vl::test::ReadFileBytes(file);
  vl::test::ScopedScriptedDialogs dialogs;
  // The scripted OK answers the error message the failed write is expected to show.
  dialogs->AnswerMessage(vl::ModalResult::OK);
  TExifForm form;
  form.LoadFile(file);
  form.show();
  // 1500 characters make the file larger than it is now, which the size limit set below forbids.
  form.IptcEdits()[0]->setText(QString(1500, 'x'));
  // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the test
  // process.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  // Only the soft limit is lowered, to the file's present size, so reading still works while no
  // file the process writes can grow past it.
  small.rlim_cur = before.size();
  setrlimit(RLIMIT_FSIZE, &small);
  form.OKButton->click();
  // The old limit comes back at once, before the file is read for the checks.
  setrlimit(RLIMIT_FSIZE, &old);
  // The dialog stays open, one message was shown, and the file keeps its bytes.
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(dialogs->MessageTexts().size(), 1u);
  EXPECT_EQ(vl::test::ReadFileBytes(file), before);
}

// The tag picker as a person uses it: the tag of that name chosen among those available, then
// Include; false when the picker does not offer it.
static bool IncludeTag(TTagPickDlg& dialog, const char* name) {
  const auto items = dialog.SrcList->findItems(name, Qt::MatchExactly);
  // No match or more than one: nothing is selected or moved.
  if (items.size() != 1) return false;
  items[0]->setSelected(true);
  dialog.IncludeBtn->click();
  return true;
}
TEST(ExifForm, ChosenFieldsKeepTypedTextsAndAreWrittenOnOk) {
  PhotoSpec spec;
  spec.Iptc = {{"Caption", "Boats"}};
  const std::string file = WritePhoto(spec);
  TExifForm form;
  // A fixed clock, so any date or time the viewer stamps is known.
  form.Viewer().Clock = [] { return vl::metadata::CivilTime{2025, 3, 4, 5, 6, 7}; };
  form.LoadFile(file);
  form.IptcEdits()[0]->setText("Boats at dusk");
  QString title;
  // Runs in place of the modal picker: records its title and adds City.
  form.RunTagPicker = [&](TTagPickDlg& dialog) {
    title = dialog.windowTitle();
    return IncludeTag(dialog, "City");
  };
  form.TagsAction->trigger();
  EXPECT_EQ(title, "Select IPTC Fields");
  // City's edit comes after Caption's and starts empty, while the caption typed before the picker
  // survives.
  ASSERT_EQ(form.IptcEdits().size(), 2u);
  EXPECT_EQ(form.IptcEdits()[0]->text(), "Boats at dusk");
  EXPECT_EQ(form.IptcEdits()[1]->text(), "");
  form.IptcEdits()[1]->setText("Bergen");
  form.OKButton->click();
  EXPECT_EQ(
      vl::test::IptcOf(vl::test::ReadFileBytes(file)),
      (std::vector<std::pair<std::string, std::string>>{{"Caption", "Boats at dusk"}, {"City", "Bergen"}}));
}

// A JPEG or TIFF that had no IPTC gets its creation date and time with the first fields chosen for
// it, although the picker left them among the tags not chosen.
TEST(ExifForm, FirstIptcOfAFileCarriesItsCreationDateAndTime) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  PhotoSpec bare;
  bare.Exif = false;
  // Neither file has IPTC: the JPEG is bare and the TIFF is FreeImage's encoding of a plain
  // picture.
  const Case cases[] = {
      {"photo.jpg", CameraJpeg(bare)},
      {"scan.tif", vl::picture::EncodeWithFreeImage(vl::test::CornerMarkedPicture(), "tif", 0, "scan.tif")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = vl::test::MakeTempDir("photos") / c.name;
    vl::test::WriteFileBytes(path, c.bytes);
    TExifForm form;
    form.Viewer().Clock = [] { return vl::metadata::CivilTime{2025, 3, 4, 5, 6, 7}; };
    form.LoadFile(path.string());
    // Empty at first: the picker, not the file, brings the fields.
    ASSERT_TRUE(form.IptcEdits().empty());
    form.RunTagPicker = [](TTagPickDlg& dialog) { return IncludeTag(dialog, "City"); };
    form.TagsAction->trigger();
    ASSERT_FALSE(form.IptcEdits().empty());
    // back() is City's edit, since the stamped date and time come before the chosen fields.
    form.IptcEdits().back()->setText("Bergen");
    form.OKButton->click();

    const std::string after = vl::test::ReadFileBytes(path);
    std::vector<std::pair<std::string, std::string>> iptc;
    // The JPEG is read back through libiptcdata, the TIFF through ReadTiffMetadata.
    if (c.name == std::string("photo.jpg")) {
      iptc = vl::test::IptcOf(after);
    } else {
      // FreeImage, which wrote none of it, reads it back.
      for (const vl::metadata::MetadataLine& line : vl::metadata::ReadTiffMetadata(after).Iptc)
        iptc.emplace_back(line.Key, line.Value);
    }
    // FreeImage reads a time with its zone after it ("050607+0000").
    const auto holds = [&](const std::string& key, const std::string& value) {
      // rfind from position 0 can only match at the start, so this is a prefix test that lets the
      // zone suffix pass.
      return std::any_of(iptc.begin(), iptc.end(), [&](const auto& entry) {
        return entry.first == key && entry.second.rfind(value, 0) == 0;
      });
    };
    EXPECT_TRUE(holds("DateCreated", "20250304"));
    EXPECT_TRUE(holds("TimeCreated", "050607"));
    EXPECT_TRUE(holds("City", "Bergen"));
  }
}

TEST(ExifForm, CopiesTheMetadataAsXml) {
  PhotoSpec spec;
  spec.Iptc = {{"Caption", "Fish & Chips"}};
  TExifForm form;
  form.LoadFile(WritePhoto(spec));
  // The action puts the XML on the clipboard, which is read back here.
  form.IPTCAsXMLAction->trigger();
  const QString xml = QGuiApplication::clipboard()->text();
  EXPECT_TRUE(xml.startsWith("<?xml")) << xml.toStdString();
  // The ampersand in the caption must come out escaped as &amp;, and the dataset carries both its
  // name and its description.
  EXPECT_TRUE(
      xml.contains("<dataset name=\"Caption\" description=\"Caption/Abstract\">Fish &amp; Chips</dataset>"))
      << xml.toStdString();
}

TEST(ExifCommand, OpensJpegAndTiffFilesAndExplainsOtherKinds) {
  vl::test::ScopedScriptedDialogs dialogs;
  dialogs->AnswerMessage(vl::ModalResult::OK);
  bool shown = false;
  // A PNG path: the callback is never called, and the scripted OK answers the one message.
  ExifCommandExecute("/pictures/slide.png", "IPTC/EXIF File Information", nullptr,
                     [&](TExifForm&) { shown = true; });
  EXPECT_FALSE(shown);
  ASSERT_EQ(dialogs->MessageTexts().size(), 1u);
  EXPECT_TRUE(dialogs->MessageTexts()[0].starts_with(
      "Only jpeg and tiff files contains IPTC and/or EXIF information. \r\nIt is not possible to use the "
      "\"IPTC/EXIF File Information\" feature on files in other image formats"));

  // An upper-case .JPEG extension is still taken; the default spec has Exif, which the callback
  // checks.
  const std::string file = WritePhoto({}, "photo.JPEG");
  ExifCommandExecute(file, "IPTC/EXIF File Information", nullptr, [&](TExifForm& form) {
    shown = true;
    EXPECT_EQ(form.windowTitle(), "IPTC/EXIF File Information");
    EXPECT_TRUE(form.Viewer().HasExif());
  });
  EXPECT_TRUE(shown);
}
