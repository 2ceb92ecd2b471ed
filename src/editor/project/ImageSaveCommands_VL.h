#pragma once
// Save as Image (a complex slide's rendered picture) and Save as Converted (a picture slide's file in
// another format), with their save dialog. Both write the picture alone: no logo or other overlay.

#include <string>

#include "model/ImageNodes_Prj.h"

// The save dialog's filter: the picture formats of the file-type table that the image machine can
// write, in the table's order ("Text (masks)|masks|..."). GIF is never among them.
std::string WritableImageFilter();

// The save dialog for a picture: proposes fileName in startFolder (used when fileName has no folder).
// A name without extension gets the chosen entry's; a format that cannot be written is refused with a
// message and the dialog comes back; an existing file is replaced only when the user agrees. The
// chosen name, or "" when the user cancelled.
std::string ChooseImageSaveFile(const std::string& fileName, const std::string& startFolder);

// Save as Image: renders the complex slide at full size and saves it under a name the user chooses
// (proposed: the slide's signature, or "Unnamed"). Returns whether a file was written.
bool SaveSlideAsImage(TFrameNodeData& node, const std::string& startFolder);

// Save as Converted: reads the picture slide's file and saves it under a name the user chooses
// (proposed: the file's name), in the format of the chosen extension. Returns whether a file was
// written; a file that cannot be read is reported and nothing is written.
bool SavePictureAsConverted(const TImageNodeData& node, const std::string& startFolder);
