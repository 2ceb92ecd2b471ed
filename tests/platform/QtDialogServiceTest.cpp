/*
 * Exercises vl::QtDialogService by answering its real Qt dialogs from inside their own modal
 * loops. MessageBox, InputBox, PickColor, PickFont and OpenFile return only once their dialog
 * closes, so each test arms WhenModalShown before the blocking call. The armed timer then presses
 * a key, clicks a button or calls accept from within the dialog's loop. The checks cover the
 * answers given by Esc, Enter and the title bar; titles, icons, text and check box; plain-text
 * display of quoted names; calls from a worker thread; filter conversion; and colour values in
 * 0x00BBGGRR.
 */
#include "platform/widgets/QtDialogService.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <functional>
#include <thread>

#include "ShownLabel.h"

namespace {

using vl::ModalResult;

// Acts on the next modal dialog as soon as it is shown (polled from the event loop the dialog runs).
void WhenModalShown(std::function<void(QWidget*)> act) {
  // The timer is parented to qApp so it outlives this function. It polls every 5 ms, because the
  // dialog appears only after the blocking call has begun.
  auto* timer = new QTimer(qApp);
  QObject::connect(timer, &QTimer::timeout, [timer, act = std::move(act)] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) return;
    // The timer is stopped before act runs, so it fires once even if act opens another modal, as
    // the font test does.
    timer->stop();
    timer->deleteLater();
    act(modal);
  });
  timer->start(5);
}

void PressKey(QWidget* widget, int key) {
  // Only a press is sent, and sendEvent delivers it before returning.
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
}

vl::MessageRequest Request(vl::MsgKind kind, vl::MsgButtons buttons, std::string text = "Go on?") {
  vl::MessageRequest r;
  r.kind = kind;
  r.buttons = buttons;
  r.text = std::move(text);
  return r;
}

TEST(QtDialogService, EscAnswersCancelWhereOfferedElseNo) {
  struct Case {
    vl::MsgButtons buttons;
    ModalResult onEsc;
  };
  // Esc picks Cancel whenever it is offered, else No, and OK for an OK-only box. NoToAll is never
  // picked: Yes|No|NoToAll gives No.
  const Case cases[] = {
      {vl::mbYes | vl::mbNo, ModalResult::No},
      {vl::mbYes | vl::mbNo | vl::mbCancel, ModalResult::Cancel},
      {vl::mbOK | vl::mbCancel, ModalResult::Cancel},
      {vl::mbYes | vl::mbCancel, ModalResult::Cancel},
      {vl::mbYes | vl::mbNo | vl::mbYesToAll | vl::mbNoToAll | vl::mbCancel, ModalResult::Cancel},
      {vl::mbYes | vl::mbNo | vl::mbNoToAll, ModalResult::No},
      {vl::mbOK, ModalResult::OK}};
  vl::QtDialogService service;
  for (const Case& c : cases) {
    WhenModalShown([](QWidget* box) { PressKey(box, Qt::Key_Escape); });
    // The buttons mask is streamed on failure to tell the cases apart.
    EXPECT_EQ(service.MessageBox(Request(vl::MsgKind::Information, c.buttons)).result, c.onEsc) << c.buttons;
  }
}

TEST(QtDialogService, BoxShowsKindTextButtonsAndCheckBox) {
  vl::QtDialogService service;
  // The \r\n pairs are expected to show as plain \n breaks, and the non-ASCII byte as the UTF-8
  // sequence expected below.
  vl::MessageRequest request = Request(vl::MsgKind::Warning, vl::mbYes | vl::mbNo, "Line one\r\n\r\nCaf\xE9");
  request.checkBoxCaption = "Don't show this message again";
  QString title, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  int buttonCount = 0;
  WhenModalShown([&](QWidget* widget) {
    auto* box = qobject_cast<QMessageBox*>(widget);
    ASSERT_NE(box, nullptr);
    title = box->windowTitle();
    text = box->text();
    icon = box->icon();
    buttonCount = static_cast<int>(box->buttons().size());
    ASSERT_NE(box->checkBox(), nullptr);
    EXPECT_EQ(box->checkBox()->text(), "Don't show this message again");
    box->checkBox()->setChecked(true);
    // Checking the box before clicking Yes shows that its state comes back along with the answer.
    box->button(QMessageBox::Yes)->click();
  });
  const vl::MessageAnswer answer = service.MessageBox(request);
  EXPECT_EQ(answer.result, ModalResult::Yes);
  EXPECT_TRUE(answer.checkBoxChecked);
  EXPECT_EQ(title, "Warning");
  EXPECT_EQ(icon, QMessageBox::Warning);
  EXPECT_EQ(text, QString::fromUtf8("Line one\n\nCaf\xC3\xA9"));
  EXPECT_EQ(buttonCount, 2);
}

