#include "replayer/LoadGfx_VL.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/picture/BmpReader.h"
#include "platform/picture/JpegCodec.h"
#include "platform/picture/PictureLimits.h"
#include "platform/text/TextLayout.h"
#include "pool/Exceptions.h"
#include "pool/kestroError.h"

namespace fs = std::filesystem;

namespace {

bool EqualIgnoringAsciiCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

std::string UpperAscii(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// The extension of the last path component, with its dot; empty when it has none.
std::string ExtensionOf(const std::string& fileName) {
  const std::size_t slash = fileName.find_last_of("/\\");
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t dot = fileName.rfind('.');
  if (dot == std::string::npos || dot < nameStart) return {};
  return fileName.substr(dot);
}

// The entry of `folder` named `name` (exactly, else ignoring case) that is a folder or a regular file
// as asked.
std::optional<fs::path> MatchInFolder(const fs::path& folder, const std::string& name, bool wantFolder) {
  std::error_code ec;
  const auto fits = [&](const fs::path& p) {
    std::error_code e;
    return wantFolder ? fs::is_directory(p, e) : fs::is_regular_file(p, e);
  };
  const fs::path exact = folder / name;
  if (fits(exact)) return exact;
  if (name == "." || name == "..") return std::nullopt;
  std::optional<std::string> best;
  const fs::path listed = folder.empty() ? fs::path(".") : folder;
  for (fs::directory_iterator it(listed, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (EqualIgnoringAsciiCase(entry, name) && fits(folder / entry) && (!best || entry < *best)) best = entry;
  }
  if (!best) return std::nullopt;
  return folder / *best;
}

std::string ReadPictureFile(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary | std::ios::ate);
  if (!in) throw EFOpenError("Cannot open the picture file \"" + fileName + "\".");
  const std::streamoff size = in.tellg();
  // No BMP or JPEG within the picture cap needs more than four bytes a pixel.
  const std::int64_t limit = vl::picture::MaxPicturePixels() * 4 + (std::int64_t{1} << 20);
  if (size < 0 || size > limit) throw Exception("The picture file \"" + fileName + "\" is too large.");
  std::string bytes(static_cast<std::size_t>(size), '\0');
  in.seekg(0);
  if (!in.read(bytes.data(), size)) throw EFOpenError("Cannot read the picture file \"" + fileName + "\".");
  return bytes;
}

std::unique_ptr<TInBitmap> NotFoundPicture(const std::string& fileName) {
  const vl::TextFont font{"Arial", 8};
  const std::string text = "File not found. (" + fileName + ")";
  auto picture = std::make_unique<TInBitmap>();
  picture->SetSize(vl::TextWidthOf(font, text) + 2, vl::TextHeightOf(font, text) + 2);
  picture->Clear(vl::Color32FromARGB(255, 255, 255, 255));
  vl::Rect r{1, 1, picture->Width(), picture->Height()};
  vl::DrawTextRect(picture.get(), font, text, r, vl::TextNoPrefix, vl::Color32FromARGB(255, 0, 0, 0));
  return picture;
}

}  // namespace

std::unique_ptr<TInBitmap> LoadGfx(const std::string& fileName) {
  const std::optional<std::string> found = vl::FindFileIgnoringCase(fileName);
  if (!found) return NotFoundPicture(fileName);
  const std::string extension = ExtensionOf(fileName);
  const std::string upper = UpperAscii(extension);
  if (upper == ".BMP") return std::make_unique<TInBitmap>(vl::DecodeBmp(ReadPictureFile(*found), fileName));
  if (upper == ".JPG" || upper == ".JPEG") {
    const std::string bytes = ReadPictureFile(*found);
    try {
      return std::make_unique<TInBitmap>(vl::picture::DecodeJpegScaled(bytes, 1, false, fileName));
    } catch (const Exception& e) {
      // The decoder's own message does not always say which file it was.
      const std::string text = e.what();
      if (text.find(fileName) != std::string::npos) throw;
      throw Exception("The picture \"" + fileName + "\" cannot be decoded: " + text);
    }
  }
  ksError().RuntimeError("Unknown file extension: " + extension, "LoadGfx");
  return nullptr;  // not reached: the report raises
}

namespace vl {

std::optional<std::string> FindFileIgnoringCase(const std::string& path) {
  if (path.empty()) return std::nullopt;
  std::error_code ec;
  if (fs::is_regular_file(path, ec)) return path;
  std::vector<std::string> parts;
  for (std::size_t start = 0; start <= path.size();) {
    const std::size_t slash = std::min(path.find('/', start), path.size());
    if (slash > start) parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  if (parts.empty()) return std::nullopt;
  fs::path current = path.front() == '/' ? fs::path("/") : fs::path();
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const auto next = MatchInFolder(current, parts[i], i + 1 < parts.size());
    if (!next) return std::nullopt;
    current = *next;
  }
  return current.string();
}

Bitmap32 ReplayerPictureSource::LoadPicture(const std::string& fileName) {
  return std::move(*LoadGfx(fileName));
}

}  // namespace vl
