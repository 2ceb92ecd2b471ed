/*
 * Wraps one file's PictureMetadata for the viewer form. LoadFile reads it once and builds the EXIF
 * page's text lines, which are rebuilt on each switch between readable and raw values. IPTC edits
 * go straight into the metadata's IPTC block through Keep and ApplyTagChoice and set changed_; a
 * new user comment is held in comment_. Commit writes both into the file, if anything changed, and
 * clears them. hasIptc_ starts as the file's own state and becomes true once a tag choice is
 * applied.
 */
#include "editor/tools/ExifViewer_VL.h"

#include <QDateTime>
#include <QString>
#include <algorithm>

#include "platform/metadata/IptcTagTable.h"
#include "pool/Assert.h"
#include "pool/Exceptions.h"

using namespace vl::metadata;

namespace {

// Between a tag's description and its value on the EXIF page.
constexpr const char* kDelimiter = ": ";

// Splits on '\n' and keeps empty pieces: "a\nb" gives "a" and "b", "a\n" gives "a" and "", and an
// empty text gives one empty line.
void AddTextLines(std::vector<std::string>& lines, const std::string& text) {
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

// The stored value is used only when raw values are on and the tag has one; otherwise the readable
// value is shown.
void AddTags(std::vector<std::string>& lines, const std::vector<MetadataLine>& tags, bool raw) {
  for (const MetadataLine& tag : tags)
    lines.push_back(tag.Description + kDelimiter + (raw && tag.RawValue ? *tag.RawValue : tag.Value));
}

CivilTime LocalNow() {
  const QDateTime now = QDateTime::currentDateTime();
  const QDate d = now.date();
  const QTime t = now.time();
  return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()};
}

}  // namespace

// Clock supplies the creation date and time for a file's first IPTC block; it can be replaced by
// another function.
TExifViewer::TExifViewer() : Clock(LocalNow) {}

void TExifViewer::LoadFile(const std::string& fileName) {
  // A second load is an assertion failure; the form calls LoadFile once.
  VL_ASSERT(data_ == nullptr, "The EXIF viewer loads one file only.");
  data_ = std::make_unique<PictureMetadata>(PictureMetadata::Read(fileName));
  BuildExifLines();
  // Taken from the file once; ApplyTagChoice later sets it to true without reloading.
  hasIptc_ = data_->HasIptc();
}

bool TExifViewer::HasExif() const {
  return data_ && data_->Exif().HasExif;
}
bool TExifViewer::IptcWritable() const {
  return data_ && data_->IptcWritable();
}

void TExifViewer::SetRawValues(bool raw) {
  // An unchanged mode skips the rebuild, and before a load there are no lines to rebuild.
  if (raw == rawValues_) return;
  rawValues_ = raw;
  if (data_) BuildExifLines();
}

void TExifViewer::BuildExifLines() {
  exifLines_.clear();
  const ExifReport& exif = data_->Exif();
  // Without EXIF the page holds only this line; the summaries and the comment segment are not
  // listed.
  if (!exif.HasExif) {
    exifLines_.push_back("No EXIF available.");
    return;
  }
  if (!exif.ErrorText.empty()) {
    std::vector<std::string> errors;
    AddTextLines(errors, exif.ErrorText);
    // Each line of the error text gets its own "ErrStr = " prefix, ahead of the tags.
    for (const std::string& e : errors) exifLines_.push_back("ErrStr = " + e);
  }
  AddTags(exifLines_, exif.Tags, rawValues_);
  if (exif.HasMakerNotes) {
    exifLines_.push_back(" ");
    exifLines_.push_back(" -- Maker Specific Data ---- ");
    AddTags(exifLines_, exif.MakerNotes, rawValues_);
  }
  if (data_->HasCommentSegment()) {
    exifLines_.push_back(" ");
    exifLines_.push_back(" Comment Segment Available");
    AddTextLines(exifLines_, data_->CommentText());
  }
  exifLines_.push_back(" ");
  exifLines_.push_back(" -- EXIF Summary -(short)--- ");
  AddTextLines(exifLines_, data_->ShortSummary());
  exifLines_.push_back(" ");
  exifLines_.push_back(" -- EXIF Summary -(long)---- ");
  AddTextLines(exifLines_, data_->LongSummary());
}

TExifPage TExifViewer::StartPage() const {
  // IPTC is preferred; a file with neither opens on the IPTC tab and its notice.
  if (hasIptc_) return TExifPage::Iptc;
  return HasExif() ? TExifPage::Exif : TExifPage::Iptc;
}

