#pragma once
// One picture of a publishing run (a picture object of a slide, or an image node's picture when only
// graphics are processed), made on a worker thread: what the walk decided about it,
// copied out of the model (a worker reads no model object), and the steps that make its file exactly
// as the walk's own picture steps make it: the load, the background's picture steps, the fit into
// the object, the logo and the save. A picture that cannot be read goes back to the main thread,
// which alone may draw the error picture that stands in for it.

#include <functional>
#include <string>

#include "platform/Bitmap32.h"

class TGfxMachine;
class TOutputPictures;

struct TPictureJob {
  // The picture file, resolved.
  std::string File;
  // The DCT scale the JPEG may be decoded at (1: the whole picture), as the walk chose it; a PNG
  // (one beyond the whole decode's cap) is shrunk as it decodes to 1/Divisor of its sides instead.
  int Divisor = 1;
  // Processed by the picture steps and stamped with the logo.
  bool Background = false;
  // Made opaque as a picture object's source is; an image node's picture keeps its alpha.
  bool Opaque = true;
  // The node's crop sides, for a background.
  int SideX = 0;
  int SideY = 0;
  // The object's size and fit.
  int BoxWidth = 0;
  int BoxHeight = 0;
  bool ShrinkToFit = true;
  bool Transparent = false;
  bool Tile = false;
  int FrameWidth = 0;
  int FrameHeight = 0;
  // Above 0: a picture a linked slide shows in a cell, decoded at this scale of the slide and handed
  // back (File, shrunk to fit into BoxWidth x BoxHeight); nothing is written.
  double LinkedScale = 0;
  // The output name without extension, and the file the job writes under it.
  std::string Name;
  std::string Target;
};

// Loads the job's picture with the machine, which must make no error pictures. False when the file
// cannot be read; error then holds the loader's reason. Only the decoding: FinishPictureJob makes the
// picture opaque.
bool LoadJobPicture(const TPictureJob& job, TGfxMachine& machine, vl::Bitmap32& picture, std::string& error);

// What the walk's loader gives for a file that cannot be read: the error picture showing the reason.
// Main thread only.
vl::Bitmap32 UnreadJobPicture(const std::string& reason);

// Processes, fits and writes the loaded picture with `pictures`, whose machine is `machine`, and
// returns the written file. `stopped` is asked before the write: true leaves nothing written and
// gives "". A refused write raises as the walk's save does.
std::string FinishPictureJob(const TPictureJob& job, vl::Bitmap32 picture, TGfxMachine& machine,
                             TOutputPictures& pictures, const std::function<bool()>& stopped);

// The size FittedToObject gives a w0 x h0 picture (0 x 0 for no pixels).
vl::Point FittedToObjectSize(int w0, int h0, int boxWidth, int boxHeight, bool shrinkToFit);

// The picture as a picture object of boxWidth x boxHeight shows it when it does not enlarge: shrunk
// proportionally when it is larger and shrinkToFit is set, else unchanged; empty for an empty picture
// or a fit of no pixels.
vl::Bitmap32 FittedToObject(vl::Bitmap32 picture, int boxWidth, int boxHeight, bool shrinkToFit);
