/*
 * Chooses a settings page by the current node's kind and builds it in two layers.
 * MakeThumbnailPage makes and loads the plain page, a table with no widgets.
 * CreateNodeSettingsPage wraps that page in its form, together with the services the form needs.
 * KindOfPage is asked in both, so the downcast in CreateNodeSettingsPage matches the class that
 * MakeThumbnailPage made. For an index slide the form also gets a hook that embeds the background
 * picture's object pages and returns a saver for them. A kind without a page yields nullptr from
 * both functions.
 */
#include "editor/pages/NodeSettingsPages_VL.h"

#include <QFrame>
#include <QLayout>

#include "editor/frame/EditImageObjF_VL.h"
#include "editor/frame/EditMediaObjF_VL.h"
#include "editor/frame/TransitionsPreviewF_Prj.h"
#include "editor/pages/AudioSettingsEditF_Prj.h"
#include "editor/pages/AudioSettingsPage_VL.h"
#include "editor/pages/EditImageThumbnailF.h"
#include "editor/pages/EditMenuThumbnailF.h"
#include "model/MediaObject_VL.h"
#include "model/SlideNodes_Prj.h"
#include "pool/Assert.h"

namespace {

// None marks a node kind that has no settings page.
enum class PageKind { None, Image, Audio, Menu };

PageKind KindOfPage(const TNodeSettingsRequest& request) {
  switch (request.Current->GetKind()) {
    // A template slide is a complex slide whose objects follow the element styles: the same page.
    case TVLNodeData::KindImage:
    case TVLNodeData::KindSlide:
    case TVLNodeData::KindFrame:
      return PageKind::Image;
    case TVLNodeData::KindSound:
    case TVLNodeData::KindMidi:
    case TVLNodeData::KindAudio:
      return PageKind::Audio;
    case TVLNodeData::KindMenu:
      return PageKind::Menu;
    default:
      return PageKind::None;
  }
}

// The flags are set before LoadFromList, so the load runs with them in place. Adding audio is
// allowed only when the caller passes true and the request is in a project. For example, a menu
// page in a project gets true, and an audio page never does.
template <class Page>
std::unique_ptr<Page> Loaded(std::unique_ptr<Page> page, const TNodeSettingsRequest& request,
                             bool allowAudio) {
  page->AllowAddAudio = allowAudio && request.InProject;
  page->KindCaption = request.KindCaption;
  page->MultiSelection = request.MultiSelection;
  page->LoadFromList();
  return page;
}

// The transitions preview dialog in its slide mode: the slide's picture, the inherit switch shown.
TTransitionPreviewRunner SlidePreview(const vl::Bitmap32& sidePicture, QWidget* parent) {
  // The lambda keeps its own copy of the side picture and the parent pointer, so it can run after
  // the services struct is gone. Any result other than Accepted gives nullopt, so no choice is
  // handed back.
  return [sidePicture, parent](TPropValueList* parentList, const std::string& caption,
                               const std::string& picture,
                               const TTransitionChoice& choice) -> std::optional<TTransitionChoice> {
    TTransitionsPreviewForm form(parent);
    form.setWindowTitle(QString::fromStdString(caption));
    form.SidePicture = sidePicture;
    form.SamplePictureFile = picture;
    form.ParentList = parentList;
    form.Prepare(1);
    form.Preview.SetChoice(choice);
    if (form.exec() != QDialog::Accepted) return std::nullopt;
    return form.Preview.Choice();
  };
}

// The image and media object pages of the index slide's background picture, their panels one below
// the other in the tab; the function returned stores both into the picture object.
std::function<void()> EmbedMenuBackground(TVLNodeData& node, QWidget* tab) {
  // Both asserts require an index slide whose first object is its background picture. Both pages
  // below load from that one object.
  auto* menu = dynamic_cast<TMenuNodeData*>(&node);
  VL_ASSERT(menu != nullptr && menu->GetObjectCount() > 0, "345345");
  auto* background = dynamic_cast<TVLImageObject*>(menu->GetObject(0));
  VL_ASSERT(background != nullptr && background->GetIsBackground(),
            "The index slide's first object is not its background picture");
  // Only each form's MainPanel enters the tab's layout, the image panel above the media panel. The
  // forms themselves stay hidden.
  auto* imagePage = new TEditImageObjForm(tab);
  imagePage->hide();
  imagePage->LoadFromObject(*background);
  auto* mediaPage = new TEditMediaObjForm(tab);
  mediaPage->hide();
  mediaPage->LoadFromObject(*background);
  mediaPage->ShowReference();
  mediaPage->UpdateEnabledStates();
  tab->layout()->addWidget(imagePage->MainPanel);
  tab->layout()->addWidget(mediaPage->MainPanel);
  imagePage->UpdateEnabledStates();
  // The saver holds raw pointers to the two forms, so it must run while they exist. Each page
  // writes to its own list.
  return [imagePage, mediaPage] {
    imagePage->SaveToOwnList();
    mediaPage->SaveToOwnList();
  };
}

}  // namespace

std::unique_ptr<TThumbnailPage> MakeThumbnailPage(const TNodeSettingsRequest& request) {
  switch (KindOfPage(request)) {
    case PageKind::Image: {
      // InProject becomes the page's flow-settings flag, the constructor's hasFlowSettings.
      auto page = std::make_unique<TImageThumbnailPage>(request.Targets, request.InProject);
      // The node's own picture: a complex slide holds none under its stored media path, but shows the
      // picture of its background object; a stored bare name is found beside the project file.
      page->SlidePicture = request.Current->ResolvedMediaPath();
      return Loaded(std::move(page), request, true);
    }
    case PageKind::Audio:
      return Loaded(std::make_unique<TAudioSettingsPage>(request.Targets), request, false);
    case PageKind::Menu:
      return Loaded(std::make_unique<TMenuThumbnailPage>(request.Targets), request, true);
    case PageKind::None:
      break;
  }
  return nullptr;
}

std::unique_ptr<TNodeSettingsPage> CreateNodeSettingsPage(const TNodeSettingsRequest& request,
                                                          const TNodeSettingsServices& services) {
  // Making the page first means that a kind without a page stops here, before any form is built.
  std::unique_ptr<TThumbnailPage> page = MakeThumbnailPage(request);
  if (!page) return nullptr;
  switch (KindOfPage(request)) {
    case PageKind::Image:
      // The static_cast relies on KindOfPage giving the same answer here as in MakeThumbnailPage,
      // which made a TImageThumbnailPage for Image. An empty services.Preview falls back to the
      // dialog runner.
      return std::make_unique<TEditImageThumbnailForm>(
          std::unique_ptr<TImageThumbnailPage>(static_cast<TImageThumbnailPage*>(page.release())),
          request.InProject,
          services.Preview ? services.Preview : SlidePreview(services.SidePicture, services.Parent),
          services.Parent);
    case PageKind::Audio:
      return std::make_unique<TEditAudioSettingsForm>(
          std::unique_ptr<TAudioSettingsPage>(static_cast<TAudioSettingsPage*>(page.release())),
          services.Parent);
    case PageKind::Menu: {
      auto form = std::make_unique<TEditMenuThumbnailForm>(
          std::unique_ptr<TMenuThumbnailPage>(static_cast<TMenuThumbnailPage*>(page.release())),
          request.InProject, services.Parent);
      // The lambda reads request.Current when the form calls it with the tab, and it returns the
      // saver from EmbedMenuBackground.
      form->EmbedBackground([&request](QWidget* tab) { return EmbedMenuBackground(*request.Current, tab); });
      return form;
    }
    case PageKind::None:
      break;
  }
  return nullptr;
}
