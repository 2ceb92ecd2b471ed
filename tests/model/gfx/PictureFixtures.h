#pragma once
// Small picture files built in memory for the loader tests, one per format that nothing in the
// program writes (the others are written by the image machine itself).

#include <string>

#include "platform/Bitmap32.h"

namespace vl::test {

// 16 x 16, black and white squares of 4 x 4 (exact in every depth down to one bit).
Bitmap32 Checker();

std::string XbmFile();                        // 16 x 16
std::string RasFile();                        // 16 x 16, 24 bits
std::string KoalaFile();                      // 320 x 200
std::string CutFile();                        // 4 x 2
std::string IlbmFile();                       // 16 x 16, one plane
std::string MngFile(const std::string& png);  // the PNG's picture as a one-frame MNG
std::string PcdFile();                        // 768 x 512 base picture

}  // namespace vl::test
