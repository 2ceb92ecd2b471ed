#pragma once
// The hourglass for work without a progress object, and two helpers on control trees.
//
// The busy cursor is one counted application override: the first MakeBusy sets it, the MakeIdle
// that balances the last one removes it. The progress object shares the count (kestroProgress.h).

class QWidget;

// Shows the hourglass. More than ten nested calls fail a Require at the place "MakeBusy".
void MakeBusy();
// Undoes one MakeBusy; does nothing when none is pending.
void MakeIdle();
// Sets the mouse to where it is, so a changed cursor shape shows at once.
void NudgeMouse();
// True when Control is Container or lies inside it at any depth.
bool IsControlInside(const QWidget* control, const QWidget* container);
// Disables the control and everything inside it.
void DisableControlTree(QWidget* control);

// The hourglass for the length of a scope, however the scope ends.
class BusyScope {
 public:
  BusyScope() { MakeBusy(); }
  ~BusyScope() { MakeIdle(); }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;
};

namespace vl {
inline constexpr int kBusyCursorDepth = 10;
// Pending MakeBusy calls of both kinds.
int BusyCursorDepth();
// The shared counter behind both units' MakeBusy and MakeIdle.
void PushBusyCursor();
bool PopBusyCursor();
}  // namespace vl