std::vector<TIptcField> TExifViewer::IptcFields() const {
  std::vector<TIptcField> fields;
  if (!hasIptc_) return fields;
  for (int i = 0; i < data_->IptcCount(); ++i) {
    const IptcEntry e = data_->IptcEntryAt(i);
    // A field is read-only when its entry is not editable or the file cannot take IPTC.
    fields.push_back({i, e.Description, e.Value, e.MaxBytes, !(e.Editable && data_->IptcWritable())});
  }
  return fields;
}

std::size_t TExifViewer::EncodedSize(const std::string& text) const {
  // The IPTC block's encoding is used only when the file has a writable IPTC block; otherwise the
  // length is the text's byte count.
  return IptcWritable() && hasIptc_ ? data_->Iptc().EncodedSize(text) : text.size();
}

std::pair<std::vector<TTagItem>, std::vector<TTagItem>> TExifViewer::TagLists() const {
  std::vector<TTagItem> used;
  std::vector<TTagItem> unused;
  for (const IptcTagChoice& tag : PickableIptcTags()) {
    // A tag counts as used only when the file has writable IPTC that already contains it; all
    // other tags go to the available list.
    const bool has = hasIptc_ && data_->IptcWritable() && data_->Iptc().HasTag(tag.Name);
    (has ? used : unused).push_back({tag.Title, tag.Name});
  }
  // Only the available list is sorted, and stable_sort keeps table order among equal titles; the
  // used list stays in table order.
  std::stable_sort(unused.begin(), unused.end(),
                   [](const TTagItem& a, const TTagItem& b) { return a.Text < b.Text; });
  return {used, unused};
}

void TExifViewer::ApplyTagChoice(const std::vector<std::string>& used,
                                 const std::vector<std::string>& unused) {
  VL_ASSERT(IptcWritable(), "IPTC fields are chosen for JPEG and TIFF files only.");
  IptcBlock& iptc = data_->Iptc();
  // Captured before hasIptc_ is set below, so the creation time is stamped only on the first
  // choice applied to a file without IPTC.
  const bool first = !hasIptc_;
  if (first) iptc.SetCreationDateTime(Clock());
  for (const std::string& name : used) iptc.AddTag(name);
  // A file without IPTC offered its creation date and time among the tags it lacks: leaving them
  // there must not take away what its first IPTC always carries.
  for (const std::string& name : unused)
    if (!first || (name != "DateCreated" && name != "TimeCreated")) iptc.RemoveTag(name);
  // From here the file counts as carrying IPTC, and Commit writes the block.
  hasIptc_ = true;
  changed_ = true;
}

bool TExifViewer::UserCommentEditable() const {
  return data_ && data_->UserCommentWritable();
}

// A comment set in this session wins over the one read from the file; with neither, the result is
// empty.
std::string TExifViewer::UserComment() const {
  if (comment_) return *comment_;
  return data_ && data_->UserComment() ? *data_->UserComment() : std::string();
}

void TExifViewer::SetUserComment(const std::string& text) {
  VL_ASSERT(UserCommentEditable(), "The user comment is written into JPEG and TIFF files only.");
  // An unchanged text is accepted without a length check and without setting comment_.
  if (text == UserComment()) return;
  // The length is counted in UTF-16 units of the decoded text, not in bytes: "é" is one character
  // but two bytes.
  if (QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).size() > kUserCommentMaxLength)
    throw Exception("The EXIF comment holds at most " + std::to_string(kUserCommentMaxLength) +
                    " characters.");
  comment_ = text;
}

void TExifViewer::Keep(const std::vector<std::pair<int, std::string>>& texts) {
  if (!hasIptc_ || !IptcWritable()) return;
  IptcBlock& iptc = data_->Iptc();
  for (const auto& [index, text] : texts)
    if (iptc.Entry(index).Editable && iptc.SetValue(index, text)) changed_ = true;
}

void TExifViewer::Commit(const std::vector<std::pair<int, std::string>>& texts) {
  Keep(texts);
  // With no IPTC change and no new comment the file is not written.
  if (!changed_ && !comment_) return;
  data_->Write(changed_, comment_);
  // Reset only after Write returns; if it throws, the pending changes stay for the next OK.
  changed_ = false;
  comment_.reset();
}

std::string TExifViewer::XmlText() const {
  std::string text;
  if (!data_) return text;
  // Each line ends with "\n", including the last one.
  for (const std::string& line : data_->XmlLines()) text += line + "\n";
  return text;
}
