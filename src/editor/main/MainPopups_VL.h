#pragma once
// The main window's four pop-up menus, made from the lists of MainPopupRules_VL. Their items are the
// command table's actions themselves (a pop-up shows the same QAction as the main menu), merged in
// through TksMenuUtils. The two thumbnail pop-ups are filled again from the "Thumb&nail" menu each
// time they open, after the window has brought the commands' states up to date, and show its default
// item as theirs.

#include <functional>

class QAction;
class QMenu;
class QWidget;
class TEditorActions;

enum class TPopupKind;

class TMainPopups {
 public:
  // The menus are children of the window. refresh brings the commands' states up to date;
  // hasProject says whether a project is open.
  TMainPopups(QWidget& window, const TEditorActions& actions, QMenu& thumbnailMenu,
              std::function<void()> refresh, std::function<bool()> hasProject);

  QMenu* FilesWindowPopupMenu;
  QMenu* ProjectPopupMenu;
  QMenu* PrjThumbnailPopupMenu;
  QMenu* SourceThumbnailPopupMenu;

  // Fills the pop-up as it is to open now.
  void Fill(TPopupKind kind, QMenu& popup);

 private:
  QMenu* Make(QWidget& window, const char* name, TPopupKind kind);

  const TEditorActions& actions_;
  QMenu& thumbnailMenu_;
  std::function<void()> refresh_;
  std::function<bool()> hasProject_;
};
