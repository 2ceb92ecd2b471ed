/*
 * Builds the image object page and binds its check boxes and colour control to the record buffer
 * of a TImageObjectPage, which holds the values. The Load calls fill the page and refresh the
 * bound controls; the Save calls pass through to the page. ShowFile sets the page's file and
 * replaces the picture display with a new one each time. Viewing goes through the ViewPicture
 * callback, which a host can replace.
 */
#include "editor/frame/EditImageObjF_VL.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "editor/viewers/NiceImageDisplay_VL.h"
#include "editor/viewers/ViewerActions_VL.h"
#include "model/MediaObject_VL.h"
#include "platform/widgets/RecordBinders.h"
#include "platform/widgets/kestroDBAware.h"
#include "pool/Assert.h"

TEditImageObjForm::TEditImageObjForm(QWidget* parent) : QWidget(parent) {
  setObjectName("EditImageObjForm");
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  MainPanel = new QFrame(this);
  MainPanel->setObjectName("MainPanel");
  outer->addWidget(MainPanel);

  auto* grid = new QGridLayout(MainPanel);
  grid->addWidget(new QLabel("Image", MainPanel), 0, 0);
  ImgPanel = new QFrame(MainPanel);
  ImgPanel->setObjectName("ImgPanel");
  ImgPanel->setFrameShape(QFrame::Panel);
  ImgPanel->setFrameShadow(QFrame::Sunken);
  ImgPanel->setMinimumSize(240, 180);
  auto* imgLayout = new QVBoxLayout(ImgPanel);
  imgLayout->setContentsMargins(1, 1, 1, 1);
  grid->addWidget(ImgPanel, 1, 0, 4, 1);

  auto* buttons = new QHBoxLayout();
  BrowseButton = new QPushButton("Bro&wse...", MainPanel);
  BrowseButton->setObjectName("Button1");
  ViewBitBtn = new QToolButton(MainPanel);
  ViewBitBtn->setObjectName("ViewBitBtn");
  ViewBitBtn->setText("View");
  ViewBitBtn->setToolTip("View the picture");
  ClearButton = new QPushButton("Clear", MainPanel);
  ClearButton->setObjectName("Button2");
  buttons->addWidget(BrowseButton);
  buttons->addWidget(ViewBitBtn);
  buttons->addWidget(ClearButton);
  buttons->addStretch(1);
  grid->addLayout(buttons, 5, 0);

  grid->addWidget(new QLabel("Adjustments", MainPanel), 0, 1);
  TileCheckBox = new QCheckBox("Tile", MainPanel);
  TileCheckBox->setObjectName("Tile");
  EnlargeToFitCheckBox = new QCheckBox("Fit Up", MainPanel);
  EnlargeToFitCheckBox->setObjectName("EnlargeToFit");
  ShrinkToFitCheckBox = new QCheckBox("Fit Down", MainPanel);
  ShrinkToFitCheckBox->setObjectName("ShrinkToFit");
  grid->addWidget(TileCheckBox, 1, 1);
  grid->addWidget(EnlargeToFitCheckBox, 2, 1);
  grid->addWidget(ShrinkToFitCheckBox, 3, 1);
  TranspLabel = new QLabel("Transparent Color", MainPanel);
  TranspLabel->setObjectName("TranspLabel");
  TranspDBColor = new TksDBColor(MainPanel);
  TranspDBColor->setObjectName("TranspDBColor");
  auto* transp = new QHBoxLayout();
  transp->addWidget(TranspLabel);
  transp->addWidget(TranspDBColor);
  grid->addLayout(transp, 4, 1);
  grid->setColumnStretch(0, 1);

  // By default the picture goes to the previewer when ViewerActions returns one; otherwise nothing
  // happens.
  ViewPicture = [](const vl::Bitmap32& picture) {
    if (TViewerActions* viewer = ViewerActions()) viewer->ViewBitmap(picture);
  };
  connect(BrowseButton, &QPushButton::clicked, this, [this] { BrowseButtonClick(); });
  connect(ClearButton, &QPushButton::clicked, this, [this] { ClearButtonClick(); });
  connect(ViewBitBtn, &QToolButton::clicked, this, [this] { ViewBitBtnClick(); });
  // The bindings must exist before the first update of the enabled states and before any load
  // refreshes the buffer.
  Bind();
  UpdateEnabledStates();
}

void TEditImageObjForm::Bind() {
  // Every binding points at the same buffer, so one Refresh after a load updates all the bound
  // controls at once.
  vl::RecordBuffer* data = &page_.DataSet();
  new vl::CheckBoxBinder(TileCheckBox, data, "Tile");
  new vl::CheckBoxBinder(EnlargeToFitCheckBox, data, "EnlargeToFit");
  new vl::CheckBoxBinder(ShrinkToFitCheckBox, data, "ShrinkToFit");
  TranspDBColor->SetDataSource(data);
  TranspDBColor->SetDataField("TransparentColor");
}

void TEditImageObjForm::LoadFromObject(TVLImageObject& image) {
  page_.LoadFromObject(image);
  // The buffer is refreshed after the page has loaded, so the controls show the new record and not
  // the old one.
  page_.DataSet().Refresh();
  UpdateEnabledStates();
}

void TEditImageObjForm::LoadFromList(TPropValueList& list) {
  page_.LoadFromList(list);
  page_.DataSet().Refresh();
  UpdateEnabledStates();
}

void TEditImageObjForm::SaveToList(TPropValueList& list) {
  page_.SaveToList(list);
}

void TEditImageObjForm::SaveToOwnList() {
  page_.SaveToOwnList();
}

void TEditImageObjForm::ShowPicture() {
  VL_ASSERT(page_.Image() != nullptr, "The image page shows no image object");
  ShowFile(page_.FileName());
}

void TEditImageObjForm::ShowFile(const std::string& name) {
  // The name is set first, so that ResolvedFileName below resolves the new file.
  page_.SetFileName(name);
  // A new display replaces the old one for each file; on the first call display_ is null and the
  // delete does nothing.
  delete display_;
  display_ = new TNiceImageDisplay(ImgPanel);
  display_->setObjectName("ImageDisplay");
  display_->SetShrinkToFit(true);
  ImgPanel->layout()->addWidget(display_);
  // An empty name leaves the new display without a picture; this is how Clear blanks it.
  if (!name.empty()) display_->SetPicture(vl::PictureSource().LoadPicture(page_.ResolvedFileName()), true);
  display_->Activate();
  UpdateEnabledStates();
}

void TEditImageObjForm::UpdateEnabledStates() {
  // When the page offers no transparent colour, the colour control and its label are hidden
  // together, not just disabled.
  const bool offered = page_.TransparentColorOffered();
  TranspDBColor->setEnabled(offered);
  TranspDBColor->setVisible(offered);
  TranspLabel->setVisible(offered);
  ViewBitBtn->setEnabled(page_.CanView());
}

void TEditImageObjForm::BrowseButtonClick() {
  // When Browse returns false, the file and the display stay as they were.
  if (page_.Browse()) ShowFile(page_.FileName());
}

void TEditImageObjForm::ClearButtonClick() {
  ShowFile({});
}

void TEditImageObjForm::ViewBitBtnClick() {
  // The picture is loaded again from the resolved file name, not taken from the display.
  if (!page_.CanView() || !ViewPicture) return;
  ViewPicture(vl::PictureSource().LoadPicture(page_.ResolvedFileName()));
}
