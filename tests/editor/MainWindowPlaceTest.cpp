// The main window under a window manager comes back where it was left: started and closed again and
// again, its frame stays where it was and keeps its size, instead of creeping up and left by its
// frame at every start until its title bar is off the screen; left maximized, it comes back
// maximized, and un-maximized it goes back where it was before.
//
// The editor runs as a program of its own on a virtual X server with openbox framing its window.
// This program is that editor too: run with kPlacedEditor, it runs the whole editor as the program's
// main does, says where the window and its frame are once the window manager has framed it and it is
// in its place, and closes the window as a user would.
#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <string>

#include "TestEnvironment.h"
#include "VirtualDisplay.h"
#include "editor/app/StartUp_VL.h"
#include "editor/base/EditorApplication.h"
#include "editor/main/MainF_VL.h"
#include "pool/UserStore.h"

namespace {

constexpr const char* kPlacedEditor = "--placed-editor";
constexpr const char* kStateKey = "Form state for MainForm";

// What the placed editor does with its window before it reports and closes it.
constexpr const char* kAsLeft = "as-left";                  // nothing: it is where it was left
constexpr const char* kWhileMaximized = "while-maximized";  // it closes as soon as it is maximized
constexpr const char* kUnmaximized = "unmaximized";         // maximized, it is un-maximized first

// The placed editor: argv[2], argv[3] are where the window's frame is expected, argv[4] what is done
// with the window. It reports as soon as the window is framed there, or after a while wherever it is
// (a window that never gets there).
int RunPlacedEditor(int argc, char** argv) {
  const QPoint expected(std::stoi(argv[2]), std::stoi(argv[3]));
  const std::string how = argv[4];
  TEditorApplication app(argc, argv);
  const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  bool unmaximizing = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      auto* form = dynamic_cast<TMainForm*>(window);
      if (form == nullptr || !form->isVisible() || !form->StartupDone()) continue;
      const bool framed = form->frameGeometry() != form->geometry();
      const bool late = std::chrono::steady_clock::now() >= giveUpAt;
      // Maximized as the window manager shows it: framed across the whole width of the screen.
      const auto MaximizedWidth = [](const TMainForm& f) {
        return f.frameGeometry().width() == f.screen()->availableGeometry().width();
      };
      const bool maximized = framed && form->isMaximized() && MaximizedWidth(*form);
      if (how == kWhileMaximized) {
        if (!maximized && !late) return;
      } else if (how == kUnmaximized && !unmaximizing) {
        if (!maximized && !late) return;
        // As a person un-maximizes it: the window manager is asked to, and moves it.
        unmaximizing = true;
        form->showNormal();
        return;
      } else if ((!framed || form->isMaximized() || form->frameGeometry().topLeft() != expected) && !late) {
        return;
      } else if (unmaximizing && MaximizedWidth(*form) && !late) {
        // The window manager moves and resizes an un-maximized window in separate steps: on a busy
        // machine the move can arrive well before the new size.
        return;
      }
      poll.stop();
      const QRect frame = form->frameGeometry(), client = form->geometry();
      std::printf("%d %d %d %d %d %d %d %d %d\n", framed ? 1 : 0, frame.x(), frame.y(), frame.width(),
                  frame.height(), client.x(), client.y(), client.width(), client.height());
      std::fflush(stdout);
      form->close();
      return;
    }
  });
  poll.start(10);
  return RunEditor(app);
}

std::string Text(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}

struct Seen {
  bool framed = false;
  QRect frame;
  QRect client;  // the window without its frame
};

// Starts the editor on display, does `how` with its window, waits until it is framed at expected,
// and closes it.
Seen StartAndClose(const QString& display, const QPoint& expected, const char* how = kAsLeft) {
  QProcess editor;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_QPA_PLATFORM", "xcb");
  environment.insert("DISPLAY", display);
  // On a real display the desktop's D-Bus client keeps memory to the end, which is not the editor's leak.
  if (const std::string leaks = vl::test::DesktopLeakOptions(); !leaks.empty())
    environment.insert("LSAN_OPTIONS", QString::fromStdString(leaks));
  editor.setProcessEnvironment(environment);
  editor.start(QCoreApplication::applicationFilePath(),
               {kPlacedEditor, QString::number(expected.x()), QString::number(expected.y()), how});
  Seen seen;
  const bool ended = editor.waitForFinished(60000);
  if (!ended) {
    editor.kill();
    editor.waitForFinished(10000);
  }
  EXPECT_TRUE(ended) << "the editor did not end";
  EXPECT_EQ(editor.exitCode(), 0) << editor.readAllStandardError().toStdString();
  int framed = 0, f[4] = {}, c[4] = {};
  const std::string said = editor.readAllStandardOutput().toStdString();
  EXPECT_EQ(std::sscanf(said.c_str(), "%d %d %d %d %d %d %d %d %d", &framed, &f[0], &f[1], &f[2], &f[3],
                        &c[0], &c[1], &c[2], &c[3]),
            9)
      << said;
  seen.framed = framed != 0;
  seen.frame = QRect(f[0], f[1], f[2], f[3]);
  seen.client = QRect(c[0], c[1], c[2], c[3]);
  return seen;
}

