#pragma once
// The pictures of the slides a frame shows in its linked picture objects (an index slide's cells).
// Each cell shows its slide shrunk to the cell, so the slide is drawn at the cell's scale and every
// picture it shows shrunk to fit is needed only at that scale: a camera photo is decoded at the DCT
// scale that still covers it, a large PNG shrunk as it decodes. The publishing walk has these pictures
// decoded on its picture workers (DecodeLinkedPicture, any thread) and then, while a
// TLinkedPictureSource lives, draws each linked slide at its cell's scale from them. Everything else
// (a link to no frame, pictures not shrunk to fit, pictures that cannot be read) passes to the source
// installed before, which loads and reports as without it.

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "model/MediaObject_VL.h"

class TFrameNodeData;
class TPrjData;

// One picture a linked slide shows: the file, shown shrunk to fit into the object's box, in a slide
// drawn at Scale.
struct TLinkedPictureKey {
  std::string File;
  int BoxWidth = 0;
  int BoxHeight = 0;
  double Scale = 1;

  bool operator<(const TLinkedPictureKey& other) const {
    return std::tie(File, BoxWidth, BoxHeight, Scale) <
           std::tie(other.File, other.BoxWidth, other.BoxHeight, other.Scale);
  }
  bool operator==(const TLinkedPictureKey& other) const = default;
};

// A decoded picture of a key: the small picture and the fit it stands for, or Failed.
struct TLinkedPicture {
  vl::PictureToShow Shown;
  bool Failed = false;
};

// What the frame's linked picture objects show: the scale each linked slide is drawn at (by node
// index) and the pictures those slides show shrunk to fit, each once, in the order of the links.
struct TLinkedPicturePlan {
  std::map<int, double> Scales;
  std::vector<TLinkedPictureKey> Keys;
};
TLinkedPicturePlan PlanLinkedPictures(TFrameNodeData& frame, TPrjData& project);

// Decodes the picture of a key, waiting for its share of the decode budget; any thread.
TLinkedPicture DecodeLinkedPicture(const TLinkedPictureKey& key);

class TLinkedPictureSource : public vl::ObjectPictureSource {
 public:
  // Installs itself over the current source until it ends.
  explicit TLinkedPictureSource(TLinkedPicturePlan plan);
  ~TLinkedPictureSource() override;
  TLinkedPictureSource(const TLinkedPictureSource&) = delete;
  TLinkedPictureSource& operator=(const TLinkedPictureSource&) = delete;

  void Keep(const TLinkedPictureKey& key, TLinkedPicture picture);

  vl::Bitmap32 LoadPicture(const std::string& fileName) override;
  vl::PictureToShow LoadPictureToShow(const std::string& fileName, int boxWidth, int boxHeight) override;
  // A linked frame of the plan drawn at its scale; anything else as the source before draws it.
  vl::Bitmap32 NodePicture(TPrjData* project, int nodeIndex) override;
  vl::Bitmap32 TextPicture(const std::string& text) override;
  bool PlainTextOnly() const override;

 private:
  TLinkedPicturePlan plan_;
  std::map<TLinkedPictureKey, TLinkedPicture> pictures_;
  // The scale of the slide being drawn now; 0 while none is.
  double drawing_ = 0;
  vl::ObjectPictureSource& inner_;
  vl::ObjectPictureSource* previous_ = nullptr;
};
