/*
 * Loads settings from a list of target property lists into one editable record, marks the controls
 * of fields on which the targets disagree, and runs inherit switches. LoadField asks LoadValue for
 * the value every target shares. It then writes that value through SetField, or clears the field
 * to NULL and reports the difference. MarkVaries finds the controls bound to a field through
 * BoundField, then decorates them and their lead label or group. InheritSwitchClick works with a
 * guard flag owned by the caller, so the writes made while fetching an inherited value cannot
 * start another switch click.
 */
#include "editor/pages/EditPropsUtils_Prj.h"

#include <QCheckBox>
#include <QLabel>
#include <QWidget>

#include "editor/base/MsgDlg_Prj.h"
#include "model/PropValueList.h"
#include "platform/widgets/RecordBinders.h"
#include "platform/widgets/kestroDBAware.h"
#include "platform/widgets/kestroVisualGroup.h"
#include "pool/Assert.h"
#include "pool/RecordBuffer.h"

namespace {

// The field a data-aware control is bound to, "" for any other widget.
std::string BoundField(QWidget* widget) {
  // Track bars and color controls carry their own field name. Other controls are matched through a
  // FieldBinder among their direct child objects, and the first such binder wins.
  if (auto* bar = dynamic_cast<TksDBTrackBar*>(widget)) return bar->DataField();
  if (auto* color = dynamic_cast<TksDBColor*>(widget)) return color->DataField();
  for (QObject* child : widget->children())
    if (auto* binder = dynamic_cast<vl::FieldBinder*>(child)) return binder->Link().FieldName();
  return {};
}

void MarkItalic(QWidget* widget) {
  QFont font = widget->font();
  font.setItalic(true);
  widget->setFont(font);
}

void ExtendTip(QWidget* widget) {
  // Appends the varies sentence to the current tip, e.g. "Time out after seconds" becomes "Time
  // out after seconds. Values for this setting varies in the selected slides!".
  widget->setToolTip(QString::fromStdString(TEditPropsUtils::VariesTip(widget->toolTip().toStdString())));
}

// A label whose buddy is the control, or a visual group whose first child widget is the control.
QWidget* LeadOf(QWidget* root, QWidget* control) {
  // Every label below root counts, not only a sibling of the control.
  for (QLabel* label : root->findChildren<QLabel*>())
    if (label->buddy() == control) return label;
  // The group case needs the control to be the group's first direct child widget, so a second
  // control in the same group gets no lead from it.
  if (auto* group = dynamic_cast<TksVisualGroup*>(control->parentWidget())) {
    const QList<QWidget*> children = group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // The control is itself a direct child of the group, so the list holds at least it.
    VL_ASSERT(!children.isEmpty(), "3114534");
    if (children.first() == control) return group;
  }
  return nullptr;
}

std::string Quoted(const std::string& what) {
  // Text already in quotes is kept as it is: "'frame size'" stays, "frame size" becomes "'frame
  // size'".
  if (what.size() >= 2 && what.front() == '\'' && what.back() == '\'') return what;
  return "'" + what + "'";
}

}  // namespace

std::optional<TPropVariant> TEditPropsUtils::LoadValue(const TPropTargets& targets,
                                                       const std::string& property) {
  VL_ASSERT(!targets.empty(), "45645611112");
  // The first target gives the reference value. Variants of different alternatives compare
  // unequal, so a type mismatch also counts as differing.
  const TPropVariant first = targets.front()->ValueByName(property)->ToVariant();
  for (size_t i = 1; i < targets.size(); ++i)
    if (targets[i]->ValueByName(property)->ToVariant() != first) return std::nullopt;
  return first;
}