constexpr const char* kStore = "Software\\kestro\\Vellumark";

void StoreBounds(vl::UserStore& store, const QRect& bounds, int windowState) {
  store.WriteInteger(kStateKey, "Left", bounds.x());
  store.WriteInteger(kStateKey, "Top", bounds.y());
  store.WriteInteger(kStateKey, "Width", bounds.width());
  store.WriteInteger(kStateKey, "Height", bounds.height());
  store.WriteInteger(kStateKey, "WindowState", windowState);
}

QRect StoredBounds(vl::UserStore& store) {
  return QRect(store.ReadInteger(kStateKey, "Left", -1), store.ReadInteger(kStateKey, "Top", -1),
               store.ReadInteger(kStateKey, "Width", -1), store.ReadInteger(kStateKey, "Height", -1));
}

bool CanManageDisplay() {
  return !QStandardPaths::findExecutable("Xvfb").isEmpty() &&
         !QStandardPaths::findExecutable("openbox").isEmpty();
}

TEST(MainWindowPlace, TheWindowComesBackWhereItWasAtEveryStart) {
  if (!CanManageDisplay()) GTEST_SKIP() << "Xvfb (package xvfb) and openbox (package openbox) are needed";
  vl::test::WriteFileBytes(vl::test::AppDir() / "Config.dat", "[Div]\r\nShowSplash=0\r\n");
  const vl::test::VirtualDisplay display(24, /*managed=*/true, QSize(1280, 1024));
  ASSERT_TRUE(display.Managed()) << "no virtual X server with openbox managing it";
  const struct {
    const char* where;
    QRect left;  // where the window was left: its frame's position, its own size
  } cases[] = {{"in the middle of the screen", QRect(180, 140, 1000, 720)},
               {"at the top of the screen", QRect(0, 0, 1100, 800)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    vl::UserStore store(kStore);
    StoreBounds(store, c.left, 0);
    for (int start = 1; start <= 3; ++start) {
      SCOPED_TRACE("start " + std::to_string(start));
      const Seen seen = StartAndClose(display.Name(), c.left.topLeft());
      ASSERT_TRUE(seen.framed) << "openbox did not frame the window";
      EXPECT_EQ(Text(QRect(seen.frame.topLeft(), seen.client.size())), Text(c.left));
      ASSERT_EQ(Text(StoredBounds(store)), Text(c.left));
    }
  }
}

// Left maximized, the window comes back maximized, and an Exit while it is maximized keeps the place
// it had before; un-maximized, it goes back to that place, instead of the first start's.
TEST(MainWindowPlace, UnmaximizedTheWindowGoesBackWhereItWasBeforeItWasMaximized) {
  if (!CanManageDisplay()) GTEST_SKIP() << "Xvfb (package xvfb) and openbox (package openbox) are needed";
  vl::test::WriteFileBytes(vl::test::AppDir() / "Config.dat", "[Div]\r\nShowSplash=0\r\n");
  const vl::test::VirtualDisplay display(24, /*managed=*/true, QSize(1280, 1024));
  ASSERT_TRUE(display.Managed()) << "no virtual X server with openbox managing it";
  const QRect left(180, 140, 900, 640);  // where it was before it was maximized
  vl::UserStore store(kStore);
  StoreBounds(store, left, 2);
  {
    SCOPED_TRACE("closed while maximized");
    const Seen seen = StartAndClose(display.Name(), left.topLeft(), kWhileMaximized);
    ASSERT_TRUE(seen.framed) << "openbox did not frame the window";
    EXPECT_EQ(seen.frame.width(), 1280) << "the window did not come back maximized";
    EXPECT_EQ(Text(StoredBounds(store)), Text(left));
    EXPECT_EQ(store.ReadInteger(kStateKey, "WindowState", -1), 2);
  }
  {
    SCOPED_TRACE("un-maximized");
    const Seen seen = StartAndClose(display.Name(), left.topLeft(), kUnmaximized);
    ASSERT_TRUE(seen.framed) << "openbox did not frame the window";
    EXPECT_EQ(Text(QRect(seen.frame.topLeft(), seen.client.size())), Text(left));
    EXPECT_EQ(Text(StoredBounds(store)), Text(left));
    EXPECT_EQ(store.ReadInteger(kStateKey, "WindowState", -1), 0);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == kPlacedEditor) return RunPlacedEditor(argc, argv);
  vl::test::SandboxDir();
  qputenv("QT_QPA_PLATFORM", "offscreen");
  TEditorApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
