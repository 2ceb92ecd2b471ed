#pragma once
// Keeps a form's bounds and window state in the per-user store (subkey "Form state for <form>")
// and switches the form to full screen and back. Owned by its form (Qt parent).
//
// Stored values are outside input: a window state other than 0 (normal), 1 (minimized) or
// 2 (maximized) keeps the current state, and sizes are kept within 1..16384.

#include <QObject>
#include <QRect>
#include <string>

class QWidget;

class TksFormViewController : public QObject {
 public:
  explicit TksFormViewController(QWidget* form);

  std::string CompanyName;
  std::string ProductName;

  std::string GetIniLocation() const;
  // Left and Top are the frame's position, as Snapshot reads it. Only a form not yet on screen is
  // placed by its frame whatever frame the window manager gives it; call it before the form is shown.
  // A form restored maximized gets the stored bounds as its normal place, to go back to.
  void Restore();
  // Writes Left, Top, Width and Height unless the form is maximized, then WindowState; so a
  // maximized form keeps the bounds it had before.
  void Snapshot();

  bool FullScreen() const { return fullScreen_; }
  void SetFullScreen(bool value);
  void ToFullScreen();
  // Requires full screen.
  void BackToWindow();
  QWidget* OwnerForm() const;

 private:
  QWidget* RequireForm(const char* where) const;

  bool fullScreen_ = false;
  Qt::WindowStates savedState_;
  Qt::WindowFlags savedFlags_;
  bool menuWasVisible_ = false;
  QRect savedGeometry_;
};
