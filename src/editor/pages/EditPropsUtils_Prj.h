#pragma once
// What every property page shares. A page edits an explicit list of target property lists (the
// selected nodes, or one list): it loads a field from them, leaving it NULL when their values
// differ, marks the controls of such a field as varying, and handles inherit switches, which fetch
// the inherited value at once and tell the user what inheriting means.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/PropValue.h"

class QWidget;
class TPropValueList;
namespace vl {
class RecordBuffer;
class RecordField;
}  // namespace vl

// The property lists a page writes to, in the order they are shown (the first is the "current" one).
using TPropTargets = std::vector<TPropValueList*>;

// Where an inherited value comes from: a slide takes the project's, the project the global
// defaults, the global defaults the built-in ones.
enum class TInheritLevel { Slide, Project, Global };

class TEditPropsUtils {
 public:
  TEditPropsUtils() = delete;

  static constexpr const char* VariesHint = "Values for this setting varies in the selected slides!";

  // The effective value the property has in every target, or nothing when two targets differ
  // (strings compare case-sensitively). No targets fails an assertion.
  static std::optional<TPropVariant> LoadValue(const TPropTargets& targets, const std::string& property);
  // Writes the value into the field (the record must be editing).
  static void SetField(vl::RecordField& field, const TPropVariant& value);
  // Loads the property into the field of the same name (or fieldName): the common value, or the
  // field cleared to NULL. Returns true when the targets differ.
  static bool LoadField(const TPropTargets& targets, vl::RecordBuffer& table, const std::string& property,
                        const std::string& fieldName = {});
  // The field := the value of the same-named property in the list's parent list.
  static void FetchParentValue(TPropValueList& list, vl::RecordBuffer& table, const std::string& name);

  // Marks the controls below root that are bound to the field: a check box turns italic, every such
  // control gets the varies hint; the first one with a lead (a label whose buddy it is, or a visual
  // group whose first child it is) has that lead turned italic with the same hint, and the search ends.
  static void MarkVaries(QWidget* root, const std::string& fieldName);
  // A hint extended by the varies sentence.
  static std::string VariesTip(const std::string& oldHint);

  // The text that explains what checking an inherit switch does; what is the setting's display
  // name, put in single quotes.
  static std::string InheritMessage(TInheritLevel level, const std::string& what);
  // A click on an inherit switch. Nothing while guard is set; otherwise, with the guard held, when the
  // switch is now checked the user is told what inheriting means (silenceable) and fetchInherited
  // runs. The guard is released also when fetching fails.
  static void InheritSwitchClick(bool& guard, bool checked, TInheritLevel level, const std::string& what,
                                 const std::function<void()>& fetchInherited);
};
