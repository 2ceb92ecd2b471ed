/*
 * Runs the editor's dialog commands and connects the node views' shared edit callbacks to this
 * object's replaceable editors. The constructor installs lambdas capturing this in
 * TNodeViewActions, and the destructor clears them again, so the views cannot call back into a
 * destroyed object. Changes to the open project are wrapped in a TProjectEdit scope named after
 * the command's caption: it opens before the dialog runs and ends before RefreshUI. RefreshUI then
 * updates the action states to match.
 */
#include "editor/main/DialogCommands_VL.h"

#include <QAction>
#include <QImage>
#include <optional>

#include "editor/browsers/NodeIconView.h"
#include "editor/browsers/PrjView_VL.h"
#include "editor/frame/EditFrameF_VL.h"
#include "editor/frame/EditSlideF_VL.h"
#include "editor/frame/TransitionsPreviewF_Prj.h"
#include "editor/main/Actions_VL.h"
#include "editor/main/Artwork_VL.h"
#include "editor/main/Commands_VL.h"
#include "editor/main/MainF_VL.h"
#include "editor/main/StripEditing_VL.h"
#include "editor/pages/GlobalDefaultsEdit_Prj.h"
#include "editor/pages/NodeSettingsPages_VL.h"
#include "editor/pages/PrjSettingsEdit_Prj.h"
#include "editor/project/NodeSettingsCommand_VL.h"
#include "editor/project/ProjectDocument_VL.h"
#include "editor/viewers/OutputF_VL.h"
#include "model/ImageNodes_Prj.h"
#include "model/SlideNodes_Prj.h"
#include "platform/Bitmap32.h"

TDialogCommands::TDialogCommands(TMainForm& main)
    : FrameEditor(EditFrameNode),
      SlideEditor([](TSlideNodeData& node, QWidget* parent) { return EditSlide(node, parent); }),
      main_(main) {
  // These factories decode the compiled-in pictures anew each time the preview form calls them.
  TTransitionsPreviewForm::DefaultSplashPicture = [] { return vl::Bitmap32::FromQImage(SplashArtwork()); };
  TTransitionsPreviewForm::DefaultSidePicture = [] { return vl::Bitmap32::FromQImage(SideArtwork()); };
  TNodeViewActions& views = NodeViewActions();
  views.EditSlide = [this](TVLNodeData& node) {
    auto* slide = dynamic_cast<TSlideNodeData*>(&node);
    // A node that is not a slide opens no editor and counts as unchanged. The editor's answer is
    // also kept in lastEditChanged_.
    lastEditChanged_ = slide != nullptr && SlideEditor(*slide, &main_);
    return lastEditChanged_;
  };
  views.EditFrame = [this](TVLNodeData& node) {
    lastEditChanged_ = FrameEditor(node, &main_);
    return lastEditChanged_;
  };
  // A double click on a caption asks for the settings, as the command would, when they may be had.
  views.EditSettings = [this](TVLNodeIconView&) {
    // Triggering the action, rather than calling EditThumbnailSettings directly, means the
    // command's enabling rule also governs double clicks on a caption.
    QAction* settings = main_.Actions->Action(TCommandId::EditThumbnailSettings);
    if (settings->isEnabled()) settings->trigger();
  };
}

TDialogCommands::~TDialogCommands() {
  TNodeViewActions& views = NodeViewActions();
  // All three callbacks capture this, so they must be cleared before the object goes.
  views.EditSlide = nullptr;
  views.EditFrame = nullptr;
  views.EditSettings = nullptr;
}

void TDialogCommands::Output() {
  TPrjView* view = main_.ProjectView();
  if (view == nullptr) return;
  // Created on the first Output and kept until ProjectClosed resets it, so the wizard keeps its
  // state between uses on one project.
  if (!output_) output_ = std::make_unique<TOutputForm>(&main_);
  {
    // A Close that changes no setting leaves no step.
    const TProjectEdit edit = view->Document().Edit(ProjectCaption(Command(TCommandId::OutputPrj).Caption));
    // The edit scope ends with this block, so the step is closed before RefreshUI reads the undo
    // state.
    output_->Execute(view->Project());
  }
  main_.RefreshUI();
}

