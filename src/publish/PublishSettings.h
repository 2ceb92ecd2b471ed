#pragma once
// The settings of one publishing run, with the defaults a run gets when a caller says nothing. Every
// caller (the output wizard, the preview, the command-line tool, the benchmarks) fills one of these and
// hands it to TPrjVisitorOutput::Setup; the HTML output reads its own part.

#include <QImage>
#include <cstdint>
#include <string>

#include "publish/PictureProcessing_Prj.h"

// What only HTML pages use.
struct THTMLPublishSettings {
  bool ShowNavigation = false;
  // 0 top-left, 1 top-centre, 2 top-right, 3 bottom-left, 4 bottom-centre, 5 bottom-right.
  std::uint8_t NavigatorPosition = 0;
  // Kept and without effect.
  bool NearFrame = false;
  // One of TPrjVisitorOutputHTML's Alt* values: custom, caption, description, file name, none.
  std::uint8_t AlternateTextType = 0;
  std::string AlternateTextCustom;
  bool CenterSlides = false;
  // Where the "exit" button leads; with none, the button is "None.GIF" and the last slide's picture
  // links nowhere.
  std::string ExitLink = "../index.html";

  bool operator==(const THTMLPublishSettings&) const = default;
};

struct TPublishSettings {
  // One of TPrjVisitorOutput's Purpose* values: 0 normal disk, 1 CD-ROM, 2 HTML pages, 3 graphics
  // processing only, 4 preview.
  std::uint8_t Purpose = 0;
  // Without trailing separator.
  std::string DestFolder;
  // Copies the replayer "Start.exe" beside the show.
  bool IncludePlayer = false;
  // Writes "AUTORUN.INF".
  bool Autorun = false;
  bool Split = false;
  // Pictures: 0 BMP, 1 GIF, 2 JPEG; colour depth 0 is 256 colours, 2 true colour; colour reduction
  // 0 per picture, 1 one palette for the show, 2 the user's palette, 3 none.
  std::uint8_t Format = 2;
  std::uint8_t ColourDepth = 2;
  std::uint8_t ColourReduction = 0;
  // The picture whose palette colour reduction 2 uses. Not owned: it must outlive the run.
  const QImage* UserPalette = nullptr;
  int JpegQuality = 90;
  bool DisplayIconTextInMenus = false;
  // The published show does not draw texts on image slides.
  bool DropImageSlideTexts = false;
  // Media keep their own names instead of generated ones.
  bool KeepSourceNames = false;
  // Packs the show into one self-extracting executable (disk and CD-ROM only).
  bool SingleFile = false;
  // A name for the single executable; "" names it after the project.
  std::string SingleFileName;
  // The fewest digits of a generated name's number.
  int MinDigits = 3;
  // Background pictures are published as they are.
  bool PreventGfxChange = false;
  // Crop, scale, fit and border of the pictures.
  TOutputPictureSettings Pictures;
  THTMLPublishSettings HTML;
  // The name of the run's main progress job.
  std::string JobTitle = "Generating Slide Show";

  bool operator==(const TPublishSettings&) const = default;
};

// The settings of a preview run into folder: pictures as true-colour BMP without colour reduction,
// JPEG quality 70, no replayer, the picture settings of the defaults.
TPublishSettings PreviewPublishSettings(const std::string& folder);
