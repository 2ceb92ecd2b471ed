#pragma once
// The trace window: a list of what the show controller did, newest line first. It is made when the
// program starts and shown only on Ctrl+T; it stays on top of the full-screen show.

#include <QListWidget>
#include <QWidget>
#include <string>

class TTraceForm : public QWidget {
 public:
  // The most lines kept; older ones drop off the end.
  static constexpr int MaxLines = 2000;

  explicit TTraceForm(QWidget* parent = nullptr);
  void Insert(const std::string& text);

  QListWidget* ListBox = nullptr;
};
