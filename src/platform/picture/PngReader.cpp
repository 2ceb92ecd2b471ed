#include "platform/picture/PngReader.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSysInfo>
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <png.h>

#include "platform/PassResampler.h"
#include "platform/RowResampler.h"

#include "platform/picture/LoadFailure.h"
#include "platform/picture/PictureLimits.h"
#include "pool/Exceptions.h"
#include "pool/RegularFile.h"

namespace vl::picture {

namespace {

constexpr char kSignature[] = "\x89PNG\r\n\x1A\n";

// Rows converted at a time for formats that do not share the bitmap's layout: a few MB of temporary
// pixels whatever the picture's size.
constexpr std::int64_t kBandPixels = std::int64_t{1} << 20;

[[noreturn]] void LoadFailed(const std::string& name, const std::string& reason) {
  throw Exception(CouldNotLoadImage(name, reason));
}

// RGB32 keeps an undefined top byte by contract; the bitmap's pixels are opaque there.
void MakeTopByteOpaque(Bitmap32& picture) {
  Color32* p = picture.Bits();
  const Color32* end = p + static_cast<std::size_t>(picture.Width()) * picture.Height();
  for (; p != end; ++p) *p |= 0xFF000000u;
}

// The decoded image of another format (indexed, grey, 16 bits per channel) converted into the bitmap a
// band of rows at a time, so the conversion needs no second whole picture. Each pixel converts on its
// own, so the result is that of converting the whole image at once.
void ConvertInBands(const QImage& image, Bitmap32& picture) {
  const QImage::Format target = image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
  const int width = image.width(), height = image.height();
  const int bandRows = static_cast<int>(std::clamp<std::int64_t>(kBandPixels / width, 1, height));
  for (int top = 0; top < height; top += bandRows) {
    const int rows = std::min(bandRows, height - top);
    QImage band(image.constScanLine(top), width, rows, image.bytesPerLine(), image.format());
    band.setColorTable(image.colorTable());
    const QImage converted = band.convertToFormat(target);
    if (converted.isNull()) throw Exception("Not enough memory to convert a picture");
    for (int y = 0; y < rows; ++y)
      std::memcpy(picture.ScanLine(top + y), converted.constScanLine(y), static_cast<std::size_t>(width) * 4);
  }
  if (target == QImage::Format_RGB32) MakeTopByteOpaque(picture);
}

// Reads a PNG held in memory row by row through libpng. libpng reports errors by a long jump back to
// the setjmp of the reading method; the objects that must be destroyed live here, outside the
// jumped-over frames, and so does libpng's word for the error.
class PngRowReader {
 public:
  explicit PngRowReader(const std::string& bytes) : bytes_(&bytes) { Create(); }
  explicit PngRowReader(std::FILE* file) : file_(file) { Create(); }
  void Create() {
    png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, &OnError, &OnWarning);
    if (png_) info_ = png_create_info_struct(png_);
  }
  ~PngRowReader() { png_destroy_read_struct(&png_, info_ ? &info_ : nullptr, nullptr); }
  PngRowReader(const PngRowReader&) = delete;
  PngRowReader& operator=(const PngRowReader&) = delete;

  // Reads the header; false on any error.
  bool Header(int& width, int& height) {
    if (!png_ || !info_) return false;
    if (setjmp(png_jmpbuf(png_))) return false;
    png_set_read_fn(png_, this, &OnRead);
    png_read_info(png_, info_);
    const png_uint_32 w = png_get_image_width(png_, info_), h = png_get_image_height(png_, info_);
    if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
  }

