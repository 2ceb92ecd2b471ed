/*
 * Runs the IPTC tag picker over two vectors of tag items that hold the true state. Fill loads them
 * from the viewer. Each button moves items with MoveSelectedTags or MoveAllTags and then calls
 * Show, which rebuilds both list widgets from the vectors, selects a row, moves focus and updates
 * the buttons. After OK, the caller reads the names from the vectors through UsedNames and
 * UnusedNames.
 */
#include "editor/tools/ExifTagPickDlg_VL.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/tools/ExifTagLists_VL.h"
#include "pool/kestroStrings.h"

namespace {

std::vector<int> SelectedRows(const QListWidget* list) {
  std::vector<int> rows;
  // selectedItems may come in the order of selection; MoveSelectedTags sorts the rows, so that
  // order does not matter.
  for (const QListWidgetItem* item : list->selectedItems()) rows.push_back(list->row(item));
  return rows;
}

void FillList(QListWidget* list, const std::vector<TTagItem>& items) {
  list->clear();
  for (const TTagItem& item : items) {
    auto* row = new QListWidgetItem(vl::ToDisplayQString(item.Text), list);
    // The tag name is stored on the row as well, but the names returned come from the vectors, not
    // from the widgets.
    row->setData(Qt::UserRole, QString::fromStdString(item.Name));
  }
}

std::vector<std::string> Names(const std::vector<TTagItem>& items) {
  std::vector<std::string> names;
  for (const TTagItem& item : items) names.push_back(item.Name);
  return names;
}

}  // namespace

TTagPickDlg::TTagPickDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("TagPickDlg");
  auto* grid = new QGridLayout(this);
  SrcLabel = new QLabel("Tags Available:", this);
  DstLabel = new QLabel("Used Tags:", this);
  SrcList = new QListWidget(this);
  SrcList->setObjectName("SrcList");
  DstList = new QListWidget(this);
  DstList->setObjectName("DstList");
  // Extended selection lets Ctrl and Shift clicks pick several tags for one move.
  for (QListWidget* list : {SrcList, DstList}) list->setSelectionMode(QAbstractItemView::ExtendedSelection);

  auto* middle = new QVBoxLayout;
  IncludeBtn = new QPushButton(">", this);
  IncAllBtn = new QPushButton(">>", this);
  ExcludeBtn = new QPushButton("<", this);
  ExAllBtn = new QPushButton("<<", this);
  IncludeBtn->setObjectName("IncludeBtn");
  IncAllBtn->setObjectName("IncAllBtn");
  ExcludeBtn->setObjectName("ExcludeBtn");
  ExAllBtn->setObjectName("ExAllBtn");
  middle->addStretch(1);
  for (QPushButton* b : {IncludeBtn, IncAllBtn, ExcludeBtn, ExAllBtn}) {
    b->setFixedWidth(32);
    b->setAutoDefault(false);
    middle->addWidget(b);
  }
  middle->addStretch(1);

  auto* bottom = new QHBoxLayout;
  OKBtn = new QPushButton("OK", this);
  OKBtn->setObjectName("OKBtn");
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton("Cancel", this);
  CancelBtn->setObjectName("CancelBtn");
  bottom->addStretch(1);
  bottom->addWidget(OKBtn);
  bottom->addWidget(CancelBtn);

  grid->addWidget(SrcLabel, 0, 0);
  grid->addWidget(DstLabel, 0, 2);
  grid->addWidget(SrcList, 1, 0);
  grid->addLayout(middle, 1, 1);
  grid->addWidget(DstList, 1, 2);
  grid->addLayout(bottom, 2, 0, 1, 3);

  connect(IncludeBtn, &QPushButton::clicked, this, [this] { IncludeBtnClick(); });
  connect(ExcludeBtn, &QPushButton::clicked, this, [this] { ExcludeBtnClick(); });
  connect(IncAllBtn, &QPushButton::clicked, this, [this] { IncAllBtnClick(); });
  connect(ExAllBtn, &QPushButton::clicked, this, [this] { ExcAllBtnClick(); });
  // A double click on a row acts as a click on the button for that list, so it moves the current
  // selection.
  connect(SrcList, &QListWidget::itemDoubleClicked, IncludeBtn, &QPushButton::click);
  connect(DstList, &QListWidget::itemDoubleClicked, ExcludeBtn, &QPushButton::click);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

  resize(420, 300);
  // Only taller: the two lists share a fixed width.
  setMinimumSize(420, 300);
  // Width is fixed at 420 by equal minimum and maximum, while the height can grow from 300.
  setMaximumWidth(420);
  UpdateButtons();
}

void TTagPickDlg::Fill(const TExifViewer& viewer) {
  auto [used, unused] = viewer.TagLists();
  dst_ = std::move(used);
  src_ = std::move(unused);
  // Neither list gets a current row and focus stays where it is; only the lists and the buttons
  // are refreshed.
  Show(-1, -1, nullptr);
}

std::vector<std::string> TTagPickDlg::UsedNames() const {
  return Names(dst_);
}
std::vector<std::string> TTagPickDlg::UnusedNames() const {
  return Names(src_);
}

void TTagPickDlg::IncludeBtnClick() {
  // Tags added to the used list are appended, so that list keeps the order in which they were
  // added.
  const int next = MoveSelectedTags(src_, dst_, SelectedRows(SrcList), false);
  Show(next, -1, SrcList);
}

void TTagPickDlg::ExcludeBtnClick() {
  // Tags put back are placed at their sorted places, so the available list stays in text order.
  const int next = MoveSelectedTags(dst_, src_, SelectedRows(DstList), true);
  Show(-1, next, DstList);
}

void TTagPickDlg::IncAllBtnClick() {
  MoveAllTags(src_, dst_, false);
  // Row 0 of the emptied source list is out of range and is skipped by Show; only the focus moves.
  Show(0, -1, SrcList);
}

void TTagPickDlg::ExcAllBtnClick() {
  MoveAllTags(dst_, src_, true);
  Show(-1, 0, DstList);
}

void TTagPickDlg::Show(int srcRow, int dstRow, QListWidget* focus) {
  FillList(SrcList, src_);
  FillList(DstList, dst_);
  // Rows outside the rebuilt list, including -1 from an emptied list, are ignored.
  if (srcRow >= 0 && srcRow < SrcList->count()) SrcList->setCurrentRow(srcRow);
  if (dstRow >= 0 && dstRow < DstList->count()) DstList->setCurrentRow(dstRow);
  if (focus != nullptr) focus->setFocus();
  UpdateButtons();
}

// Each pair of buttons is enabled only while the list it moves from has items; a selection is not
// required.
void TTagPickDlg::UpdateButtons() {
  IncludeBtn->setEnabled(!src_.empty());
  IncAllBtn->setEnabled(!src_.empty());
  ExcludeBtn->setEnabled(!dst_.empty());
  ExAllBtn->setEnabled(!dst_.empty());
}