void TDialogCommands::ProjectClosed() {
  output_.reset();
}

void TDialogCommands::EditProjectSettings() {
  TPrjView* view = main_.ProjectView();
  if (view == nullptr) return;
  // PrjSettingsDialog returns a reference to a dialog kept elsewhere, so nothing is freed here.
  TEditPrjSettings& dialog = PrjSettingsDialog(&main_, SideArtwork());
  ::EditProjectSettings(dialog, view->Document());
  main_.RefreshUI();
}

void TDialogCommands::RefreshStripViews(const std::vector<int>& indexes) {
  TPrjView* view = main_.ProjectView();
  if (view == nullptr) return;
  for (const int i : indexes) {
    // Indexes outside the strip are skipped; for example, index 5 in a four-slide strip is
    // ignored.
    if (i < 0 || i >= view->Count()) continue;
    view->View(i).ShowNode();
    view->View(i).RefreshThumbnail();
  }
}

void TDialogCommands::EditThumbnailSettings() {
  // The factory builds a fresh side picture for each settings page it is asked for.
  const TNodeSettingsPageFactory makePage = [this](const TNodeSettingsRequest& request) {
    TNodeSettingsServices services;
    services.Parent = &main_;
    services.SidePicture = vl::Bitmap32::FromQImage(SideArtwork());
    return CreateNodeSettingsPage(request, services);
  };
  // With the strip focused, the selected slides are edited. Otherwise the focused browser's
  // current item is edited. If neither applies, only RefreshUI runs.
  if (main_.IsProjectActive()) {
    TPrjViewEditStrip strip(*main_.ProjectView());
    EditSelectedSlideSettings(strip, makePage,
                              [this](const std::vector<int>& edited) { RefreshStripViews(edited); });
  } else if (TVL_ListViewScrollBox* list = main_.ActiveListView()) {
    TVLNodeIconView* current = list->CurrentItem();
    // The item's views are refreshed only when the edit reports a change.
    if (current != nullptr && current->NodeData() != nullptr &&
        EditBrowserNodeSettings(*current->NodeData(), makePage)) {
      current->ShowNode();
      current->RefreshThumbnail();
    }
  }
  main_.RefreshUI();
}

void TDialogCommands::EditDefaults() {
  EditGlobalDefaults(&main_, Command(TCommandId::EditGlobalDefaults).Caption);
}

void TDialogCommands::EditContents() {
  TVL_ListViewScrollBox* list = main_.ActiveListView();
  TVLNodeIconView* current = list ? list->CurrentItem() : nullptr;
  if (current == nullptr || current->NodeData() == nullptr) return;
  TPrjView* view = main_.ProjectView();
  // Only a frame node in the project strip, with the strip focused, opens an undo scope; browser
  // items edit without one.
  const bool projectSlide = view != nullptr && main_.IsProjectActive() &&
                            dynamic_cast<TFrameNodeData*>(current->NodeData()) != nullptr;
  // An editor that changed nothing leaves nothing to undo.
  std::optional<TProjectEdit> edit;
  if (projectSlide)
    edit.emplace(view->Document().Edit(ThumbnailCaption(Command(TCommandId::EditContents).Caption)));
  lastEditChanged_ = false;
  current->EditNode();
  // Ends the optional scope before RefreshUI, so the Undo caption and enabling see the finished
  // step. When the optional is empty, reset does nothing.
  edit.reset();
  main_.RefreshUI();
}

void TDialogCommands::PreviewTransitions() {
  TTransitionsPreviewForm::Browse(&main_, QString::fromUtf8(Command(TCommandId::TransitionSelect).Caption));
}
