/*
 * Wraps a libiptcdata IptcData owned through a unique_ptr with the Release deleter. FromJpeg
 * collects the Photoshop block through JpegSegments, locates its IPTC resource and parses that
 * resource with FromBytes. Entry indices count only datasets that are not bookkeeping: Count and
 * NthEntry both skip them, so an index used with Entry or SetValue matches Count. Texts are turned
 * into UTF-8 by TextOf when read. When written, they go in as Windows-1252 for legacy blocks, or
 * the whole block is first converted to UTF-8 if a character does not fit. IntoJpeg serialises the
 * datasets with Bytes, rebuilds the resource block and splices it into the file through
 * WithPhotoshopBlock.
 */
#include "platform/metadata/IptcBlock.h"

#include <libiptcdata/iptc-data.h>
#include <libiptcdata/iptc-jpeg.h>

#include <QString>
#include <cstdint>
#include <cstdio>

#include "platform/metadata/JpegSegments.h"
#include "pool/Exceptions.h"
#include "pool/kestroStrings.h"

namespace vl::metadata {

namespace {

// Datasets this class keeps itself: the envelope record and the record version.
bool IsBookkeeping(const IptcDataSet* ds) {
  // Record 2, tag 0 is the record version; it is excluded together with the whole envelope record.
  return ds->record == IPTC_RECORD_OBJECT_ENV || (ds->record == IPTC_RECORD_APP_2 && ds->tag == 0);
}

bool IsText(IptcFormat format) {
  return format == IPTC_FORMAT_STRING || format == IPTC_FORMAT_NUMERIC_STRING || format == IPTC_FORMAT_DATE ||
         format == IPTC_FORMAT_TIME;
}

std::string RawBytes(const IptcDataSet* ds) {
  if (ds->data == nullptr) return {};
  return std::string(reinterpret_cast<const char*>(ds->data), ds->size);
}

// Stored bytes as UTF-8: valid UTF-8 stays, anything else was written as Windows-1252.
std::string TextOf(const IptcDataSet* ds) {
  return FromDisplayQString(ToDisplayQString(RawBytes(ds)));
}

// The text in Windows-1252; nothing when a character has no place there.
std::optional<std::string> ToWindows1252(const std::string& utf8) {
  // A character found at position i of kHigh is written as the byte 0x80 + i; for example,
  // position 5 gives 0x85.
  static const char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                     0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  std::string out;
  out.reserve(static_cast<std::size_t>(text.size()));
  // The loop runs over UTF-16 code units. The surrogate halves of characters beyond U+FFFF match
  // neither range nor the table, so such text yields nullopt.
  for (const QChar ch : text) {
    const char16_t u = ch.unicode();
    // ASCII and U+00A0 to U+00FF keep their code as the byte value.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
      out += static_cast<char>(u);
      continue;
    }
    int found = -1;
    for (int i = 0; i < 32 && found < 0; ++i)
      if (kHigh[i] == u) found = i;
    if (found < 0) return std::nullopt;
    out += static_cast<char>(0x80 + found);
  }
  return out;
}

// The validation result is ignored, so an empty string is stored like any other value.
void SetBytes(IptcDataSet* ds, const std::string& bytes) {
  // libiptcdata reports an empty value as an error, yet stores it.
  iptc_dataset_set_data(ds, reinterpret_cast<const unsigned char*>(bytes.data()),
                        static_cast<unsigned>(bytes.size()), IPTC_DONT_VALIDATE);
}

}  // namespace

void IptcBlock::Release::operator()(_IptcData* data) const {
  iptc_data_unref(data);
}

IptcBlock::IptcBlock(_IptcData* data) : data_(data) {}

// A new block declares UTF-8 from the start, so its texts are never converted to Windows-1252.
IptcBlock::IptcBlock() : data_(iptc_data_new()) {
  if (!data_) throw Exception("Out of memory for IPTC data.");
  iptc_data_set_version(data_.get(), IPTC_IIM_VERSION);
  iptc_data_set_encoding_utf8(data_.get());
  iptc_data_sort(data_.get());
}

IptcBlock::~IptcBlock() = default;
IptcBlock::IptcBlock(IptcBlock&&) noexcept = default;
IptcBlock& IptcBlock::operator=(IptcBlock&&) noexcept = default;

std::optional<IptcBlock> IptcBlock::FromJpeg(std::string_view jpeg) {
  const JpegLayout layout = ReadJpegLayout(jpeg);
  if (!layout.Valid) return std::nullopt;
  const std::string ps3 = PhotoshopBlock(layout);
  if (ps3.empty()) return std::nullopt;
  const auto* bytes = reinterpret_cast<const unsigned char*>(ps3.data());
  unsigned length = 0;
  const int offset = iptc_jpeg_ps3_find_iptc(bytes, static_cast<unsigned>(ps3.size()), &length);
  // The resource must start at a positive offset, be non-empty and lie wholly inside the joined
  // block; anything else yields nothing.
  if (offset <= 0 || length == 0 || offset + std::size_t{length} > ps3.size()) return std::nullopt;
  return FromBytes(std::string_view(ps3).substr(static_cast<std::size_t>(offset), length));
}

