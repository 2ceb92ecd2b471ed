/*
 * Saves and restores a form's position, size and window state under one per-user key built from
 * CompanyName, ProductName and the form's object name. Full screen works by saving the window
 * state, flags, geometry and menu visibility, and BackToWindow restores them in turn. The
 * controller is the form's Qt child and finds the form through parent(). Restore and Snapshot
 * require that parent to be a window, and GetIniLocation requires ProductName to be set before
 * either is called.
 */
#include "platform/widgets/kestroFormViewController.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QWidget>
#include <algorithm>

#include "pool/UserStore.h"
#include "pool/kestroError.h"
#include "pool/kestroStrings.h"

namespace {

constexpr int kMaxExtent = 16384;

int StateNumber(const QWidget* form) {
  // Maximized is tested first, so a state flagged both minimized and maximized counts as 2.
  if (form->windowState() & Qt::WindowMaximized) return 2;
  if (form->windowState() & Qt::WindowMinimized) return 1;
  return 0;
}

QMenuBar* MenuOf(QWidget* form) {
  auto* main = qobject_cast<QMainWindow*>(form);
  return main != nullptr ? main->menuBar() : nullptr;
}

}  // namespace

TksFormViewController::TksFormViewController(QWidget* form) : QObject(form) {}

QWidget* TksFormViewController::OwnerForm() const {
  auto* w = qobject_cast<QWidget*>(parent());
  return w != nullptr && w->isWindow() ? w : nullptr;
}

QWidget* TksFormViewController::RequireForm(const char* where) const {
  QWidget* form = OwnerForm();
  ksError().Require(form != nullptr, "owner is not a form", where);
  return form;
}

std::string TksFormViewController::GetIniLocation() const {
  ksError().Require(!ProductName.empty(), "no productname", "TksFormViewController.GetIniLocation");
  return CollapseBackslashes("\\Software\\" + CompanyName + "\\" + ProductName);
}

void TksFormViewController::Restore() {
  QWidget* form = RequireForm("TksFormViewController.Restore");
  if (form == nullptr) return;
  vl::UserStore store(GetIniLocation());
  const std::string key = "Form state for " + form->objectName().toStdString();
  int state = store.ReadInteger(key, "WindowState", StateNumber(form));
  // A stored 7, for example, falls back to the form's present state.
  if (state < 0 || state > 2) state = StateNumber(form);
  // The bounds come first, as the form's normal place: a maximized form, un-maximized, goes back to
  // the bounds stored before it was maximized (Snapshot keeps them while it is maximized).
  const int left = std::clamp(store.ReadInteger(key, "Left", form->x()), -kMaxExtent, kMaxExtent);
  const int top = std::clamp(store.ReadInteger(key, "Top", form->y()), -kMaxExtent, kMaxExtent);
  // Sizes are at least 1, e.g. a stored 0 becomes 1 and 20000 becomes 16384.
  const int width = std::clamp(store.ReadInteger(key, "Width", form->width()), 1, kMaxExtent);
  const int height = std::clamp(store.ReadInteger(key, "Height", form->height()), 1, kMaxExtent);
  form->move(left, top);
  form->resize(width, height);
  // Indexed by the state number 0, 1 or 2 checked above.
  const Qt::WindowStates states[] = {Qt::WindowNoState, Qt::WindowMinimized, Qt::WindowMaximized};
  form->setWindowState(states[state]);
}

void TksFormViewController::Snapshot() {
  QWidget* form = RequireForm("TksFormViewController.Snapshot");
  if (form == nullptr) return;
  vl::UserStore store(GetIniLocation());
  const std::string key = "Form state for " + form->objectName().toStdString();
  const int state = StateNumber(form);
  // Bounds are not written while maximized, so the stored ones stay the normal-window bounds.
  if (state != 2) {
    store.WriteInteger(key, "Left", form->x());
    store.WriteInteger(key, "Top", form->y());
    store.WriteInteger(key, "Width", form->width());
    store.WriteInteger(key, "Height", form->height());
  }
  store.WriteInteger(key, "WindowState", state);
}

void TksFormViewController::SetFullScreen(bool value) {
  if (value == fullScreen_) return;
  if (value)
    ToFullScreen();
  else
    BackToWindow();
}

void TksFormViewController::ToFullScreen() {
  fullScreen_ = true;
  QWidget* form = OwnerForm();
  if (form == nullptr) return;
  // All of this is saved before the flags and state change below.
  savedState_ = form->windowState();
  savedFlags_ = form->windowFlags();
  savedGeometry_ = QRect(form->pos(), form->size());
  QMenuBar* menu = MenuOf(form);
  menuWasVisible_ = menu != nullptr && menu->isVisible();
  const bool visible = form->isVisible();
  form->setWindowFlag(Qt::FramelessWindowHint, true);
  if (menu != nullptr) menu->hide();
  form->setWindowState(Qt::WindowFullScreen);
  if (visible) form->show();  // changing the window flags hides a window
}

void TksFormViewController::BackToWindow() {
  ksError().Require(fullScreen_, "", "TksFormViewController.BackToWindow");
  const bool wasFullScreen = fullScreen_;
  fullScreen_ = false;
  QWidget* form = OwnerForm();
  // Without a full-screen switch there is nothing saved to go back to.
  if (form == nullptr || !wasFullScreen) return;
  const bool visible = form->isVisible();
  // The form returns to a plain window before resize and move, so they set its normal geometry;
  // the saved state goes back last, after the flags.
  form->setWindowState(Qt::WindowNoState);
  form->resize(savedGeometry_.size());
  form->move(savedGeometry_.topLeft());
  if (QMenuBar* menu = MenuOf(form)) menu->setVisible(menuWasVisible_);
  form->setWindowFlags(savedFlags_);
  form->setWindowState(savedState_);
  // setWindowFlags hides a window, so a visible form is shown again.
  if (visible) form->show();
}
