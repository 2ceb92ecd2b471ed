#pragma once
// One JPEG decoded with libjpeg as every decode of the program reads it: the whole decoder and the
// resizing one both go through here, so they agree on the pixels and on which files fail. What the
// library only warns about is no fault; a file whose data ends before its picture does, or that holds
// more than kMaxJpegScans scans, is damaged, and the decode stops at the first sign of it, before it
// decodes (or touches memory for) the rows the file does not have.

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "platform/Bitmap32.h"
#include "platform/picture/JpegHeader.h"
#include "pool/RegularFile.h"

namespace vl::picture {

class JpegReader {
 public:
  // Reads the header of `bytes`, which must outlive the reader. Raises EJpegDamaged (naming the file)
  // for a file with too many scans or one that ends within its header, and Exception for bytes the
  // decoder cannot read (with its text) or a stored size beyond the fitted decode's pixel cap; a file
  // of many scans, whose decoder holds the whole picture's coefficients, raises EJpegTooLarge beyond
  // the whole cap or when those coefficients exceed MaxJpegCoefficientBytes.
  JpegReader(const std::string& bytes, const std::string& name);
  // Reads the header from `stream` (at the file's start, outliving the reader), whose segments before
  // the frame told `header`: the file is read as it decodes, never held. For a picture beyond the whole
  // decode's cap, where a file of many scans is refused at its header (Exception naming its size), so
  // no scans are counted first; the scan limit holds as they come. The same faults raise the same
  // exceptions as above.
  JpegReader(std::FILE* stream, const JpegHeaderInfo& header, const std::string& name);
  ~JpegReader();
  JpegReader(const JpegReader&) = delete;
  JpegReader& operator=(const JpegReader&) = delete;

  // The size the file stores (before any turn).
  int StoredWidth() const;
  int StoredHeight() const;
  // What the segments before the frame tell (orientation, Adobe segment).
  const JpegHeaderInfo& Header() const { return header_; }
  // Whether the file holds inks (CMYK or YCCK), which decode to C, M, Y, K bytes a pixel; everything
  // else decodes to B, G, R, A bytes (our 0xAARRGGBB words on little-endian machines), alpha 255.
  bool HoldsInks() const;

  // Sets the decode to 1/divisor of the stored size (1, 2, 4 or 8); `fast` picks the faster, less
  // exact DCT and upsampling. Width and Height are then those of the decoded picture, which must be
  // within the pixel cap (Exception naming the stored size).
  void SetScale(int divisor, bool fast);
  int Width() const;
  int Height() const;

  // Decodes the rows in order, once: rowsAt(first, count) says where rows first .. first + count - 1
  // go (Width pixels each) just before they are decoded, and decoded(rows) that rows 0 .. rows - 1
  // are final. Raises EJpegDamaged at the first sign of damage and Exception for other decoder
  // errors (with its text).
  void Decode(const std::function<Color32*(int first, int count)>& rowsAt,
              const std::function<void(int rows)>& decoded);

 private:
  struct Library;

  [[noreturn]] void ThrowStop() const;
  // Refuses, from the header just read, a picture whose decode would hold more than the caps allow
  // (EJpegTooLarge for a file of many scans, Exception otherwise).
  void CheckHeldSize() const;

  std::unique_ptr<Library> library_;
  std::string name_;
  JpegHeaderInfo header_;
};

// A JPEG file opened to be read as it decodes: its open stream, at the file's start, and what the
// segments before its frame tell. Raises Exception with the refusal for anything but a regular file,
// and when the file cannot be read.
struct JpegFileInput {
  RegularFile::Stream Stream;
  JpegHeaderInfo Header;
};
JpegFileInput OpenJpegFileInput(const std::string& fileName);

}  // namespace vl::picture
