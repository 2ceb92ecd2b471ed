/*
 * Keeps the working picture for the adjust dialog, together with one undo copy, the loaded file's
 * name and its JPEG quality. Load and SaveTo go through the shared graphics machine; Apply and
 * Undo work only on the held bitmaps. Load must come first, and it discards any undo.
 */
#include "editor/tools/AdjustSession_VL.h"

#include <algorithm>
#include <memory>

#include "editor/tools/OriginalFile_VL.h"
#include "model/gfx/GraphicMachine_Prj.h"
#include "pool/Assert.h"

namespace {

// Parameters are clamped before use. Gamma 150 becomes 1.5, and a brightness of 300 is applied as
// 100. The contrast buttons pass 0 and 1 as the step direction.
std::unique_ptr<TInBitmap> Transformed(const vl::Bitmap32& b, TAdjustOp op, int parameter) {
  switch (op) {
    case TAdjustOp::Brightness:
      return TGfxMachine::Brightness(b, std::clamp(parameter, -100, 100));
    case TAdjustOp::ContrastMinus:
      return TGfxMachine::Contrast(b, 0);
    case TAdjustOp::ContrastPlus:
      return TGfxMachine::Contrast(b, 1);
    case TAdjustOp::Gamma:
      return TGfxMachine::Gamma(b, std::clamp(parameter, 10, 700) / 100.0);
    case TAdjustOp::RotateMinus90:
      return TGfxMachine::Rotate(b, -90);
    case TAdjustOp::Rotate90:
      return TGfxMachine::Rotate(b, 90);
    case TAdjustOp::FlipX:
      return TGfxMachine::FlipHorizontal(b);
    case TAdjustOp::FlipY:
      return TGfxMachine::FlipVertical(b);
    case TAdjustOp::Grey:
      return TGfxMachine::Grayscale(b);
    case TAdjustOp::Negative:
      return TGfxMachine::Negative(b);
    case TAdjustOp::Sharpen:
      return TGfxMachine::Sharpen(b);
    case TAdjustOp::Smooth:
      return TGfxMachine::Smooth(b);
  }
  VL_ASSERT(false, "Unknown picture adjustment");
  return nullptr;
}

}  // namespace

void TAdjustSession::Load(const std::string& fileName) {
  fileName_ = fileName;
  TGfxMachine& gfx = GfxMachine();
  gfx.LoadFromFile(fileName);
  loadFailed_ = gfx.LoadFailed;
  // The machine forgets the quality when it takes the picture to save; keep the file's own now.
  quality_ = gfx.JpegQualityKnown ? gfx.JpegQuality : -1;
  const std::unique_ptr<TInBitmap> picture = gfx.ExtractCurrent();
  // If nothing could be extracted, the session holds an empty bitmap.
  picture_ = picture ? vl::Bitmap32(*picture) : vl::Bitmap32();
  undo_ = vl::Bitmap32();
  hasUndo_ = false;
}

void TAdjustSession::Apply(TAdjustOp op, int parameter) {
  // The result is computed from the current picture before that picture moves into undo_. The undo
  // is one level deep, so a second Apply overwrites the first one's undo.
  std::unique_ptr<TInBitmap> result = Transformed(picture_, op, parameter);
  VL_ASSERT(result != nullptr, "A picture adjustment gave no picture");
  undo_ = std::move(picture_);
  hasUndo_ = true;
  picture_ = std::move(static_cast<vl::Bitmap32&>(*result));
}

void TAdjustSession::Undo() {
  // After an undo there is nothing left to undo, and no redo is kept.
  if (!hasUndo_) return;
  picture_ = std::move(undo_);
  undo_ = vl::Bitmap32();
  hasUndo_ = false;
}

std::string TAdjustSession::ReplaceQuestion() const {
  return vl::tools::ReplaceOriginalQuestion(fileName_);
}

void TAdjustSession::SaveTo(const std::string& fileName) const {
  TGfxMachine& gfx = GfxMachine();
  gfx.SetCurrentCopy(picture_);
  // The quality kept at Load is passed back, so a JPEG is written at its original quality, or -1
  // when that was unknown.
  gfx.SaveToFile(fileName, true, quality_);
}

std::string TAdjustSession::SuggestedCopyName() const {
  // The extension is removed, and the folder stays, so the copy starts beside the original.
  return vl::tools::WithoutExtension(fileName_);
}
