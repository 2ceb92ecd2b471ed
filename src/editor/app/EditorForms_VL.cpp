#include "editor/app/EditorForms_VL.h"

#include "editor/base/FormFactory_Prj.h"
#include "editor/main/AboutF_VL.h"

void RegisterEditorForms() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  FormFactory().RegisterFormClass<TAboutForm>("TAboutForm");
}
