/*
 * Picks the property dialog for an object by its type and runs it or the anchors dialog modally; a
 * call counts as a change only when the dialog was accepted and reports that something changed.
 */
#include "editor/frame/EditObject_VL.h"

#include "editor/frame/AnchorsEditF_Prj.h"
#include "editor/frame/ImageObjectEditF_Prj.h"
#include "editor/frame/TextObjectEditF_Prj.h"
#include "model/VLObject_VL.h"
#include "pool/kestroStrings.h"

std::unique_ptr<TObjectEditForm> CreateObjectEditForm(TVLObject& object, QWidget* parent,
                                                      const TObjectFormHost& host) {
  switch (object.ObjectType()) {
    case TVLObject::TypeImage:
      return std::make_unique<TImageObjectEditForm>(parent, host);
    case TVLObject::TypeText:
      return std::make_unique<TTextObjectEditForm>(parent, host);
    default:
      return nullptr;
  }
}

bool EditObject(TVLObject& object, QWidget* parent, const TObjectFormHost& host) {
  std::unique_ptr<TObjectEditForm> form = CreateObjectEditForm(object, parent, host);
  if (!form) return false;
  // Changed is asked only after Execute returns true, so a cancelled dialog never counts as a
  // change.
  return form->Execute(object) && form->Changed();
}

bool EditObjectAnchors(TVLObject& object, QWidget* parent, const std::string& caption) {
  TEditAnchorsForm form(parent);
  form.setWindowTitle(vl::ToDisplayQString(caption));
  return form.Execute(object) && form.Changed();
}
