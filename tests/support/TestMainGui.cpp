// Test entry for layers that draw but have no widgets: an offscreen QGuiApplication (fonts, QImage
// text drawing) and the per-process sandbox.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include "TestEnvironment.h"

int main(int argc, char** argv) {
  vl::test::SandboxDir();  // sets HOME, XDG_*, TMPDIR and VELLUMARK_APPDIR before anything reads them
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
