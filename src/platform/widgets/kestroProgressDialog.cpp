/*
 * Builds and runs the small dialog of a TksProgress: a fixed layout of two labelled bars and a
 * hidden button, refreshed every 100 ms from the progress while shown. Showing the dialog disables
 * each top-level window that is still enabled and remembers it; hiding, ShowDone and destruction
 * enable those windows again, and a second call finds an empty list. The button, Esc and the
 * window's close all cancel the work while the progress runs, and hide the dialog once it has
 * stopped.
 */
#include "platform/widgets/kestroProgressDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include "platform/widgets/kestroProgress.h"
#include "pool/ShownText.h"

namespace {

QProgressBar* MakeBar(QWidget* parent, const char* name, int top) {
  auto* bar = new QProgressBar(parent);
  bar->setObjectName(name);
  bar->setGeometry(8, top, 225, 13);
  bar->setTextVisible(false);
  return bar;
}

QLabel* MakeLabel(QWidget* parent, const char* name, int top) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setGeometry(8, top, 225, 13);
  label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  // Jobs are named after the files and folders they work on, which are never markup.
  label->setTextFormat(Qt::PlainText);
  return label;
}

}  // namespace

// Only WindowTitleHint is added to CustomizeWindowHint, so the title bar has no close or other
// buttons. The dialog has no parent, so it is a top-level window of its own, and the loop in
// showEvent has to skip it by identity.
TProgressDialog::TProgressDialog(TksProgress& progress)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), progress_(progress) {
  setObjectName("ProgressDialog");
  setFixedSize(241, 118);
  MainJobLabel = MakeLabel(this, "MainJobLabel", 8);
  MainJobProgressBar = MakeBar(this, "MainJobProgressBar", 24);
  SubJobLabel = MakeLabel(this, "SubJobLabel", 48);
  SubJobProgressBar = MakeBar(this, "SubJobProgressBar", 64);
  CloseButton = new QPushButton("&Close", this);
  CloseButton->setObjectName("CloseButton");
  CloseButton->setGeometry(80, 88, 75, 25);
  CloseButton->setDefault(true);
  // The button stays hidden until ShowDone in this code. The sub job row shows once UpdateDisplay
  // finds a sub job set.
  CloseButton->hide();
  SubJobLabel->hide();
  SubJobProgressBar->hide();
  // The tick runs only between showEvent and hideEvent or ShowDone, so the bars follow the
  // progress ten times a second whether or not Step is called.
  UpdateTickTimer.setInterval(100);
  connect(&UpdateTickTimer, &QTimer::timeout, this, [this] { UpdateDisplay(); });
  connect(CloseButton, &QPushButton::clicked, this, [this] { CloseButtonClick(); });
}

TProgressDialog::~TProgressDialog() {
  EnableOtherWindows();
}

// Negative lengths count as 0 and positions are clamped into range: with length 10 and position 12
// the bar shows full at 10. A length of 0 or 1 hides the bar and leaves only the label. Once the
// sub row is shown, this code does not hide it again.
void TProgressDialog::UpdateDisplay() {
  MainJobLabel->setText(vl::ShownQString(progress_.MainJobName()));
  MainJobProgressBar->setRange(0, std::max(0, progress_.MainJobLength()));
  MainJobProgressBar->setValue(
      std::clamp(progress_.MainPosition(), 0, std::max(0, progress_.MainJobLength())));
  MainJobProgressBar->setVisible(progress_.MainJobLength() > 1);
  if (progress_.SubJobSet()) {
    SubJobLabel->setText(vl::ShownQString(progress_.SubJobName()));
    SubJobLabel->show();
    SubJobProgressBar->setRange(0, std::max(0, progress_.SubJobLength()));
    SubJobProgressBar->setValue(
        std::clamp(progress_.SubPosition(), 0, std::max(0, progress_.SubJobLength())));
    SubJobProgressBar->setVisible(progress_.SubJobLength() > 1);
  }
  // The work runs on the GUI thread, so a paint that waited for the event loop would not happen
  // until the work was done.
  repaint();
}

void TProgressDialog::ShowDone(const QString& summary) {
  // Without this stop, the next tick would set the label back to the job name and undo "Done".
  UpdateTickTimer.stop();
  CloseButton->setText("&Close");
  CloseButton->show();
  MainJobProgressBar->hide();
  SubJobProgressBar->hide();
  SubJobLabel->hide();
  // With no summary, the label moves down to y 35, above the button at 88 in the 118-high dialog.
  MainJobLabel->move(MainJobLabel->x(), 35);
  QString text = MainJobLabel->text();
  // "Copy files" becomes "Done copy files".
  if (!text.isEmpty()) text[0] = text[0].toLower();
  MainJobLabel->setText("Done " + text);
  if (summary.isEmpty()) return;
  // Room for a folder name: a wider dialog, the summary wrapped below the label.
  constexpr int kWidth = 420;
  constexpr int kLabelWidth = kWidth - 16;
  MainJobLabel->setGeometry(8, 8, kLabelWidth, 16);
  SubJobLabel->setWordWrap(true);
  SubJobLabel->setText(summary);
  // Layout: label at 8 to 24, summary from 30, button 10 below it. With a summary 32 high the
  // button top is 72 and the dialog is 72 + 25 + 8 = 105 high.
  const int summaryHeight = SubJobLabel->heightForWidth(kLabelWidth);
  SubJobLabel->setGeometry(8, 30, kLabelWidth, summaryHeight);
  SubJobLabel->show();
  const int buttonTop = 30 + summaryHeight + 10;
  CloseButton->move((kWidth - CloseButton->width()) / 2, buttonTop);
  setFixedSize(kWidth, buttonTop + CloseButton->height() + 8);
  // The size has changed, so the dialog is centred again.
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  CloseButton->setFocus();
  EnableOtherWindows();
}

// While the work runs this only sets the cancel flag. The work sees it at its next Cancelled poll,
// and the dialog stays up until the run ends.
void TProgressDialog::CloseButtonClick() {
  if (progress_.Running())
    progress_.Cancel();
  else
    hide();
}

// Esc lands here, so during a run it cancels the work instead of hiding the dialog.
void TProgressDialog::reject() {
  CloseButtonClick();
}

void TProgressDialog::closeEvent(QCloseEvent* event) {
  if (progress_.Running()) {
    progress_.Cancel();
    // An ignored close keeps the dialog up while the work has not yet stopped.
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void TProgressDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Work started from a modal window (the output wizard) would have that window block this
  // dialog's Cancel and Close: the dialog stands above it as its transient child.
  QWidget* modal = QApplication::activeModalWidget();
  // Both native handles must exist before the transient parent can be set.
  if (modal != nullptr && modal != this && windowHandle() != nullptr && modal->windowHandle() != nullptr)
    windowHandle()->setTransientParent(modal->windowHandle());
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  // Only windows that are still enabled are recorded, so a window disabled for another reason
  // stays disabled when the dialog hides.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w == this || !w->isEnabled()) continue;
    w->setEnabled(false);
    disabled_.emplace_back(w);
  }
  UpdateTickTimer.start();
  UpdateDisplay();
}

void TProgressDialog::hideEvent(QHideEvent* event) {
  UpdateTickTimer.stop();
  EnableOtherWindows();
  QDialog::hideEvent(event);
}

void TProgressDialog::EnableOtherWindows() {
  // QPointer turns null for a window deleted meanwhile, so that window is skipped.
  for (const QPointer<QWidget>& w : disabled_)
    if (w != nullptr) w->setEnabled(true);
  disabled_.clear();
}
