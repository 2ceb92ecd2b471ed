/*
 * Picks the icon view subclass for a node's kind, attaches the node and fills its caption from it.
 * The file variant first builds an owned node from the found file's path on the built-in defaults.
 */
#include "editor/browsers/NodeIconViewFactory.h"

#include "editor/browsers/ImageNodeView.h"
#include "editor/browsers/NodeKindViews.h"
#include "model/GlobalDefaults_Prj.h"
#include "model/NodeData_Prj.h"
#include "pool/kestroError.h"
#include "pool/kestroFileFinder.h"

TVLNodeIconView* CreateNodeIconView(TVLNodeData* node, QWidget* parent, bool ownsNode) {
  // Holds an owned node until the view takes it, so a raise while making the view frees the node.
  std::unique_ptr<TVLNodeData> owned(ownsNode ? node : nullptr);
  std::unique_ptr<TVLNodeIconView> view;
  // Only the low seven bits name the kind: 0x86 and 0x06 both give an image view.
  switch (node->GetKind() & 0x7F) {
    case TVLNodeData::KindMenu:
      view = std::make_unique<TMenuNodeIconView>(parent);
      break;
    case TVLNodeData::KindSlide:
      view = std::make_unique<TSlideNodeIconView>(parent);
      break;
    case TVLNodeData::KindImage:
      view = std::make_unique<TImageNodeIconView>(parent);
      break;
    case TVLNodeData::KindSound:
    case TVLNodeData::KindMidi:
    case TVLNodeData::KindAudio:
      view = std::make_unique<TAudioNodeIconView>(parent);
      break;
    case TVLNodeData::KindFrame:
      view = std::make_unique<TFrameNodeIconView>(parent);
      break;
    default:
      ksError().ProgError("", "5645");
  }
  view->AttachNode(owned ? owned.release() : node, ownsNode);
  // Starts hidden; the strip's layout shows it once it is placed.
  view->hide();
  view->ShowNode();
  return view.release();
}

TVLNodeIconView* CreateFileIconView(QWidget* parent, const TFoundInfo& file) {
  std::unique_ptr<TVLNodeData> node =
      TVLNodeData::ProduceNodeData(file.FullPath, TDefaultPrjProperties::GetInstance(), nullptr);
  TVLNodeIconView* view = CreateNodeIconView(node.release(), parent, true);
  view->SetFileStamp({file.Size, file.Modified});
  return view;
}
