#pragma once
// The entries through which the frame editor opens the dialogs of one object.

#include <memory>
#include <string>

#include "editor/frame/ObjectEditF_Prj.h"

class QWidget;
class TVLObject;

// The property dialog for the object's type: image objects (also the background) and text objects
// have one; other types have none (null).
std::unique_ptr<TObjectEditForm> CreateObjectEditForm(TVLObject& object, QWidget* parent,
                                                      const TObjectFormHost& host = {});

// Shows the object's property dialog modally; true when the user pressed OK and a value changed.
// Cancel leaves the object as it was (after a preview the host renders it again). False at once for
// a type without dialog.
bool EditObject(TVLObject& object, QWidget* parent, const TObjectFormHost& host = {});

// Shows the anchors dialog of the object (which must belong to a frame) with the caption; true when
// the user pressed OK and an anchor changed.
bool EditObjectAnchors(TVLObject& object, QWidget* parent, const std::string& caption);
