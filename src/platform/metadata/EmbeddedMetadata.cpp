/*
 * Reads and rewrites the EXIF user comment and the IPTC data of JPEG or TIFF bytes with exiv2.
 * Open builds an exiv2 image over the bytes, refuses other image types and reads the metadata.
 * ReadEmbeddedMetadata copies fields out of that image. WithEmbeddedMetadata changes the image's
 * metadata, writes it into exiv2's io and reads the whole file back as a string. An exiv2 error
 * gives an empty result when reading, and an Exception naming the file when writing.
 */
#include "platform/metadata/EmbeddedMetadata.h"

// exiv2 0.27 names its owning pointers std::auto_ptr.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>
#pragma GCC diagnostic pop

#include <mutex>

#include "pool/Exceptions.h"

namespace vl::metadata {

namespace {

constexpr const char* kUserComment = "Exif.Photo.UserComment";

void QuietLibrary() {
  // exiv2 writes its warnings to stderr; what matters reaches the user as an exception.
  static std::once_flag once;
  // call_once mutes the log a single time, even when several threads open files at once.
  std::call_once(once, [] { Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute); });
}

// An image over a copy of the bytes, its metadata read; null when exiv2 does not know the file.
Exiv2::Image::AutoPtr Open(std::string_view bytes) {
  QuietLibrary();
  Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(bytes.data()),
                                                          static_cast<long>(bytes.size()));
  if (image.get() == nullptr) return image;
  const int type = image->imageType();
  // Other types known to exiv2 come back null, so callers treat them like unrecognised bytes.
  if (type != Exiv2::ImageType::jpeg && type != Exiv2::ImageType::tiff) return Exiv2::Image::AutoPtr();
  image->readMetadata();
  return image;
}

std::string Trimmed(std::string text) {
  // Cameras pad the field they reserve with NULs or blanks.
  while (!text.empty() && (text.back() == '\0' || text.back() == ' ')) text.pop_back();
  return text;
}

bool IsAscii(const std::string& text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

}  // namespace

EmbeddedMetadata ReadEmbeddedMetadata(std::string_view bytes) {
  EmbeddedMetadata result;
  try {
    Exiv2::Image::AutoPtr image = Open(bytes);
    if (image.get() == nullptr) return result;
    const Exiv2::ExifData& exif = image->exifData();
    result.HasExif = !exif.empty();
    // The cast guards against a value of another type under this key; UserComment then stays
    // empty.
    const auto it = exif.findKey(Exiv2::ExifKey(kUserComment));
    if (it != exif.end())
      if (const auto* comment = dynamic_cast<const Exiv2::CommentValue*>(&it->value()))
        result.UserComment = Trimmed(comment->comment());
    if (!image->iptcData().empty()) {
      // Encoded back to the stored dataset form, so the same string can be passed back later as
      // change.Iptc.
      const Exiv2::DataBuf iptc = Exiv2::IptcParser::encode(image->iptcData());
      result.Iptc.assign(reinterpret_cast<const char*>(iptc.pData_), static_cast<std::size_t>(iptc.size_));
    }
    // Known is set only after every read succeeded; an exception midway returns a default result
    // and drops any fields already filled.
    result.Known = true;
  } catch (const Exiv2::AnyError&) {
    // A file exiv2 cannot read is shown by the other readers and not written.
    return EmbeddedMetadata{};
  }
  return result;
}

std::string WithEmbeddedMetadata(std::string_view bytes, const EmbeddedChange& change,
                                 const std::string& fileName) {
  try {
    Exiv2::Image::AutoPtr image = Open(bytes);
    if (image.get() == nullptr) throw Exception("The metadata of \"" + fileName + "\" cannot be written.");
    if (change.UserComment) {
      const std::string& text = *change.UserComment;
      // The charset prefix tells exiv2's comment value how to store the text: pure ASCII as Ascii,
      // anything with a byte of 0x80 or above as Unicode.
      image->exifData()[kUserComment] = (IsAscii(text) ? "charset=Ascii " : "charset=Unicode ") + text;
    }
    if (change.Iptc) {
      Exiv2::IptcData iptc;
      if (Exiv2::IptcParser::decode(iptc, reinterpret_cast<const Exiv2::byte*>(change.Iptc->data()),
                                    static_cast<uint32_t>(change.Iptc->size())) != 0)
        throw Exception("The IPTC data for \"" + fileName + "\" could not be stored.");
      image->setIptcData(iptc);
    }
    // The changed metadata is written into the image's own io, which is then reopened so all of
    // its bytes can be read back.
    image->writeMetadata();
    Exiv2::BasicIo& io = image->io();
    if (io.open() != 0) throw Exception("The metadata of \"" + fileName + "\" could not be written.");
    const Exiv2::DataBuf written = io.read(io.size());
    io.close();
    return std::string(reinterpret_cast<const char*>(written.pData_),
                       static_cast<std::size_t>(written.size_));
  } catch (const Exiv2::AnyError& e) {
    // Wraps exiv2's message, so callers see one exception type.
    throw Exception("The metadata of \"" + fileName + "\" could not be written: " + e.what());
  }
}

}  // namespace vl::metadata
