#pragma once
// The picture steps of publishing: every picture a published slide shows is cropped to the chosen
// aspect, scaled, fitted between a maximum and a minimum size, padded with a border colour, stamped
// with the project's logo and written in the output format. The pixel work is the image machine's;
// these steps act on its one current picture. The publishing visitor owns one TOutputPictures per run.

#include <QImage>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/gfx/GraphicMachine_Prj.h"
#include "platform/kestroGfxConv.h"
#include "pool/Geometry.h"
#include "publish/PictureJob_Prj.h"

class TFrameNodeData;
class TRunSources;
class TUnreadPictureList;
class TImageNodeData;
class TVLNodeData;

// The output wizard's picture settings, copied in before a run.
struct TOutputPictureSettings {
  bool UseAspect = false;
  int AspectW = 4;
  int AspectH = 3;
  int ScalePct = 100;
  bool UseMaxSize = false;
  int MaxWidth = 0;
  int MaxHeight = 0;
  bool UseMinSize = false;
  int MinWidth = 0;
  int MinHeight = 0;
  bool UseBorderColor = false;
  int BorderColor = 0;  // a TColor value

  bool operator==(const TOutputPictureSettings&) const = default;
};

// The logo settings of the published project copy.
struct TLogoSettings {
  bool UseCustomLogo = false;
  std::string LogoImageFileName;
  std::string LogoMaskFileName;
  int LogoTransp = 0;
  int LogoPlace = 0;
  int LogoAlignment = 0;
  int LogoTopMargin = 0;
  int LogoBottomMargin = 0;
  int LogoLeftMargin = 0;
  int LogoRightMargin = 0;
};

namespace vl {

// The part of a w x h picture kept when it is cropped to aspectW : aspectH. sideX: 0 both sides
// equally, 1 keep the left part, 2 keep the right part; sideY: 0 both, 1 keep the bottom part, 2 keep
// the top part. The whole picture when it already has the aspect, or when a size or the aspect is not
// positive.
Rect AspectCropRect(int w, int h, int aspectW, int aspectH, int sideX, int sideY);

// The size a w x h picture is scaled to by the percent (each side truncated, at least 1).
Point ScaledSize(int w, int h, int percent);

// The size a w x h picture is fitted to under the maximum and minimum of the settings: larger than
// the maximum on either side shrinks it into the maximum; smaller than the minimum on both sides grows
// it until one side reaches its minimum; otherwise w x h. Sides are rounded, ties to even, at least 1.
Point FittedSize(int w, int h, const TOutputPictureSettings& settings);

// One palette of up to 256 colours for the picture, made by FreeImage's quantiser; empty for an empty
// picture.
Palette QuantizedPalette(const Bitmap32& picture);

}  // namespace vl

class TOutputPictures {
 public:
  // Purpose 4 (preview) processes nothing and stamps no logo.
  static constexpr std::uint8_t PurposePreview = 4;

  explicit TOutputPictures(TGfxMachine& machine);
  TOutputPictures(const TOutputPictures&) = delete;
  TOutputPictures& operator=(const TOutputPictures&) = delete;
  // Leaves the machine without this run's palette and logo.
  ~TOutputPictures();

  TOutputPictureSettings Settings;
  std::uint8_t Purpose = 0;
  std::string DestFolder;        // without a trailing separator
  std::uint8_t Format = 0;       // 0 BMP, 2 JPEG
  std::uint8_t ColourDepth = 2;  // 0: 256 colours; 2: true colour
  int JpegQuality = 70;
  // The files the run reads (not owned; may stay null): no picture is written over one of them.
  const TRunSources* Sources = nullptr;
  // Where pictures the machine could not load are recorded (not owned; may stay null).
  TUnreadPictureList* Unread = nullptr;

  // Crop, scale, fit and border on the machine's current picture; nothing for previews. The crop acts
  // only for image nodes (frame nodes included); a null node is no image node.
  void ProcessPicture(const TVLNodeData* node);
  // The same for a picture of an image node whose crop sides are given directly.
  void ProcessPictureSides(int sideX, int sideY);
  void CropToAspect(const TVLNodeData* node);
  // The crop with the node's side values given directly.
  void CropToAspectSides(int sideX, int sideY);

  // Makes the bitmap the machine's current picture and writes it as DestFolder + "/" + name, with
  // ".BMP" or ".JPG" appended, at a JPEG quality of at least qualityFloor; the logo is stamped unless
  // skipLogo or a preview. Colour depth 0 writes an 8-bit BMP in the run's palette (or a palette of
  // the picture's own when the run has none) unless the run's colour reduction is none of the palette
  // kinds (3, previews), which writes true colour. Returns the written file's full path. A failed save
  // raises.
  // The bitmap is taken by value: a caller done with its picture moves it in uncopied.
  std::string SaveProcessedBitmap(vl::Bitmap32 bitmap, const std::string& name, int qualityFloor,
                                  bool skipLogo, int colourDepth, int format);
  // The same in the run's own format, colour depth and JPEG quality.
  std::string SaveProcessedBitmap(vl::Bitmap32 bitmap, const std::string& name, bool skipLogo);

