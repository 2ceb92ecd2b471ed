// Test entry for the editor's start-up tests: the editor's own application object (the one that
// catches), offscreen, in the sandbox.
#include <gtest/gtest.h>

#include "TestEnvironment.h"
#include "editor/base/Config_VL.h"
#include "editor/base/EditorApplication.h"
#include "editor/base/Registry_Prj.h"

int main(int argc, char** argv) {
  vl::test::SandboxDir();
  // The editor keeps its per-user settings in memory for the run; every test starts a run of its own.
  vl::test::OnFreshState([] {
    FreePrjRegistry();
    FreePrjConfig();
  });
  qputenv("QT_QPA_PLATFORM", "offscreen");
  TEditorApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
