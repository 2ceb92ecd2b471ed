/*
 * Drives the real image slide settings dialog, which CreateNodeSettingsPage builds over a
 * FakeEditStrip project. The tests cover how varying values show under a multiple selection,
 * typing through synthetic key events, the inherit switch, choosing a transition group, picking
 * audio files and the index slide page. Helpers build a request from every project item, find a
 * control's buddy label, and make the form the active window so focus and keys reach the edit.
 */
#include "editor/pages/EditThumbnailF.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "PagesTestSupport.h"
#include "ScriptedDialogService.h"
#include "TestEnvironment.h"
#include "editor/pages/EditImageThumbnailF.h"
#include "editor/pages/EditMenuThumbnailF.h"
#include "editor/project/UndoHandler_VL.h"
#include "platform/widgets/kestroVisualGroup.h"

namespace {

using pagestest::TimeOut;

// Returns the first label whose buddy is the control, or nullptr when no label leads it.
QLabel* LeadOf(QWidget& form, QWidget* control) {
  for (QLabel* label : form.findChildren<QLabel*>())
    if (label->buddy() == control) return label;
  return nullptr;
}

// Types the digits as the keyboard would.
void TypeDigits(QWidget* widget, const std::string& digits) {
  for (const char digit : digits) {
    // Each digit maps to its Qt key by offset from Key_0, so '6' becomes Key_6, and the character
    // also travels as the event text.
    const auto key = static_cast<Qt::Key>(Qt::Key_0 + (digit - '0'));
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(QChar(digit)));
    // sendEvent delivers at once, so each press and release is handled before the next digit.
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(QChar(digit)));
    QApplication::sendEvent(widget, &release);
  }
}

// Shows the form as the active window, so the keyboard focus can move inside it.
void ShowActive(QWidget& form) {
  form.show();
  form.activateWindow();
  // Activation arrives through the event loop, so events are served until the form is the active
  // window; a failure is only recorded and the test goes on.
  EXPECT_TRUE(vl::test::ServeUntil([&] { return QApplication::activeWindow() == &form; }));
}

// The request targets every project item, not just the selection; MultiSelection is set when the
// project holds more than one item, and item 0 is the current node.
TNodeSettingsRequest RequestFor(FakeEditStrip& strip) {
  TNodeSettingsRequest request;
  request.Current = strip.Project().GetItem(0);
  request.KindCaption = "Image Slide";
  request.InProject = true;
  request.MultiSelection = strip.Project().GetCount() > 1;
  for (int i = 0; i < strip.Project().GetCount(); ++i)
    request.Targets.push_back(strip.Project().GetItem(i)->Props.get());
  return request;
}

std::unique_ptr<TEditImageThumbnailForm> FormFor(FakeEditStrip& strip) {
  // The factory returns the base page; ownership is moved to a pointer of the image form type, and
  // EXPECT_NE records any other kind.
  std::unique_ptr<TNodeSettingsPage> page = CreateNodeSettingsPage(RequestFor(strip));
  auto* form = dynamic_cast<TEditImageThumbnailForm*>(page.release());
  EXPECT_NE(form, nullptr);
  return std::unique_ptr<TEditImageThumbnailForm>(form);
}

// With time-outs 5, 5 and 7 the edit is empty and its lead is italic with the hint; the transition
// group is shared, so its lead stays plain.
TEST(EditThumbnailFormTest, VaryingSecondsShowEmptyWithAnItalicLabelAndTheHint) {
  FakeEditStrip strip;
  pagestest::AddTimedSlides(strip, {5, 5, 7});
  std::unique_ptr<TEditImageThumbnailForm> form = FormFor(strip);
  form->FormShow();
  // Under a multiple selection the kind caption from the request is followed by a suffix in the
  // title.
  EXPECT_EQ(form->windowTitle().toStdString(), "Edit Image Slide Settings MULTIBLE SELECTED!");
  EXPECT_TRUE(form->TimeOutSecsDBEdit->text().isEmpty());
  QLabel* label = LeadOf(*form, form->TimeOutSecsDBEdit);
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(label->font().italic());
  EXPECT_NE(label->toolTip().toStdString().find(TEditPropsUtils::VariesHint), std::string::npos);
  EXPECT_FALSE(LeadOf(*form, form->WipeGroupComboBox)->font().italic());
  // The captions differ too: their group is the edit's lead.
  EXPECT_TRUE(form->CaptionGroup->font().italic());
  EXPECT_NE(form->CaptionGroup->toolTip().toStdString().find(TEditPropsUtils::VariesHint), std::string::npos);

  // Accepting without an edit leaves each slide's own time-out.
  form->accept();
  EXPECT_EQ(TimeOut(strip, 0), 5);
  EXPECT_EQ(TimeOut(strip, 1), 5);
  EXPECT_EQ(TimeOut(strip, 2), 7);
}

