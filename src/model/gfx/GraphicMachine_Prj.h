#pragma once
// The image machine: the authoring program's one place where picture files are read and written and
// whole pictures are converted. It holds one current picture with the name of the file it came from
// and, for JPEG files decoded as thumbnails, the file's quality.
//
// A load never raises for an unreadable file: the current picture becomes an error picture that
// shows the reason. GfxMachine() is the main thread's; a worker thread uses an instance of its own
// (see MakesErrorPictures). Callers load and save in one go.
//
// "Bitmaps" in the operations below are QImages (the platform's device-independent picture); working
// bitmaps are TInBitmap.

#include <QImage>
#include <cstdint>
#include <memory>
#include <string>

#include "model/Defs_Prj.h"
#include "platform/kestroGfxConv.h"
#include "pool/Geometry.h"

class TGfxMachine {
 public:
  TGfxMachine();
  TGfxMachine(const TGfxMachine&) = delete;
  TGfxMachine& operator=(const TGfxMachine&) = delete;
  ~TGfxMachine();

  // File of the current picture; cleared whenever the current picture is replaced otherwise.
  std::string SourceFileName;
  // The current picture (owned), or null.
  std::unique_ptr<TInBitmap> Current;
  // JpegQuality holds the quality (1..100) of the JPEG file just loaded; -1 when none was read.
  bool JpegQualityKnown = false;
  int JpegQuality = -1;
  // The palette of a 256-colour output run, set and cleared by publishing; SaveCurrentAs maps the
  // pictures of such a run to it.
  const vl::Palette* OutputPalette = nullptr;
  // Set by the thumbnail maker around a load: JPEG files are decoded scaled down.
  bool ThumbnailMode = false;
  // The thumbnail size that scale is chosen for; 0 x 0 asks the host (the preferences), which only
  // the main thread may do, so a worker thread's machine is given the size.
  int ThumbnailWidth = 0;
  int ThumbnailHeight = 0;
  // The size of the JPEG loaded in thumbnail mode (0 x 0 when its header could not be read).
  std::uint16_t JpegWidth = 0;
  std::uint16_t JpegHeight = 0;
  // The logo that saves stamp (through TVLMisc::StampLogo) unless told to skip it; set by publishing
  // for the length of a run and cleared when the run ends. Its mask (intensity = opacity) and
  // transparency in percent.
  std::unique_ptr<TInBitmap> Logo;
  std::unique_ptr<TInBitmap> LogoMask;
  std::int16_t LogoTransp = 0;
  std::uint8_t LogoPlace = 0;      // 0 top, 1 middle, 2 bottom
  std::uint8_t LogoAlignment = 0;  // 0 left, 1 centre, 2 right
  int LogoTopMargin = 0;
  int LogoBottomMargin = 0;
  int LogoLeftMargin = 0;
  int LogoRightMargin = 0;

  // --- State
  // Forgets the quality and makes an empty current picture.
  void ResetImage();
  // Takes ownership of the picture; clears SourceFileName.
  void SetCurrent(std::unique_ptr<TInBitmap> bitmap);
  void SetCurrentCopy(const vl::Bitmap32& bitmap);
  void SetCurrentFromBitmap(const QImage& bitmap);
  // The current picture := a working copy of the bitmap, which is released; the quality stays.
  void TakeCurrentBitmap(QImage&& bitmap);
  // Hands the current picture to the caller; the machine then has none.
  std::unique_ptr<TInBitmap> ExtractCurrent();
  // Copies the current picture into the bitmap (a current picture must exist: EAssertionFailed).
  void CopyCurrentTo(QImage& bitmap) const;
  QImage CurrentAsBitmap() const;

  // Whether the last LoadFromFile failed, and why. The current picture is then the error picture,
  // which still serves displays; callers that must not use it (publishing, saving) check this.
  bool LoadFailed = false;
  std::string LoadError;
  // False leaves a failed load without a current picture: the error picture is drawn with the
  // program's fonts and settings, which only the main thread may reach, so a machine of a worker
  // thread reports the failure and its caller makes the picture.
  bool MakesErrorPictures = true;

  // --- Loading and saving
  void LoadFromFile(const std::string& fileName);
  // LoadFromFile, then the picture shrunk to fit into boxWidth x boxHeight keeping its aspect ratio
  // (never enlarged; a failed load keeps the error picture as it is). A JPEG that is at least twice
  // the fitted size is decoded at the DCT scale that still covers it, so only the rest is resampled:
  // a fit of a camera picture then costs about what a half-size decode does.
  void LoadFromFileFitted(const std::string& fileName, int boxWidth, int boxHeight);
  // Quality -1 means the loaded file's quality when known, else 70. Raises Exception
  // "Could not save image \"<name>\"." followed by the reason when the encoder fails or refuses the
  // picture or its format (GIF); the old file is then untouched. The logo is stamped unless skipOverlays.
  void SaveToFile(const std::string& fileName, bool skipOverlays, int quality);
  // Whether SaveToFile writes the format of a file name's extension (GIF never; a name without
  // extension neither).
  static bool CanSaveFormat(const std::string& fileName);
  // Kind 0 writes baseName + ".BMP", kind 2 baseName + ".JPG" at no higher quality than a known
  // source quality; fileName is the written file, empty when nothing was written. Kind 1 raises
  // EAssertionFailed. colorDepth 0 (256 colours) makes the BMP an 8-bit paletted one: every pixel takes
  // the nearest colour of OutputPalette when one is set, else the picture gets a palette of its own
  // (FreeImage's Wu quantiser). Any other depth writes true colour; a JPEG is always true colour, as
  // the format has no palette.
  void SaveCurrentAs(int kind, int colorDepth, std::string& fileName, int quality, bool skipOverlays,
                     const std::string& baseName);
  // Converts a PNG file into a JPEG file of the same size (alpha dropped, at the quality SaveToFile
  // gives `quality` for a PNG) without holding the picture: each row goes from the decoder to the
  // encoder as it comes. False, with nothing written, for a file not read row by row (no PNG, an
  // interlaced one, one wider or taller than a JPEG holds): the caller loads and saves it whole. A file
  // damaged within its rows gives true with the load failure naming it and the reason in loadError,
  // and a refused save raises as SaveToFile's does; the old output is then untouched.
  static bool ConvertPngToJpeg(const std::string& pngFile, const std::string& jpegFile, int quality,
                               std::string& loadError);
  // Copies the source file unchanged instead of re-encoding (same BMP or JPEG extension).
  void CopyOriginalFile(const std::string& destination, std::string& result);

