#pragma once
// Copy, Cut and Paste of slides, and pasting of pictures, on the system clipboard. Slides travel in
// the node format (NodeClipboard_VL); nodes win over a picture when both are there.

#include <string>
#include <vector>

#include "editor/project/EditStrip_VL.h"

class QImage;
class QMimeData;

// Puts the writer's text of the nodes on the clipboard under the node format, replacing whatever it
// held (also for no nodes). projectFile resolves media names stored relative to a project.
void CopyNodesToClipboard(const std::vector<TVLNodeData*>& nodes, const std::string& projectFile);
// Copy (cut false) or Cut of the selected slides. Cut records an undo step ("Thumbnail -> Cut")
// before it removes the slides, so a cut can be taken back like a delete.
void CopySelectedSlides(TEditStrip& strip, bool cut);

// Whether the clipboard holds something Paste takes: the node format or a picture.
bool ClipboardCanPaste();

// Paste from the clipboard into the open project (null: none open, nothing happens and the user is
// told). Returns whether slides were inserted.
bool PasteFromClipboard(TEditStrip* strip);
// Paste from given clipboard data (the system clipboard's or a drop's).
bool PasteMimeData(TEditStrip& strip, const QMimeData& data);
// Inserts the slides of a node-format text at the insertion index in their order, records
// "Project -> Paste" first and selects exactly the pasted slides. Text that holds no slides inserts
// nothing, records nothing and says why.
bool PasteNodesText(TEditStrip& strip, const std::string& text);
// Inserts the picture as a new picture slide (saved as a numbered bitmap among the pasted pictures)
// at the insertion index and selects it.
bool PastePicture(TEditStrip& strip, const QImage& image);
