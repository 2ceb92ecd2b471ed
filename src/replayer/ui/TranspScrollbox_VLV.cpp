/*
 * Sizes a page inside the viewport to the viewport or the placed child's far corner, whichever is
 * larger, refitting after each placement and box resize. SetTransparent switches background
 * painting on the box, viewport and page together. A right click is passed on when a popup menu is
 * set, else swallowed.
 */
#include "replayer/ui/TranspScrollbox_VLV.h"

#include <QContextMenuEvent>
#include <algorithm>

TTranspScrollBox::TTranspScrollBox(QWidget* parent) : QScrollArea(parent), page_(new QWidget) {
  setObjectName("ScrollBox");
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(false);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  page_->setObjectName("ScrollPage");
  setWidget(page_);
  SetTransparent(false);
}

void TTranspScrollBox::SetTransparent(bool value) {
  transparent_ = value;
  for (QWidget* w : {static_cast<QWidget*>(this), viewport(), page_}) {
    w->setAutoFillBackground(!value);
    w->setAttribute(Qt::WA_NoSystemBackground, value);
  }
}

void TTranspScrollBox::PlaceChild(QWidget* child, const QRect& bounds) {
  placed_ = child;
  child->setGeometry(bounds);
  FitPage();
}

void TTranspScrollBox::FitPage() {
  QSize size = viewport()->size();
  // Example: a viewport of 800x600 and a child at (100,0) sized 900x500 give a page of 1000x600.
  if (placed_)
    size = size.expandedTo(QSize(placed_->geometry().right() + 1, placed_->geometry().bottom() + 1));
  page_->resize(size);
}

void TTranspScrollBox::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  FitPage();
}

void TTranspScrollBox::contextMenuEvent(QContextMenuEvent* event) {
  // With a menu the window around shows it (it brings the menu up to date first).
  if (popup_)
    event->ignore();
  else
    event->accept();
}
