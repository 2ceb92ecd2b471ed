/*
 * Creates the four pop-up menus as children of the window and fills them from the PopupEntries
 * lists. Each menu is filled once when it is made. Each one's aboutToShow also runs the refresh
 * callback and then refills it, so its items reflect the current command states and project.
 * Command items are the action table's own QActions. Separators and sub-menus are found by object
 * name among the "Thumb&nail" menu's actions.
 */
#include "editor/main/MainPopups_VL.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include "editor/frame/kestroMenuUtils.h"
#include "editor/main/Actions_VL.h"
#include "editor/main/MainPopupRules_VL.h"

// actions_ and thumbnailMenu_ are held by reference and must outlive this object.
TMainPopups::TMainPopups(QWidget& window, const TEditorActions& actions, QMenu& thumbnailMenu,
                         std::function<void()> refresh, std::function<bool()> hasProject)
    : actions_(actions),
      thumbnailMenu_(thumbnailMenu),
      refresh_(std::move(refresh)),
      hasProject_(std::move(hasProject)) {
  FilesWindowPopupMenu = Make(window, "FilesWindowPopupMenu", TPopupKind::FilesWindow);
  ProjectPopupMenu = Make(window, "ProjectPopupMenu", TPopupKind::Project);
  PrjThumbnailPopupMenu = Make(window, "PrjThumbnailPopupMenu", TPopupKind::PrjThumbnail);
  SourceThumbnailPopupMenu = Make(window, "SourceThumbnailPopupMenu", TPopupKind::SourceThumbnail);
}

QMenu* TMainPopups::Make(QWidget& window, const char* name, TPopupKind kind) {
  auto* menu = new QMenu(&window);
  menu->setObjectName(name);
  // The lambda captures this, so this object must stay alive for as long as the menus can open.
  // With the menu as the connection's context, the connection ends when the menu is destroyed.
  // refresh_ runs before Fill so that the merged actions carry up-to-date states.
  QObject::connect(menu, &QMenu::aboutToShow, menu, [this, kind, menu] {
    refresh_();
    Fill(kind, *menu);
  });
  // The first fill gives the menu its items before it is ever opened.
  Fill(kind, *menu);
  return menu;
}

void TMainPopups::Fill(TPopupKind kind, QMenu& popup) {
  TksMenuUtils& utils = GetMenuUtils();
  const bool hasProject = hasProject_();
  // A project closed since the last opening takes the project's own items out again.
  if (kind == TPopupKind::SourceThumbnail && !hasProject)
    for (TCommandId id : {TCommandId::AddThumbnails, TCommandId::InsertThumbnails})
      utils.RemoveMenuItem(QString::fromUtf8(Command(id).Name), popup);
  // The thumbnail menu's actions are read once per fill. Every action whose object name matches an
  // entry is merged, so two actions sharing a name would both be merged.
  const QList<QAction*> thumbnail = thumbnailMenu_.actions();
  for (const TMenuEntry& entry : PopupEntries(kind, hasProject)) {
    if (entry.Kind == TMenuEntry::Command) {
      utils.MergeMenuItem(*actions_.Action(entry.Id), popup);
      continue;
    }
    // Separators and sub-menus are the "Thumb&nail" menu's own, found by name.
    const QString name = QString::fromUtf8(entry.Name);
    for (QAction* item : thumbnail)
      if (item->objectName() == name) utils.MergeMenuItem(*item, popup);
  }
  // The thumbnail pop-ups show the menu's default item (what a double click does) as it does.
  if (kind == TPopupKind::PrjThumbnail || kind == TPopupKind::SourceThumbnail)
    popup.setDefaultAction(thumbnailMenu_.defaultAction());
}
