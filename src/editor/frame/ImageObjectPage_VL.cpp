/*
 * An image object page without a screen: LoadFromList copies four properties into a one-record
 * buffer and remembers their loaded values and the picture file name. SaveToList copies back only
 * fields that are not NULL and differ from the loaded values, and writes the file name when it
 * changed. The buffer is left in edit mode between calls.
 */
#include "editor/frame/ImageObjectPage_VL.h"

#include "model/MediaObject_VL.h"
#include "model/MediaPaths.h"
#include "model/gfx/Utils_VL.h"
#include "pool/Assert.h"

namespace {
const char* const kFields[] = {"Tile", "ShrinkToFit", "EnlargeToFit", "TransparentColor"};
}

TImageObjectPage::TImageObjectPage() {
  dataSet_.AddField("Tile", vl::FieldType::Boolean);
  dataSet_.AddField("ShrinkToFit", vl::FieldType::Boolean);
  dataSet_.AddField("EnlargeToFit", vl::FieldType::Boolean);
  dataSet_.AddField("TransparentColor", vl::FieldType::Integer);
}

void TImageObjectPage::LoadFromObject(TVLImageObject& image) {
  image_ = &image;
  LoadFromList(image.Props);
}

void TImageObjectPage::LoadFromList(TPropValueList& list) {
  // A second load would overwrite the remembered values that SaveToList compares against.
  VL_ASSERT(!loaded_, "The image page is already loaded");
  loaded_ = true;
  list_ = &list;
  vl::LoadingScope loading(dataSet_);
  dataSet_.Edit();
  for (const char* name : kFields) TVLUtils::CopyPropToField(list, dataSet_, name);
  fileName_ = list.ValueByName("NormPict_FileName")->GetString();
  loadedFileName_ = fileName_;
  dataSet_.Post();
  // Posting before the snapshot lets it read the loaded values; editing again and clearing the
  // modified mark leave the buffer ready for user edits with nothing counted as changed.
  loadedFields_.Remember(dataSet_);
  dataSet_.Edit();
  dataSet_.ClearModified();
}

void TImageObjectPage::SaveToList(TPropValueList& list) {
  dataSet_.Post();
  for (const char* name : kFields) loadedFields_.CopyBack(list, dataSet_, name);
  // Browse wrote its file into the object at once; a name the user left alone stays as it is.
  TPropValue* file = list.ValueByName("NormPict_FileName");
  if (fileName_ != loadedFileName_ || file->GetString() != fileName_) file->SetString(fileName_);
  dataSet_.Edit();
}

void TImageObjectPage::SaveToOwnList() {
  VL_ASSERT(list_ != nullptr, "The image page has no list");
  SaveToList(*list_);
}

bool TImageObjectPage::Browse() {
  const std::string start = image_ ? image_->GetNormPict_FileName() : fileName_;
  const std::string folder = image_ && image_->OwnerNode ? image_->OwnerNode->ProjectFolder() : std::string();
  std::string chosen;
  TVLUtils::ChooseFile(start, folder, chosen);
  // A cancelled dialog, giving an empty name, or the same file counts as no pick.
  if (chosen.empty() || chosen == start) return false;
  if (image_) image_->SetNormPict_FileName(chosen);
  fileName_ = chosen;
  return true;
}

std::string TImageObjectPage::ResolvedFileName() const {
  if (fileName_.empty()) return {};
  const std::string folder = image_ && image_->OwnerNode ? image_->OwnerNode->ProjectFolder() : std::string();
  return vl::ResolveMediaPath(fileName_, folder);
}

bool TImageObjectPage::TransparentColorOffered() const {
  // With no object, as when only a list was loaded, the key colour is offered.
  return image_ == nullptr || !image_->GetIsBackground();
}
