#pragma once
// One step of the new-project wizard: a bordered area with a picture on the left, an explanation
// and the step's choices on the right, and the step's page text below them.

#include <QFrame>
#include <string>

class QLabel;
class QTextBrowser;
class QVBoxLayout;

class TNewProjectWizardFrame : public QFrame {
 public:
  explicit TNewProjectWizardFrame(QWidget* parent = nullptr);

  // Shows the page text (HTML).
  void SetPageText(const QString& html);

  QLabel* PictureImage;
  QLabel* ExplanationLabel;
  QWidget* ContentsPanel;
  QTextBrowser* RichEdit;

 protected:
  QVBoxLayout* Contents() const { return contents_; }

 private:
  QVBoxLayout* contents_;
};

// The frame of step index (see WizardStep) with its explanation and choices, named after the step's
// frame component. The page text is not loaded here.
TNewProjectWizardFrame* CreateWizardStepFrame(int index, QWidget* parent);

// The HTML of a page text resource (":/wizard/" + file name); raises when it cannot be read.
QString LoadWizardPage(const std::string& fileName);
