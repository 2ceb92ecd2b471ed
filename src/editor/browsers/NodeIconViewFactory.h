#pragma once
// Makes the icon view of a node by its kind, and the view of a file the file finder found.

#include <memory>
#include <string>

class QWidget;
class TVLNodeData;
class TVLNodeIconView;
struct TFoundInfo;

// The view (hidden) of the node's kind (its low seven bits): 4 menu, 5 slide, 6 image, 8, 9 and 13
// audio, 10 frame; any other kind is a program error (place "5645"). With ownsNode the view frees
// the node. If a step raises, the view is freed (and an owned node with it) and the exception
// passes on.
TVLNodeIconView* CreateNodeIconView(TVLNodeData* node, QWidget* parent, bool ownsNode);
// The view of a found file: its node on the built-in defaults, owned, with the finder's size and
// time as its stamp.
TVLNodeIconView* CreateFileIconView(QWidget* parent, const TFoundInfo& file);
