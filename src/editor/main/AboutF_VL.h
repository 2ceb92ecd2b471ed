#pragma once
// The about box: the program icon, the product line built from the version texts, the comments and
// the side picture, with one "Close" button. Registered with the form factory as "TAboutForm".

#include <QDialog>
#include <string>

class QLabel;
class QPushButton;

// "<product> v. <version> (build <build>).\r\n<copyright> by <company>.\r\n<trademarks>."
std::string AboutProductLine();

class TAboutForm : public QDialog {
 public:
  explicit TAboutForm(QWidget* parent = nullptr);

  QLabel* SideImage;
  QLabel* ProgramIcon;
  QLabel* ProductNameLabel;
  QLabel* CommentsLabel;
  QPushButton* CloseButton;
};
