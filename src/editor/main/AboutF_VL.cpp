/*
 * Builds the About dialog: the side artwork in a fixed column on the left, and on the right the
 * program icon, the product line, the comments and a Close button, in that order from top to
 * bottom. AboutProductLine assembles the product line from the version constants.
 */
#include "editor/main/AboutF_VL.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/main/Artwork_VL.h"
#include "editor/main/Version_VL.h"

std::string AboutProductLine() {
  using namespace vl::version;
  return std::string(kProductName) + " v. " + kProductVersion + " (build " + kFileVersion + ").\r\n" +
         kLegalCopyright + " by " + kCompanyName + ".\r\n" + kLegalTrademarks + ".";
}

TAboutForm::TAboutForm(QWidget* parent) : QDialog(parent) {
  setObjectName("AboutForm");
  setWindowTitle("About");
  auto* outer = new QHBoxLayout(this);
  SideImage = new QLabel(this);
  SideImage->setObjectName("SideImage");
  SideImage->setPixmap(QPixmap::fromImage(SideArtwork()));
  SideImage->setFixedSize(40, 285);
  outer->addWidget(SideImage);

  auto* right = new QVBoxLayout();
  ProgramIcon = new QLabel(this);
  ProgramIcon->setObjectName("ProgramIcon");
  ProgramIcon->setPixmap(QPixmap::fromImage(ProgramIconArtwork()));
  ProgramIcon->setFixedSize(32, 32);
  right->addWidget(ProgramIcon);
  // The label wants plain newlines, so each CRLF is replaced.
  ProductNameLabel = new QLabel(QString::fromStdString(AboutProductLine()).replace("\r\n", "\n"), this);
  ProductNameLabel->setObjectName("ProductNameLabel");
  ProductNameLabel->setWordWrap(true);
  right->addWidget(ProductNameLabel);
  CommentsLabel = new QLabel(vl::version::kComments, this);
  CommentsLabel->setObjectName("CommentsLabel");
  CommentsLabel->setWordWrap(true);
  right->addWidget(CommentsLabel);
  // The stretch sits above the button and pushes it to the bottom of the column.
  right->addStretch(1);
  CloseButton = new QPushButton("Close", this);
  CloseButton->setObjectName("CloseButton");
  CloseButton->setDefault(true);
  // done(1) ends the modal loop with result 1, the value QDialog::Accepted has.
  connect(CloseButton, &QPushButton::clicked, this, [this] { done(1); });
  right->addWidget(CloseButton, 0, Qt::AlignRight);
  // Stretch factor 1 gives all extra width to the right column; the side image keeps its fixed 40
  // pixels.
  outer->addLayout(right, 1);
  resize(420, 300);
}
