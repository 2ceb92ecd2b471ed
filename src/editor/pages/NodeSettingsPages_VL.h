#pragma once
// Makes the settings page for a node's kind: the image page for picture and complex slides, the
// audio page for sound, MIDI and audio slides, the menu page for index slides. The pages' plain
// logic is made here too, so a test can drive a page's table without a screen.

#include <functional>
#include <memory>

#include "editor/pages/ImageThumbnailPage_VL.h"
#include "editor/project/NodeSettingsCommand_VL.h"
#include "platform/Bitmap32.h"

class QWidget;

// What the pages take from other areas of the editor.
struct TNodeSettingsServices {
  // The transition preview of the image page; empty: the transitions preview dialog in its slide
  // mode, showing SidePicture beside the slide's picture.
  TTransitionPreviewRunner Preview;
  vl::Bitmap32 SidePicture;
  // Parent of the shown page.
  QWidget* Parent = nullptr;
};

// The plain page for the request, loaded: flags and kind caption set from the request.
std::unique_ptr<TThumbnailPage> MakeThumbnailPage(const TNodeSettingsRequest& request);

// The page for the request (nullptr for a kind without page), ready to Execute.
std::unique_ptr<TNodeSettingsPage> CreateNodeSettingsPage(const TNodeSettingsRequest& request,
                                                          const TNodeSettingsServices& services = {});
