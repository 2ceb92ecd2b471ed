#pragma once
// A frame node stand-in for the object tests: it owns a TVLObjectList, answers the project questions
// from plain fields and prepares and attaches its objects the way a frame node does.

#include <memory>
#include <string>

#include "model/FrameObjectOwner.h"
#include "model/MediaObject_VL.h"
#include "model/PrjData_Prj.h"
#include "model/VLObjectList_Prj.h"
#include "model/VLObject_VL.h"
#include "pool/Exceptions.h"

namespace vl::test {

class TestFrame : public FrameObjectOwner {
 public:
  TestFrame() { props.Descriptors = TVLMediaObject::MediaDescriptors(); }
  ~TestFrame() override { AttachToControl(nullptr); }

  // An empty project of its own when the frame has one: an object reading its picture asks it to look
  // for a missing file.
  TPrjData* OwnerProject() const override { return hasProject ? &project : nullptr; }
  int StoredVersion() const override { return version; }
  bool ProjectNotifies() const override { return false; }
  std::string ProjectFolder() const override { return folder; }
  TPropValueList* NodeProps() override { return &props; }
  TVLObjectList& Objects() override { return objects; }
  void Prepare(Bitmap32& frame, int level) override {
    ++prepareCalls;
    if (prepared) return;
    PrepareFrameObjects(objects, &frame, level);
    prepared = true;
  }
  void Unprepare() override {
    objects.HideAll();
    for (int i = 0; i < objects.Count(); ++i) objects.Get(i)->SetLevel(0, nullptr);
    prepared = false;
  }
  void AttachToControl(Control* control) override { AttachFrameObjects(objects, control); }

  // A new object of the type appended under parent (none: top level) at the bounds.
  template <class T = TVLObject>
  T* Add(int type, TVLObject* parent, int left, int top, int width, int height) {
    auto object = TVLObject::CreateMediaObjectType(type, this);
    object->SetLeft(left);
    object->SetTop(top);
    object->SetWidth(width);
    object->SetHeight(height);
    if (parent) object->SetParent(parent);
    T* result = dynamic_cast<T*>(object.get());
    objects.Add(std::move(object));
    return result;
  }
  // An image object with a solid source picture of one colour.
  TVLImageObject* AddPicture(TVLObject* parent, int left, int top, int width, int height, Color32 color,
                             int pw, int ph) {
    auto* o = Add<TVLImageObject>(TVLObject::TypeImage, parent, left, top, width, height);
    o->SetSourceCopy(Bitmap32(pw, ph, color));
    return o;
  }

  TVLObjectList objects;
  TPropValueList props;
  bool hasProject = false;
  mutable TPrjData project;
  int version = 5;
  std::string folder;
  bool prepared = false;
  int prepareCalls = 0;
};

}  // namespace vl::test