TEST(EditThumbnailFormTest, TypingSixAndOKSetsEverySlideOnce) {
  FakeEditStrip strip;
  pagestest::AddTimedSlides(strip, {5, 5, 7});
  std::unique_ptr<TEditImageThumbnailForm> form = FormFor(strip);
  form->FormShow();
  ShowActive(*form);
  // More reveals the time-out group and relabels its button; the edit has to be visible before it
  // can take focus.
  form->MoreButtonClick();
  EXPECT_TRUE(form->TimeOutGroupBox->isVisible());
  EXPECT_EQ(form->MoreButton->text().toStdString(), "<< &Less");
  form->TimeOutSecsDBEdit->setFocus();
  ASSERT_TRUE(vl::test::ServeUntil([&] { return form->TimeOutSecsDBEdit->hasFocus(); }));
  // The keys reach the edit as typed input, so the form's change handlers run as they would for
  // the user.
  TypeDigits(form->TimeOutSecsDBEdit, "6");
  form->OKButton->click();
  EXPECT_EQ(form->result(), QDialog::Accepted);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(TimeOut(strip, i), 6) << i;

  // A second accept writes nothing again.
  strip.Project().GetItem(0)->Props->ValueByName("TimeOutSecs")->SetInt(9);
  form->accept();
  EXPECT_EQ(TimeOut(strip, 0), 9);
}

// The saved file is compared byte for byte with one the model writes itself for time-outs 6, 6 and
// 6 under a project value of 5, so the dialog leaves no other keys or values.
TEST(EditThumbnailFormTest, AfterOKAndSaveTheNodeKeysMatchTheModelsOwnWriting) {
  const std::filesystem::path folder = vl::test::MakeTempDir("projects");
  FakeEditStrip edited;
  pagestest::AddTimedSlides(edited, {5, 5, 7});
  // The first slide takes the project's 5: after typing it holds a value of its own like the others.
  edited.Project().Settings->ValueByName("TimeOutSecs")->SetInt(5);
  // Slide 0 inherits the project's 5, so the form loads effective values 5, 5 and 7.
  edited.Project().GetItem(0)->Props->ValueByName("TimeOutSecs")->SetInherited();
  std::unique_ptr<TEditImageThumbnailForm> form = FormFor(edited);
  form->FormShow();
  ShowActive(*form);
  form->MoreButtonClick();
  form->TimeOutSecsDBEdit->setFocus();
  ASSERT_TRUE(vl::test::ServeUntil([&] { return form->TimeOutSecsDBEdit->hasFocus(); }));
  TypeDigits(form->TimeOutSecsDBEdit, "6");
  form->OKButton->click();
  edited.Project().SaveToIniFile((folder / "edited.vlp").string());

  FakeEditStrip golden;
  pagestest::AddTimedSlides(golden, {6, 6, 6});
  golden.Project().Settings->ValueByName("TimeOutSecs")->SetInt(5);
  golden.Project().SaveToIniFile((folder / "golden.vlp").string());

  const std::string text = vl::test::ReadFileBytes(folder / "edited.vlp");
  EXPECT_EQ(text, vl::test::ReadFileBytes(folder / "golden.vlp"));
  size_t count = 0;
  // Each search restarts one byte past the last hit; three hits mean each slide, including the one
  // that had inherited, stores its own 6.
  for (size_t at = text.find("TimeOutSecs=6"); at != std::string::npos;
       at = text.find("TimeOutSecs=6", at + 1))
    ++count;
  EXPECT_EQ(count, 3u);
}

// Checking inherit fetches the project's 12 into the empty edit after one confirmation. OK then
// turns every slide into an inheriting slide with no value of its own.
TEST(EditThumbnailFormTest, CheckingInheritShowsTheProjectsSecondsAndOKMakesEverySlideInherit) {
  FakeEditStrip strip;
  pagestest::AddTimedSlides(strip, {5, 5, 7});
  strip.Project().Settings->ValueByName("TimeOutSecs")->SetInt(12);
  std::unique_ptr<TEditImageThumbnailForm> form = FormFor(strip);
  form->FormShow();
  form->MoreButtonClick();
  ASSERT_TRUE(form->TimeOutSecsDBEdit->text().isEmpty());
  // The confirmation is queued only after FormShow, and its single answer is used by the inherit
  // click.
  vl::test::ScopedScriptedDialogs dialogs;
  dialogs->AnswerMessage(vl::ModalResult::OK);
  form->InheritTimeOutSecsDBCheckBox->click();
  EXPECT_EQ(form->TimeOutSecsDBEdit->text().toStdString(), "12");
  EXPECT_TRUE(form->InheritTimeOutSecsDBCheckBox->isChecked());
  ASSERT_EQ(dialogs->MessageTexts().size(), 1u);
  EXPECT_NE(dialogs->MessageTexts()[0].find("'Seconds to next slide' to be inherited"), std::string::npos);

  form->OKButton->click();
  for (int i = 0; i < 3; ++i) {
    TPropValue* seconds = strip.Project().GetItem(i)->Props->ValueByName("TimeOutSecs");
    EXPECT_TRUE(seconds->IsInherited()) << i;
    EXPECT_FALSE(seconds->HasValue) << i;
  }
  // Inheriting slides follow a later change of the project's setting.
  strip.Project().Settings->ValueByName("TimeOutSecs")->SetInt(20);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(TimeOut(strip, i), 20) << i;
}

