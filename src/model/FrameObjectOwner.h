#pragma once
// What a frame's objects and its host control need from the frame node that owns them. The frame node
// implements it; tests implement it with a few lines. Keeping the objects on this small interface lets
// them be built and tested before, and independently of, the node classes.

#include <string>

class TPrjData;
class TPropValueList;
class TVLObjectList;

namespace vl {

class Bitmap32;
class Control;

class FrameObjectOwner {
 public:
  virtual ~FrameObjectOwner() = default;

  // The project that owns the node, or null.
  virtual TPrjData* OwnerProject() const = 0;
  // The format version of the file the objects' values were read from (only asked when OwnerProject is
  // not null): older versions store transitions, font styles and text boxes differently.
  virtual int StoredVersion() const = 0;
  // The owning project's change notices are on (false without a project).
  virtual bool ProjectNotifies() const = 0;
  // The project file's folder (with its trailing '/'), empty when the project has never been saved.
  virtual std::string ProjectFolder() const { return {}; }
  // The node's own property list: parent list of its media objects' values.
  virtual TPropValueList* NodeProps() = 0;
  // The node's objects, object 0 first.
  virtual TVLObjectList& Objects() = 0;

  // Renders the node's objects onto frame up to the level (loading, rendering and painting each object
  // over frame in list order); nothing when it is already prepared.
  virtual void Prepare(Bitmap32& frame, int level) = 0;
  // Every object hidden and dropped to level 0.
  virtual void Unprepare() = 0;
  // Makes object 0 a child of the control (none releases it) and the control the root of absolute
  // object positions.
  virtual void AttachToControl(Control* control) = 0;
};

}  // namespace vl
