#pragma once
// FreeImage is started once for the whole program, whichever part of it reads a picture first
// (the codecs, the TIFF metadata reader).

namespace vl::picture {

// Starts FreeImage on the first call; later calls do nothing. Safe from any thread.
void InitialiseFreeImage();

}  // namespace vl::picture