  // Sets the decoder to give every pixel as 0xAARRGGBB (opaque where the file has no transparency):
  // 16 bits per channel are scaled to 8 (rounded, as the whole decode converts them). False on any
  // error.
  bool Prepare(int width) {
    // Scratch outside the jumped-over region, so the long jump cannot skip its destructor.
    row_.assign(static_cast<std::size_t>(width), 0);
    if (setjmp(png_jmpbuf(png_))) return false;
    const int colorType = png_get_color_type(png_, info_);
    const int bitDepth = png_get_bit_depth(png_, info_);
    // The whole decode reads grey pictures of up to 8 bits through a colour table whose transparent
    // entry is transparent black: the same here, so a picture looks the same whichever way it was read.
    transparentBlack_ =
        colorType == PNG_COLOR_TYPE_GRAY && bitDepth <= 8 && png_get_valid(png_, info_, PNG_INFO_tRNS) != 0;
    if (bitDepth == 16) png_set_scale_16(png_);
    png_set_expand(png_);  // palette to RGB, grey below 8 bits to 8, a transparent colour to alpha
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png_);
    png_set_filler(png_, 0xFF, PNG_FILLER_AFTER);  // no effect where an alpha channel came out
    png_set_bgr(png_);                             // B, G, R, A in memory: one little-endian ARGB word
    png_read_update_info(png_, info_);
    return png_get_rowbytes(png_, info_) == static_cast<std::size_t>(width) * 4;
  }

  // The next row (or row of an interlaced pass, `count` pixels) into the scratch row; false on any
  // error.
  bool ReadRow(int count) {
    if (setjmp(png_jmpbuf(png_))) return false;
    png_read_row(png_, reinterpret_cast<png_bytep>(row_.data()), nullptr);
    if (transparentBlack_)
      for (int x = 0; x < count; ++x)
        if (AlphaOf(row_[static_cast<std::size_t>(x)]) == 0) row_[static_cast<std::size_t>(x)] = 0;
    return true;
  }
  const Color32* Row() const { return row_.data(); }

  // Decodes every pixel into the resampler of the picture's size; false on any error. Every kind takes
  // this path: an interlaced file is read pass by pass, each pass's pixels summed where they belong, so
  // no row of the whole picture is ever held.
  bool Rows(RowResampler& rows, PassResampler& passes, int width, int height) {
    const bool interlaced = Interlaced();
    return EachRow(width, height, [&](int y, int firstColumn, int columnStep, int count) {
      if (!interlaced)
        rows.AddRow(row_.data());
      else
        passes.AddPassRow(y, firstColumn, columnStep, row_.data(), count);
    });
  }

  // Reads the header and every pixel, keeping none; false on any error, whose reason Problem then gives.
  bool ReadThrough() {
    int width = 0, height = 0;
    return Header(width, height) && EachRow(width, height, [](int, int, int, int) {});
  }

  // The reason of the last error, in the words of the load failure; empty when there was none.
  std::string Problem() const { return message_.empty() ? std::string() : PngFailureReason(message_); }

  bool Interlaced() const { return png_get_interlace_type(png_, info_) != PNG_INTERLACE_NONE; }

 private:
  // Reads every row (of every pass of an interlaced file) into the scratch row and hands it on with the
  // picture row it belongs to, the column of its first pixel, the step between its pixels and its
  // count; false on any error.
  template <class OnRow>
  bool EachRow(int width, int height, OnRow&& onRow) {
    if (!Prepare(width)) return false;
    if (!Interlaced()) {
      for (int y = 0; y < height; ++y) {
        if (!ReadRow(width)) return false;
        onRow(y, 0, 1, width);
      }
      return true;
    }
    // Without libpng's interlace handling each pass comes as a small picture of its own; libpng skips
    // the passes that hold no pixel of a picture this small.
    const auto w = static_cast<png_uint_32>(width), h = static_cast<png_uint_32>(height);
    for (int pass = 0; pass < PNG_INTERLACE_ADAM7_PASSES; ++pass) {
      const png_uint_32 cols = PNG_PASS_COLS(w, pass), passRows = PNG_PASS_ROWS(h, pass);
      if (cols == 0 || passRows == 0) continue;
      for (png_uint_32 r = 0; r < passRows; ++r) {
        if (!ReadRow(static_cast<int>(cols))) return false;
        onRow(static_cast<int>(PNG_ROW_FROM_PASS_ROW(r, pass)), static_cast<int>(PNG_PASS_START_COL(pass)),
              1 << PNG_PASS_COL_SHIFT(pass), static_cast<int>(cols));
      }
    }
    return true;
  }

