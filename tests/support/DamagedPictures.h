#pragma once
// Picture files cut short, as a broken download or copy leaves them, made from sound ones.

#include <string>

#include "platform/Bitmap32.h"

namespace vl::test {

// Every pixel unlike its neighbours, so nearly all the bytes of its files are picture data.
Bitmap32 BusyPicture(int width = 64, int height = 48);
// BusyPicture as whole files.
std::string BusyJpeg();
std::string BusyPng();
// The first `kept` part (0..1) of the bytes.
std::string CutShort(const std::string& bytes, double kept = 0.6);
// 154 bytes of a bitmap whose header claims width x height pixels of 24 bits.
std::string CutShortBmp(int width = 8000, int height = 8000);

}  // namespace vl::test
