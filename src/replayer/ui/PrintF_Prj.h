#pragma once
// Printing the current slide: the dialog that asks how large to print it, and the print itself.

#include <QDialog>
#include <QSlider>
#include <memory>

#include "platform/Bitmap32.h"
#include "pool/Geometry.h"

class QPaintDevice;
class QPrinter;

// "Print - Specify Print Size": a track bar from 10 to 100 percent of the largest size that fits the
// page (position 50), OK and Cancel. The paper-size list and the preview button are there but hidden
// and disabled.
class TPrintForm : public QDialog {
 public:
  explicit TPrintForm(QWidget* parent = nullptr);

  QSlider* TrackBar1;
};

// Where a picture of pictureSize is printed on a page of pageSize at percent (clamped to 10..100) of
// the largest rectangle with the picture's aspect ratio that fits the page (enlarging or shrinking):
// centred, each side at least one pixel. An empty page or picture gives an empty rectangle.
vl::Rect PrintPlacement(vl::Point pageSize, vl::Point pictureSize, int percent);

// Prints the picture as one page, stretched to its placement on the printer's page (any paint device
// whose size is the page). A picture that is empty fails an assertion; a print job that cannot begin
// raises Exception.
void PrintSlidePicture(QPaintDevice& printer, const vl::Bitmap32& picture, int percent);

// A printer with the choices of `used` (printer or file, page, copies, colours) that no print job
// holds. A print job that could not begin leaves its printer active for good, refusing every later
// choice and every later print: the show prints on such a copy instead.
std::unique_ptr<QPrinter> FreePrinterLike(const QPrinter& used);
