#pragma once
// The splash screen shown while the program comes up: borderless and black, centred, the splash
// picture above a line of legal text. It closes itself after three seconds, on a click or on a key
// (Escape also ends the program), and frees itself when it closes.

#include <QTimer>
#include <QWidget>

class QLabel;

class TSplashScreen : public QWidget {
 public:
  // The message the splash posts itself when start-up is complete.
  static constexpr int kFocusMessage = 11;
  static constexpr int kShowMs = 3000;

  TSplashScreen();
  ~TSplashScreen() override;

  // Start-up is done: the hand cursor, and the keyboard focus once the event loop runs, so that a
  // key press closes the splash.
  void StartupComplete();

  QLabel* SplashImage;
  QLabel* aCopyrightLabel;
  QLabel* VersionLabel;
  QTimer SplashTimer;

 protected:
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// The open splash screen, or null once it has closed.
TSplashScreen* OpenSplashScreen();
