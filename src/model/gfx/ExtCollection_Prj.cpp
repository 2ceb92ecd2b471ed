/*
 * Builds the one table of accepted file extensions on first use, in a fixed row order, and turns
 * it into masks and dialog filters. GetMaskList joins "*.ext" masks with ";". GetDialogFilter
 * merges runs of rows marked SameAsNext into one "Text (masks)|masks" entry and can put an
 * all-formats entry first. GetFilterExtension reads such a filter back and gives the extension of
 * a chosen entry.
 */
#include "model/gfx/ExtCollection_Prj.h"

#include <algorithm>

#include "pool/kestroStrings.h"

TExtCollection& TExtCollection::GetInstance() {
  // A function-local static, so the constructor runs once, on the first call.
  static TExtCollection instance;
  return instance;
}

TExtCollection::TExtCollection() {
  struct Entry {
    const char* ext;
    const char* text;
    bool native, picture, sameAsNext;
  };
  // Row order is the order of masks and filter entries; a row with sameAsNext set joins the
  // following row's entry, as "jpeg" joins "jpg".
  static const Entry kEntries[] = {
      {"bmp", "Windows or OS/2 Bitmap", true, true, false},
      {"jpeg", "Independent JPEG Group", false, true, true},
      {"jpg", "Independent JPEG Group", false, true, false},
      {"png", "Portable Network Graphics", false, true, false},
      {"psd", "Photoshop", false, true, false},
      {"pcd", "Kodak PhotoCD", false, true, false},
      {"ico", "Windows Icon", false, true, false},
      {"tiff", "Tagged Image File Format", false, true, true},
      {"tif", "Tagged Image File Format", false, true, false},
      {"gif", "GIF", true, true, false},
      {"pcx", "Paintbrush", false, true, false},
      {"iff", "Amiga IFF", false, true, false},
      {"lbm", "Amiga IFF", false, true, false},
      {"afi", "AFI", false, true, false},
      {"vst", "VST", false, true, false},
      {"tga", "Truevision Targa", false, true, false},
      {"dcx", "DCX", false, true, false},
      {"pcc", "PCC", false, true, false},
      {"cut", "Dr. Halo", false, true, false},
      {"jng", "JPEG Network Graphics", false, true, false},
      {"koa", "Commodore 64 Koala", false, true, false},
      {"mng", "Multiple Network Graphics", false, true, false},
      {"pbm", "Portable Bitmap", false, true, false},
      {"pgm", "Portable Graymap", false, true, false},
      {"ppm", "Portable Pixelmap", false, true, false},
      {"ras", "Sun Rasterfile", false, true, false},
      {"wbmp", "Wireless Bitmap", false, true, false},
      {"xbm", "X11 Bitmap Format", false, true, false},
      {"xpm", "X11 Pixmap Format", false, true, false},
      {"mid", "Midi", true, false, false},
      {"vln", "Vellumark Node", true, false, false},
      {"wav", "Wave", true, false, false},
      {"mp3", "MP3", true, false, false},
  };
  for (const Entry& e : kEntries) rows_.push_back({e.ext, e.text, e.native, e.picture, e.sameAsNext});
}

void TExtCollection::GetFileMask(std::string& text) const {
  GetMaskList(false, text);
}

void TExtCollection::GetMaskList(bool picturesOnly, std::string& text) const {
  text.clear();
  for (const Row& row : rows_) {
    // With picturesOnly, the rows whose picture flag is false (MIDI, node, wave, MP3) are left
    // out.
    if (picturesOnly && !row.ImageFormatBoolean) continue;
    if (!text.empty()) text += ";";
    text += "*." + row.Short;
  }
}

void TExtCollection::GetDialogFilter(bool picturesOnly, bool withAll, std::string& text) const {
  text.clear();
  std::string allMask, groupMask, groupText;
  for (const Row& row : rows_) {
    if (picturesOnly && !row.ImageFormatBoolean) continue;
    const std::string mask = "*." + row.Short;
    // A group's text comes from its first row: "jpeg" sets "Independent JPEG Group" and groupMask
    // "*.jpeg", then "jpg" extends it and emits "Independent JPEG Group
    // (*.jpeg;*.jpg)|*.jpeg;*.jpg".
    if (groupMask.empty()) groupText = row.DisplayText;
    groupMask += (groupMask.empty() ? "" : ";") + mask;
    // Every mask goes into allMask with its own trailing ";", grouped or not.
    allMask += mask + ";";
    if (row.SameAsNext) continue;
    if (!text.empty()) text += "|";
    text += groupText + " (" + groupMask + ")|" + groupMask;
    groupMask.clear();
  }
  // The all-formats entry is put in front only after the loop, once allMask holds every mask.
  if (withAll) text = "All Formats|" + allMask + "|" + text;
}

void TExtCollection::GetImageFilter(std::string& text) const {
  GetDialogFilter(true, false, text);
}

void TExtCollection::GetImageFilterWithAll(std::string& text) const {
  GetDialogFilter(true, true, text);
}

void TExtCollection::GetFilterExtension(const std::string& filter, int n, std::string& extension) {
  extension.clear();
  std::size_t pos = 0;
  std::string mask;
  // Each pass reads one text and one mask token, and the increments step past their "|"
  // separators. After n passes, mask holds the n-th entry's masks. A filter with fewer entries
  // returns with extension left empty.
  for (int entry = 1; entry <= std::max(1, n); ++entry) {
    if (pos >= filter.size()) return;
    ReadToken('|', pos, filter);  // the entry's text
    ++pos;
    mask = ReadToken('|', pos, filter);
    ++pos;
  }
  std::size_t maskPos = 0;
  // Only the entry's first mask counts, so "*.jpeg;*.jpg" gives ".jpeg". A mask with no dot leaves
  // extension empty.
  const std::string first = ReadToken(';', maskPos, mask);
  const std::size_t dot = first.rfind('.');
  if (dot != std::string::npos) extension = first.substr(dot);
}
