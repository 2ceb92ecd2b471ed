#pragma once
// The View menu's "Thumbnail Ordering": seven exclusive items, each a sort key of the file finder
// for the Files browser. The choice is the user's and is kept in the per-user store; a stored value
// that names no item falls back to "by &Name".

#include <QObject>
#include <functional>
#include <vector>

class QAction;
class QActionGroup;
class QMenu;
class QWidget;

struct TOrderingItem {
  const char* Name;     // the item's object name
  const char* Caption;  // with its "&" accelerator
  const char* Hint;     // empty for none
  int SortKey;          // TksFileFinder::SortKey
};

// The items in menu order: None, Name, Number, Extension, Size, Date Created, Date Modified.
const std::vector<TOrderingItem>& OrderingItems();
// The stored choice, a sort key of one of the items.
int StoredThumbnailOrdering();
void StoreThumbnailOrdering(int sortKey);

class TThumbnailOrdering : public QObject {
 public:
  // The sub-menu "Thumbnail Ordering", made in parent, with the stored choice checked.
  explicit TThumbnailOrdering(QWidget* parent);

  QMenu* Menu() const { return menu_; }
  int SortKey() const;
  QAction* Item(int sortKey) const;
  // A click on an item: it is checked and stored, then this runs with its key.
  std::function<void(int sortKey)> OnChosen;

 private:
  QMenu* menu_;
  QActionGroup* group_;
};
