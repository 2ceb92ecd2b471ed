#include "editor/main/SplashF_VL.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include "editor/main/Artwork_VL.h"
#include "editor/main/Version_VL.h"
#include "platform/widgets/PostedMessage.h"

namespace {
TSplashScreen* openSplash = nullptr;
}

TSplashScreen* OpenSplashScreen() {
  return openSplash;
}

TSplashScreen::TSplashScreen() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName("SplashScreen");
  // Every way of closing (timer, click, key) therefore also deletes the window, and that deletion
  // runs the destructor that resets openSplash.
  setAttribute(Qt::WA_DeleteOnClose);
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::black);
  palette.setColor(QPalette::WindowText, Qt::white);
  setPalette(palette);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  SplashImage = new QLabel(this);
  SplashImage->setObjectName("SplashImage");
  SplashImage->setPixmap(QPixmap::fromImage(SplashArtwork()));
  SplashImage->setFixedSize(320, 320);
  layout->addWidget(SplashImage);
  VersionLabel =
      new QLabel(QString("%1 %2").arg(vl::version::kProductName, vl::version::kProductVersion), this);
  VersionLabel->setObjectName("VersionLabel");
  VersionLabel->setAlignment(Qt::AlignCenter);
  layout->addWidget(VersionLabel);
  aCopyrightLabel = new QLabel(vl::version::kLegalCopyright, this);
  aCopyrightLabel->setObjectName("aCopyrightLabel");
  aCopyrightLabel->setAlignment(Qt::AlignCenter);
  aCopyrightLabel->setFixedSize(320, 24);
  layout->addWidget(aCopyrightLabel);
  // A click on a label goes to the label, not to mousePressEvent. Filtering the three labels lets
  // eventFilter close the splash on those clicks too.
  for (QLabel* label : {SplashImage, VersionLabel, aCopyrightLabel}) label->installEventFilter(this);
  adjustSize();
  // primaryScreen can be null when no screen is known; the window then stays where it is.
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    // Shifting by the difference of the two centres puts the window's centre on the work area's
    // centre.
    move(area.center() - rect().center());
  }

  SplashTimer.setSingleShot(true);
  connect(&SplashTimer, &QTimer::timeout, this, [this] { close(); });
  openSplash = this;
}

TSplashScreen::~TSplashScreen() {
  if (openSplash == this) openSplash = nullptr;
}

void TSplashScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Starting on show rather than in the constructor counts the 3000 ms from when the splash
  // appears, and each new show restarts the count.
  SplashTimer.start(kShowMs);
}

void TSplashScreen::StartupComplete() {
  setCursor(Qt::PointingHandCursor);
  vl::PostMessage(this, kFocusMessage);
}

void TSplashScreen::mousePressEvent(QMouseEvent*) {
  close();
}

void TSplashScreen::keyPressEvent(QKeyEvent* event) {
  const bool escape = event->key() == Qt::Key_Escape;
  close();
  if (escape) QCoreApplication::quit();
}

bool TSplashScreen::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    close();
    // Returning true consumes the press, so the label does nothing further with it.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

bool TSplashScreen::event(QEvent* event) {
  if (event->type() == vl::PostedMessage::EventType() &&
      static_cast<vl::PostedMessage*>(event)->Message() == kFocusMessage) {
    activateWindow();
    setFocus();
    return true;
  }
  return QWidget::event(event);
}
