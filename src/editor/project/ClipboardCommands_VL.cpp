/*
 * Moves slides and pictures between the project and the system clipboard. Copy turns the nodes
 * into text and PutOnClipboard stores it under ClipboardFormat. Paste reads the clipboard's mime
 * data and takes the node format before a picture. Node text is parsed and checked against
 * TPrjData::MaxNodes before one undo edit is opened, so a refused paste records nothing. The nodes
 * are then inserted in order at InsertionIndex, their links are restored, and the strip is laid
 * out before the pasted slides are selected.
 */
#include "editor/project/ClipboardCommands_VL.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <exception>
#include <memory>
#include <utility>

#include "editor/base/MsgDlg_Prj.h"
#include "editor/project/NodeClipboard_VL.h"
#include "model/ImageNodes_Prj.h"
#include "platform/Bitmap32.h"

namespace {

constexpr const char* kPasteCaption = "Paste";

void PutOnClipboard(const std::string& text) {
  // The unique_ptr owns the data until release hands it to setMimeData.
  auto data = std::make_unique<QMimeData>();
  data->setData(ClipboardFormat(), QByteArray(text.data(), static_cast<qsizetype>(text.size())));
  QGuiApplication::clipboard()->setMimeData(data.release());
}

}  // namespace

void CopyNodesToClipboard(const std::vector<TVLNodeData*>& nodes, const std::string& projectFile) {
  PutOnClipboard(NodesToClipboardText(nodes, projectFile));
}

void CopySelectedSlides(TEditStrip& strip, bool cut) {
  TPrjDataSaved& project = strip.Project();
  const std::vector<int> selected = strip.SelectedIndexes();
  PutOnClipboard(NodesToClipboardText(project, selected));
  // Copying an empty selection still replaces the clipboard; a cut of nothing opens no edit and
  // records no undo step.
  if (!cut || selected.empty()) return;
  // The edit is opened before DeleteSelected and held to the end of the function, so the deletion
  // and layout fall under it.
  const TProjectEdit edit = strip.Document().Edit(ThumbnailCaption("Cu&t"));
  strip.DeleteSelected();
  strip.Layout();
}

bool ClipboardCanPaste() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  return data && (data->hasFormat(ClipboardFormat()) || data->hasImage());
}

bool PasteFromClipboard(TEditStrip* strip) {
  if (!strip) {
    PrjMsgViewer().Info("Open or create a slide show project to paste into");
    return false;
  }
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  return data && PasteMimeData(*strip, *data);
}

bool PasteMimeData(TEditStrip& strip, const QMimeData& data) {
  // Checked before hasImage, so nodes win when the clipboard holds both.
  if (data.hasFormat(ClipboardFormat())) {
    const QByteArray bytes = data.data(ClipboardFormat());
    // The explicit length keeps every byte of the data, zero bytes included.
    return PasteNodesText(strip, std::string(bytes.constData(), static_cast<size_t>(bytes.size())));
  }
  if (data.hasImage()) return PastePicture(strip, qvariant_cast<QImage>(data.imageData()));
  return false;
}

bool PasteNodesText(TEditStrip& strip, const std::string& text) {
  TPrjDataSaved& project = strip.Project();
  std::string error;
  std::vector<std::unique_ptr<TVLNodeData>> nodes = NodesFromClipboardText(text, project, error);
  // A parse error is reported; text that parses to no nodes returns false without a message.
  if (!error.empty()) {
    PrjMsgViewer().Error("The clipboard holds no slides that can be pasted: " + error);
    return false;
  }
  if (nodes.empty()) return false;
  // With 98 slides and 3 pasted against a limit of 100, the sum 101 exceeds it and nothing is
  // inserted.
  if (project.GetCount() + static_cast<int>(nodes.size()) > TPrjData::MaxNodes) {
    PrjMsgViewer().Error("The project cannot hold " + std::to_string(nodes.size()) + " more slides");
    return false;
  }
  const TProjectEdit edit = strip.Document().Edit(ProjectCaption(kPasteCaption));
  // The links are taken while the vector still holds the nodes, since the loop moves them out;
  // Restore applies them once all sit from first on.
  const TPastedNodeLinks links(nodes);
  const int first = strip.InsertionIndex();
  const int count = static_cast<int>(nodes.size());
  int position = first;
  // position++ keeps the clipboard order: first, first+1 and so on.
  for (std::unique_ptr<TVLNodeData>& node : nodes) strip.InsertNode(std::move(node), position++);
  links.Restore(project, first);
  // Selected once laid out, so that the strip scrolls to where the slides really are.
  strip.Layout();
  strip.ClearSelection();
  // count was taken before the moves, so the range covers exactly the pasted slides.
  for (int i = first; i < first + count; ++i) strip.AddToSelection(i);
  return true;
}

bool PastePicture(TEditStrip& strip, const QImage& image) {
  if (image.isNull() || image.width() <= 0 || image.height() <= 0) return false;
  TPrjDataSaved& project = strip.Project();
  // A picture adds one slide, so a project already at MaxNodes is refused.
  if (project.GetCount() >= TPrjData::MaxNodes) {
    PrjMsgViewer().Error("The project cannot hold more slides");
    return false;
  }
  std::unique_ptr<TVLNodeData> node =
      TVLNodeData::CreateOfKind(TVLNodeData::KindImage, project.Settings.get(), nullptr);
  // A failed conversion is reported and the node dropped; no edit is open yet, so no undo step is
  // recorded.
  try {
    static_cast<TImageNodeData&>(*node).SetInMemoryPicture(vl::Bitmap32::FromQImage(image));
  } catch (const std::exception& e) {
    PrjMsgViewer().ErrorWithSystemMessage("The picture on the clipboard could not be pasted", e);
    return false;
  }
  const TProjectEdit edit = strip.Document().Edit(ProjectCaption(kPasteCaption));
  const int position = strip.InsertionIndex();
  strip.InsertNode(std::move(node), position);
  strip.Layout();
  strip.SelectCurrent(position);
  return true;
}