void TEditPropsUtils::SetField(vl::RecordField& field, const TPropVariant& value) {
  // Dispatches on the held type: bool, std::string and int32_t get their own setter, and every
  // other alternative goes through SetAsFloat.
  std::visit(
      [&field](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, bool>)
          field.SetAsBoolean(v);
        else if constexpr (std::is_same_v<T, std::string>)
          field.SetAsString(v);
        else if constexpr (std::is_same_v<T, int32_t>)
          field.SetAsInteger(v);
        else
          field.SetAsFloat(v);
      },
      value);
}

bool TEditPropsUtils::LoadField(const TPropTargets& targets, vl::RecordBuffer& table,
                                const std::string& property, const std::string& fieldName) {
  // An empty fieldName means the field carries the property's own name.
  vl::RecordField& field = table.FieldByName(fieldName.empty() ? property : fieldName);
  const std::optional<TPropVariant> value = LoadValue(targets, property);
  // A NULL field stands for "the targets differ". The true result lets the caller collect the
  // field for MarkVaries.
  if (!value) {
    field.Clear();
    return true;
  }
  SetField(field, *value);
  return false;
}

void TEditPropsUtils::FetchParentValue(TPropValueList& list, vl::RecordBuffer& table,
                                       const std::string& name) {
  // Copies the effective value of the parent list's property, so a switch that was just checked
  // shows the value it will inherit.
  SetField(table.FieldByName(name), list.ValueByName(name)->ParentValue()->ToVariant());
}

std::string TEditPropsUtils::VariesTip(const std::string& oldHint) {
  // An empty hint gives the varies sentence alone; otherwise it follows the hint after ". ".
  return oldHint.empty() ? std::string(VariesHint) : oldHint + ". " + VariesHint;
}

void TEditPropsUtils::MarkVaries(QWidget* root, const std::string& fieldName) {
  // findChildren is recursive, so every descendant of root is tested. A check box shows its own
  // caption, so it turns italic itself; other controls only get the tip.
  for (QWidget* control : root->findChildren<QWidget*>()) {
    if (BoundField(control) != fieldName) continue;
    if (dynamic_cast<QCheckBox*>(control)) MarkItalic(control);
    ExtendTip(control);
    if (QWidget* lead = LeadOf(root, control)) {
      MarkItalic(lead);
      ExtendTip(lead);
      // The search stops at the first control that has a lead. Controls met before it have already
      // been marked.
      return;
    }
  }
}

std::string TEditPropsUtils::InheritMessage(TInheritLevel level, const std::string& what) {
  switch (level) {
    case TInheritLevel::Slide:
      return "This will cause the " + Quoted(what) +
             " to be inherited from the project's setting. If you then later on, change the inherited value "
             "in \"Edit Projects Settings\" (\"Project\" menu, \"Edit Settings\"), then the slide's value "
             "will "
             "automatically be the same value";
    case TInheritLevel::Project:
      return "This will cause the " + Quoted(what) +
             " to be inherited from the \"Defaults\" window (\"File\" menu). If you later change one of the "
             "inherited values in \"global settings for projects\", then the project's value will "
             "automatically be the same value";
    case TInheritLevel::Global:
      return "This will cause the global project setting for " + Quoted(what) +
             " to be set to the default setting";
  }
  // Reached only for a value outside the three enumerators.
  return {};
}

void TEditPropsUtils::InheritSwitchClick(bool& guard, bool checked, TInheritLevel level,
                                         const std::string& what,
                                         const std::function<void()>& fetchInherited) {
  // While the guard is set, every click is ignored, including the ones caused by fetchInherited
  // writing fields.
  if (guard) return;
  guard = true;
  // Release clears the guard on every way out, including an exception from Info or from
  // fetchInherited.
  struct Release {
    bool& flag;
    ~Release() { flag = false; }
  } release{guard};
  // Unchecking only takes and drops the guard: nothing is fetched and the field keeps its current
  // value.
  if (!checked) return;
  // The explanation is shown before the inherited value is fetched.
  PrjMsgViewer().Info(InheritMessage(level, what), true);
  if (fetchInherited) fetchInherited();
}
