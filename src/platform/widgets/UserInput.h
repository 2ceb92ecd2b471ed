#pragma once
// The events by which a person acts on the program: keys, shortcuts, the mouse and wheel, context
// menus, touch and tablet. What holds the user off for a while (a transition's preview, a started
// program waited for) swallows these.

#include <QEvent>

namespace vl {

bool IsUserInput(QEvent::Type type);

}  // namespace vl
