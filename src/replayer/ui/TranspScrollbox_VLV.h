#pragma once
// The replayer's full-screen scroll box. It holds the frame view on a plain page that is as large as
// the viewport or the view's far corner, whichever is larger, so a frame larger than the screen
// scrolls and a smaller one keeps the place it was given.
//
// Transparent: the box paints no background of its own, so what was on the screen stays under a
// frame that is being changed until the new one has drawn itself. Off, the box paints its colour.
// Its popup menu is shown on a right click; without one the click shows nothing.

#include <QMenu>
#include <QScrollArea>

class TTranspScrollBox : public QScrollArea {
 public:
  explicit TTranspScrollBox(QWidget* parent = nullptr);

  bool Transparent() const { return transparent_; }
  void SetTransparent(bool value);

  // The page inside the viewport that the children are placed on.
  QWidget* Page() const { return page_; }
  // Places a child of the page and grows the page to hold it (the scroll range follows).
  void PlaceChild(QWidget* child, const QRect& bounds);

  QMenu* PopupMenu() const { return popup_; }
  // Not owned; null shows no menu.
  void SetPopupMenu(QMenu* menu) { popup_ = menu; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void FitPage();

  QWidget* page_;
  QWidget* placed_ = nullptr;
  QMenu* popup_ = nullptr;
  bool transparent_ = false;
};