  // A picture of (thumbnail width - 4) x (thumbnail height - 54), at least 1 x 1, holding the text
  // word-wrapped from its top-left corner, black on white, in a font small enough (down to a size
  // still read) for the whole text to fit: a long message is wrapped within it, not cut off.
  static std::unique_ptr<TInBitmap> TextPicture(const std::string& text);
  static std::unique_ptr<TInBitmap> LoadErrorPicture(const std::string& reason);
  // The JPEG file decoded at 1/divisor of its size, read with the limits of every picture read;
  // raises when the file cannot be read or decoded, or was cut short. Touches no machine, so any
  // thread may call it.
  static vl::Bitmap32 DecodeJpegFileScaled(const std::string& fileName, int divisor);

 private:
  // A PNG file shrunk to fit into the box as it is decoded, a few rows at a time; false (the machine
  // untouched) when the file is no PNG, needs no shrinking, or is left to the whole load.
  bool LoadPngFitted(const std::string& fileName, int boxWidth, int boxHeight);

 public:
  // --- Whole-picture operations on the current picture (each clears SourceFileName)
  void Resize(int width, int height, bool keepAspect);
  void ExtendCanvas(int width, int height, int color);
  // The part of (left, top, width, height) that lies on the picture.
  void CropCurrent(int left, int top, int width, int height);

  // --- Operations on given pictures
  // Draws source onto destination at (x, y) with master alpha 0..256 (256 opaque).
  static void BlendDraw(vl::Bitmap32& destination, const vl::Bitmap32& source, int alpha, int x, int y);
  static void BlendBitmap(QImage& destination, const QImage& source, int alpha, int x, int y);
  // A copy of base with source drawn at (x, y), each source pixel weighted by the intensity of the
  // mask stretched to the source's size.
  static QImage MaskedDraw(const QImage& base, int x, int y, const QImage& source, const QImage& mask);
  // Grows every non-background shape by a pixels left and right and b up and down, with the line
  // colour; the corners filled.
  static QImage OutlineGraphic(int a, int b, int lineColor, int backgroundColor, const QImage& graphic);
  static std::unique_ptr<TInBitmap> TileInBitmap(int width, int height, const vl::Bitmap32& tile,
                                                 bool wholeTiles);
  static QImage TileBitmap(int width, int height, const QImage& tile, bool wholeTiles);
  static void TileWithOffset(vl::Bitmap32& bitmap, int x, int y, int tileWidth, int tileHeight, int width,
                             int height);
  static void FillRectColor(vl::Bitmap32& bitmap, const vl::Rect& rect, int color);
  static void FillColor(vl::Bitmap32& bitmap, int color);
  static QImage InBitmapToBitmap(const vl::Bitmap32& bitmap);
  static std::unique_ptr<TInBitmap> ToInBitmap(const QImage& bitmap);
  static std::unique_ptr<TInBitmap> GraphicToInBitmap(const QImage& graphic);
  static void AssignInBitmap(const vl::Bitmap32& source, vl::Bitmap32& destination);
  static void AssignBitmapToInBitmap(const QImage& bitmap, vl::Bitmap32& destination);
  static QImage CopyBitmap(const QImage& bitmap);

  // --- Picture transforms: a new picture, the source untouched
  static std::unique_ptr<TInBitmap> Brightness(const vl::Bitmap32& bitmap, int amount);
  static std::unique_ptr<TInBitmap> Contrast(const vl::Bitmap32& bitmap, std::uint8_t amount);
  static std::unique_ptr<TInBitmap> Rotate(const vl::Bitmap32& bitmap, int degrees);
  static std::unique_ptr<TInBitmap> FlipHorizontal(const vl::Bitmap32& bitmap);
  static std::unique_ptr<TInBitmap> FlipVertical(const vl::Bitmap32& bitmap);
  static std::unique_ptr<TInBitmap> Gamma(const vl::Bitmap32& bitmap, double gamma);
  static std::unique_ptr<TInBitmap> Grayscale(const vl::Bitmap32& bitmap);
  static std::unique_ptr<TInBitmap> Negative(const vl::Bitmap32& bitmap);
  static std::unique_ptr<TInBitmap> Smooth(const vl::Bitmap32& bitmap);
  static std::unique_ptr<TInBitmap> Sharpen(const vl::Bitmap32& bitmap);

  // FreeImage's JPEG quality flag for a quality: above 90 superb, above 70 good, above 50 normal,
  // above 30 average, else bad.
  static int JpegQualityFlag(int quality);
  // The libjpeg quality a level flag of JpegQualityFlag stands for: 100, 75, 50, 25 or 10.
  static int JpegLevelQuality(int flag);

 private:
  // Records a failed load and makes the error picture showing the reason current.
  void FailLoad(const std::string& reason);
  void LoadJpegThumbnail(const std::string& fileName);
  std::unique_ptr<TInBitmap> StampedCopy(bool skipOverlays) const;
};

// The one image machine, created on first use.
TGfxMachine& GfxMachine();
