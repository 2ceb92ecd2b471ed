/*
 * Tests that record binders and the TksDB controls show a RecordBuffer's fields without writing
 * them, and write back only on user actions. Page builds a record of six fields and fills it under
 * LoadingScope, as a property page does, while its OnFieldChange logs each written field name.
 * Input reaches the widgets as key and mouse events sent straight to them. The cases cover null
 * and inverted booleans, text and refused numbers, combo index or text, read-only links, track bar
 * drags, the colour button through scripted dialogs, and controls whose record is destroyed.
 */
#include "platform/widgets/RecordBinders.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSpinBox>

#include "ScriptedDialogService.h"
#include "platform/widgets/kestroDBAware.h"

using vl::FieldType;
using vl::RecordBuffer;

namespace {

// Input as the user gives it, delivered straight to the widget.
void Keys(QWidget* w, const QString& text) {
  for (QChar c : text) {
    // Each character goes out as a press and a release that carry it only as event text, with key
    // code 0.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &release);
  }
}

void Key(QWidget* w, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(w, &release);
}

void Mouse(QWidget* w, QEvent::Type type, QPoint at) {
  // LeftButton is the acting button both times. The held-buttons state is empty on release,
  // matching a real release.
  QMouseEvent event(type, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton,
                    type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &event);
}

// A page's record: filled under the Loading guard, then posted, as a property page does.
struct Page {
  Page() {
    record.AddField("Loop", FieldType::Boolean);
    record.AddField("Caption", FieldType::String);
    record.AddField("Delay", FieldType::Integer);
    auto& level = record.AddField("Level", FieldType::Integer);
    // Level gets a 0 to 100 range, which the track bar takes as its maximum.
    level.MinValue = 0;
    level.MaxValue = 100;
    record.AddField("Color", FieldType::Integer);
    record.AddField("Kind", FieldType::Integer);
    // The tests compare this log. Writes made under LoadingScope leave no entry, as the first test
    // shows.
    record.OnFieldChange = [this](vl::RecordField& f) { changes.push_back(f.Name()); };
  }
  void Load(bool loop, int level) {
    // Edit, the sets and Post all run under the guard, followed by ClearModified, so loading
    // leaves the record unmodified and not editing.
    vl::LoadingScope loading(record);
    record.Edit();
    record.FieldByName("Loop").SetAsBoolean(loop);
    record.FieldByName("Caption").SetAsString("Title");
    record.FieldByName("Delay").SetAsInteger(5);
    record.FieldByName("Level").SetAsInteger(level);
    record.Post();
    record.ClearModified();
  }
  RecordBuffer record;
  std::vector<std::string> changes;
};

TEST(RecordBinders, ShowingValuesNeverWritesThem) {
  Page page;
  QCheckBox box;
  QLineEdit edit;
  QSpinBox spin;
  QComboBox combo;
  combo.addItems({"a", "b"});
  TksDBTrackBar bar;
  new vl::CheckBoxBinder(&box, &page.record, "Loop");
  new vl::LineEditBinder(&edit, &page.record, "Caption");
  new vl::SpinBoxBinder(&spin, &page.record, "Delay");
  new vl::ComboBoxBinder(&combo, &page.record, "Kind");
  bar.SetDataField("Level");
  bar.SetDataSource(&page.record);
  page.Load(true, 40);
  EXPECT_EQ(box.checkState(), Qt::Checked);
  EXPECT_EQ(edit.text(), "Title");
  EXPECT_EQ(spin.value(), 5);
  // Kind was never loaded, so its null value shows as no selection.
  EXPECT_EQ(combo.currentIndex(), -1);  // NULL: no selection
  EXPECT_EQ(bar.value(), 40);
  EXPECT_EQ(bar.maximum(), 100);
  EXPECT_FALSE(page.record.Modified());
  // Showing the loaded values fired no change and opened no edit.
  EXPECT_TRUE(page.changes.empty());
  EXPECT_FALSE(page.record.Editing());
}

TEST(RecordBinders, NullBooleanShowsPartlyCheckedAndAClickSetsIt) {
  Page page;
  QCheckBox box;
  new vl::CheckBoxBinder(&box, &page.record, "Loop");
  EXPECT_EQ(box.checkState(), Qt::PartiallyChecked);
  // Clicks move a null box to checked and then to unchecked, and each click is written and logged.
  box.click();
  EXPECT_EQ(box.checkState(), Qt::Checked);
  EXPECT_TRUE(page.record.FieldByName("Loop").AsBoolean());
  box.click();
  EXPECT_EQ(box.checkState(), Qt::Unchecked);
  EXPECT_FALSE(page.record.FieldByName("Loop").AsBoolean());
  EXPECT_EQ(page.changes, (std::vector<std::string>{"Loop", "Loop"}));
}

TEST(RecordBinders, AnInvertedBoxShowsAndWritesTheOpposite) {
  Page page;
  QCheckBox box;
  // An inverted box shows checked when the record holds false, so Load(false) below shows checked.
  new vl::CheckBoxBinder(&box, &page.record, "Loop", /*inverted=*/true);
  EXPECT_EQ(box.checkState(), Qt::PartiallyChecked);
  box.click();
  EXPECT_EQ(box.checkState(), Qt::Checked);
  EXPECT_FALSE(page.record.FieldByName("Loop").AsBoolean());
  box.click();
  EXPECT_EQ(box.checkState(), Qt::Unchecked);
  EXPECT_TRUE(page.record.FieldByName("Loop").AsBoolean());
  page.Load(false, 0);
  EXPECT_EQ(box.checkState(), Qt::Checked);
}

TEST(RecordBinders, TypingWritesTextAndBadNumbersAreRefused) {
  Page page;
  page.Load(false, 0);
  QLineEdit caption;
  QLineEdit delay;
  new vl::LineEditBinder(&caption, &page.record, "Caption");
  new vl::LineEditBinder(&delay, &page.record, "Delay");
  caption.show();
  delay.show();
  // A string field takes each keystroke at once: Title plus ! gives Title!.
  Keys(&caption, "!");
  EXPECT_EQ(page.record.FieldByName("Caption").AsString(), "Title!");
  delay.setFocus();
  delay.selectAll();
  Keys(&delay, "12x");
  EXPECT_EQ(page.record.FieldByName("Delay").AsInteger(), 5);  // nothing until editing ends
  // Return ends editing. 12x is not an integer, so the field keeps 5 and the edit shows 5 again.
  Key(&delay, Qt::Key_Return);
  EXPECT_EQ(page.record.FieldByName("Delay").AsInteger(), 5);
  EXPECT_EQ(delay.text(), "5");
  delay.selectAll();
  Keys(&delay, "12");
  // 12 parses, so Return writes it.
  Key(&delay, Qt::Key_Return);
  EXPECT_EQ(page.record.FieldByName("Delay").AsInteger(), 12);
}

TEST(RecordBinders, ComboPicksWriteIndexOrText) {
  Page page;
  page.record.AddField("Name", FieldType::String);
  QComboBox byIndex;
  QComboBox byText;
  for (QComboBox* c : {&byIndex, &byText}) c->addItems({"zero", "one", "two"});
  new vl::ComboBoxBinder(&byIndex, &page.record, "Kind");
  new vl::ComboBoxBinder(&byText, &page.record, "Name");
  // Emitting activated acts as a user pick: the integer field stores index 2, and the string field
  // stores the item text one.
  emit byIndex.activated(2);
  emit byText.activated(1);
  EXPECT_EQ(page.record.FieldByName("Kind").AsInteger(), 2);
  EXPECT_EQ(page.record.FieldByName("Name").AsString(), "one");
  // Cancel drops both picks, so the fields are null again and both combos lose their selection.
  page.record.Cancel();
  EXPECT_EQ(byIndex.currentIndex(), -1);
  EXPECT_EQ(byText.currentIndex(), -1);
}

TEST(RecordBinders, ReadOnlyLinkShowsButNeverWrites) {
  Page page;
  page.Load(true, 0);
  QCheckBox box;
  auto* binder = new vl::CheckBoxBinder(&box, &page.record, "Loop");
  // ReadOnly is set on the link after binding and still takes effect.
  binder->Link().ReadOnly = true;
  box.click();
  EXPECT_EQ(box.checkState(), Qt::Checked);  // the click is undone on screen
  EXPECT_TRUE(page.record.FieldByName("Loop").AsBoolean());
  // Nothing was written, so no edit was opened and nothing was logged.
  EXPECT_FALSE(page.record.Editing());
  EXPECT_TRUE(page.changes.empty());
}

TEST(RecordBinders, TrackBarDragWritesOnceOnRelease) {
  Page page;
  page.Load(false, 0);
  TksDBTrackBar bar;
  bar.SetDataField("Level");
  bar.SetDataSource(&page.record);
  bar.resize(200, 30);
  bar.show();
  int writes = 0;
  page.record.OnFieldChange = [&](vl::RecordField&) { ++writes; };
  // The record is not editing after Load, so a drag writes once, on release, with the final value.
  Mouse(&bar, QEvent::MouseButtonPress, QPoint(2, 15));
  bar.setSliderDown(true);
  bar.setValue(30);
  bar.setValue(60);
  EXPECT_EQ(writes, 0);
  bar.setSliderDown(false);
  Mouse(&bar, QEvent::MouseButtonRelease, QPoint(2, 15));
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(page.record.FieldByName("Level").AsInteger(), bar.value());

  // Already editing: a drag writes as it goes.
  Mouse(&bar, QEvent::MouseButtonPress, QPoint(2, 15));
  bar.setSliderDown(true);
  // The counter is reset after the press so only value changes count. The record is still editing
  // from the release, so each of the two values is written at once.
  writes = 0;
  bar.setValue(10);
  bar.setValue(20);
  EXPECT_EQ(writes, 2);
  bar.setSliderDown(false);
  Mouse(&bar, QEvent::MouseButtonRelease, QPoint(2, 15));
}

TEST(RecordBinders, ReadOnlyTrackBarIgnoresTheMouse) {
  Page page;
  page.Load(false, 50);
  TksDBTrackBar bar;
  bar.SetDataField("Level");
  bar.SetDataSource(&page.record);
  bar.SetReadOnly(true);
  bar.resize(200, 30);
  bar.show();
  // A press near the right end would move an editable bar. A read-only bar keeps 50 and opens no
  // edit.
  Mouse(&bar, QEvent::MouseButtonPress, QPoint(190, 15));
  Mouse(&bar, QEvent::MouseButtonRelease, QPoint(190, 15));
  EXPECT_EQ(page.record.FieldByName("Level").AsInteger(), 50);
  EXPECT_FALSE(page.record.Editing());
}

TEST(RecordBinders, ColorButtonShowsAndWritesTheField) {
  // Scripted dialogs answer the colour picker without showing one.
  vl::test::ScopedScriptedDialogs dialogs;
  Page page;
  TksDBColor color;
  EXPECT_EQ(color.Color(), 0);
  color.SetDataField("Color");
  color.SetDataSource(&page.record);
  page.record.Edit();
  {
    // The value is set under LoadingScope, so the control shows 0x0000FF while the log stays empty
    // until the click.
    vl::LoadingScope loading(page.record);
    page.record.FieldByName("Color").SetAsInteger(0x0000FF);
  }
  EXPECT_EQ(color.Color(), 0x0000FF);
  dialogs->AnswerColor(0x00FF00);
  // The click asks the scripted picker, gets 0x00FF00 and writes it, which is the only logged
  // change.
  color.click();
  EXPECT_EQ(page.record.FieldByName("Color").AsInteger(), 0x00FF00);
  EXPECT_EQ(page.changes, (std::vector<std::string>{"Color"}));
}

TEST(RecordBinders, ControlsLetGoOfAFreedRecord) {
  auto page = std::make_unique<Page>();
  TksDBTrackBar bar;
  bar.SetDataField("Level");
  bar.SetDataSource(&page->record);
  QCheckBox box;
  new vl::CheckBoxBinder(&box, &page->record, "Loop");
  // Destroying the record detaches the bound controls, so the bar's source becomes null.
  page.reset();
  EXPECT_EQ(bar.DataSource(), nullptr);
  box.click();  // no record: nothing to write, nothing to crash
  // With no record the click is taken back, and the box stays partly checked.
  EXPECT_EQ(box.checkState(), Qt::PartiallyChecked);
}

}  // namespace
