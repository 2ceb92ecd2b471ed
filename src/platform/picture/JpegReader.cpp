#include "platform/picture/JpegReader.h"

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <istream>
#include <string>

#include <jpeglib.h>

#include "platform/picture/JpegCodec.h"
#include "platform/picture/JpegJumpErrors.h"
#include "platform/picture/PictureLimits.h"
#include "pool/Assert.h"
#include "pool/Exceptions.h"

namespace vl::picture {

// The decompressor and its error manager, at a fixed address (the library keeps pointers to both).
struct JpegReader::Library {
  jpeg_decompress_struct info{};
  JpegJumpErrors errors{};
  Library() {
    info.err = UseJumpErrors(errors);
    jpeg_create_decompress(&info);
    LimitScans(info, errors);
  }
  ~Library() { jpeg_destroy_decompress(&info); }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
};

namespace {

// The functions below call setjmp; only plain C objects live in their frames, so the long jumps skip
// no destructor.

bool ReadHeader(jpeg_decompress_struct* info, JpegJumpErrors* errors, const std::string* bytes) {
  if (setjmp(errors->jump)) return false;
  jpeg_mem_src(info, reinterpret_cast<const unsigned char*>(bytes->data()),
               static_cast<unsigned long>(bytes->size()));
  jpeg_read_header(info, TRUE);
  return true;
}

bool ReadHeaderFrom(jpeg_decompress_struct* info, JpegJumpErrors* errors, std::FILE* stream) {
  if (setjmp(errors->jump)) return false;
  jpeg_stdio_src(info, stream);
  jpeg_read_header(info, TRUE);
  return true;
}

bool Scale(jpeg_decompress_struct* info, JpegJumpErrors* errors, int divisor, bool fast, bool inks) {
  if (setjmp(errors->jump)) return false;
  info->scale_num = 1;
  info->scale_denom = static_cast<unsigned int>(divisor);
  // libjpeg turns YCCK into CMYK but neither into RGB: four bytes a pixel either way.
  info->out_color_space = inks ? JCS_CMYK : JCS_EXT_BGRA;
  info->dct_method = fast ? JDCT_IFAST : JDCT_ISLOW;
  info->do_fancy_upsampling = fast ? FALSE : TRUE;
  jpeg_calc_output_dimensions(info);
  return true;
}

// The bytes of the whole-picture coefficient arrays libjpeg allocates for a file of many scans: each
// component's blocks, rounded up to its sampling factors, 64 coefficients of 2 bytes.
std::int64_t CoefficientBytes(const jpeg_decompress_struct& info) {
  std::int64_t bytes = 0;
  for (int i = 0; i < info.num_components; ++i) {
    const jpeg_component_info& c = info.comp_info[i];
    const auto roundUp = [](std::int64_t value, std::int64_t unit) {
      return unit > 0 ? (value + unit - 1) / unit * unit : value;
    };
    bytes += roundUp(c.width_in_blocks, c.h_samp_factor) * roundUp(c.height_in_blocks, c.v_samp_factor) *
             DCTSIZE2 * static_cast<std::int64_t>(sizeof(JCOEF));
  }
  return bytes;
}

using RowsAt = std::function<Color32*(int, int)>;
using RowsDecoded = std::function<void(int)>;

bool DecodeRows(jpeg_decompress_struct* info, JpegJumpErrors* errors, const RowsAt* rowsAt,
                const RowsDecoded* decoded) {
  if (setjmp(errors->jump)) return false;
  // A file of many scans is read whole here, each scan checked against the limit as it comes.
  jpeg_start_decompress(info);
  const JDIMENSION width = info->output_width;
  constexpr JDIMENSION kRowsAtOnce = 16;
  JSAMPROW rows[kRowsAtOnce];
  while (info->output_scanline < info->output_height) {
    const JDIMENSION first = info->output_scanline;
    const JDIMENSION count = std::min(kRowsAtOnce, info->output_height - first);
    Color32* target = (*rowsAt)(static_cast<int>(first), static_cast<int>(count));
    for (JDIMENSION i = 0; i < count; ++i)
      rows[i] = reinterpret_cast<JSAMPROW>(target + static_cast<std::size_t>(i) * width);
    // The decoder hands over a few rows a call; the loop goes on until all asked for are there.
    JDIMENSION done = 0;
    while (done < count) done += jpeg_read_scanlines(info, rows + done, count - done);
    (*decoded)(static_cast<int>(info->output_scanline));
  }
  // Reads on to the end of the picture, where a file cut short just after its last row shows.
  jpeg_finish_decompress(info);
  return true;
}

}  // namespace

JpegReader::JpegReader(const std::string& bytes, const std::string& name)
    : library_(std::make_unique<Library>()), name_(name), header_(ReadJpegHeader(bytes)) {
  // Counted before the decoder starts: a file made of thousands of empty scans is refused at once,
  // not after the limit's worth of passes over its picture.
  if (JpegScanCount(bytes) > kMaxJpegScans) {
    library_->errors.stop = JpegStop::TooManyScans;
    ThrowStop();
  }
  if (!ReadHeader(&library_->info, &library_->errors, &bytes)) ThrowStop();
  CheckHeldSize();
}

JpegReader::JpegReader(std::FILE* stream, const JpegHeaderInfo& header, const std::string& name)
    : library_(std::make_unique<Library>()), name_(name), header_(header) {
  if (!ReadHeaderFrom(&library_->info, &library_->errors, stream)) ThrowStop();
  CheckHeldSize();
}

void JpegReader::CheckHeldSize() const {
  const jpeg_decompress_struct& info = library_->info;
  // A file of one scan is decoded a few rows at a time: only the decoded picture, which SetScale
  // holds to the cap, grows with the picture.
  if (!jpeg_has_multiple_scans(&library_->info)) {
    CheckFittedPictureSize(info.image_width, info.image_height, name_);
    return;
  }
  // The decoder keeps every coefficient of a file of many scans (a progressive one) from its first
  // scan to its last: the stored picture must be within the cap and its coefficients within their
  // bound. Refused here, from the header, nothing of it is read further, by this decoder or another.
  try {
    CheckPictureSize(info.image_width, info.image_height, name_);
  } catch (const Exception& e) {
    throw EJpegTooLarge(e.Message());
  }
  if (CoefficientBytes(info) > MaxJpegCoefficientBytes())
    throw EJpegTooLarge("The picture \"" + name_ + "\" is too large (" + std::to_string(info.image_width) +
                        " x " + std::to_string(info.image_height) + " pixels in " +
                        std::to_string(info.num_components) + " components).");
}

JpegReader::~JpegReader() = default;

int JpegReader::StoredWidth() const {
  return static_cast<int>(library_->info.image_width);
}

int JpegReader::StoredHeight() const {
  return static_cast<int>(library_->info.image_height);
}

bool JpegReader::HoldsInks() const {
  return library_->info.jpeg_color_space == JCS_CMYK || library_->info.jpeg_color_space == JCS_YCCK;
}

void JpegReader::SetScale(int divisor, bool fast) {
  VL_ASSERT(divisor == 1 || divisor == 2 || divisor == 4 || divisor == 8,
            "JPEG scale divisor must be 1, 2, 4 or 8");
  if (!Scale(&library_->info, &library_->errors, divisor, fast, HoldsInks())) ThrowStop();
  // The decoded picture is what is held; beyond the cap the stored size is named, as the user knows it.
  if (std::int64_t{Width()} * Height() > MaxPicturePixels())
    CheckPictureSize(StoredWidth(), StoredHeight(), name_);
}

int JpegReader::Width() const {
  return static_cast<int>(library_->info.output_width);
}

int JpegReader::Height() const {
  return static_cast<int>(library_->info.output_height);
}

void JpegReader::Decode(const std::function<Color32*(int, int)>& rowsAt,
                        const std::function<void(int)>& decoded) {
  if (!DecodeRows(&library_->info, &library_->errors, &rowsAt, &decoded)) ThrowStop();
}

void JpegReader::ThrowStop() const {
  const std::string damaged = "The picture \"" + name_ + "\" is damaged: ";
  switch (library_->errors.stop) {
    case JpegStop::FileEnded:
      throw EJpegDamaged(damaged + "the file ends before the picture does.");
    case JpegStop::DataEnded:
      throw EJpegDamaged(damaged + "its picture data ends before the picture does.");
    case JpegStop::TooManyScans:
      throw EJpegDamaged(damaged + "it has more than " + std::to_string(kMaxJpegScans) + " scans.");
    case JpegStop::Error:
      break;
  }
  throw Exception(library_->errors.message);
}

JpegFileInput OpenJpegFileInput(const std::string& fileName) {
  const RegularFile file = RegularFile::Open(fileName);
  if (!file.IsOpen()) throw Exception(file.Refusal(fileName));
  JpegFileInput input;
  {
    RegularFile::InputBuffer buffer(file);
    std::istream in(&buffer);
    input.Header = ReadJpegHeader(in);
  }
  input.Stream = file.OpenStream();
  if (!input.Stream) throw Exception("Cannot read file \"" + fileName + "\".");
  return input;
}

}  // namespace vl::picture
