#pragma once
// Pictures a publishing run could not find or read, and media files it left out because they are not
// what their slides say (a "sound" that is no sound). The pictures' slides keep the error picture the
// loader gives, the left-out files' slides go, so the run goes on, but the user must learn which files
// were missing or refused: the run names them at its end, and the command-line tool fails.

#include <string>
#include <vector>

#include "model/MediaObject_VL.h"

class TGfxMachine;

struct TUnreadPicture {
  std::string File;
  std::string Reason;
  // Not copied into the output at all, and its slide left out (not shown as an error picture).
  bool LeftOut = false;
};

class TUnreadPictureList {
 public:
  // Records the file once, with the first reason given (in the order of the places recorded at).
  void Add(const std::string& file, const std::string& reason);
  // Records a media file the run left out, with nothing of it copied, as it is not what its slide says.
  void AddLeftOut(const std::string& file, const std::string& reason);
  // Records the image machine's last load when it failed.
  void AddFailedLoad(const TGfxMachine& machine, const std::string& file);
  // A picture read on a worker thread is judged after the walk has gone on: the walk reserves its
  // place when it hands the picture out, and the verdict is recorded there, so the list keeps the
  // walk's order.
  std::size_t Reserve();
  void AddAt(std::size_t place, const std::string& file, const std::string& reason);
  void Clear();
  bool Empty() const;
  // The first record of each file, in the order of the places.
  std::vector<TUnreadPicture> Entries() const;
  // The message naming every file with its reason, the pictures shown as error pictures apart from the
  // files left out; "" when there is none.
  std::string NoticeText() const;

 private:
  // Every place with what was recorded there.
  std::vector<std::vector<TUnreadPicture>> places_;
};

// Stands between the model and the picture source installed before it for as long as it lives, and
// records every picture file that is missing or that the image machine could not read. The pictures
// themselves pass unchanged.
class TRecordingPictureSource : public vl::ObjectPictureSource {
 public:
  TRecordingPictureSource(TUnreadPictureList& list, TGfxMachine& machine);
  TRecordingPictureSource(const TRecordingPictureSource&) = delete;
  TRecordingPictureSource& operator=(const TRecordingPictureSource&) = delete;
  ~TRecordingPictureSource() override;

  vl::Bitmap32 LoadPicture(const std::string& fileName) override;
  vl::Bitmap32 NodePicture(TPrjData* project, int nodeIndex) override;
  vl::Bitmap32 TextPicture(const std::string& text) override;
  bool PlainTextOnly() const override;

 private:
  TUnreadPictureList& list_;
  TGfxMachine& machine_;
  vl::ObjectPictureSource& inner_;
  vl::ObjectPictureSource* previous_ = nullptr;
};
