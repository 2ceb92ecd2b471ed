/*
 * Checks that UpperExtension and LowerExtension take the last dot and what follows it from the
 * name's final part, in upper or lower case. A name whose final part has no dot gives an empty
 * string.
 */
#include <gtest/gtest.h>

#include "pool/FileExtension.h"

namespace {

// One file name with the two extensions expected from it.
struct ExtensionCase {
  const char* fileName;
  const char* upper;
  const char* lower;
};

class FileExtensionTest : public ::testing::TestWithParam<ExtensionCase> {};

// Names from this computer and from Windows: a dot in a folder's name is no extension, and "\" ends a
// folder as "/" does.
TEST_P(FileExtensionTest, IsTakenFromTheNamesLastPartInEitherCase) {
  EXPECT_EQ(vl::UpperExtension(GetParam().fileName), GetParam().upper);
  EXPECT_EQ(vl::LowerExtension(GetParam().fileName), GetParam().lower);
}

// A lone trailing dot is returned as the extension, and a non-ASCII name before the dot leaves the
// extension's case folding unaffected.
INSTANTIATE_TEST_SUITE_P(Names, FileExtensionTest,
                         ::testing::Values(ExtensionCase{"Photos/beach.jpg", ".JPG", ".jpg"},
                                           ExtensionCase{"C:\\Shows\\Music.WAV", ".WAV", ".wav"},
                                           ExtensionCase{"archive.tar.Gz", ".GZ", ".gz"},
                                           ExtensionCase{"my.photos/beach", "", ""},
                                           ExtensionCase{"my.photos\\beach", "", ""},
                                           ExtensionCase{"README", "", ""},
                                           ExtensionCase{"", "", ""},
                                           ExtensionCase{"folder/trailing.", ".", "."},
                                           ExtensionCase{"Fotos/Ä.JPG", ".JPG", ".jpg"}));

}  // namespace