// Both slides share group 1 but hold transitions 2 and 3, so the transition list starts with no
// current item.
TEST(EditThumbnailFormTest, AGroupPickedInTheListShowsItsFirstTransitionAlsoWhenTheSlidesDiffered) {
  FakeEditStrip strip;
  pagestest::AddTimedSlides(strip, {5, 5});
  for (int i = 0; i < 2; ++i) strip.Project().GetItem(i)->Props->ValueByName("WipeGroupIdx")->SetInt(1);
  strip.Project().GetItem(0)->Props->ValueByName("WipeIdx")->SetInt(2);
  strip.Project().GetItem(1)->Props->ValueByName("WipeIdx")->SetInt(3);
  std::unique_ptr<TEditImageThumbnailForm> form = FormFor(strip);
  form->FormShow();
  ASSERT_EQ(form->TransitionDBLookupComboBox->currentIndex(), -1);  // the slides differ

  QComboBox* groups = form->WipeGroupComboBox;
  const int item = groups->findData(2);
  ASSERT_GE(item, 0);
  groups->setCurrentIndex(item);
  // setCurrentIndex alone does not emit activated, so the signal is emitted by hand to run the
  // form's handler for a user's pick.
  emit groups->activated(item);  // as the user's pick
  QComboBox* wipes = form->TransitionDBLookupComboBox;
  ASSERT_GT(wipes->count(), 0);
  // The new group's transition with data 0 becomes current and the inherit switch is cleared; OK
  // then writes group 2 and transition 0 to both slides.
  EXPECT_EQ(wipes->currentIndex(), wipes->findData(0));
  EXPECT_FALSE(wipes->currentText().isEmpty());
  EXPECT_FALSE(form->InheritWipeIdxDBCheckBox->isChecked());

  form->OKButton->click();
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(strip.Project().GetItem(i)->Props->ValueByName("WipeGroupIdx")->GetInt(), 2) << i;
    EXPECT_EQ(strip.Project().GetItem(i)->Props->ValueByName("WipeIdx")->GetInt(), 0) << i;
  }
}

// The scripted file dialog answers with two files. PendingAudio keeps them in the dialog's order,
// z before a, and the recorded request asks for several files with both letter cases of the
// extension in its filter.
TEST(EditThumbnailFormTest, AddAudioAsksForSeveralAudioFilesInBothLetterCases) {
  FakeEditStrip strip;
  pagestest::AddTimedSlides(strip, {5});
  std::unique_ptr<TEditImageThumbnailForm> form = FormFor(strip);
  form->FormShow();
  EXPECT_FALSE(form->AddAudioButton->isHidden());
  vl::test::ScopedScriptedDialogs dialogs;
  vl::FileDialogAnswer answer;
  answer.accepted = true;
  answer.files = {"/music/z.wav", "/music/a.WAV"};
  dialogs->AnswerFile(answer);
  dialogs->AnswerMessage(vl::ModalResult::OK);
  form->AddAudioButtonClick();
  EXPECT_EQ(form->PendingAudio(), answer.files);
  ASSERT_FALSE(dialogs->Recorded().empty());
  const vl::FileDialogRequest& request = dialogs->Recorded()[0].file;
  EXPECT_EQ(request.title, "Select Audio Files");
  EXPECT_TRUE(request.allowMultiple);
  EXPECT_NE(request.filter.find("*.wav;*.WAV"), std::string::npos) << request.filter;
}

}  // namespace

namespace {

// For a menu node the factory builds the index slide form, which opens on its layout tab and loads
// RowCount 3; a 5 set in its table is written back by accept.
TEST(EditThumbnailFormTest, TheIndexSlidePageShowsItsBackgroundPagesAndWritesItsLayoutOnOK) {
  FakeEditStrip strip;
  strip.Project().AddNode(
      TVLNodeData::CreateOfKind(TVLNodeData::KindMenu, strip.Project().Settings.get(), nullptr));
  strip.Project().GetItem(0)->Props->ValueByName("RowCount")->SetInt(3);
  TNodeSettingsRequest request = RequestFor(strip);
  request.KindCaption = "Menu Slide";
  std::unique_ptr<TNodeSettingsPage> page = CreateNodeSettingsPage(request);
  // page keeps ownership here, so the cast pointer is only borrowed.
  auto* form = dynamic_cast<TEditMenuThumbnailForm*>(page.get());
  ASSERT_NE(form, nullptr);
  form->FormShow();
  EXPECT_EQ(form->PageControl->currentWidget(), form->LayoutTab);
  EXPECT_EQ(form->BackgroundTab->layout()->count(), 2);
  EXPECT_EQ(form->Page().Table().FieldByName("RowCount").AsInteger(), 3);

  form->Page().Table().FieldByName("RowCount").SetAsInteger(5);
  form->accept();
  EXPECT_EQ(strip.Project().GetItem(0)->Props->ValueByName("RowCount")->GetInt(), 5);
}

}  // namespace