  // A preview keeps BMP and JPEG files where they are (returned unchanged); any other file is loaded
  // and written under the name without processing. Returns the file to use.
  std::string OutputPictureFile(const std::string& source, const std::string& name, bool skipLogo,
                                int colourDepth, int format);

  // Copies a BMP or JPEG picture byte for byte to DestFolder + "/" + name + its lower-cased extension
  // and returns the copy's path; a failed copy raises.
  std::string CopyUnchangedPicture(const std::string& source, const std::string& name);

  // Graphics processing only: the image node's picture is loaded, processed and written with the logo
  // in the run's format as outputName; the node's media path becomes the written file's bare name. A
  // bare media name is taken from projectFolder.
  void OutputImageNode(TImageNodeData& node, const std::string& outputName, const std::string& projectFolder);
  // HTML: the node renders itself flat; the picture is processed and written with the logo as
  // outputName, and the node's media path becomes the written file.
  void OutputFlatNode(TVLNodeData& node, const std::string& outputName);

  // Writes the picture of the picture object at objectIndex for the output and points the object at
  // the written file; the caller then renders the object over its frame. A preview keeps BMP and JPEG
  // files where they are (a bare name gets projectFolder in front). An object without picture file or
  // node link is left alone. A background with preventGfxChange and a BMP or JPEG file the image
  // machine reads is copied unchanged; any other background is processed first (one that cannot be
  // read shows the error picture, as everywhere). The object's scaled picture (never enlarged)
  // is written: a transparent object as true-colour BMP, others in the run's format; the logo only on
  // a background that fills the frame. A failed save or copy raises.
  void OutputImageObject(TFrameNodeData& node, int objectIndex, const std::string& name,
                         bool preventGfxChange, const std::string& projectFolder);

  // The picture object's file as a job for a worker thread, when OutputImageObject would load, process
  // and write a picture file (no preview, no unchanged copy, no linked slide, no automatic size) in
  // BMP or JPEG: the target is checked against the run's sources, the object is pointed at the file
  // the job writes and left as OutputImageObject leaves it. Nothing (and nothing changed) otherwise.
  // divisor: the DCT scale its JPEG may be decoded at.
  std::optional<TPictureJob> PlanImageObject(TFrameNodeData& node, int objectIndex, const std::string& name,
                                             bool preventGfxChange, int divisor);
  // The image node's picture as a job, when OutputImageNode would write it in BMP or JPEG: the target
  // is checked and the node's media path becomes its bare name, as OutputImageNode leaves it.
  // divisor: the scale its picture is decoded at (see TPictureJob::Divisor).
  std::optional<TPictureJob> PlanImageNode(TImageNodeData& node, const std::string& outputName,
                                           const std::string& projectFolder, int divisor);

  // The text object at objectIndex of the node renders itself over the frame built so far. Plain text
  // stays (the replayer draws it; returns false). Any other text is written under the name without the
  // logo (a transparent text as true-colour BMP, others in the run's format at JPEG quality 100) and a
  // new picture object showing the written file, with the text's place, links and looks, takes its
  // place in the list (returns true).
  bool ReplaceTextObject(TFrameNodeData& node, int objectIndex, const std::string& name, vl::Bitmap32* frame);

  // Loads the logo and its mask (when switched on and named) into the machine and copies the placement.
  // A logo or mask that cannot be loaded raises Exception naming the file (and leaves no logo): it
  // would be stamped onto every picture as the error picture.
  void LoadLogoSettings(const TLogoSettings& logo);
  // Leaves the machine without a logo, so no later save stamps this run's.
  void ClearLogo();

  // For 256-colour output (colour depth 0) chooses the run's palette and hands it to the machine:
  // reduction 1 builds one palette from the pictures (each stretched into a 160 x 100 cell; onPicture,
  // when set, is called once per picture; no pictures give no palette, so each picture then gets its
  // own); reduction 2 takes the user palette picture's colour table, and without one shows the error
  // and raises EAbort; anything else gives no palette. The reduction is kept for the run's saves.
  void ChoosePalette(int colourDepth, int colourReduction, const QImage* userPalette,
                     const std::vector<std::string>& paletteSources,
                     const std::function<void()>& onPicture = {});
  // Forgets the run's palette (the machine then has none).
  void ClearPalette();
  // Makes this the same run as `run` on this object's own machine: the settings, the colour reduction
  // and copies of the palette and the logo, so that a worker thread saves exactly what the run's
  // machine saves while sharing nothing with it. Sources and Unread stay as they are.
  void CopyRun(const TOutputPictures& run);
  const vl::Palette* OutputPalette() const { return palette_.get(); }

 private:
  // Scale, fit and border on the machine's current picture.
  void ProcessUncropped();
  // Whether the image machine reads the file as a picture (decoded, not guessed from its name). A
  // file copied byte for byte must be one: any file the user can read may be named as a picture.
  bool IsReadablePicture(const std::string& file);

  TGfxMachine& machine_;
  std::unique_ptr<vl::Palette> palette_;
  // The colour reduction of the run: 0 individual palette, 1 super palette, 2 user palette, 3 none.
  int reduction_ = 0;
};
