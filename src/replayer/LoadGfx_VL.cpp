#include "replayer/LoadGfx_VL.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "model/gfx/ExtCollection_Prj.h"
#include "platform/picture/BmpReader.h"
#include "platform/picture/JpegCodec.h"
#include "platform/picture/PictureLimits.h"
#include "platform/text/TextLayout.h"
#include "pool/Exceptions.h"
#include "pool/RegularFile.h"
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

enum class Want { Folder, RegularFile, Anything };

// The entry of `folder` named `name` (exactly, else ignoring case) of the kind asked. Only the
// entries' types are looked at: nothing is opened.
std::optional<fs::path> MatchInFolder(const fs::path& folder, const std::string& name, Want want) {
  std::error_code ec;
  const auto fits = [&](const fs::path& p) {
    std::error_code e;
    switch (want) {
      case Want::Folder:
        return fs::is_directory(p, e);
      case Want::RegularFile:
        return fs::is_regular_file(p, e);
      case Want::Anything:
        break;
    }
    return fs::exists(p, e);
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

std::optional<std::string> FindIgnoringCase(const std::string& path, Want want) {
  if (path.empty()) return std::nullopt;
  std::error_code ec;
  if (want == Want::RegularFile ? fs::is_regular_file(path, ec) : fs::exists(path, ec)) return path;
  std::vector<std::string> parts;
  for (std::size_t start = 0; start <= path.size();) {
    const std::size_t slash = std::min(path.find('/', start), path.size());
    if (slash > start) parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  if (parts.empty()) return std::nullopt;
  fs::path current = path.front() == '/' ? fs::path("/") : fs::path();
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const auto next = MatchInFolder(current, parts[i], i + 1 < parts.size() ? Want::Folder : want);
    if (!next) return std::nullopt;
    current = *next;
  }
  return current.string();
}

// The picture of a text: what the show shows where a picture cannot be, at the size of the text.
std::unique_ptr<TInBitmap> TextPicture(const std::string& text) {
  const vl::TextFont font{"Arial", 8};
  auto picture = std::make_unique<TInBitmap>();
  picture->SetSize(vl::TextWidthOf(font, text) + 2, vl::TextHeightOf(font, text) + 2);
  picture->Clear(vl::Color32FromARGB(255, 255, 255, 255));
  vl::Rect r{1, 1, picture->Width(), picture->Height()};
  vl::DrawTextRect(picture.get(), font, text, r, vl::TextNoPrefix, vl::Color32FromARGB(255, 0, 0, 0));
  return picture;
}

std::unique_ptr<TInBitmap> NotFoundPicture(const std::string& fileName) {
  return TextPicture("File not found. (" + fileName + ")");
}

std::unique_ptr<TInBitmap> NotRegularPicture(const std::string& fileName) {
  return TextPicture("The file \"" + fileName + "\" is not a regular file.");
}

std::unique_ptr<TInBitmap> NotAPicturePicture(const std::string& fileName) {
  return TextPicture("The file \"" + fileName + "\" is not a picture file.");
}

// Whether the extension (with its dot) is one of the picture formats the system knows.
bool IsPictureExtension(const std::string& extension) {
  if (extension.size() < 2) return false;
  const std::string name = UpperAscii(extension.substr(1));
  for (const TExtCollection::Row& row : TExtCollection::GetInstance().Rows())
    if (row.ImageFormatBoolean && UpperAscii(row.Short) == name) return true;
  return false;
}

// The picture for a name under which no regular file is found: a device, FIFO or folder may be there,
// holding no picture (it is never opened), or nothing at all.
std::unique_ptr<TInBitmap> NoFilePicture(const std::string& fileName) {
  if (FindIgnoringCase(fileName, Want::Anything)) return NotRegularPicture(fileName);
  return NotFoundPicture(fileName);
}

}  // namespace

std::unique_ptr<TInBitmap> LoadGfx(const std::string& fileName) {
  const std::optional<std::string> found = vl::FindFileIgnoringCase(fileName);
  if (!found) return NoFilePicture(fileName);
  const std::string extension = ExtensionOf(fileName);
  const std::string upper = UpperAscii(extension);
  const bool bmp = upper == ".BMP";
  if (!bmp && upper != ".JPG" && upper != ".JPEG") {
    // A picture format the publisher should have turned into BMP or JPEG is its fault; any other
    // file (a text, a file without extension) is simply no picture, and the show goes on.
    if (IsPictureExtension(extension))
      ksError().RuntimeError("Unknown file extension: " + extension, "LoadGfx");
    return NotAPicturePicture(fileName);
  }
  const std::optional<std::string> read = vl::ReadPictureBytes(*found, fileName);
  if (!read) return NoFilePicture(fileName);  // it changed since it was found
  const std::string& bytes = *read;
  if (bmp) return std::make_unique<TInBitmap>(vl::DecodeBmp(bytes, fileName));
  try {
    return std::make_unique<TInBitmap>(vl::picture::DecodeJpegScaled(bytes, 1, false, fileName));
  } catch (const Exception& e) {
    // The decoder's own message does not always say which file it was.
    const std::string text = e.what();
    if (text.find(fileName) != std::string::npos) throw;
    throw Exception("The picture \"" + fileName + "\" cannot be decoded: " + text);
  }
}

namespace vl {

std::optional<std::string> FindFileIgnoringCase(const std::string& path) {
  return FindIgnoringCase(path, Want::RegularFile);
}

std::optional<std::string> ReadPictureBytes(const std::string& path, const std::string& name) {
  RegularFile file = RegularFile::Open(path);
  if (!file.IsOpen()) {
    if (file.Fault() == RegularFile::Problem::Unreadable)
      throw EFOpenError("Cannot open the picture file \"" + name + "\".");
    return std::nullopt;
  }
  // No BMP or JPEG within the picture cap needs more than four bytes a pixel.
  const std::int64_t limit = picture::MaxPicturePixels() * 4 + (std::int64_t{1} << 20);
  std::string bytes;
  switch (file.ReadAll(bytes, limit)) {
    case RegularFile::ReadResult::Ok:
      return bytes;
    case RegularFile::ReadResult::TooLarge:
      throw Exception("The picture file \"" + name + "\" is too large.");
    case RegularFile::ReadResult::Failed:
      break;
  }
  throw EFOpenError("Cannot read the picture file \"" + name + "\".");
}

Bitmap32 ReplayerPictureSource::LoadPicture(const std::string& fileName) {
  return std::move(*LoadGfx(fileName));
}

}  // namespace vl
