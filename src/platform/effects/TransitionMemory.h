#pragma once
// Memory for transitions. Every transition takes pictures of the screen's size (the start, the end,
// the canvas, the screen's picture) and drops them when it ends. Left to the C library's defaults,
// blocks that large are handed back to the system when freed and taken anew for the next transition,
// so each one starts with a page fault per page touched: tens of milliseconds per picture of the
// screen's size on some machines, before the first frame can show. Keeping freed memory in the process
// lets the next transition reuse the pages the first one faulted in.
//
// Only blocks of about the screen's pictures are worth keeping: a camera picture of many times the
// screen's size, decoded whole while a slide is prepared and fitted to the screen, would otherwise
// stay in the process after it is freed (a show of 12-megapixel pictures held twice the memory of the
// same show published at the screen's size).

#include "pool/Geometry.h"

namespace vl {

// Asks the allocator to serve blocks up to kKeptBlockBytes from memory it keeps and to keep up to
// kKeptFreeBytes of freed memory instead of returning it. Called once the first time (later calls do
// nothing); without glibc's allocator it does nothing.
void KeepTransitionMemory();
// The same for a program that knows its screen: blocks up to KeptBlockBytesFor(screen) are kept; larger
// ones come from the system and go back to it when freed.
void KeepTransitionMemory(Point screen);

// Two pictures of the screen's size (32 bits a pixel), at least kLeastKeptBlockBytes and at most
// kKeptBlockBytes; kKeptBlockBytes for a screen without pixels.
int KeptBlockBytesFor(Point screen);

inline constexpr int kKeptBlockBytes = 64 << 20;
inline constexpr int kLeastKeptBlockBytes = 8 << 20;
inline constexpr int kKeptFreeBytes = 512 << 20;

}  // namespace vl
