// vl-render-frame IN.VLP --node N --out FRAME.png [--size WxH]: reads a project, lays out and renders
// node N (0-based) the way the editor's model does, offscreen, and writes the picture as PNG. A frame
// node, index slide or template slide renders its objects; a picture node gives its picture. With
// --size the picture is scaled to W by H. Exit 0, or 1 with the message. What the model asks while it
// reads or lays out (about a damaged frame, say) is printed and answered with the safe default,
// which stops the run.
#include <sys/stat.h>

#include <QGuiApplication>
#include <QImage>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include "model/Defs_Prj.h"
#include "model/ImageNodes_Prj.h"
#include "model/PrjDataSaved_Prj.h"
#include "platform/picture/ImageFileSave.h"
#include "pool/DialogService.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: vl-render-frame IN.VLP --node N --out FRAME.png [--size WxH]\n"
               "Renders node N (counted from 0) of the project IN.VLP into FRAME.png.\n");
  return 2;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "vl-render-frame: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);  // fonts for text objects
  vl::InstallDialogService(std::make_unique<vl::TerminalDialogService>("vl-render-frame: "));

  std::string in, out;
  int node = -1, width = 0, height = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--node" && i + 1 < argc) {
      node = std::atoi(argv[++i]);
    } else if (arg == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else if (arg == "--size" && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) return Usage();
    } else if (in.empty() && arg.rfind("--", 0) != 0) {
      in = arg;
    } else {
      return Usage();
    }
  }
  if (in.empty() || out.empty() || node < 0) return Usage();
  // The reader takes a missing file for an empty project; here that would only hide a mistyped name.
  struct stat info {};
  if (::stat(in.c_str(), &info) != 0) return Fail("cannot read \"" + in + "\": " + std::strerror(errno));

  try {
    TPrjDataSaved project;
    project.LoadFromIniFile(in, true);
    project.FileName = in;
    if (node >= project.GetCount())
      return Fail("the project has " + std::to_string(project.GetCount()) + " nodes; there is no node " +
                  std::to_string(node));
    TVLNodeData* item = project.GetItem(node);
    if (!dynamic_cast<TImageNodeData*>(item)) return Fail("node " + std::to_string(node) + " has no picture");
    std::unique_ptr<TInBitmap> bitmap = item->CreateBitmap(false);
    if (!bitmap || bitmap->Empty()) return Fail("node " + std::to_string(node) + " has no frame size");
    QImage image = bitmap->ToQImage().convertToFormat(QImage::Format_RGB32);
    if (width > 0) image = image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    vl::ReplaceFileWithImage(out, image, "PNG");
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  return 0;
}
