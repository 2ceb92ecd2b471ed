#include "platform/picture/LoadFailure.h"

#include <cstring>
#include <string_view>

namespace vl::picture {

namespace {

// The kinds of picture that cameras, telephones and drawing programs write and no reader of ours
// takes, told by their signatures.
const char* UnreadKind(std::string_view head) {
  // HEIF and AVIF: an ISO media file whose first box is "ftyp" with the brand of the kind.
  if (head.size() >= 12 && head.substr(4, 4) == "ftyp") {
    const std::string_view brand = head.substr(8, 4);
    if (brand == "avif" || brand == "avis") return "AVIF";
    for (const char* heif : {"heic", "heix", "hevc", "hevx", "heim", "heis", "mif1", "msf1"})
      if (brand == heif) return "HEIF";
  }
  // JPEG XL: a bare code stream, or the container's signature box.
  if (head.starts_with("\xFF\x0A") || head.starts_with(std::string_view("\0\0\0\x0CJXL \r\n\x87\n", 12)))
    return "JPEG XL";
  // SVG: XML text with an svg element within the head.
  std::string_view text = head;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  while (!text.empty() &&
         (text.front() == ' ' || text.front() == '\t' || text.front() == '\r' || text.front() == '\n'))
    text.remove_prefix(1);
  if ((text.starts_with("<?xml") || text.starts_with("<!") || text.starts_with("<svg")) &&
      text.find("<svg") != std::string_view::npos)
    return "SVG";
  return nullptr;
}

}  // namespace

std::string CouldNotLoadImage(const std::string& name, const std::string& reason) {
  return "Could not load image \"" + name + "\". " + reason;
}

std::string UnknownContentReason(const std::string& head) {
  if (head.empty()) return kEmptyFile;
  if (const char* kind = UnreadKind(head))
    return std::string("It is a picture of the kind ") + kind + ", which Vellumark cannot read.";
  return kNotAPicture;
}

std::string PngFailureReason(const std::string& libpngMessage) {
  if (libpngMessage == kPngCutShort) return kCutShort;
  if (libpngMessage.empty()) return "The file is damaged.";
  return "The file is damaged (" + libpngMessage + ").";
}

std::string UnreadableFileReason(int error) {
  if (error == 0) return "The file cannot be read.";
  return std::string("The file cannot be read: ") + std::strerror(error) + ".";
}

}  // namespace vl::picture
