// Vellumark: the authoring program.

#include "editor/app/StartUp_VL.h"
#include "editor/base/EditorApplication.h"

int main(int argc, char** argv) {
  TEditorApplication app(argc, argv);
  return RunEditor(app);
}
