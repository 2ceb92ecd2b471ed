#pragma once
// Base of viewer windows that can stand alone or sit embedded in another widget or on a new page
// of a tab widget. Embedding is chosen at construction and done by Embed (the form calls it once
// its content is built): the form then fills its host without a frame, and a page takes the form's
// title and becomes the current one.

#include <QWidget>

class QTabWidget;

class TksViewForm : public QWidget {
 public:
  // EmbedParent: the widget to fill, or null for a window of its own. Pages: when given, a new
  // page of it becomes the host.
  explicit TksViewForm(QWidget* embedParent = nullptr, QTabWidget* pages = nullptr);

  void Embed();

  bool Closed = false;
  bool Docked = false;
  bool Embedded() const { return embedded_; }
  QWidget* TabSheet() const { return tabSheet_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  bool embedded_ = false;
  QWidget* embedParent_ = nullptr;
  QTabWidget* pages_ = nullptr;
  QWidget* tabSheet_ = nullptr;
};
