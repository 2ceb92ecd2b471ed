#include "editor/viewers/ViewControllerF_VL.h"

#include "editor/viewers/ViewerActions_VL.h"

TViewControllerForm::TViewControllerForm(TViewerActions& actions) : actions_(actions) {
  setWindowTitle("Slide Preview");
}

TViewControllerForm::~TViewControllerForm() = default;
