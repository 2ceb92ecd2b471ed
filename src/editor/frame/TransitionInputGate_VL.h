#pragma once
// The events a window takes while a transition plays in it: a transition lets events through
// between its frames, and handling all of them would let the user close the window, press its
// buttons or start another transition under the running one. While Pump runs, input goes only to
// the view that shows the transition (a click there cuts it short, as the view decides); Esc
// anywhere cuts it short too; every other mouse, key, wheel, shortcut and context-menu event is
// dropped. Timers, paints and posted events are handled as usual.
//
// A window whose controls are all safe to use under a running transition (its close, OK and a new
// transition wait for the running one to end) lets them act at once instead: then only Esc is
// taken, to cut the transition short.

#include <QObject>
#include <functional>

class QWidget;

class TransitionInputGate : public QObject {
 public:
  enum class Controls { Wait, Act };
  // view is not owned; abort is called for Esc. With Controls::Act input reaches every control.
  TransitionInputGate(QWidget* view, std::function<void()> abort, Controls controls = Controls::Wait);

  // Handles the pending events, input filtered as above.
  void Pump();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* view_;
  std::function<void()> abort_;
  Controls controls_;
};
