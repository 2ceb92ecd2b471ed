/*
 * Visits the media path values a node holds, which are its own MediaFilePath and, for a frame
 * node, each object's NormPict_FileName, and passes each one that holds an own value to a
 * callback. FullMediaPaths uses that walk to swap relative paths for full ones in place and
 * records each old text. Its destructor puts the recorded texts back, so the full paths last only
 * as long as the object does.
 */
#include "model/NodeMediaPaths.h"

#include "model/FrameObjectOwner.h"
#include "model/MediaPaths.h"
#include "model/NodeData_Prj.h"
#include "model/PropValue.h"
#include "model/VLObjectList_Prj.h"
#include "model/VLObject_VL.h"

namespace vl {

void ForEachMediaPath(TVLNodeData& node, const std::function<void(TPropValue&)>& visit) {
  const auto visitSet = [&](TPropValue* value) {
    // A value that is missing or holds no own value is skipped, so visit only ever sees values
    // that carry their own text.
    if (value && value->HasValue) visit(*value);
  };
  visitSet(node.Props->ValueByName("MediaFilePath"));
  auto* frame = dynamic_cast<FrameObjectOwner*>(&node);
  if (!frame) return;
  TVLObjectList& objects = frame->Objects();
  for (int j = 0; j < objects.Count(); ++j)
    if (TVLObject* object = objects.Get(j)) visitSet(object->Props.ValueByName("NormPict_FileName", true));
}

FullMediaPaths::FullMediaPaths(TVLNodeData& node, const std::string& projectFile) {
  if (projectFile.empty()) return;
  ForEachMediaPath(node, [&](TPropValue& value) {
    // Empty and already absolute texts are left untouched and are not recorded, so the destructor
    // restores only what was actually rewritten.
    if (value.StrValue.empty() || IsAbsoluteMediaPath(value.StrValue)) return;
    changed_.emplace_back(&value, value.StrValue);
    value.StrValue = AbsoluteMediaPath(ResolveMediaPath(value.StrValue, projectFile));
  });
}

FullMediaPaths::~FullMediaPaths() {
  // The texts are restored by assigning to StrValue directly rather than through a setter.
  for (auto& [value, text] : changed_) value->StrValue = std::move(text);
}

}  // namespace vl
