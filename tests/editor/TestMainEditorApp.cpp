// Test entry for the editor's start-up tests: the editor's own application object (the one that
// catches), offscreen, in the per-process sandbox.
#include <gtest/gtest.h>

#include "TestEnvironment.h"
#include "editor/base/EditorApplication.h"

int main(int argc, char** argv) {
  vl::test::SandboxDir();
  qputenv("QT_QPA_PLATFORM", "offscreen");
  TEditorApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
