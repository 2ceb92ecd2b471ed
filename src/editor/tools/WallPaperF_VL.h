#pragma once
// The wallpaper tool: sets the desktop wallpaper to the picture of the selected slide, to a picture
// file or to nothing, and keeps every wallpaper it sets in a numbered history (TWallpaperHistory) so
// the user can step back to an earlier one. Registered with the form factory as "TWallPaperForm".

#include <functional>
#include <memory>
#include <string>

#include "editor/tools/WallPaperHistory_VL.h"
#include "platform/Bitmap32.h"
#include "platform/desktop/DesktopWallpaper.h"
#include "platform/widgets/kestroEditPopup.h"

class QButtonGroup;
class QComboBox;
class QFrame;
class QLabel;
class TNiceImageDisplay;
class TFormFactory;

// Writes the picture of the editor's current thumbnail, without overlays, to the file; false when
// the current thumbnail shows no graphics (no menu, image or frame slide).
using WallpaperThumbnailRenderer = std::function<bool(const std::string& file)>;

class TWallPaperForm : public TksEditPopup {
 public:
  // The combo box's items, in order.
  enum Source { NoSource = 0, FromThumbnail = 1, FromFile = 2, NoWallpaper = 3 };

  TWallPaperForm(std::unique_ptr<vl::IDesktopWallpaper> desktop, WallpaperThumbnailRenderer renderer,
                 QWidget* parent = nullptr);

  // "TempProduced.bmp" in the program's temporary folder: the rendered thumbnail.
  static std::string TempProducedFile();
  // "Windows Wallpapers" in the program's writable folder.
  static std::string HistoryFolder();

  // Shows a picture in the previewer; the view buttons are off while this is unset.
  std::function<void(const vl::Bitmap32&)> ViewBitmap;

  // Handlers, public so that tests can press them.
  void FormShow();
  void ComboBox1Change();
  void BrowseButtonClick();
  void ForwardButtonClick() { SetHistoryPosition(HistoryPosition - 1); }
  void RevertButtonClick() { SetHistoryPosition(HistoryPosition + 1); }
  void WallpaperOKClick();
  void SetHistoryPosition(int position);
  void UpdateButtons();

  TWallpaperHistory History;
  std::string NewFile;
  int HistoryPosition = 0;

  QLabel* CurrFileNameLabel;
  QLabel* NewImageFileNameLabel;
  QComboBox* ComboBox1;
  QPushButton* BrowseButton;
  QButtonGroup* RadioGroup1;
  QPushButton* RevertButton;
  QPushButton* ForwardButton;
  QLabel* HistoryCaption;
  QFrame* Panel1;
  QFrame* Panel2;
  TNiceImageDisplay* CurrentDisplay;  // in Panel1: the current wallpaper
  TNiceImageDisplay* NewDisplay;      // in Panel2: the picture that will be the wallpaper
  QPushButton* ViewCurrentButton;
  QPushButton* ViewNewButton;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ReadCurrentWallpaper();
  void ShowNewPicture(const std::string& file);
  void View(const std::string& file);
  int LowerLimit() const { return NewFile.empty() ? 0 : -1; }

  std::unique_ptr<vl::IDesktopWallpaper> desktop_;
  WallpaperThumbnailRenderer renderer_;
  bool shown_ = false;
};

// Registers "TWallPaperForm" with the factory: each form talks to this session's desktop and takes
// the current thumbnail's picture through the renderer.
void RegisterWallPaperForm(TFormFactory& factory, WallpaperThumbnailRenderer renderer);
