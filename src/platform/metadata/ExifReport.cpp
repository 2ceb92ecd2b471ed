/*
 * Turns an Exif segment's payload into readable lines. ReadExif attaches a libexif log whose
 * callback, CollectComplaint, appends each message that is neither debug nor none to the report's
 * ErrorText. It then loads the payload and walks the entries of each directory in stored order,
 * pairing libexif's text for each entry with RawExifValue's rendering of its bytes. Maker notes
 * come last, as text only. Every string taken from libexif passes through Readable, and both
 * libexif objects are released through their unique_ptr deleters.
 */
#include "platform/metadata/ExifReport.h"

#include <libexif/exif-data.h>
#include <libexif/exif-log.h>

#include <cstdarg>
#include <cstdio>
#include <memory>

#include <QString>

#include "platform/metadata/ExifRawValue.h"
#include "pool/kestroStrings.h"

namespace vl::metadata {

namespace {

// Cameras write texts in whatever encoding they like; shown texts are UTF-8.
std::string Readable(const char* text) {
  if (text == nullptr) return {};
  return FromDisplayQString(ToDisplayQString(text));
}

// Messages longer than 511 bytes are cut to fit the buffer; successive messages are joined with a
// newline, as "domain: text".
void CollectComplaint(ExifLog*, ExifLogCode code, const char* domain, const char* format, va_list args,
                      void* data) {
  if (code == EXIF_LOG_CODE_DEBUG || code == EXIF_LOG_CODE_NONE) return;
  char text[512];
  std::vsnprintf(text, sizeof text, format, args);
  auto& errors = *static_cast<std::string*>(data);
  if (!errors.empty()) errors += '\n';
  errors += Readable(domain) + ": " + Readable(text);
}

struct ExifDataRelease {
  void operator()(ExifData* d) const { exif_data_unref(d); }
};
struct ExifLogRelease {
  void operator()(ExifLog* l) const { exif_log_unref(l); }
};

}  // namespace

ExifReport ReadExif(std::string_view payload) {
  ExifReport report;
  if (payload.empty()) return report;
  std::unique_ptr<ExifLog, ExifLogRelease> log(exif_log_new());
  // The callback and its target must be set before exif_data_log and the load, so that complaints
  // raised while loading reach ErrorText.
  exif_log_set_func(log.get(), CollectComplaint, &report.ErrorText);
  std::unique_ptr<ExifData, ExifDataRelease> data(exif_data_new());
  // When libexif cannot create its data, the report stays empty, with HasExif false and no
  // ErrorText.
  if (!data) return report;
  exif_data_log(data.get(), log.get());
  // Show what the file holds: no tags added to follow the standard, none dropped as unknown.
  exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
  exif_data_unset_option(data.get(), EXIF_DATA_OPTION_IGNORE_UNKNOWN_TAGS);
  exif_data_load_data(data.get(), reinterpret_cast<const unsigned char*>(payload.data()),
                      static_cast<unsigned>(payload.size()));

  // Multi-byte values stay in the file's byte order inside libexif's entries.
  const bool bigEndian = exif_data_get_byte_order(data.get()) == EXIF_BYTE_ORDER_MOTOROLA;
  // One buffer is shared by every call to exif_entry_get_value and exif_mnote_data_get_value;
  // libexif writes each value's text into it, up to its 1024 bytes.
  char value[1024];
  for (int ifd = 0; ifd < EXIF_IFD_COUNT; ++ifd) {
    const ExifContent* content = data->ifd[ifd];
    if (content == nullptr) continue;
    for (unsigned i = 0; i < content->count; ++i) {
      ExifEntry* entry = content->entries[i];
      MetadataLine line;
      const auto where = static_cast<ExifIfd>(ifd);
      line.Key = Readable(exif_tag_get_name_in_ifd(entry->tag, where));
      line.Description = Readable(exif_tag_get_title_in_ifd(entry->tag, where));
      // Tags missing from libexif's table are named by number; for example, tag 0xA432 becomes
      // "Tag 0xA432".
      if (line.Key.empty()) {
        char id[16];
        std::snprintf(id, sizeof id, "Tag 0x%04X", static_cast<unsigned>(entry->tag));
        line.Key = id;
      }
      if (line.Description.empty()) line.Description = line.Key;
      line.Value = Readable(exif_entry_get_value(entry, value, sizeof value));
      // An entry without data is passed as an empty view, so RawExifValue reads none of its
      // declared components.
      line.RawValue = RawExifValue(entry->format,
                                   std::string_view(reinterpret_cast<const char*>(entry->data),
                                                    entry->data != nullptr ? entry->size : 0),
                                   entry->components, bigEndian);
      report.Tags.push_back(std::move(line));
    }
  }
  // A payload that loads but yields no entries in any directory counts as having no EXIF.
  report.HasExif = !report.Tags.empty();

  // HasMakerNotes is set whenever libexif recognised a maker's format, even if it then reports
  // zero notes.
  if (ExifMnoteData* notes = exif_data_get_mnote_data(data.get())) {
    report.HasMakerNotes = true;
    const unsigned count = exif_mnote_data_count(notes);
    for (unsigned i = 0; i < count; ++i) {
      MetadataLine line;
      line.Key = Readable(exif_mnote_data_get_name(notes, i));
      line.Description = Readable(exif_mnote_data_get_title(notes, i));
      if (line.Description.empty()) line.Description = line.Key;
      line.Value = Readable(exif_mnote_data_get_value(notes, i, value, sizeof value));
      report.MakerNotes.push_back(std::move(line));
    }
  }
  return report;
}

}  // namespace vl::metadata
