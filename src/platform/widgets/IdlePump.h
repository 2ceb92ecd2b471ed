#pragma once
// The application's idle event. One pump per program: a 10 ms timer tick, plus a kick when there is
// work right now (a command was set), runs the installed handler once per pass. A pass never runs
// inside itself, nor while a modal dialog, a popup menu or a transition is on screen, nor inside a
// ModalScope (a nested event loop the program opened itself): idle work must not change the state
// those loops are looking at. Nothing here spins: between passes the thread sleeps in its event loop.
// A program that knows when its next work falls due tells the pump through a wait query, and the pump
// sleeps until then (its kicks still bring a pass at once) instead of ticking.

#include <QObject>
#include <QTimer>
#include <functional>

namespace vl {

class IdlePump : public QObject {
 public:
  using Handler = std::function<void()>;
  // Milliseconds from now until a pass is needed, unless something kicks the pump first; at most the
  // tick means at the next tick.
  using WaitQuery = std::function<int()>;
  // The longest sleep: whatever was missed comes at the latest then.
  static constexpr int kMaxWaitMs = 1000;

  explicit IdlePump(QObject* parent = nullptr);
  ~IdlePump() override;

  // Installs the handler (empty: none). The pump starts ticking with the first handler.
  void SetHandler(Handler handler);
  // Installs the wait query asked after every pass (empty: the pump ticks).
  void SetWaitQuery(WaitQuery query) { waitQuery_ = std::move(query); }
  bool HasHandler() const { return static_cast<bool>(handler_); }
  // Asks for a pass as soon as the event loop is free; several kicks before it come to one pass.
  void Kick();
  // Runs one pass now when it may run (see MayRunNow); returns whether the handler ran.
  bool RunPass();
  // False inside a pass, a modal dialog, a popup menu, a transition or a ModalScope.
  bool MayRunNow() const;
  int TickMs() const;
  // How many times the handler ran.
  long Passes() const { return passes_; }

 private:
  // Sets when the timer comes next: at the tick, or when the wait query says.
  void ArmTimer(bool passRan);

  Handler handler_;
  WaitQuery waitQuery_;
  QTimer timer_;
  long passes_ = 0;
  bool inPass_ = false;
  bool kickPending_ = false;
};

// Marks a nested event loop the program runs itself (a wait that serves events); the pump stays away
// while one is open. Scopes nest.
class ModalScope {
 public:
  ModalScope();
  ~ModalScope();
  ModalScope(const ModalScope&) = delete;
  ModalScope& operator=(const ModalScope&) = delete;
};

int ModalDepth();

}  // namespace vl