std::optional<IptcBlock> IptcBlock::FromBytes(std::string_view iptc) {
  if (iptc.empty()) return std::nullopt;
  IptcData* data = iptc_data_new_from_data(reinterpret_cast<const unsigned char*>(iptc.data()),
                                           static_cast<unsigned>(iptc.size()));
  if (data == nullptr) return std::nullopt;
  // The block takes ownership before the count check, so empty data is released on the nullopt
  // path too.
  IptcBlock block(data);
  // The count here includes bookkeeping datasets, so a block holding only an envelope is still
  // returned, with Count() of zero.
  if (data->count == 0) return std::nullopt;
  return block;
}

bool IptcBlock::DeclaresUtf8() const {
  return iptc_data_get_encoding(data_.get()) == IPTC_ENCODING_UTF8;
}

int IptcBlock::Count() const {
  int n = 0;
  for (unsigned i = 0; i < data_->count; ++i)
    if (!IsBookkeeping(data_->datasets[i])) ++n;
  return n;
}

namespace {

IptcDataSet* NthEntry(IptcData* data, int index) {
  for (unsigned i = 0; i < data->count; ++i) {
    IptcDataSet* ds = data->datasets[i];
    if (IsBookkeeping(ds)) continue;
    // The index is decremented only for entries, so index 0 is the first dataset that is not
    // bookkeeping. An index at or above Count(), or a negative one, ends in the exception.
    if (index-- == 0) return ds;
  }
  throw Exception("IPTC entry index out of range.");
}

// iptc_tag_find_by_name returns 0 when it knows the name.
bool FindTag(const std::string& name, IptcRecord& record, IptcTag& tag) {
  return iptc_tag_find_by_name(name.c_str(), &record, &tag) == 0;
}

}  // namespace

IptcEntry IptcBlock::Entry(int index) const {
  IptcDataSet* ds = NthEntry(data_.get(), index);
  IptcEntry e;
  const char* name = iptc_tag_get_name(ds->record, ds->tag);
  const IptcTagInfo* info = iptc_tag_get_info(ds->record, ds->tag);
  // A tag that is not in the table is named "record:tag", for example "2:200".
  e.Name = name != nullptr ? name : std::to_string(ds->record) + ":" + std::to_string(ds->tag);
  e.Description = info != nullptr && info->title != nullptr ? info->title : e.Name;
  e.MaxBytes = info != nullptr ? info->maxbytes : 0;
  const IptcFormat format = iptc_dataset_get_format(ds);
  e.Editable = IsText(format);
  // Datasets of unknown format are shown as text but are not editable; binary ones show their
  // size, such as "(12 bytes)"; other formats show their number.
  if (e.Editable || format == IPTC_FORMAT_UNKNOWN)
    e.Value = TextOf(ds);
  else if (format == IPTC_FORMAT_BINARY)
    e.Value = "(" + std::to_string(ds->size) + " bytes)";
  else
    e.Value = std::to_string(iptc_dataset_get_value(ds));
  return e;
}

// HasTag checks every dataset, including bookkeeping ones; an unknown name gives false.
bool IptcBlock::HasTag(const std::string& name) const {
  IptcRecord record;
  IptcTag tag;
  if (!FindTag(name, record, tag)) return false;
  for (unsigned i = 0; i < data_->count; ++i)
    if (data_->datasets[i]->record == record && data_->datasets[i]->tag == tag) return true;
  return false;
}

void IptcBlock::AddTag(const std::string& name) {
  IptcRecord record;
  IptcTag tag;
  if (!FindTag(name, record, tag)) throw Exception("Unknown IPTC tag \"" + name + "\".");
  // A tag that is already present is left as it is, so AddTag never creates a duplicate.
  if (HasTag(name)) return;
  IptcDataSet* ds = iptc_dataset_new();
  iptc_dataset_set_tag(ds, record, tag);
  SetBytes(ds, {});
  iptc_data_add_dataset(data_.get(), ds);
  // This drops the reference held by this function; the block keeps the dataset it was given.
  iptc_dataset_unref(ds);
}

void IptcBlock::RemoveTag(const std::string& name) {
  IptcRecord record;
  IptcTag tag;
  if (!FindTag(name, record, tag)) return;
  // The loop runs backwards because removing a dataset shifts the later ones down; a forward loop
  // would skip the dataset right after each removal.
  for (unsigned i = data_->count; i-- > 0;) {
    IptcDataSet* ds = data_->datasets[i];
    if (ds->record == record && ds->tag == tag) iptc_data_remove_dataset(data_.get(), ds);
  }
}

