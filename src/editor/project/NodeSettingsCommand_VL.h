#pragma once
// "Settings...": edits the settings of the current slide and the slides selected with it, or of one
// Repository or Templates item, in a modal settings page. The page itself comes from a factory (the
// pages area makes it), so this command only decides what is edited, records the undo step, and
// does what follows an OK: captions refreshed and chosen audio files inserted as slides.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/project/EditStrip_VL.h"

class TPropValueList;

// What a settings page is made for.
struct TNodeSettingsRequest {
  // The node the command started on; its kind chooses the page.
  TVLNodeData* Current = nullptr;
  // The property lists the page writes to, the current node's first.
  std::vector<TPropValueList*> Targets;
  // The kind's name in the caption ("Image Slide", "Wave Sound", ...).
  std::string KindCaption;
  // The node is a slide of the open project (the page shows its flow settings and may add audio).
  bool InProject = false;
  bool MultiSelection = false;
};

// A shown settings page. Execute shows it modally; on OK the page has written its values into
// every target (once) before Execute returns true.
class TNodeSettingsPage {
 public:
  virtual ~TNodeSettingsPage() = default;
  virtual bool Execute() = 0;
  // The audio files chosen with "Add Audio...", in the dialog's order.
  virtual std::vector<std::string> PendingAudio() const = 0;
};

using TNodeSettingsPageFactory =
    std::function<std::unique_ptr<TNodeSettingsPage>(const TNodeSettingsRequest&)>;

// The enabling rule of "Settings...": a current node whose ShortCut is on, or an index, template or
// complex slide, where its kind has a page.
struct TNodeSettingsEnabling {
  bool Enabled = false;
  std::string Hint;
};
TNodeSettingsEnabling NodeSettingsEnabling(const TVLNodeData* current);

// The kind's name in a page's caption, "" for a kind without page.
std::string NodeSettingsKindCaption(const TVLNodeData& node);

// Settings on the strip: the current slide and every selected slide. Slides of different kinds, or
// more than one index slide, are refused with a message. Records "Thumbnail -> Settings" first and
// drops that step again when the page is cancelled. On OK, a renamed complex slide's caption text
// takes the new name, refreshViews gets the edited indexes (their captions may have changed), and
// the chosen audio files become slides before the first selected one, in the order they were
// chosen. Returns whether the page was confirmed.
bool EditSelectedSlideSettings(TEditStrip& strip, const TNodeSettingsPageFactory& makePage,
                               const std::function<void(const std::vector<int>&)>& refreshViews = {});

// Settings on one Repository or Templates item: that node alone, never the project's slides. On OK
// a renamed complex slide's caption text takes the new name, and a node kept in a node file (a
// Repository item) is written back to it. Returns whether the page was confirmed.
bool EditBrowserNodeSettings(TVLNodeData& node, const TNodeSettingsPageFactory& makePage);
