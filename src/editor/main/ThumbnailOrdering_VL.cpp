/*
 * Holds the seven ordering choices in a static table, reads and writes the chosen sort key in the
 * per-user store, and builds an exclusive, checkable sub-menu from the table. Each action carries
 * its sort key as data. Triggering an action stores that key and then calls OnChosen. SortKey
 * reads the key back from the checked action, so it reports the menu's state, not the store's.
 */
#include "editor/main/ThumbnailOrdering_VL.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QWidget>

#include "pool/UserStore.h"

namespace {
const char kKey[] = "\\Software\\kestro\\Vellumark2";
const char kSection[] = "Layout";
const char kValue[] = "ThumbnailOrdering";
constexpr int kByName = 1;

// The stored integer is outside input, so it is checked against the table. A stored 7 matches no
// item and makes StoredThumbnailOrdering return 1.
bool IsOrderingKey(int key) {
  for (const TOrderingItem& item : OrderingItems())
    if (item.SortKey == key) return true;
  return false;
}
}  // namespace

const std::vector<TOrderingItem>& OrderingItems() {
  // Built once, on the first call, and valid for the rest of the program. Menu order is not key
  // order: Number (key 6) sits between Name and Extension.
  static const std::vector<TOrderingItem> items = {
      {"SortNoneItem", "None (faster)", "This a the fastest", 0},
      {"SortByNameItem", "by &Name", "", 1},
      {"SortByNumberItem", "by N&umber", "", 6},
      {"SortByExtensionItem", "by &Extension (file type)", "", 2},
      {"SortBySizeItem", "by &Size", "", 3},
      {"SortByCreatedItem", "by Date &Created", "", 4},
      {"SortByModifiedItem", "by Date &Modified", "", 5},
  };
  return items;
}

int StoredThumbnailOrdering() {
  // A missing value reads as kByName.
  const int key = vl::UserStore(kKey).ReadInteger(kSection, kValue, kByName);
  return IsOrderingKey(key) ? key : kByName;
}

void StoreThumbnailOrdering(int sortKey) {
  vl::UserStore(kKey).WriteInteger(kSection, kValue, sortKey);
}

TThumbnailOrdering::TThumbnailOrdering(QWidget* parent)
    : QObject(parent), menu_(new QMenu("Thumbnail Ordering", parent)), group_(new QActionGroup(this)) {
  menu_->setObjectName("ThumbnailOrderingMenu");
  menu_->menuAction()->setObjectName("ThumbnailOrderingMenu");
  group_->setExclusive(true);
  const int stored = StoredThumbnailOrdering();
  for (const TOrderingItem& item : OrderingItems()) {
    QAction* action = menu_->addAction(QString::fromUtf8(item.Caption));
    action->setObjectName(item.Name);
    // The check is true only for a non-empty hint, so only the None item gets a status tip.
    if (*item.Hint) action->setStatusTip(QString::fromUtf8(item.Hint));
    action->setData(item.SortKey);
    action->setCheckable(true);
    // StoredThumbnailOrdering always returns a key from the table, and the keys are distinct, so
    // exactly one action starts checked.
    action->setChecked(item.SortKey == stored);
    group_->addAction(action);
    // The key is copied into the lambda, so each connection stores its own item's key.
    const int key = item.SortKey;
    connect(action, &QAction::triggered, this, [this, key] {
      StoreThumbnailOrdering(key);
      if (OnChosen) OnChosen(key);
    });
  }
}

int TThumbnailOrdering::SortKey() const {
  const QAction* checked = group_->checkedAction();
  // With no checked action the answer falls back to kByName.
  return checked ? checked->data().toInt() : kByName;
}

QAction* TThumbnailOrdering::Item(int sortKey) const {
  // Returns null for a key that no item carries.
  for (QAction* action : group_->actions())
    if (action->data().toInt() == sortKey) return action;
  return nullptr;
}
