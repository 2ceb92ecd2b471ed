/*
 * Builds the Templates browser. Each item it adds gets the drag hint as its tooltip before the
 * inherited AddItem runs. AddTemplates makes the three nodes on the built-in defaults with no
 * project and releases each one from its unique_ptr into AddNode.
 */
#include "editor/browsers/Templates_VL.h"

#include "editor/browsers/NodeIconView.h"
#include "model/GlobalDefaults_Prj.h"
#include "model/NodeData_Prj.h"

const char* const kTemplateHint = "Drag to project window to add a slide.";

TTemplates::TTemplates(QWidget* parent) : TVL_BrowseViewScrollBox(parent) {
  setObjectName("Templates");
}

TVLNodeIconView* TTemplates::AddItem(TVLNodeIconView* view) {
  view->setToolTip(kTemplateHint);
  return TVL_BrowseViewScrollBox::AddItem(view);
}

void TTemplates::AddTemplates() {
  // Any existing item stops the call, so repeated calls add nothing.
  if (Count() > 0) return;
  for (const int kind : {TVLNodeData::KindSlide, TVLNodeData::KindMenu, TVLNodeData::KindFrame})
    AddNode(TVLNodeData::CreateOfKind(kind, TDefaultPrjProperties::GetInstance(), nullptr).release());
}
