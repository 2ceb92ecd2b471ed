// The Templates browser: a slide, a menu and a frame on the built-in defaults, each with its hint.
#include "editor/browsers/Templates_VL.h"

#include <gtest/gtest.h>

#include "editor/browsers/NodeIconView.h"
#include "model/NodeData_Prj.h"

namespace {

TEST(Templates, ASlideAMenuAndAFrameOnceWithTheDragHint) {
  TTemplates templates;
  templates.AddTemplates();
  templates.AddTemplates();

  ASSERT_EQ(templates.Count(), 3);
  const int kinds[] = {TVLNodeData::KindSlide, TVLNodeData::KindMenu, TVLNodeData::KindFrame};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(templates.Items(i)->NodeData()->GetKind(), kinds[i]) << i;
    EXPECT_EQ(templates.Items(i)->toolTip().toStdString(), kTemplateHint) << i;
    EXPECT_EQ(templates.Items(i)->List(), &templates) << i;
  }
}

}  // namespace
