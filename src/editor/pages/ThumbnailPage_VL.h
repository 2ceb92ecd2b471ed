#pragma once
// The logic of a slide's settings page, without a screen. The page is given the property lists of
// the slides it edits (the current slide's first), copies their common values into a one-record
// table, lets bound controls edit the table, and writes back on OK only the fields that are not
// NULL, so a setting that differs between the slides is left alone unless the user sets it.
//
// The table's change notices drive the inherit switches: checking a switch fetches the inherited
// value at once; changing a governed value clears its switch.

#include <memory>
#include <string>
#include <vector>

#include "editor/pages/EditPropsUtils_Prj.h"
#include "pool/RecordBuffer.h"

class TThumbnailPage {
 public:
  // targets must not be empty; every target's parent list is where its inherited values come from.
  TThumbnailPage(TPropTargets targets, bool hasFlowSettings);
  virtual ~TThumbnailPage();
  TThumbnailPage(const TThumbnailPage&) = delete;
  TThumbnailPage& operator=(const TThumbnailPage&) = delete;

  // The page loads and stores the time-out and narration settings.
  const bool HasFlowSettings;
  bool AllowAddAudio = false;
  std::string KindCaption;
  bool MultiSelection = false;

  // Declares the fields and fills the table from the targets; the table stays editing. A second
  // call fails an assertion.
  void LoadFromList();
  vl::RecordBuffer& Table() { return table_; }
  // The fields left NULL because the targets differ, in loading order.
  const std::vector<std::string>& VaryingFields() const { return varying_; }
  // "Edit <kind> Settings", with a warning when several slides are edited.
  std::string Caption() const;
  // Writes the table into every target (OK).
  void SaveToSelection();

  // Files chosen with "Add Audio...", kept in the order the dialog gave them until OK.
  void AddAudioFiles(const std::vector<std::string>& files);
  const std::vector<std::string>& AudioFiles() const { return audioFiles_; }
  // The filter of the "Add Audio..." dialog; file names on Linux are case-sensitive, so both cases.
  static const char* AudioFilter();

 protected:
  // Adds the page's fields to the table (called once, before loading).
  virtual void AddFields();
  // Loads every field (the record is editing and Loading is set).
  virtual void LoadFields();
  // Writes the table into one target.
  virtual void SaveToList(TPropValueList& values);
  // The user changed a field (never while Loading).
  virtual void FieldChanged(vl::RecordField& field);

  TPropValueList& ValueList() const { return *targets_.front(); }
  const TPropTargets& Targets() const { return targets_; }
  // Loads the property into its field and remembers it when it varies.
  void Load(const std::string& property);
  // Writes a value pair governed by an inherit switch: a true switch makes the values inherited, a
  // false one copies them back (a NULL value stays), a NULL switch leaves everything alone.
  void SaveSwitched(TPropValueList& values, const std::string& switchName,
                    const std::vector<std::string>& names);
  // The inherit switch was checked: tells what that means and fetches the inherited values.
  void InheritChecked(const std::string& label, const std::vector<std::string>& names);
  // Sets a field without running the change handlers.
  void SetQuietly(const std::string& name, const std::function<void(vl::RecordField&)>& write);

 private:
  TPropTargets targets_;
  vl::RecordBuffer table_;
  std::vector<std::string> varying_;
  std::vector<std::string> audioFiles_;
  bool loaded_ = false;
};
