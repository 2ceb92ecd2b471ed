/*
 * Keeps problem files in places_, where each place holds the records made at it. Reserve hands out
 * the next place index and AddAt fills it later, while Add and AddLeftOut take a new place at
 * once, so verdicts reached out of order still report in walk order. Entries flattens the places
 * in order and keeps the first record of each file, and NoticeText splits those records into error
 * pictures and left-out files. TRecordingPictureSource forwards every call to the source it
 * replaced and records why a loaded file could not be read.
 */
#include "publish/UnreadPictures_Prj.h"

#include <algorithm>
#include <filesystem>

#include "model/gfx/GraphicMachine_Prj.h"

void TUnreadPictureList::Add(const std::string& file, const std::string& reason) {
  AddAt(Reserve(), file, reason);
}

void TUnreadPictureList::AddLeftOut(const std::string& file, const std::string& reason) {
  places_.push_back({{file, reason, true}});
}

std::size_t TUnreadPictureList::Reserve() {
  places_.emplace_back();
  return places_.size() - 1;
}

void TUnreadPictureList::AddAt(std::size_t place, const std::string& file, const std::string& reason) {
  // An index past the end grows the list, leaving empty places in between.
  if (place >= places_.size()) places_.resize(place + 1);
  places_[place].push_back({file, reason, false});
}

void TUnreadPictureList::Clear() {
  places_.clear();
}

bool TUnreadPictureList::Empty() const {
  return std::all_of(places_.begin(), places_.end(), [](const auto& recorded) { return recorded.empty(); });
}

std::vector<TUnreadPicture> TUnreadPictureList::Entries() const {
  std::vector<TUnreadPicture> entries;
  for (const std::vector<TUnreadPicture>& recorded : places_)
    for (const TUnreadPicture& entry : recorded) {
      // Matching by file alone means a later reason for the same file is dropped and the earliest
      // place's reason is kept.
      const bool known = std::any_of(entries.begin(), entries.end(),
                                     [&entry](const TUnreadPicture& e) { return e.File == entry.File; });
      if (!known) entries.push_back(entry);
    }
  return entries;
}

void TUnreadPictureList::AddFailedLoad(const TGfxMachine& machine, const std::string& file) {
  if (machine.LoadFailed) Add(file, machine.LoadError);
}

std::string TUnreadPictureList::NoticeText() const {
  const std::vector<TUnreadPicture> entries = Entries();
  std::string pictures, leftOut;
  for (const TUnreadPicture& entry : entries)
    (entry.LeftOut ? leftOut : pictures) += "\r\n\"" + entry.File + "\": " + entry.Reason;
  std::string text;
  if (!pictures.empty())
    text =
        "These pictures could not be found or read; the slides that use them show an error picture in "
        "their place:\r\n" +
        pictures;
  if (!leftOut.empty())
    text += std::string(text.empty() ? "" : "\r\n\r\n") +
            "These files are not what their slides say they are; nothing of them was copied into the "
            "output and their slides were left out:\r\n" +
            leftOut;
  return text;
}

TRecordingPictureSource::TRecordingPictureSource(TUnreadPictureList& list, TGfxMachine& machine)
    : list_(list), machine_(machine), inner_(vl::PictureSource()) {
  // The source in effect before is saved and put back by the destructor, so nested recorders are
  // undone in reverse order.
  previous_ = vl::InstallPictureSource(this);
}

TRecordingPictureSource::~TRecordingPictureSource() {
  vl::InstallPictureSource(previous_);
}

vl::Bitmap32 TRecordingPictureSource::LoadPicture(const std::string& fileName) {
  // A source that reads through the image machine leaves its verdict there; one that does not leaves
  // this false, and only a missing file can be told.
  machine_.LoadFailed = false;
  machine_.LoadError.clear();
  vl::Bitmap32 picture = inner_.LoadPicture(fileName);
  std::error_code error;
  const std::string name = std::filesystem::path(fileName).filename().string();
  // The reason is chosen after loading: missing, present but not regular, or else whatever the
  // image machine reported; a folder named "a.bmp" gets the not-regular reason.
  if (!std::filesystem::exists(fileName, error))
    list_.Add(fileName, "File \"" + name + "\" does not exist");
  else if (!std::filesystem::is_regular_file(fileName, error))
    list_.Add(fileName, "The file \"" + name + "\" is not a regular file");
  else
    list_.AddFailedLoad(machine_, fileName);
  return picture;
}

vl::Bitmap32 TRecordingPictureSource::NodePicture(TPrjData* project, int nodeIndex) {
  return inner_.NodePicture(project, nodeIndex);
}

vl::Bitmap32 TRecordingPictureSource::TextPicture(const std::string& text) {
  return inner_.TextPicture(text);
}

bool TRecordingPictureSource::PlainTextOnly() const {
  return inner_.PlainTextOnly();
}