// A message quoting a name from a stranger's folder shows the name as it is typed: its markup as text,
// its control characters escaped, the message's own line breaks kept.
TEST(QtDialogService, AQuotedNameShowsAsItIsTyped) {
  vl::QtDialogService service;
  const vl::MessageRequest request =
      Request(vl::MsgKind::Error, vl::mbOK,
              "Can not view file \"/pics/<h1 style=\"color:red\">SPOOF\x1B[31m.jpg\"\r\n"
              "It does not exist.");
  QString shown;
  WhenModalShown([&](QWidget* widget) {
    // The label is looked up by the object name Qt gives a message box's text label.
    auto* label = widget->findChild<QLabel*>("qt_msgbox_label");
    ASSERT_NE(label, nullptr);
    shown = vl::test::TextAsShown(*label);
    qobject_cast<QMessageBox*>(widget)->button(QMessageBox::Ok)->click();
  });
  service.MessageBox(request);
  // Markup stays literal, the escape byte shows as the four characters backslash, x, 1, B, and
  // \r\n becomes one line break.
  EXPECT_EQ(shown.toStdString(),
            "Can not view file \"/pics/<h1 style=\"color:red\">SPOOF\\x1B[31m.jpg\"\nIt does not exist.");
}

TEST(QtDialogService, CaptionsByKind) {
  struct Case {
    vl::MsgKind kind;
    const char* title;
  };
  const Case cases[] = {{vl::MsgKind::Warning, "Warning"},
                        {vl::MsgKind::Error, "Error"},
                        {vl::MsgKind::Information, "Information"},
                        {vl::MsgKind::Confirmation, "Confirm"},
                        {vl::MsgKind::Custom, "Vellumark"}};
  vl::QtDialogService service;
  for (const Case& c : cases) {
    QString title;
    WhenModalShown([&](QWidget* box) {
      title = box->windowTitle();
      PressKey(box, Qt::Key_Escape);
    });
    // Esc closes each box once its title has been read.
    service.MessageBox(Request(c.kind, vl::mbOK));
    EXPECT_EQ(title, c.title);
  }
}

TEST(QtDialogService, ClosingByTheTitleBarIsNoAnswer) {
  vl::QtDialogService service;
  WhenModalShown([](QWidget* box) { box->close(); });
  // Cancel comes back even though the box offers only Yes and No.
  EXPECT_EQ(service.MessageBox(Request(vl::MsgKind::Information, vl::mbYes | vl::mbNo)).result,
            ModalResult::Cancel);
}

TEST(QtDialogService, DefaultButtonAnswersEnter) {
  vl::QtDialogService service;
  vl::MessageRequest request = Request(vl::MsgKind::Confirmation, vl::mbYes | vl::mbNo | vl::mbAll);
  // defaultButton is one flag from the buttons mask, and Return is expected to answer with it.
  request.defaultButton = vl::mbAll;
  WhenModalShown([](QWidget* widget) {
    auto* box = qobject_cast<QMessageBox*>(widget);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->defaultButton(), nullptr);
    PressKey(box, Qt::Key_Return);
  });
  EXPECT_EQ(service.MessageBox(request).result, ModalResult::All);
}

