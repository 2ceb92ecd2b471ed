#pragma once
// The IPTC datasets of a picture, read from and written into the Photoshop resource block of a JPEG
// file. Texts go in and out as UTF-8; inside the block they keep the encoding the block declares:
// UTF-8 when it says so, otherwise the Windows-1252 of the programs that wrote most such blocks.
// Size limits are counted in bytes of that encoding, as the block stores them.
//
// The envelope record and the record version are bookkeeping kept by this class; the entries are
// the other datasets, in stored order.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct _IptcData;

namespace vl::metadata {

struct IptcEntry {
  std::string Name;         // the tag's name, as the tag table knows it ("Caption")
  std::string Description;  // the tag's title ("Caption/Abstract")
  std::string Value;        // UTF-8
  unsigned MaxBytes = 0;    // the most bytes the dataset may hold; 0 when the tag sets no limit
  bool Editable = false;    // a text; numbers and binary data are shown only
};

// A moment of the local calendar, to the second.
struct CivilTime {
  int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
};

class IptcBlock {
 public:
  // A new block that declares UTF-8.
  IptcBlock();
  ~IptcBlock();
  IptcBlock(IptcBlock&&) noexcept;
  IptcBlock& operator=(IptcBlock&&) noexcept;

  // The IPTC block of a JPEG file's bytes; nothing when the file has none. Damaged data yields
  // nothing as well rather than a partial block.
  static std::optional<IptcBlock> FromJpeg(std::string_view jpeg);
  // The block of datasets in IPTC's stored form; nothing when they are damaged or none.
  static std::optional<IptcBlock> FromBytes(std::string_view iptc);

  bool DeclaresUtf8() const;
  int Count() const;
  IptcEntry Entry(int index) const;
  bool HasTag(const std::string& name) const;
  // Adds an empty dataset of the named tag when the block has none; unknown names are refused.
  void AddTag(const std::string& name);
  // Removes every dataset of the named tag.
  void RemoveTag(const std::string& name);
  // Sets an editable entry's text; true when the stored bytes changed. A text equal to the shown
  // value leaves them alone; one longer than the entry's limit is refused with Exception. Legacy
  // blocks take texts that Windows-1252 cannot hold by turning into UTF-8 blocks as a whole.
  bool SetValue(int index, const std::string& text);
  // The bytes `text` takes in this block's encoding.
  std::size_t EncodedSize(const std::string& text) const;
  // DateCreated as "yyyymmdd" and TimeCreated as "hhnnss", added or replaced.
  void SetCreationDateTime(const CivilTime& when);

  // The datasets in IPTC's stored form.
  std::string Bytes() const;
  // The JPEG file's bytes with this block in place of the IPTC of its Photoshop block, every other
  // byte kept. Raises Exception naming `fileName` when they are no readable JPEG file.
  std::string IntoJpeg(std::string_view jpeg, const std::string& fileName) const;

 private:
  explicit IptcBlock(_IptcData* data);
  void ConvertToUtf8();
  struct Release {
    void operator()(_IptcData* data) const;
  };
  std::unique_ptr<_IptcData, Release> data_;
};

}  // namespace vl::metadata
