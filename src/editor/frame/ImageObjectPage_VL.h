#pragma once
// What the image object page does, without a screen: the fitting switches and the key colour in a
// one-record table, and the picture file the page shows. It loads from a property list and writes
// back into one (the object's own, or another list such as the menu thumbnail's), each field only
// when it is not NULL.

#include <string>

#include "editor/frame/LoadedFields_VL.h"
#include "pool/RecordBuffer.h"

class TPropValueList;
class TVLImageObject;

class TImageObjectPage {
 public:
  TImageObjectPage();

  // Keeps the object and loads from its values.
  void LoadFromObject(TVLImageObject& image);
  // Keeps the list and fills the table and the file name from it; a page loads once.
  void LoadFromList(TPropValueList& list);
  // The fields the user changed (not NULL) and a changed file name go into the list.
  void SaveToList(TPropValueList& list);
  void SaveToOwnList();

  // Asks for a picture, starting at the object's picture file; a picked file becomes the object's
  // picture file at once and the page's file. Returns whether a file was picked.
  bool Browse();
  // The page shows no picture; saving then stores an empty file name.
  void Clear() { fileName_.clear(); }
  void SetFileName(const std::string& name) { fileName_ = name; }
  const std::string& FileName() const { return fileName_; }
  // The file to open for the page's picture (a relative name lies in the project's folder).
  std::string ResolvedFileName() const;

  // The key colour is offered only for objects other than the background.
  bool TransparentColorOffered() const;
  bool CanView() const { return !fileName_.empty(); }

  vl::RecordBuffer& DataSet() { return dataSet_; }
  TVLImageObject* Image() const { return image_; }
  TPropValueList* List() const { return list_; }

 private:
  vl::RecordBuffer dataSet_;
  TVLImageObject* image_ = nullptr;
  TPropValueList* list_ = nullptr;
  std::string fileName_;
  TLoadedFields loadedFields_;
  std::string loadedFileName_;
  bool loaded_ = false;
};