  static void OnRead(png_structp png, png_bytep out, png_size_t count) {
    auto* self = static_cast<PngRowReader*>(png_get_io_ptr(png));
    if (self->file_) {
      if (std::fread(out, 1, count, self->file_) != count) png_error(png, kPngCutShort);
      return;
    }
    if (count > self->bytes_->size() - self->at_) png_error(png, kPngCutShort);
    std::memcpy(out, self->bytes_->data() + self->at_, count);
    self->at_ += count;
  }
  [[noreturn]] static void OnError(png_structp png, png_const_charp message) {
    static_cast<PngRowReader*>(png_get_error_ptr(png))->message_ = message ? message : "";
    png_longjmp(png, 1);
  }
  static void OnWarning(png_structp, png_const_charp) {}

  const std::string* bytes_ = nullptr;
  std::FILE* file_ = nullptr;
  std::size_t at_ = 0;
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
  std::vector<Color32> row_;
  bool transparentBlack_ = false;
  std::string message_;
};

}  // namespace

bool PngSize(const std::string& bytes, int& width, int& height) {
  // The header chunk comes first: its length (13), "IHDR", then width and height, big-endian.
  if (!IsPng(bytes) || bytes.size() < 24 || bytes.compare(12, 4, "IHDR") != 0) return false;
  const auto word = [&bytes](std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  const std::uint32_t w = word(16), h = word(20);
  if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

namespace {

std::optional<Bitmap32> Resized(PngRowReader& reader, int width, int height) {
  // The rows come out as native ARGB words only on a little-endian machine.
  if (QSysInfo::ByteOrder != QSysInfo::LittleEndian || width < 1 || height < 1) return {};
  int srcWidth = 0, srcHeight = 0;
  if (!reader.Header(srcWidth, srcHeight)) return {};
  // Only the output and a few rows are held: beyond the whole decode's cap, up to the fitted one.
  if (std::int64_t{srcWidth} * srcHeight > MaxFittedPicturePixels()) return {};
  // Only the resampler the file's layout needs holds an output; the other is one pixel.
  const bool interlaced = reader.Interlaced();
  RowResampler rows(interlaced ? 1 : srcWidth, interlaced ? 1 : srcHeight, interlaced ? 1 : width,
                    interlaced ? 1 : height, ResampleFilter::Linear);
  PassResampler passes(interlaced ? srcWidth : 1, interlaced ? srcHeight : 1, interlaced ? width : 1,
                       interlaced ? height : 1, ResampleFilter::Linear);
  if (!reader.Rows(rows, passes, srcWidth, srcHeight)) return {};
  return interlaced ? passes.Take() : rows.Take();
}

}  // namespace

std::optional<Bitmap32> DecodePngResized(const std::string& bytes, int width, int height) {
  if (!IsPng(bytes)) return {};
  PngRowReader reader(bytes);
  return Resized(reader, width, height);
}

std::optional<Bitmap32> DecodePngFileResized(const std::string& fileName, int width, int height) {
  // Only a regular file is opened: a FIFO under the name would hold this thread until a writer came.
  const RegularFile file = RegularFile::Open(fileName);
  const RegularFile::Stream stream = file.OpenStream();
  if (!stream) return {};
  PngRowReader reader(stream.get());
  return Resized(reader, width, height);
}

struct PngFileRows::Parts {
  RegularFile File;
  RegularFile::Stream Stream;
  std::unique_ptr<PngRowReader> Reader;
};

std::unique_ptr<PngFileRows> PngFileRows::Open(const std::string& fileName) {
  // The rows come out as native ARGB words only on a little-endian machine.
  if (QSysInfo::ByteOrder != QSysInfo::LittleEndian) return nullptr;
  auto parts = std::make_unique<Parts>();
  // Only a regular file is opened: a FIFO under the name would hold this thread until a writer came.
  parts->File = RegularFile::Open(fileName);
  parts->Stream = parts->File.OpenStream();
  if (!parts->Stream) return nullptr;
  char signature[sizeof kSignature - 1];
  if (std::fread(signature, 1, sizeof signature, parts->Stream.get()) != sizeof signature ||
      !IsPng(std::string(signature, sizeof signature)) || std::fseek(parts->Stream.get(), 0, SEEK_SET) != 0)
    return nullptr;
  parts->Reader = std::make_unique<PngRowReader>(parts->Stream.get());
  int width = 0, height = 0;
  if (!parts->Reader->Header(width, height) || parts->Reader->Interlaced() ||
      std::int64_t{width} * height > MaxFittedPicturePixels() || !parts->Reader->Prepare(width))
    return nullptr;
  return std::unique_ptr<PngFileRows>(new PngFileRows(std::move(parts), width, height));
}

PngFileRows::PngFileRows(std::unique_ptr<Parts> parts, int width, int height)
    : parts_(std::move(parts)), width_(width), height_(height) {}

PngFileRows::~PngFileRows() = default;

const Color32* PngFileRows::Next() {
  return parts_->Reader->ReadRow(width_) ? parts_->Reader->Row() : nullptr;
}

std::string PngFileRows::Problem() const {
  const std::string problem = parts_->Reader->Problem();
  return problem.empty() ? std::string(kUndecodable) : problem;
}

std::int64_t PngResizedBytes(int srcWidth, int width, int height) {
  // Per output pixel: the bitmap, a copy of it and the sums of an interlaced file (4 + 4 + 16 bytes);
  // per source column: libpng's two rows of up to 8 bytes a pixel, ours, and the floats of one row.
  return std::int64_t{width} * height * 24 + std::int64_t{srcWidth} * (16 + 4 + 16) + (std::int64_t{1} << 16);
}

bool IsPng(const std::string& bytes) {
  return bytes.compare(0, sizeof kSignature - 1, kSignature) == 0;
}

namespace {

// Decodes the PNG the device reads; see DecodePng. What is wrong with a file Qt cannot read is told by
// reading it once more through libpng alone, with the reader that `again` makes: Qt gives no reason.
template <class MakeReader>
Bitmap32 DecodeFrom(QIODevice& device, const std::string& name, MakeReader&& again) {
  const auto failed = [&name, &again]() {
    std::string problem;
    if (std::unique_ptr<PngRowReader> reader = again(); reader && !reader->ReadThrough())
      problem = reader->Problem();
    LoadFailed(name, problem.empty() ? std::string(kUndecodable) : problem);
  };
  QImageReader reader(&device, "png");
  reader.setAutoTransform(false);
  const QSize size = reader.size();
  if (!size.isValid()) failed();
  CheckPictureSize(size.width(), size.height(), name);
  // Qt's own allocation limit stops far below our cap; the cap is what protects memory here.
  reader.setAllocationLimit(0);
  Bitmap32 picture(size.width(), size.height());
  const QImage::Format format = reader.imageFormat();
  if (format == QImage::Format_ARGB32 || format == QImage::Format_RGB32) {
    // Qt decodes into an image of the right size and format that it is handed, here a view of the
    // bitmap: the pixels land in their final place, with no second copy of the picture.
    QImage view = picture.View(format);
    if (!reader.read(&view) || view.isNull() || view.size() != size) failed();
    if (view.constBits() == reinterpret_cast<const uchar*>(picture.Bits())) {
      if (format == QImage::Format_RGB32) MakeTopByteOpaque(picture);
      return picture;
    }
    // Qt chose to decode elsewhere after all: take its pixels from there.
    ConvertInBands(view, picture);
    return picture;
  }
  QImage image;
  if (!reader.read(&image) || image.isNull() || image.size() != size) failed();
  ConvertInBands(image, picture);
  return picture;
}

}  // namespace

Bitmap32 DecodePng(const std::string& bytes, const std::string& name) {
  if (!IsPng(bytes)) LoadFailed(name, UnknownContentReason(bytes.substr(0, 1024)));
  QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  return DecodeFrom(buffer, name, [&bytes] { return std::make_unique<PngRowReader>(bytes); });
}

Bitmap32 DecodePngFile(const std::string& fileName, const std::string& name) {
  const RegularFile regular = RegularFile::Open(fileName);
  if (!regular.IsOpen()) throw Exception(regular.Refusal(name));
  QFile file;
  if (!file.open(regular.Fd(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
    LoadFailed(name, UnreadableFileReason(0));
  const QByteArray signature = file.peek(1024);
  if (!IsPng(signature.toStdString())) LoadFailed(name, UnknownContentReason(signature.toStdString()));
  // The second reading, should Qt fail, goes through a stream of its own from the file's start.
  RegularFile::Stream stream;
  return DecodeFrom(file, name, [&regular, &stream]() -> std::unique_ptr<PngRowReader> {
    stream = regular.OpenStream();
    return stream ? std::make_unique<PngRowReader>(stream.get()) : nullptr;
  });
}

}  // namespace vl::picture
