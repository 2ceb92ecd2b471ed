#pragma once
// The slide strip's drop zones: an arrow after every slide and the start mark before the first. Each
// carries the drop position it stands for (Tag): i + 1 for the arrow after slide i, 0 for the start.

#include <QWidget>

class TArrowControl : public QWidget {
 public:
  explicit TArrowControl(QWidget* parent);

  int Tag = 0;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class TStartArrowControl : public QWidget {
 public:
  explicit TStartArrowControl(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
};
