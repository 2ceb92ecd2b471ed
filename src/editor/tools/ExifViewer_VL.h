#pragma once
// What the EXIF viewer shows and does, without a screen: the lines of its EXIF page, the page it
// opens on, its IPTC fields, the choice of IPTC fields, the EXIF user comment, and writing the
// fields' texts and the comment back into the file. Of the EXIF, only the user comment is ever written.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/metadata/IptcBlock.h"
#include "platform/metadata/PictureMetadata.h"

enum class TExifPage { Iptc, Exif };

// One IPTC field as the viewer shows it.
struct TIptcField {
  int Index = 0;          // of the IPTC entry
  std::string Label;      // the entry's description
  std::string Value;      // UTF-8
  unsigned MaxBytes = 0;  // in the block's encoding; 0 for no limit
  bool ReadOnly = true;
};

// A row of the tag picker: the text it shows and the tag's name behind it.
struct TTagItem {
  std::string Text;
  std::string Name;
  bool operator==(const TTagItem&) const = default;
};

class TExifViewer {
 public:
  // The local time now; tests replace it.
  std::function<vl::metadata::CivilTime()> Clock;

  TExifViewer();

  // Reads the file; once per viewer. A file that cannot be read raises EFOpenError.
  void LoadFile(const std::string& fileName);
  bool Loaded() const { return data_ != nullptr; }

  bool HasExif() const;
  bool HasIptc() const { return hasIptc_; }
  // Whether IPTC can be chosen and written (JPEG and TIFF files).
  bool IptcWritable() const;
  const std::vector<std::string>& ExifLines() const { return exifLines_; }
  // Whether the EXIF page shows the tags' values as stored instead of readable; readable at first.
  // The maker's tags, the comment and the summaries read the same either way.
  bool RawValues() const { return rawValues_; }
  void SetRawValues(bool raw);
  // The IPTC page when the file has IPTC, else the EXIF page when it has EXIF, else the IPTC page.
  TExifPage StartPage() const;
  std::vector<TIptcField> IptcFields() const;
  // The bytes a field's text takes in the IPTC block.
  std::size_t EncodedSize(const std::string& text) const;

  // The tag picker's lists: tags the file holds (in table order) and the others (by text).
  std::pair<std::vector<TTagItem>, std::vector<TTagItem>> TagLists() const;
  // Gives the file the tags named in `used` (empty) and drops those in `unused`. A file without
  // IPTC gets its creation date and time as well.
  void ApplyTagChoice(const std::vector<std::string>& used, const std::vector<std::string>& unused);

  // The most characters a user comment may hold.
  static constexpr int kUserCommentMaxLength = 2000;
  // Whether the user comment can be edited: a JPEG or TIFF file the metadata writer reads; one
  // without EXIF gets it.
  bool UserCommentEditable() const;
  // The comment as it will be written: the one set, else the file's; empty when there is none.
  std::string UserComment() const;
  // Keeps a new comment in memory until Commit; a text equal to the one shown changes nothing.
  // A text beyond kUserCommentMaxLength characters is refused with Exception.
  void SetUserComment(const std::string& text);

  // Sets the fields' texts (entry index, text) in memory.
  void Keep(const std::vector<std::pair<int, std::string>>& texts);
  // Keeps the texts and writes the IPTC and the user comment into the file, in one replace, when
  // anything differs from what the file holds. The file is left whole when this fails, and what was
  // set stays set for another try.
  void Commit(const std::vector<std::pair<int, std::string>>& texts);

  // The metadata as XML text, a line each.
  std::string XmlText() const;

 private:
  void BuildExifLines();

  std::unique_ptr<vl::metadata::PictureMetadata> data_;
  std::vector<std::string> exifLines_;
  bool hasIptc_ = false;
  bool changed_ = false;
  std::optional<std::string> comment_;  // set and not yet written
  bool rawValues_ = false;
};
