/*
 * Fills the form factory with the editor's dialogs: some are registered here by class template
 * under their class name, and the others through their own register functions.
 */
#include "editor/app/EditorForms_VL.h"

#include "editor/base/FormFactory_Prj.h"
#include "editor/base/Globals_Prj.h"
#include "editor/main/AboutF_VL.h"
#include "editor/main/MainF_VL.h"
#include "editor/main/NewPrjWiz_VL.h"
#include "editor/tools/AdjustF_VL.h"
#include "editor/tools/CropF_VL.h"
#include "editor/tools/ExifF_VL.h"
#include "editor/tools/WallPaperF_VL.h"

void RegisterEditorForms() {
  // A static flag makes every call after the first return at once.
  static bool registered = false;
  if (registered) return;
  registered = true;
  TFormFactory& factory = FormFactory();
  factory.RegisterFormClass<TAboutForm>("TAboutForm");
  RegisterAdjustForm();
  factory.RegisterFormClass<TCropForm>("TCropForm");
  RegisterExifForm();
  RegisterNewPrjWizForm();
  // The wallpaper tool takes the picture of whichever main window is open when it asks.
  RegisterWallPaperForm(factory, [](const std::string& file) {
    // The main window is looked up on each request, not captured here; with no window, or one that
    // is not a TMainForm, the answer is false.
    auto* window = dynamic_cast<TMainForm*>(MainWindowHandle());
    return window != nullptr && window->RenderCurrentThumbnail(file);
  });
}
