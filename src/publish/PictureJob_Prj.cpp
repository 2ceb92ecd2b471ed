/*
 * Makes one picture of a publishing run from a TPictureJob, in two stages. LoadJobPicture decodes
 * the file, first trying a reduced decode when the job allows a divisor and otherwise leaving the
 * file to the machine's whole load, which gives the verdict. FinishPictureJob then makes the
 * picture opaque, runs a background through the run's picture steps on the shared machine, fits it
 * into the object box and saves it through TOutputPictures. FitBox is the single fit rule behind
 * both FittedToObjectSize and FittedToObject, so a size computed ahead matches the picture made.
 */
#include "publish/PictureJob_Prj.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "model/MediaObject_VL.h"
#include "model/gfx/GraphicMachine_Prj.h"
#include "platform/picture/PictureFootprint.h"
#include "platform/picture/PngReader.h"
#include "pool/Assert.h"
#include "pool/kestroStrings.h"
#include "publish/PictureProcessing_Prj.h"

bool LoadJobPicture(const TPictureJob& job, TGfxMachine& machine, vl::Bitmap32& picture, std::string& error) {
  // Error pictures are drawn only on the main thread, through UnreadJobPicture.
  VL_ASSERT(!machine.MakesErrorPictures, "A worker's machine must leave error pictures to the main thread");
  if (job.Divisor > 1) {
    try {
      int width = 0, height = 0;
      // Only the first 24 bytes are read; a PNG header yields its size, and any other file is
      // taken to the scaled JPEG decode.
      if (vl::picture::PngSize(vl::picture::ReadRegularFileHead(job.File, 24), width, height)) {
        // A PNG is shrunk as its rows come, so its whole picture is never held.
        const int d = job.Divisor;
        if (std::optional<vl::Bitmap32> shrunk =
                vl::picture::DecodePngFileResized(job.File, (width + d - 1) / d, (height + d - 1) / d)) {
          picture = std::move(*shrunk);
          return true;
        }
      } else {
        picture = TGfxMachine::DecodeJpegFileScaled(job.File, job.Divisor);
        return true;
      }
    } catch (const std::exception&) {
      // The whole load below reads the file and gives the verdict.
    }
  }
  machine.LoadFromFile(job.File);
  std::unique_ptr<TInBitmap> loaded = machine.ExtractCurrent();
  if (machine.LoadFailed || loaded == nullptr) {
    // A failed load gives the loader's reason; a missing picture without a failure gives "Reader
    // failure".
    error = machine.LoadFailed ? machine.LoadError : "Reader failure";
    return false;
  }
  picture = std::move(*loaded);
  return true;
}

vl::Bitmap32 UnreadJobPicture(const std::string& reason) {
  // The machine's error picture is moved out, not copied.
  std::unique_ptr<TInBitmap> picture = TGfxMachine::LoadErrorPicture(reason);
  return std::move(*picture);
}

namespace {

// The box a w0 x h0 picture is fitted into: itself unless it shrinks.
vl::Point FitBox(int w0, int h0, int boxWidth, int boxHeight, bool shrinkToFit) {
  // Never enlarges: with shrinkToFit off, or a picture no larger than the box on either side, the
  // size is kept. A 4000 x 3000 picture in a 400 x 400 box gives s = min(400/3000, 400/4000) =
  // 0.1, so 400 x 300.
  if (!shrinkToFit || (boxWidth >= w0 && boxHeight >= h0)) return {w0, h0};
  const double s = std::min(static_cast<double>(boxHeight) / h0, static_cast<double>(boxWidth) / w0);
  return {vl::RoundHalfEven(w0 * s), vl::RoundHalfEven(h0 * s)};
}

}  // namespace

vl::Point FittedToObjectSize(int w0, int h0, int boxWidth, int boxHeight, bool shrinkToFit) {
  // Checked before FitBox divides by the sides.
  if (w0 <= 0 || h0 <= 0) return {0, 0};
  const vl::Point fit = FitBox(w0, h0, boxWidth, boxHeight, shrinkToFit);
  if (fit.X == w0 && fit.Y == h0) return fit;
  // An unchanged fit is returned as it is; a shrunk one goes through ScaledToLayoutSize, the size
  // counterpart of the ScaledToLayout that FittedToObject uses.
  return vl::ScaledToLayoutSize(w0, h0, fit.X, fit.Y);
}

vl::Bitmap32 FittedToObject(vl::Bitmap32 picture, int boxWidth, int boxHeight, bool shrinkToFit) {
  if (picture.Empty()) return {};
  const vl::Point fit = FitBox(picture.Width(), picture.Height(), boxWidth, boxHeight, shrinkToFit);
  // Unshrunk, the picture shows as it is (no copy of it is made).
  if (fit.X == picture.Width() && fit.Y == picture.Height()) return picture;
  return vl::ScaledToLayout(picture, fit.X, fit.Y);
}

std::string FinishPictureJob(const TPictureJob& job, vl::Bitmap32 picture, TGfxMachine& machine,
                             TOutputPictures& pictures, const std::function<bool()>& stopped) {
  // Made opaque before the background steps.
  if (job.Opaque) vl::MakeOpaque(picture);
  if (job.Background) {
    // Camera pictures are large: the machine takes this one over rather than a copy.
    machine.ResetImage();
    machine.SetCurrent(std::make_unique<TInBitmap>(std::move(picture)));
    // Crop to the run's aspect with the node's sides, then scale, fit and border as the run's
    // settings say; in preview it does nothing.
    pictures.ProcessPictureSides(job.SideX, job.SideY);
    std::unique_ptr<TInBitmap> processed = machine.ExtractCurrent();
    VL_ASSERT(processed != nullptr, "The image machine has no current picture");
    picture = std::move(*processed);
    // Made opaque again, so the processed picture is opaque too.
    if (job.Opaque) vl::MakeOpaque(picture);
  }
  // Measured on the processed picture before it is fitted, compared with the frame's size.
  const bool tiledSmall =
      job.Tile && (picture.Width() < job.FrameWidth || picture.Height() < job.FrameHeight);
  vl::Bitmap32 scaled = FittedToObject(std::move(picture), job.BoxWidth, job.BoxHeight, job.ShrinkToFit);
  // Asked after the fit and before the write; a stop returns "" and writes nothing.
  if (stopped && stopped()) return {};
  if (job.Transparent)
    return pictures.SaveProcessedBitmap(std::move(scaled), job.Name, -1, !job.Background, 2, 0);
  // The logo is also skipped for a tiled background smaller than the frame.
  return pictures.SaveProcessedBitmap(std::move(scaled), job.Name, -1, !job.Background || tiledSmall,
                                      pictures.ColourDepth, pictures.Format);
}
