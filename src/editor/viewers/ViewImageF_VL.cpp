/*
 * Shows a picture in a TNiceImageDisplay: either a node's media file, decoded through the shared
 * graphics machine, or a given bitmap. MakeDisplay builds the hidden display and routes its
 * clicks, double clicks and rubber-band zooms to the Controller. Load decodes the file, shrinking
 * oversized pictures to the screen as they decode. Attach, SetBounds and Hide place and show the
 * display, and the zoom and switch methods pass straight to it. hasPicture_ decides whether
 * zooming and adjusting are offered.
 */
#include "editor/viewers/ViewImageF_VL.h"

#include <QGuiApplication>
#include <QScreen>
#include <cstdint>
#include <filesystem>

#include "editor/base/AppError_Prj.h"
#include "editor/base/MsgDlg_Prj.h"
#include "editor/viewers/NiceImageDisplay_VL.h"
#include "editor/viewers/ViewControllerF_VL.h"
#include "model/NodeData_Prj.h"
#include "model/gfx/GraphicMachine_Prj.h"
#include "platform/picture/PictureFootprint.h"
#include "platform/picture/PictureLimits.h"
#include "platform/widgets/kestroBusyCursor.h"
#include "pool/Exceptions.h"
#include "pool/ShownText.h"

namespace {

// The screen's size in device pixels (a full HD one without a screen).
QSize ScreenPixels() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return {1920, 1080};
  // Device pixels, not logical ones: a 1920x1080 screen at ratio 2 gives 3840x2160.
  const QSize size = screen->size() * screen->devicePixelRatio();
  return size.isEmpty() ? QSize(1920, 1080) : size;
}

}  // namespace

TViewImageForm::TViewImageForm(TVLNodeData* node) : TGenericViewForm(node) {
  MakeDisplay();
  Load();
}

TViewImageForm::TViewImageForm(const vl::Bitmap32& picture) : TGenericViewForm(nullptr) {
  MakeDisplay();
  SetPicture(picture);
  hasPicture_ = true;
}

TViewImageForm::~TViewImageForm() {
  // display_ is a QPointer, so if its parent already freed it, data() is null and the delete does
  // nothing.
  delete display_.data();
}

void TViewImageForm::MakeDisplay() {
  display_ = new TNiceImageDisplay();
  display_->hide();
  display_->OnClick = [this](TNiceImageDisplay& d) {
    if (!d.RubberBandMode() && Controller) Controller->ViewClicked(true);
  };
  display_->OnDblClick = [this](TNiceImageDisplay&) {
    if (Controller) Controller->ViewDoubleClicked();
  };
  display_->OnRubberBandZoom = [this](TNiceImageDisplay& d) {
    // The controller reads ZoomRectPending before it is cleared below.
    if (Controller) Controller->RubberBandZoomed(ZoomRectPending);
    d.SetRubberBandMode(false);
    ZoomRectPending = false;
    if (Controller) Controller->SettingsChanged();
  };
}

void TViewImageForm::Load() {
  // Cleared first, so a missing file or a failed decode leaves zoom and adjust off.
  hasPicture_ = false;
  const std::string path = Node->ResolvedMediaPath();
  display_->setToolTip(vl::ShownToolTip(path));
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    PrjMsgViewer().Error("Can not view file \"" + path + "\" - it does not exist");
    return;
  }
  try {
    TGfxMachine& gfx = GfxMachine();
    int width = 0, height = 0;
    // The product is taken in 64 bits, so 60000 x 40000 (2.4e9) does not overflow int. A header
    // that cannot be read falls through to a whole decode.
    if (vl::picture::PictureHeaderSize(path, width, height) &&
        std::int64_t{width} * height > vl::picture::MaxPicturePixels()) {
      // Beyond what a whole decode may hold (a stitched panorama): shown shrunk to the screen, as it
      // decodes, rather than not at all.
      const QSize screen = ScreenPixels();
      gfx.LoadFromFileFitted(path, screen.width(), screen.height());
    } else {
      gfx.LoadFromFile(path);
    }
    if (gfx.Current) {
      display_->SetPicture(*gfx.Current, true);
      // A picture from a failed load is still shown, but it counts as no picture.
      hasPicture_ = !gfx.LoadFailed;
    }
    gfx.ResetImage();
  } catch (const EFOpenError& e) {
    AppError().Inform(e.what(), "TViewImageForm.Load");
  }
}

void TViewImageForm::Attach(QWidget* parent) {
  if (display_->parentWidget() != parent) display_->setParent(parent);
  display_->Activate();
}

void TViewImageForm::Hide() {
  display_->hide();
}

void TViewImageForm::SetBounds(const QRect& rect) {
  BusyScope busy;
  display_->setGeometry(rect);
  display_->show();
}

void TViewImageForm::ZoomIn() {
  display_->ZoomIn();
}
void TViewImageForm::ZoomOut() {
  display_->ZoomOut();
}
void TViewImageForm::ZoomOneToOne() {
  display_->ZoomOneToOne();
}

void TViewImageForm::StartZoomRect() {
  ZoomRectPending = true;
  display_->BeginRubberBand();
}

void TViewImageForm::SetFitMode(int mode) {
  // kFitBoth turns on both shrink and enlarge, and any other mode outside these turns both off.
  display_->SetShrinkToFit(mode == kFitShrink || mode == kFitBoth);
  display_->SetEnlargeToFit(mode == kFitEnlarge || mode == kFitBoth);
}

void TViewImageForm::SetQuality(bool on) {
  display_->SetQuality(on);
}
void TViewImageForm::SetTile(bool on) {
  display_->SetTile(on);
}
void TViewImageForm::SetCenter(bool on) {
  display_->SetCenter(on);
}
QWidget* TViewImageForm::GetDisplayControl() const {
  return display_.data();
}
const vl::Bitmap32& TViewImageForm::GetPicture() const {
  return display_->Picture();
}
void TViewImageForm::SetPicture(const vl::Bitmap32& picture) {
  display_->SetPicture(picture, true);
}
