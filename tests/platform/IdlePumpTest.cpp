/*
 * Drives vl::IdlePump through the Qt event loop: setting a handler and calling Kick starts passes,
 * a periodic tick keeps them coming, and an empty handler stops them. It also checks that a pass
 * started from inside a pass is refused. RunPass and MayRunNow must both hold off while a nested
 * loop, a transition, a modal dialog or a popup menu is open.
 */
#include "platform/widgets/IdlePump.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <chrono>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "TestEnvironment.h"
#include "platform/effects/TransitionGuard.h"

namespace {

using vl::test::ServeUntil;

TEST(IdlePumpTest, KickAndTickRunTheHandler) {
  vl::IdlePump pump;
  int passes = 0;
  pump.SetHandler([&] { ++passes; });
  pump.Kick();
  ASSERT_TRUE(ServeUntil([&] { return passes >= 1; }));
  // The tick keeps passes coming without further kicks.
  ASSERT_TRUE(ServeUntil([&] { return passes >= 3; }));
  // An empty handler stops the tick: 50 ms of served events bring no further pass, and RunPass
  // then reports false.
  pump.SetHandler({});
  const int stopped = passes;
  QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_EQ(passes, stopped);
  EXPECT_FALSE(pump.RunPass());
}

TEST(IdlePumpTest, APassNeverRunsInsideItself) {
  vl::IdlePump pump;
  int depth = 0, deepest = 0, nestedRan = 0;
  pump.SetHandler([&] {
    ++depth;
    deepest = std::max(deepest, depth);
    // Work that serves events (a nested loop) must not bring the next pass in.
    if (pump.RunPass()) ++nestedRan;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 30);
    --depth;
  });
  // Only the outer pass runs. The nested RunPass returns false, and the events served inside
  // cannot start another pass, so depth peaks at 1.
  EXPECT_TRUE(pump.RunPass());
  EXPECT_EQ(deepest, 1);
  EXPECT_EQ(nestedRan, 0);
}

TEST(IdlePumpTest, StaysAwayWhileSomethingElseOwnsTheScreen) {
  struct Case {
    const char* what;
    std::function<std::shared_ptr<void>()> open;
  };
  const Case cases[] = {
      {"own nested loop", [] { return std::make_shared<vl::ModalScope>(); }},
      {"transition", [] { return std::make_shared<vl::TransitionGuard>(); }},
      {"modal dialog",
       [] {
         auto dialog = std::make_shared<QDialog>();
         dialog->setModal(true);
         dialog->show();
         // Each blocker is returned as shared_ptr<void>, which still deletes it as its real type,
         // so leaving the inner scope destroys the dialog or menu.
         return std::shared_ptr<void>(dialog);
       }},
      {"popup menu",
       [] {
         auto menu = std::make_shared<QMenu>();
         menu->addAction("Item");
         menu->popup(QPoint(10, 10));
         return std::shared_ptr<void>(menu);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    vl::IdlePump pump;
    int passes = 0;
    pump.SetHandler([&] { ++passes; });
    {
      auto blocker = c.open();
      // Events are served once so the show or popup has taken effect before the pump is asked.
      QCoreApplication::processEvents();
      EXPECT_FALSE(pump.MayRunNow());
      EXPECT_FALSE(pump.RunPass());
      EXPECT_EQ(passes, 0);
    }
    // With the blocker destroyed and its closing served, a pass runs again.
    QCoreApplication::processEvents();
    EXPECT_TRUE(pump.RunPass());
    EXPECT_GE(passes, 1);
  }
}

}  // namespace
