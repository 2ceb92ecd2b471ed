// The wizard form offscreen: created by name, one embedded step at a time, or tabs on request.
#include "editor/main/NewPrjWiz_VL.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <memory>

#include "editor/base/FormFactory_Prj.h"
#include "editor/main/NewPrjWizFrame_VL.h"
#include "pool/kestroError.h"

namespace {

// Registers the form, then creates it by class name through the factory. Ownership moves to the
// returned pointer only when the cast succeeds. Otherwise the local unique_ptr destroys the widget
// and null is returned, which every test checks with ASSERT_TRUE.
std::unique_ptr<TNewPrjWizForm> CreateWizard() {
  RegisterNewPrjWizForm();
  std::unique_ptr<QWidget> form = FormFactory().CreateFormByName("TNewPrjWizForm");
  auto* wizard = dynamic_cast<TNewPrjWizForm*>(form.get());
  if (wizard) form.release();
  return std::unique_ptr<TNewPrjWizForm>(wizard);
}

std::string Caption(const TNewPrjWizForm& wizard) {
  return wizard.windowTitle().toStdString();
}

// The form opens on step 1 with its AddGroupsFrame embedded and Prev disabled. Tabs are off and
// the page control is hidden, and every step frame carries page text.
TEST(NewPrjWizForm, OpensOnTheFirstStepEmbeddedWithItsPageText) {
  const std::unique_ptr<TNewPrjWizForm> wizard = CreateWizard();
  ASSERT_TRUE(wizard);
  EXPECT_EQ(Caption(*wizard), "Create new project - Step #1: Add Files");
  EXPECT_FALSE(wizard->PrevButton->isEnabled());
  EXPECT_TRUE(wizard->NextButton->isEnabled());
  EXPECT_FALSE(wizard->ShowTabsCheckBox->isChecked());
  EXPECT_TRUE(wizard->PageControl->isHidden());
  EXPECT_EQ(wizard->CurrentFrame(), wizard->FrameOfStep(0));
  EXPECT_EQ(wizard->CurrentFrame()->parentWidget(), wizard->EmbedInPanel);
  EXPECT_EQ(wizard->CurrentFrame()->objectName(), "AddGroupsFrame");
  for (int i = 0; i < kWizardStepCount; ++i)
    EXPECT_FALSE(wizard->FrameOfStep(i)->RichEdit->toPlainText().isEmpty()) << i;
  // Asking for a frame one past the last step is a program error.
  EXPECT_THROW(wizard->FrameOfStep(kWizardStepCount), EProgError);
}

// Four Next clicks reach the last step. Every frame that leaves the embed panel goes back into its
// own tab page i, so only the current frame is outside the page control.
TEST(NewPrjWizForm, NextWalksToTheLastStepAndPutsEachFrameBack) {
  const std::unique_ptr<TNewPrjWizForm> wizard = CreateWizard();
  ASSERT_TRUE(wizard);
  for (int i = 1; i < kWizardStepCount; ++i) wizard->NextButton->click();
  EXPECT_EQ(Caption(*wizard), "Create new project - Step #5: Auto Text");
  EXPECT_FALSE(wizard->NextButton->isEnabled());
  EXPECT_EQ(wizard->CurrentFrame()->parentWidget(), wizard->EmbedInPanel);
  for (int i = 0; i + 1 < kWizardStepCount; ++i)
    EXPECT_EQ(wizard->FrameOfStep(i)->parentWidget(), wizard->PageControl->widget(i)) << i;

  // Going back re-enables Next.
  wizard->PrevButton->click();
  EXPECT_EQ(Caption(*wizard), "Create new project - Step #4: Finish");
  EXPECT_TRUE(wizard->NextButton->isEnabled());

  // Closing rejects the dialog and also returns the last embedded frame to its tab page, so
  // afterwards every frame sits in its page.
  wizard->CloseButton->click();
  EXPECT_EQ(wizard->result(), QDialog::Rejected);
  for (int i = 0; i < kWizardStepCount; ++i)
    EXPECT_EQ(wizard->FrameOfStep(i)->parentWidget(), wizard->PageControl->widget(i)) << i;
}

// Turning tabs on hides the embed panel, and the caption loses its title. A tab picked while tabs
// show becomes the current step, so turning tabs off embeds step 3 with its full caption.
TEST(NewPrjWizForm, ATabPickedWhileTabsShowIsTheStepEmbeddedAfterwards) {
  const std::unique_ptr<TNewPrjWizForm> wizard = CreateWizard();
  ASSERT_TRUE(wizard);
  wizard->show();
  const int height = wizard->height();
  wizard->ShowTabsCheckBox->click();
  // Lets queued layout and resize events run before the height is compared, so any pending growth
  // of the window would be seen.
  QCoreApplication::processEvents();
  EXPECT_EQ(wizard->height(), height);  // the window does not grow to hold both panels
  EXPECT_FALSE(wizard->PageControl->isHidden());
  EXPECT_TRUE(wizard->EmbedInPanel->isHidden());
  EXPECT_EQ(Caption(*wizard), "Create new project - Step #1");
  EXPECT_EQ(wizard->FrameOfStep(0)->parentWidget(), wizard->PageControl->widget(0));

  wizard->PageControl->setCurrentIndex(2);
  EXPECT_EQ(Caption(*wizard), "Create new project - Step #3");
  wizard->ShowTabsCheckBox->click();
  EXPECT_EQ(Caption(*wizard), "Create new project - Step #3: Thumbnail Index");
  EXPECT_EQ(wizard->CurrentFrame(), wizard->FrameOfStep(2));
  EXPECT_EQ(wizard->FrameOfStep(2)->parentWidget(), wizard->EmbedInPanel);
}

// Without a handler, Finish leaves the result at 0. With one installed it runs once with this
// form, and the dialog is accepted. The handler slot is global and the lambda captures locals by
// reference, so it is cleared right after the click.
TEST(NewPrjWizForm, FinishHandsOverOnlyWhenSomeoneTakesIt) {
  const std::unique_ptr<TNewPrjWizForm> wizard = CreateWizard();
  ASSERT_TRUE(wizard);
  wizard->FinishButton->click();
  EXPECT_EQ(wizard->result(), 0);

  int finished = 0;
  NewProjectWizardFinish() = [&](TNewPrjWizForm& form) {
    EXPECT_EQ(&form, wizard.get());
    ++finished;
  };
  wizard->FinishButton->click();
  NewProjectWizardFinish() = nullptr;
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(wizard->result(), QDialog::Accepted);
}

}  // namespace