// For a legacy block, text that fits Windows-1252 counts one byte per character. Other text counts
// its UTF-8 length, the size it would take once the block is converted. For example, "café" counts
// 4 bytes in a legacy block and 5 in a UTF-8 block.
std::size_t IptcBlock::EncodedSize(const std::string& text) const {
  if (!DeclaresUtf8())
    if (const auto legacy = ToWindows1252(text)) return legacy->size();
  return text.size();
}

bool IptcBlock::SetValue(int index, const std::string& text) {
  // Entry throws for an index out of range before anything is compared or written.
  const IptcEntry entry = Entry(index);
  if (!entry.Editable) throw Exception("The IPTC field \"" + entry.Description + "\" cannot be edited.");
  // The comparison is with the shown UTF-8 text, so re-entering an unchanged value writes nothing
  // and returns false.
  if (text == entry.Value) return false;
  // The limit is checked before any conversion, so a refused text leaves the block's encoding
  // unchanged.
  if (entry.MaxBytes > 0 && EncodedSize(text) > entry.MaxBytes)
    throw Exception("The IPTC field \"" + entry.Description + "\" holds at most " +
                    std::to_string(entry.MaxBytes) + " bytes.");
  std::optional<std::string> bytes;
  if (!DeclaresUtf8()) {
    bytes = ToWindows1252(text);
    // After the conversion, bytes stays empty and the UTF-8 text is stored as it is.
    if (!bytes) ConvertToUtf8();
  }
  // The dataset is looked up again by index; ConvertToUtf8 rewrites bytes but does not add, remove
  // or reorder datasets.
  SetBytes(NthEntry(data_.get(), index), bytes ? *bytes : text);
  return true;
}

void IptcBlock::ConvertToUtf8() {
  for (unsigned i = 0; i < data_->count; ++i) {
    IptcDataSet* ds = data_->datasets[i];
    // TextOf still reads these bytes under the legacy encoding, because the block is declared
    // UTF-8 only after every text has been rewritten.
    if (!IsBookkeeping(ds) && IsText(iptc_dataset_get_format(ds))) SetBytes(ds, TextOf(ds));
  }
  iptc_data_set_encoding_utf8(data_.get());
}

void IptcBlock::SetCreationDateTime(const CivilTime& when) {
  char date[16];
  char time[16];
  // Fields are zero-padded: Hour 9, Minute 5, Second 0 give "090500". Wider values are cut at 15
  // characters by the buffer.
  std::snprintf(date, sizeof date, "%04d%02d%02d", when.Year, when.Month, when.Day);
  std::snprintf(time, sizeof time, "%02d%02d%02d", when.Hour, when.Minute, when.Second);
  // Removing and then adding leaves exactly one empty dataset of each tag, which then takes the
  // new value. FindTag succeeds here because both names are known, as AddTag has just shown.
  for (const auto& [name, value] : {std::pair{"DateCreated", date}, std::pair{"TimeCreated", time}}) {
    RemoveTag(name);
    AddTag(name);
    IptcRecord record;
    IptcTag tag;
    FindTag(name, record, tag);
    for (unsigned i = 0; i < data_->count; ++i)
      if (data_->datasets[i]->record == record && data_->datasets[i]->tag == tag)
        SetBytes(data_->datasets[i], value);
  }
}

std::string IptcBlock::Bytes() const {
  unsigned char* buf = nullptr;
  unsigned size = 0;
  // iptc_data_save allocates buf; it is copied and then freed with iptc_data_free_buf.
  if (iptc_data_save(data_.get(), &buf, &size) < 0) throw Exception("The IPTC data could not be stored.");
  std::string bytes(reinterpret_cast<const char*>(buf), size);
  iptc_data_free_buf(data_.get(), buf);
  return bytes;
}

std::string IptcBlock::IntoJpeg(std::string_view jpeg, const std::string& fileName) const {
  const JpegLayout layout = ReadJpegLayout(jpeg);
  if (!layout.Valid) throw Exception("\"" + fileName + "\" is no readable JPEG file.");
  const std::string oldBlock = PhotoshopBlock(layout);
  const std::string iptc = Bytes();
  // The new resource block: the old one's other resources, the IPTC resource and its padding.
  std::string block(oldBlock.size() + iptc.size() + 64, '\0');
  const int size = iptc_jpeg_ps3_save_iptc(
      oldBlock.empty() ? nullptr : reinterpret_cast<const unsigned char*>(oldBlock.data()),
      static_cast<unsigned>(oldBlock.size()), reinterpret_cast<const unsigned char*>(iptc.data()),
      static_cast<unsigned>(iptc.size()), reinterpret_cast<unsigned char*>(block.data()),
      static_cast<unsigned>(block.size()));
  // A negative result means failure; otherwise it is the block's length, and the buffer is cut to
  // it.
  if (size < 0) throw Exception("The IPTC data could not be stored for \"" + fileName + "\".");
  block.resize(static_cast<std::size_t>(size));
  // WithPhotoshopBlock parses the file again and throws if the block does not fit into one
  // segment.
  return WithPhotoshopBlock(jpeg, block);
}

}  // namespace vl::metadata
