#pragma once
// What the picture adjust tool does, without a screen: the picture file it works on, the working
// picture with one level of undo, the transforms, and the rules of its two saves. A save writes the
// picture as the user sees it (no logo or other overlay) at the file's own JPEG quality; a picture
// whose load failed is the image machine's error picture and is never written over the file.

#include <string>

#include "platform/Bitmap32.h"

enum class TAdjustOp {
  Brightness,  // parameter: -100..100
  ContrastMinus,
  ContrastPlus,
  Gamma,  // parameter: the gauge position 10..700, a hundredth of the gamma
  RotateMinus90,
  Rotate90,
  FlipX,
  FlipY,
  Grey,
  Negative,
  Sharpen,
  Smooth,
};

class TAdjustSession {
 public:
  // Loads the file through the image machine; a file that cannot be read gives the error picture.
  void Load(const std::string& fileName);
  const std::string& FileName() const { return fileName_; }
  bool LoadFailed() const { return loadFailed_; }

  const vl::Bitmap32& Picture() const { return picture_; }
  // The working picture becomes the transformed one; the one before is kept for Undo.
  void Apply(TAdjustOp op, int parameter = 0);
  bool CanUndo() const { return hasUndo_; }
  // Back to the picture before the last transform; one level only.
  void Undo();

  // Writing over the file is offered only for a picture that was read from it.
  bool CanReplaceOriginal() const { return !loadFailed_ && !fileName_.empty(); }
  // The question asked before writing over the file (a JPEG's metadata is not kept, and says so).
  std::string ReplaceQuestion() const;
  // Writes the working picture to the file; raises Exception with the reason when it cannot (a GIF,
  // a folder without write access), leaving the file as it was.
  void SaveTo(const std::string& fileName) const;
  // The name offered for a copy: the file's path without the extension of its name.
  std::string SuggestedCopyName() const;

 private:
  std::string fileName_;
  bool loadFailed_ = false;
  int quality_ = -1;
  vl::Bitmap32 picture_;
  vl::Bitmap32 undo_;
  bool hasUndo_ = false;
};
