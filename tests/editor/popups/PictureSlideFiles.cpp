/*
 * Writes a one-slide picture project for tests: WritePicture saves a 64 x 48 BMP of one colour,
 * and WriteProject writes the project text with the given path between quotes; each creates its
 * folder first.
 */
#include "PictureSlideFiles.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include "TestEnvironment.h"

namespace vl::test {

void WritePicture(const std::filesystem::path& file, QRgb colour) {
  std::filesystem::create_directories(file.parent_path());
  QImage picture(64, 48, QImage::Format_RGB32);
  picture.fill(colour);
  ASSERT_TRUE(picture.save(QString::fromStdString(file.string()), "BMP"));
}

void WriteProject(const std::filesystem::path& file, const std::string& stored) {
  std::filesystem::create_directories(file.parent_path());
  WriteFileBytes(file, "[Nodes]\r\nCount=1\r\n\r\n[Nodes0]\r\nKind=6\r\nFilePath=\"" + stored +
                           "\"\r\n\r\n[Settings]\r\nVersion=3\r\n");
}

}  // namespace vl::test
