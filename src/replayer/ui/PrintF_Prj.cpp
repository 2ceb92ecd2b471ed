/*
 * Sizes and prints the current slide. The dialog offers a percent on a track bar from 10 to 100.
 * PrintPlacement turns that percent into a centred rectangle of the picture's shape on the page,
 * and PrintSlidePicture paints the slide into that rectangle as one page. FreePrinterLike copies
 * the choices of an earlier printer into a new printer object, which the header says takes the
 * place of one left active by a print job that failed to begin.
 */
#include "replayer/ui/PrintF_Prj.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <algorithm>
#include <cstdint>

#include "pool/Assert.h"
#include "pool/Exceptions.h"
#include "pool/kestroStrings.h"

// The slider runs from 10 to 100 with a tick every 10 and starts at 50; the three labels under it
// mark its left end, middle and right end. OK is the default button, so Enter accepts the dialog.
TPrintForm::TPrintForm(QWidget* parent) : QDialog(parent) {
  setObjectName("PrintForm");
  setWindowTitle("Print - Specify Print Size");
  setModal(true);
  auto* grid = new QGridLayout(this);
  TrackBar1 = new QSlider(Qt::Horizontal, this);
  TrackBar1->setObjectName("TrackBar1");
  TrackBar1->setRange(10, 100);
  TrackBar1->setValue(50);
  TrackBar1->setTickPosition(QSlider::TicksBelow);
  TrackBar1->setTickInterval(10);
  grid->addWidget(TrackBar1, 0, 0, 1, 3);
  auto* low = new QLabel("10%", this);
  auto* middle = new QLabel("50%", this);
  auto* full = new QLabel("Full Size", this);
  middle->setAlignment(Qt::AlignHCenter);
  full->setAlignment(Qt::AlignRight);
  grid->addWidget(low, 1, 0);
  grid->addWidget(middle, 1, 1);
  grid->addWidget(full, 1, 2);
  auto* paper = new QComboBox(this);
  paper->setObjectName("PaperSizeComboBox");
  // The paper list and the preview button are created but stay hidden and disabled, so they take
  // no input.
  paper->setVisible(false);
  paper->setEnabled(false);
  auto* preview = new QPushButton("Print Preview", this);
  preview->setObjectName("PrintPreviewButton");
  preview->setVisible(false);
  preview->setEnabled(false);
  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("OKButton");
  ok->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("CancelButton");
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  grid->addLayout(buttons, 2, 0, 1, 3);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

vl::Rect PrintPlacement(vl::Point pageSize, vl::Point pictureSize, int percent) {
  // Any side of zero or less gives an empty rectangle, which PrintSlidePicture reports as an
  // error.
  if (pageSize.X <= 0 || pageSize.Y <= 0 || pictureSize.X <= 0 || pictureSize.Y <= 0) return {};
  percent = std::clamp(percent, 10, 100);
  // The largest rectangle of the picture's shape on the page: the side that is tighter fills it.
  int fitW = pageSize.X;
  int fitH = pageSize.Y;
  // Cross-multiplying in 64 bits compares the aspect ratios without dividing and without int
  // overflow. For example, picture 400x200 on page 1000x800: 400*800 is more than 1000*200, so the
  // width fills the page and fitH is 1000*200/400, which is 500.
  if (std::int64_t{pictureSize.X} * pageSize.Y > std::int64_t{pageSize.X} * pictureSize.Y)
    fitH = vl::RoundHalfEven(double(pageSize.X) * pictureSize.Y / pictureSize.X);
  else
    fitW = vl::RoundHalfEven(double(pageSize.Y) * pictureSize.X / pictureSize.Y);
  // Continuing that example at 50 percent: w is 500 and h is 250, and the rectangle starts at
  // (250, 275). The clamp keeps each side between 1 pixel and the page.
  const int w = std::clamp(vl::RoundHalfEven(fitW / 100.0 * percent), 1, pageSize.X);
  const int h = std::clamp(vl::RoundHalfEven(fitH / 100.0 * percent), 1, pageSize.Y);
  return vl::Rect::FromSize((pageSize.X - w) / 2, (pageSize.Y - h) / 2, w, h);
}

void PrintSlidePicture(QPaintDevice& printer, const vl::Bitmap32& picture, int percent) {
  VL_ASSERT(!picture.Empty(), "There is no picture to print");
  const vl::Rect r =
      PrintPlacement({printer.width(), printer.height()}, {picture.Width(), picture.Height()}, percent);
  if (r.IsEmpty()) throw Exception("The printer has no page to print on");
  // The slide as the screen shows it, opaque, stretched to the placement by the paint engine: a page
  // at printer resolution would need a picture of hundreds of megabytes if it were stretched first.
  const QImage opaque = picture.ToQImage().convertToFormat(QImage::Format_RGB32);
  QPainter painter;
  if (!painter.begin(&printer))
    throw Exception("The print job could not be started. Check that a printer is set up (Print Setup...).");
  // Smooth transform gives interpolated scaling, since the picture is stretched to printer
  // resolution here.
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(QRect(r.Left, r.Top, r.Width(), r.Height()), opaque);
  // end() reports whether the job finished, so a failure after a successful begin is still raised.
  if (!painter.end()) throw Exception("The print job could not be finished");
}

std::unique_ptr<QPrinter> FreePrinterLike(const QPrinter& used) {
  // High resolution lets the paint device report the page size in printer dots, which
  // PrintPlacement then uses.
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(used.outputFormat());
  // A printer name only means something for native output. For PDF output, only the file name is
  // copied.
  if (used.outputFormat() == QPrinter::NativeFormat) printer->setPrinterName(used.printerName());
  printer->setOutputFileName(used.outputFileName());
  printer->setResolution(used.resolution());
  // After the printer: choosing one sets its own default page.
  printer->setPageLayout(used.pageLayout());
  printer->setCopyCount(used.copyCount());
  printer->setCollateCopies(used.collateCopies());
  printer->setColorMode(used.colorMode());
  printer->setDuplex(used.duplex());
  printer->setPageOrder(used.pageOrder());
  printer->setPaperSource(used.paperSource());
  printer->setFullPage(used.fullPage());
  printer->setPrintRange(used.printRange());
  // A fromPage of 0 means no page range was chosen, so none is set.
  if (used.fromPage() > 0) printer->setFromTo(used.fromPage(), used.toPage());
  printer->setDocName(used.docName());
  printer->setCreator(used.creator());
  return printer;
}
