/*
 * Exercises a record of typed, named fields. Fields are added to the record, may be written only
 * between Edit and Post or Cancel, and are read back through conversions between types. Change
 * notices go to a single OnFieldChange handler and to any number of subscribed listeners. Each
 * test builds its own RecordBuffer, so no state passes from one test to the next.
 */
#include "pool/RecordBuffer.h"

#include <gtest/gtest.h>

#include "pool/Exceptions.h"

using vl::FieldType;
using vl::RecordBuffer;

namespace {

TEST(RecordBuffer, FieldsStartNullAndReadAsEmpty) {
  RecordBuffer record;
  record.AddField("Caption", FieldType::String);
  record.AddField("Delay", FieldType::Integer);
  record.AddField("Loop", FieldType::Boolean);
  record.AddField("Speed", FieldType::Float);
  for (int i = 0; i < record.FieldCount(); ++i) EXPECT_TRUE(record.Field(i).IsNull());
  // Lookup by name ignores case, so "caption" finds "Caption" and "DELAY" finds "Delay". A null
  // field reads as the empty value of whatever type is asked for.
  EXPECT_EQ(record.FieldByName("caption").AsString(), "");
  EXPECT_EQ(record.FieldByName("DELAY").AsInteger(), 0);
  EXPECT_FALSE(record.FieldByName("Loop").AsBoolean());
  EXPECT_EQ(record.FindField("Missing"), nullptr);
  // FindField reports a missing name with nullptr, while FieldByName throws. Adding "delay" beside
  // "Delay" throws because names are compared without case.
  EXPECT_THROW(record.FieldByName("Missing"), EAssertionFailed);
  EXPECT_THROW(record.AddField("delay", FieldType::String), EAssertionFailed);
}

TEST(RecordBuffer, WritesNeedEditState) {
  RecordBuffer record;
  auto& delay = record.AddField("Delay", FieldType::Integer);
  // A write before Edit throws. Post ends the edit, so a second Post with no Edit in between
  // throws too.
  EXPECT_THROW(delay.SetAsInteger(5), EAssertionFailed);
  record.Edit();
  delay.SetAsInteger(5);
  record.Post();
  EXPECT_EQ(delay.AsInteger(), 5);
  EXPECT_FALSE(record.Editing());
  EXPECT_THROW(record.Post(), EAssertionFailed);
}

TEST(RecordBuffer, CancelRestoresValuesAndNulls) {
  RecordBuffer record;
  auto& a = record.AddField("A", FieldType::String);
  auto& b = record.AddField("B", FieldType::Integer);
  record.Edit();
  a.SetAsString("kept");
  record.Post();
  // Clearing the flag after the first post makes Modified reflect only the second edit, so the
  // check after Cancel shows that Cancel resets it.
  record.ClearModified();
  record.Edit();
  a.SetAsString("changed");
  b.SetAsInteger(3);
  EXPECT_TRUE(record.Modified());
  // Cancel brings back both A's value "kept" and B's null state from before Edit.
  record.Cancel();
  EXPECT_EQ(a.AsString(), "kept");
  EXPECT_TRUE(b.IsNull());
  EXPECT_FALSE(record.Modified());
}

TEST(RecordBuffer, ConversionsBetweenTypes) {
  RecordBuffer record;
  auto& i = record.AddField("I", FieldType::Integer);
  auto& f = record.AddField("F", FieldType::Float);
  auto& b = record.AddField("B", FieldType::Boolean);
  record.Edit();
  // Parsing trims surrounding spaces and accepts a comma as decimal separator. AsString writes
  // back with a dot, and a boolean reads as "True" with a capital letter.
  i.SetAsString(" 42 ");
  f.SetAsString("2,5");
  b.SetAsString("true");
  EXPECT_EQ(i.AsInteger(), 42);
  EXPECT_EQ(i.AsString(), "42");
  EXPECT_DOUBLE_EQ(f.AsFloat(), 2.5);
  EXPECT_EQ(f.AsString(), "2.5");
  EXPECT_TRUE(b.AsBoolean());
  EXPECT_EQ(b.AsString(), "True");
  const char* bad[] = {"", "12x", "99999999999"};
  // Empty text, trailing junk and a number beyond the int range each throw EConvertError.
  for (const char* text : bad) EXPECT_THROW(i.SetAsString(text), EConvertError) << text;
  EXPECT_EQ(i.AsInteger(), 42);  // a failed write leaves the value
  EXPECT_THROW(b.SetAsString("yes"), EConvertError);
  f.SetAsFloat(1e300);
  // 1e300 lies far outside the integer range, so storing it into an Integer field throws.
  EXPECT_THROW(i.SetAsFloat(f.AsFloat()), EConvertError);
}

TEST(RecordBuffer, LoadingSilencesChangeHandlersButNotListeners) {
  RecordBuffer record;
  auto& a = record.AddField("A", FieldType::String);
  std::vector<std::string> handled;
  std::vector<std::string> heard;
  record.OnFieldChange = [&](vl::RecordField& field) { handled.push_back(field.Name()); };
  int id =
      record.Subscribe([&](const vl::RecordField* field) { heard.push_back(field ? field->Name() : "*"); });
  record.Edit();
  {
    vl::LoadingScope loading(record);
    a.SetAsString("loaded");
  }
  a.SetAsString("typed");
  a.SetAsString("typed");  // no change, no notice
  a.Clear();
  EXPECT_TRUE(a.IsNull());
  // Inside LoadingScope the handler stays silent but listeners still hear the write. The repeated
  // "typed" is no change and raises nothing. So the handler sees "typed" and Clear (2 entries),
  // and listeners see "loaded", "typed" and Clear (3 entries).
  EXPECT_EQ(handled, (std::vector<std::string>{"A", "A"}));
  EXPECT_EQ(heard, (std::vector<std::string>{"A", "A", "A"}));
  record.Unsubscribe(id);
  // After Unsubscribe no listener is reached, so the count stays at 3.
  record.Refresh();
  EXPECT_EQ(heard.size(), 3u);
}

TEST(RecordBuffer, ListenerMayUnsubscribeAnotherDuringNotice) {
  RecordBuffer record;
  record.AddField("A", FieldType::String);
  int second = 0;
  int calls = 0;
  record.Subscribe([&](const vl::RecordField*) {
    ++calls;
    record.Unsubscribe(second);
  });
  second = record.Subscribe([&](const vl::RecordField*) { ++calls; });
  record.Refresh();
  // The first listener removes the second before it is reached, and calls stays at 1. A listener
  // removed during a notice is not called later in that same notice.
  EXPECT_EQ(calls, 1);
}

}  // namespace
