#pragma once
// Writing EXIF entries with libexif, for the pictures that tests and benchmarks make with camera
// fields: each entry is added to the given directory in the data's byte order.

#include <libexif/exif-data.h>
#include <libexif/exif-utils.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace vl::test {

inline void AddExifEntry(ExifData* ed, ExifIfd ifd, ExifTag tag, ExifFormat format, unsigned long components,
                         const void* bytes, unsigned size) {
  ExifEntry* e = exif_entry_new();
  e->tag = tag;
  e->format = format;
  e->components = components;
  e->size = size;
  e->data = static_cast<unsigned char*>(std::malloc(size));
  std::memcpy(e->data, bytes, size);
  exif_content_add_entry(ed->ifd[ifd], e);
  exif_entry_unref(e);
}

inline void AddExifText(ExifData* ed, ExifIfd ifd, ExifTag tag, const std::string& text) {
  AddExifEntry(ed, ifd, tag, EXIF_FORMAT_ASCII, text.size() + 1, text.c_str(),
               static_cast<unsigned>(text.size() + 1));
}

inline void AddExifRational(ExifData* ed, ExifIfd ifd, ExifTag tag, unsigned num, unsigned den) {
  unsigned char b[8];
  exif_set_rational(b, exif_data_get_byte_order(ed), ExifRational{num, den});
  AddExifEntry(ed, ifd, tag, EXIF_FORMAT_RATIONAL, 1, b, 8);
}

inline void AddExifShort(ExifData* ed, ExifIfd ifd, ExifTag tag, unsigned short value) {
  unsigned char b[2];
  exif_set_short(b, exif_data_get_byte_order(ed), value);
  AddExifEntry(ed, ifd, tag, EXIF_FORMAT_SHORT, 1, b, 2);
}

// The data's payload as libexif writes it (what a JPEG's APP1 segment carries); the data is released.
inline std::string SavedAndReleased(ExifData* ed) {
  unsigned char* buf = nullptr;
  unsigned size = 0;
  exif_data_save_data(ed, &buf, &size);
  std::string payload(reinterpret_cast<char*>(buf), size);
  std::free(buf);
  exif_data_unref(ed);
  return payload;
}

}  // namespace vl::test
