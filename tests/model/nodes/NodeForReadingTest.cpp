// A frame node made for reading starts without objects; once read it is the same as a node made the
// ordinary way and then read.
#include <gtest/gtest.h>

#include "NodeTestSupport.h"
#include "model/VLObject_VL.h"
#include "pool/FastIniFile.h"

using namespace vl::test;

namespace {

// One INI text holding three objects is read by two nodes of each frame kind, one made for reading
// and one made the ordinary way.
TEST(NodeForReadingTest, FrameKindsStartEmptyAndReadAlike) {
  TFastMemIniFile ini("");
  ini.SetText(
      "[Nodes0]\r\nSignature=\"Read\"\r\nObjectCount=3\r\n\r\n"
      "[Nodes0 Object0]\r\nType=3\r\nWidth=80\r\nHeight=60\r\nIsBackground=1\r\n\r\n"
      "[Nodes0 Object1]\r\nType=1\r\nParentIdx=0\r\n\r\n"
      "[Nodes0 Object2]\r\nType=4\r\nLeft=5\r\nParentIdx=1\r\nText=\"Hi\"\r\n\r\n");
  for (int kind : {TVLNodeData::KindMenu, TVLNodeData::KindSlide, TVLNodeData::KindFrame}) {
    TPrjDataSaved project;
    SmallFrame(project);
    // The trailing true asks for the node made for reading: it starts with no objects, while the
    // ordinary node starts with two.
    auto forReading = TVLNodeData::CreateOfKind(kind, project.Settings.get(), &project, true);
    auto ordinary = TVLNodeData::CreateOfKind(kind, project.Settings.get(), &project);
    auto* reading = dynamic_cast<TFrameNodeData*>(forReading.get());
    auto* plain = dynamic_cast<TFrameNodeData*>(ordinary.get());
    ASSERT_TRUE(reading && plain) << kind;
    EXPECT_EQ(reading->GetKind(), kind);
    EXPECT_EQ(reading->GetObjectCount(), 0) << kind;
    EXPECT_EQ(plain->GetObjectCount(), 2) << kind;
    EXPECT_FALSE(reading->IsModified()) << kind;
    if (auto* menu = dynamic_cast<TMenuNodeData*>(reading)) {
      // Even when made for reading, an index slide still has its start RowCount of 3.
      EXPECT_EQ(menu->GetRowCount(), 3);
    }

    reading->LoadFromIni(ini, 0, false, -1);
    plain->LoadFromIni(ini, 0, false, -1);
    ASSERT_EQ(reading->GetObjectCount(), 3) << kind;
    ASSERT_EQ(plain->GetObjectCount(), 3) << kind;
    EXPECT_EQ(reading->GetSignature(), "Read");
    // Both nodes and their three objects are saved into separate INI files and the texts are
    // compared, so any value that differs between the two ways of making a node shows up.
    TFastMemIniFile a(""), b("");
    reading->SaveToIni(a, 0);
    plain->SaveToIni(b, 0);
    for (int j = 0; j < 3; ++j) {
      reading->GetObject(j)->SaveToIni(a, 0, j);
      plain->GetObject(j)->SaveToIni(b, 0, j);
    }
    EXPECT_EQ(a.GetText(), b.GetText()) << kind;
  }
}

}  // namespace