TEST(QtDialogService, BoxAskedFromAWorkerIsShownOnTheGuiThread) {
  vl::QtDialogService service;
  QThread* shownOn = nullptr;
  WhenModalShown([&](QWidget* box) {
    shownOn = QThread::currentThread();
    PressKey(box, Qt::Key_Escape);
  });
  QEventLoop loop;
  // The answer is atomic because the worker writes it while the main thread runs the loop.
  std::atomic<ModalResult> answer{ModalResult::None};
  std::thread worker([&] {
    // This call blocks the worker until the box, shown on the GUI thread, is answered. The queued
    // quit then ends loop.exec below.
    answer = service.MessageBox(Request(vl::MsgKind::Information, vl::mbYes | vl::mbNo)).result;
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  // The main thread serves events here so the box can be shown and answered; join runs only after
  // the worker's quit.
  loop.exec();
  worker.join();
  EXPECT_EQ(answer.load(), ModalResult::No);
  EXPECT_EQ(shownOn, qApp->thread());
}

TEST(QtDialogService, NameFilterConversion) {
  struct Case {
    std::string filter;
    QString qt;
  };
  // Filters come in description|patterns pairs. Semicolons between patterns become spaces, pairs
  // are joined by ;;, a description without patterns gets (*), and parentheses already in a
  // description are kept.
  const Case cases[] = {
      {"", ""},
      {"Pictures|*.jpg;*.bmp", "Pictures (*.jpg *.bmp)"},
      {"Projects (*.vlp)|*.vlp|All files|*.*", "Projects (*.vlp) (*.vlp);;All files (*.*)"},
      {"Odd", "Odd (*)"},
  };
  for (const Case& c : cases) EXPECT_EQ(vl::ToQtNameFilter(c.filter), c.qt) << c.filter;
}

TEST(QtDialogService, CancelledPickersGiveNothing) {
  vl::QtDialogService service;
  WhenModalShown([](QWidget* dialog) { PressKey(dialog, Qt::Key_Escape); });
  // Each picker is cancelled with Esc and must return an empty optional. WhenModalShown is
  // re-armed before each one, since it fires only once.
  EXPECT_FALSE(service.InputBox("Name", "Enter a name", "x").has_value());
  WhenModalShown([](QWidget* dialog) { PressKey(dialog, Qt::Key_Escape); });
  EXPECT_FALSE(service.PickColor(0x0000FF).has_value());
  vl::FileDialogRequest request;
  request.filter = "Pictures|*.jpg|All|*.*";
  request.filterIndex = 2;
  WhenModalShown([](QWidget* dialog) { PressKey(dialog, Qt::Key_Escape); });
  // A cancelled open-file dialog answers both not accepted and an empty file list.
  const vl::FileDialogAnswer answer = service.OpenFile(request);
  EXPECT_FALSE(answer.accepted);
  EXPECT_TRUE(answer.files.empty());
}

TEST(QtDialogService, InputAndColourRoundTrip) {
  vl::QtDialogService service;
  // Accepting without edits must return the starting value unchanged.
  WhenModalShown([](QWidget* dialog) { QMetaObject::invokeMethod(dialog, "accept"); });
  EXPECT_EQ(service.InputBox("Name", "Enter a name", "Caf\xC3\xA9"),
            std::optional<std::string>("Caf\xC3\xA9"));
  WhenModalShown([](QWidget* dialog) { QMetaObject::invokeMethod(dialog, "accept"); });
  // Read as 0x00BBGGRR, 0x00336699 is red 0x99, green 0x66 and blue 0x33. The value must survive
  // the round trip through the colour dialog.
  EXPECT_EQ(service.PickColor(0x00336699), std::optional<int>(0x00336699));  // 0x00BBGGRR kept
}

// A font asked for with its colour: the picker offers the colour beside the font (a button that opens
// the colour picker on it) and answers both; cancelled, it answers nothing.
TEST(QtDialogService, FontPickerOffersTheColourWithTheFont) {
  vl::QtDialogService service;
  vl::FontChoice start{"Liberation Sans", 14};
  start.color = 0x0000FF;  // red
  WhenModalShown([](QWidget* dialog) {
    auto* colorButton = dialog->findChild<QPushButton*>("FontColorButton");
    if (colorButton == nullptr) {
      ADD_FAILURE() << "The font picker offers no colour";
      // Rejecting lets PickFont return, so the test fails instead of hanging.
      QMetaObject::invokeMethod(dialog, "reject");
      return;
    }
    // The colour picker opens over the font picker: green is chosen there.
    auto* colors = new QTimer(qApp);
    QObject::connect(colors, &QTimer::timeout, [colors] {
      auto* picker = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
      if (picker == nullptr || !picker->isVisible()) return;
      colors->stop();
      colors->deleteLater();
      picker->setCurrentColor(QColor(0, 128, 0));
      picker->accept();
    });
    colors->start(5);
    // The nested timer is armed before the click, so it can answer the colour picker that the
    // button opens.
    colorButton->click();
    QMetaObject::invokeMethod(dialog, "accept");
  });
  const std::optional<vl::FontChoice> chosen = service.PickFont(start);
  ASSERT_TRUE(chosen.has_value());
  // QColor(0, 128, 0) packs green 0x80 into the middle byte, giving 0x008000. Family and size come
  // back as they were given.
  EXPECT_EQ(chosen->color, std::optional<int>(0x008000));  // 0x00BBGGRR
  EXPECT_EQ(chosen->family, "Liberation Sans");
  EXPECT_EQ(chosen->pointSize, 14);

  // Esc on the font picker must return no choice at all, colour included.
  WhenModalShown([](QWidget* dialog) { PressKey(dialog, Qt::Key_Escape); });
  EXPECT_FALSE(service.PickFont(start).has_value());
}

}  // namespace
