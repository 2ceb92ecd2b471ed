/*
 * Tests TFormFactory, which numbers registrations in the order they are made, starting at 0. It
 * builds a registered form from its name with case ignored and gives it no parent. Unknown, longer
 * or empty names give null, and FormFactory() returns the same instance each time.
 */
#include "editor/base/FormFactory_Prj.h"

#include <gtest/gtest.h>

#include <QDialog>

namespace {

class TTestAdjustForm : public QDialog {};
class TTestCropForm : public QDialog {};

TEST(FormFactoryTest, CreatesRegisteredFormsByNameIgnoringCase) {
  TFormFactory factory;
  EXPECT_EQ(factory.RegisterFormClass<TTestCropForm>("TCropForm"), 0);
  EXPECT_EQ(factory.RegisterFormClass<TTestAdjustForm>("TAdjustForm"), 1);

  const auto adjust = factory.CreateFormByName("tadjustform");
  ASSERT_NE(adjust, nullptr);
  EXPECT_NE(dynamic_cast<TTestAdjustForm*>(adjust.get()), nullptr);
  EXPECT_EQ(adjust->parent(), nullptr);
  EXPECT_NE(dynamic_cast<TTestCropForm*>(factory.CreateFormByName("TCROPFORM").get()), nullptr);

  EXPECT_EQ(factory.CreateFormByName("TWipesForm"), nullptr);
  EXPECT_EQ(factory.CreateFormByName("TAdjustForm2"), nullptr);
  EXPECT_EQ(factory.CreateFormByName(""), nullptr);
  EXPECT_EQ(&FormFactory(), &FormFactory());
}

}  // namespace
