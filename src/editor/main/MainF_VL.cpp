#include "editor/main/MainF_VL.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "editor/base/AppError_Prj.h"
#include "editor/base/AudioPreview_VL.h"
#include "editor/base/EditorApplication.h"
#include "editor/base/EditorModelHost.h"
#include "editor/base/FormFactory_Prj.h"
#include "editor/base/Globals_Prj.h"
#include "editor/base/JobLog_Prj.h"
#include "editor/base/Registry_Prj.h"
#include "editor/base/StatusBar_Prj.h"
#include "editor/browsers/BrowserFileDrops_VL.h"
#include "editor/browsers/ExplorerFolder_VL.h"
#include "editor/browsers/FilesView.h"
#include "editor/browsers/IconGeometry.h"
#include "editor/browsers/NodeIconView.h"
#include "editor/browsers/PrjView_VL.h"
#include "editor/browsers/Repository_VL.h"
#include "editor/browsers/StripLayout_VL.h"
#include "editor/browsers/Templates_VL.h"
#include "editor/browsers/ThumbnailMaker.h"
#include "editor/main/Actions_VL.h"
#include "editor/main/DialogCommands_VL.h"
#include "editor/main/MainCommands_VL.h"
#include "editor/main/MainFormCommandContext_VL.h"
#include "editor/main/MainFormHost_VL.h"
#include "editor/main/MainPopupRules_VL.h"
#include "editor/main/MainPopups_VL.h"
#include "editor/main/MainViewerHost_VL.h"
#include "editor/main/OptionsF_VL.h"
#include "editor/main/Preferences_VL.h"
#include "editor/main/PreviewDock_VL.h"
#include "editor/main/ProjectDocuments_VL.h"
#include "editor/main/SplashF_VL.h"
#include "editor/main/StripEditing_VL.h"
#include "editor/main/ThumbnailOrdering_VL.h"
#include "editor/main/ToolBarPictures_VL.h"
#include "editor/main/WindowCommands_VL.h"
#include "editor/main/WindowPlacement_VL.h"
#include "editor/project/ClipboardCommands_VL.h"
#include "editor/project/NodeSettingsCommand_VL.h"
#include "editor/project/PreviewRun_VL.h"
#include "editor/project/ProjectDocument_VL.h"
#include "editor/project/ProjectRecovery_VL.h"
#include "editor/project/SlideCommands_VL.h"
#include "editor/tools/AdjustF_VL.h"
#include "editor/tools/CropF_VL.h"
#include "editor/tools/ExifCommand_VL.h"
#include "editor/tools/WallPaperF_VL.h"
#include "editor/viewers/ViewerActions_VL.h"
#include "model/ImageNodes_Prj.h"
#include "model/NodeData_Prj.h"
#include "model/SlideNodes_Prj.h"
#include "model/gfx/GraphicMachine_Prj.h"
#include "platform/audio/MidiPlayer_VL.h"
#include "platform/widgets/IdlePump.h"
#include "platform/widgets/PostedMessage.h"
#include "platform/widgets/kestroBusyCursor.h"
#include "platform/widgets/kestroFormViewController.h"
#include "platform/widgets/kestroWidgetUtils.h"
#include "pool/ApplicationTitle.h"
#include "pool/FileDialogStart.h"
#include "pool/ShownText.h"
#include "pool/kestroEssentials.h"
#include "pool/kestroStrings.h"

namespace {
constexpr int kDesignedTreeWidth = 246;
constexpr int kMinPanel = 40;

bool IsGifFile(const std::string& path) {
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return false;
  std::string ext = path.substr(dot);
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ext == ".GIF";
}

std::string Plural(int n) {
  return n > 1 ? "s" : "";
}
}  // namespace

std::string FilesInfoText(int files, bool hasProject, int slides) {
  std::string text = files == 0 ? "No thumbnails in files tab."
                                : std::to_string(files) + " thumbnail" + Plural(files) + " in files tab.";
  if (hasProject)
    text += slides == 0 ? " No slides in project."
                        : " " + std::to_string(slides) + " slide" + Plural(slides) + " in project.";
  return text;
}

std::string StartupFolderFor(const std::string& stored, const std::string& appDir) {
  return stored.empty() ? appDir + "/Demos/About Vellumark" : stored;
}

TMainForm::TMainForm(TMainFormHost& host, QWidget* parent) : QMainWindow(parent), host_(host) {
  setObjectName("MainForm");
  // A first start opens on most of the screen; later starts restore what the user left.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    setGeometry(FirstWindowGeometry(screen->availableGeometry()));
  else
    resize(809, 503);

  FormViewController = new TksFormViewController(this);
  FormViewController->CompanyName = "kestro";
  FormViewController->ProductName = QApplication::applicationName().toStdString();
  // The stored position is the frame's. Only a window not yet on screen is placed by its frame when
  // the window manager frames it; restored once shown, before the window manager had framed it, the
  // window would come up that frame higher and further left at every start.
  FormViewController->Restore();
  Actions = new TEditorActions(this);
  viewerHost_ = std::make_unique<TMainViewerHost>(*this, host_.Prefs());
  viewerActions_ = std::make_unique<TViewerActions>(*viewerHost_);
  StatusBar = new TVLStatusBar(this);
  setStatusBar(StatusBar);

  ToolBar1 = addToolBar("Tool Bar");
  ToolBar1->setObjectName("ToolBar1");

  auto* clientArea = new QWidget(this);
  clientArea->setObjectName("ClientAreaPanel");
  auto* clientLayout = new QVBoxLayout(clientArea);
  clientLayout->setContentsMargins(0, 0, 0, 0);
  PrjSplitter = new QSplitter(Qt::Vertical, clientArea);
  PrjSplitter->setObjectName("PrjSplitter");
  PrjSplitter->setChildrenCollapsible(false);
  clientLayout->addWidget(PrjSplitter);
  TreeSplitter = new QSplitter(Qt::Horizontal, PrjSplitter);
  TreeSplitter->setObjectName("TreeSplitter");
  BrowserPanel = TreeSplitter;
  // The strip panel; the splitter's handle above it shows exactly while it does.
  SlideShowPanel = new QWidget(PrjSplitter);
  SlideShowPanel->setObjectName("SlideShowPanel");
  SlideShowPanel->setMinimumHeight(vl::strip::kMinStripPanelHeight);
  SlideShowPanel->setAutoFillBackground(true);
  QPalette black = SlideShowPanel->palette();
  black.setColor(QPalette::Window, Qt::black);
  SlideShowPanel->setPalette(black);
  auto* stripLayout = new QVBoxLayout(SlideShowPanel);
  stripLayout->setContentsMargins(0, 0, 0, 0);
  SlideShowPanel->hide();
  PrjSplitter->setStretchFactor(0, 1);
  PrjSplitter->setStretchFactor(1, 0);
  connect(PrjSplitter, &QSplitter::splitterMoved, this, [this] {
    if (SlideShowPanel->isVisible()) stripHeight_ = PrjSplitter->sizes().value(1, stripHeight_);
  });
  setCentralWidget(clientArea);

  FolderTreePanel = new QWidget(TreeSplitter);
  FolderTreePanel->setObjectName("FolderTreePanel");
  auto* treeLayout = new QVBoxLayout(FolderTreePanel);
  treeLayout->setContentsMargins(0, 0, 0, 0);
  FolderModel = new QFileSystemModel(this);
  FolderModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  FolderModel->setRootPath("/");
  // The tree and, hidden until asked for, the explorer folder's plain file list beside it.
  ExplorerSplitter = new QSplitter(Qt::Horizontal, FolderTreePanel);
  ExplorerSplitter->setObjectName("ExplorerSplitter");
  FolderTree = new QTreeView(ExplorerSplitter);
  FolderTree->setObjectName("FolderTree");
  FolderTree->setModel(FolderModel);
  // The model reads folders in the background: the rows above the current folder arrive after it
  // was chosen and push it out of view. Each folder on its path that arrives brings it back in.
  connect(FolderModel, &QFileSystemModel::directoryLoaded, this, [this](const QString& path) {
    const QModelIndex current = FolderTree->currentIndex();
    const QString folder = FolderModel->filePath(current);
    if (current.isValid() && (folder == path || folder.startsWith(path.endsWith('/') ? path : path + '/')))
      FolderTree->scrollTo(current);
  });
  for (int column = 1; column < FolderModel->columnCount(); ++column) FolderTree->hideColumn(column);
  FolderTree->setHeaderHidden(true);
  ShellList = new TExplorerFolder(ExplorerSplitter);
  ShellList->hide();
  treeLayout->addWidget(ExplorerSplitter);
  PreviewDock = std::make_unique<TPreviewDock>(*FolderTreePanel, *ExplorerSplitter);
  connect(FolderTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { vl::PostMessage(this, kFolderChangedMessage); });

  BrowPanel = new QWidget(TreeSplitter);
  BrowPanel->setObjectName("BrowPanel");
  auto* browLayout = new QHBoxLayout(BrowPanel);
  browLayout->setContentsMargins(0, 0, 0, 0);
  browLayout->setSpacing(0);
  BrowsersPageControl = new QTabWidget(BrowPanel);
  BrowsersPageControl->setObjectName("BrowsersPageControl");
  browLayout->addWidget(BrowsersPageControl, 1);
  // The path panel: a narrow window on a wide list, scrolled sideways to read long paths.
  FileListScrollBox = new QScrollArea(BrowPanel);
  FileListScrollBox->setObjectName("FileListScrollBox");
  FileListScrollBox->setFixedWidth(185);
  FileListScrollBox->setWidgetResizable(true);
  FileListBox = new QListWidget;
  FileListBox->setObjectName("FileListBox");
  FileListBox->setMinimumWidth(1000);
  FileListScrollBox->setWidget(FileListBox);
  browLayout->addWidget(FileListScrollBox);
  FileListScrollBox->hide();
  FilesTabSheet = new QWidget();
  FilesTabSheet->setObjectName("FilesTabSheet");
  auto* filesLayout = new QVBoxLayout(FilesTabSheet);
  filesLayout->setContentsMargins(0, 0, 0, 0);
  PanelBrowser = new QWidget(FilesTabSheet);
  PanelBrowser->setObjectName("PanelBrowser");
  filesLayout->addWidget(PanelBrowser);
  BrowsersPageControl->addTab(FilesTabSheet, "Files");
  auto* browserLayout = new QVBoxLayout(PanelBrowser);
  browserLayout->setContentsMargins(0, 0, 0, 0);
  FilesView = new TFilesView(PanelBrowser);
  FilesView->setObjectName("FilesView");
  FilesView->IsUsedInProject = [this](const std::string& path) {
    const TPrjView* project = ProjectView();
    return project != nullptr && !project->Destroying() && project->UsesMediaFile(path);
  };
  browserLayout->addWidget(FilesView);
  ConnectFilesView();
  TemplatesTabSheet = new QWidget();
  TemplatesTabSheet->setObjectName("TemplatesTabSheet");
  auto* templatesLayout = new QVBoxLayout(TemplatesTabSheet);
  templatesLayout->setContentsMargins(0, 0, 0, 0);
  Templates = new TTemplates(TemplatesTabSheet);
  templatesLayout->addWidget(Templates);
  BrowsersPageControl->setTabVisible(BrowsersPageControl->addTab(TemplatesTabSheet, "Templates"), false);
  RepositoryTabSheet = new QWidget();
  RepositoryTabSheet->setObjectName("RepositoryTabSheet");
  auto* repositoryLayout = new QVBoxLayout(RepositoryTabSheet);
  repositoryLayout->setContentsMargins(0, 0, 0, 0);
  Repository = new TRepository(RepositoryTabSheet);
  Repository->setObjectName("Repository");
  repositoryLayout->addWidget(Repository);
  BrowsersPageControl->addTab(RepositoryTabSheet, "Repository");
  // A click that changes the current thumbnail need not move the focus, so the commands follow
  // the selection itself.
  for (TVL_ListViewScrollBox* list :
       {static_cast<TVL_ListViewScrollBox*>(FilesView), static_cast<TVL_ListViewScrollBox*>(Repository),
        static_cast<TVL_ListViewScrollBox*>(Templates)}) {
    list->OnSelectionChanged = [this] { RefreshUI(); };
    WireAutoPreview(*list);
  }
  for (TVL_BrowseViewScrollBox* browser :
       {static_cast<TVL_BrowseViewScrollBox*>(FilesView), static_cast<TVL_BrowseViewScrollBox*>(Repository),
        static_cast<TVL_BrowseViewScrollBox*>(Templates)})
    browser->OnItemDoubleClick = [this](TVLNodeIconView&) { ThumbnailDoubleClicked(); };
  NodeViewActions().ViewCurrent = [this](TVLNodeIconView&) { viewerActions_->ViewCurrentThumbnail(true); };
  audioPreview_ = std::make_unique<TAudioPreview>();
  // A preview that ends by itself must grey "Stop Playing" out: nothing else tells the window.
  audioPreview_->OnChanged = [this] { RefreshUI(); };
  NodeViewActions().PlayAudio = [this](TVLNodeData& node) { PlayAudio(node); };
  dialogCommands_ = std::make_unique<TDialogCommands>(*this);
  // The repository is read the first time it is looked at.
  connect(BrowsersPageControl, &QTabWidget::currentChanged, this, [this] {
    if (BrowsersPageControl->currentWidget() == RepositoryTabSheet) Repository->EnsureFilled();
    RemarkUsedFiles();
    RefreshUI();
  });

  TreeSplitter->setStretchFactor(0, 0);
  TreeSplitter->setStretchFactor(1, 1);
  TreeSplitter->setSizes({kDesignedTreeWidth, width() - kDesignedTreeWidth});

  TProjectDocuments& documents = host_.Documents();
  documents.StripParent = SlideShowPanel;
  documents.OnViewCreated = [this](TPrjView& view) { ProjectViewCreated(view); };
  documents.OnClosed = [this] { ProjectClosed(); };

  BuildMenus();
  ShowDefaultViewItem();
  BuildPopups();
  commandContext_ = std::make_unique<CommandContext>(*this);
  commands_ = std::make_unique<TMainCommands>(*commandContext_);
  ConnectCommands();
  SetMainWindowHandle(this);
  // Every file dialog starts beside the open project, or in the Files tab's folder before it is saved.
  // The project's own file: for a recovered project the one it came from (none when it was never
  // saved), not its copy in the hidden recovery folder.
  vl::SetFileDialogPlaces([this] {
    return vl::FileDialogPlaces{host_.Documents().LastProjectFile(), CurrentFolder()};
  });
  focusConnection_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (now != nullptr && now->window() == this && now != menuBar()) lastControl_ = now;
    RefreshUI();
  });
  StatusBar->SetHintText("Initializing...");
}

TMainForm::~TMainForm() {
  // Tearing the widgets down moves the focus; the window must not refresh itself half destroyed.
  disconnect(focusConnection_);
  NodeViewActions().PlayAudio = nullptr;
  audioPreview_->OnChanged = nullptr;
  // The open project's strip lives in this window: it goes first, without asking.
  TProjectDocuments& documents = host_.Documents();
  documents.Handler().DoClose();
  documents.OnViewCreated = nullptr;
  documents.OnClosed = nullptr;
  documents.StripParent = nullptr;
  dialogCommands_.reset();
  // The previewer's view may be docked in this window: it goes before the window's widgets, while
  // the window can still refresh its commands as the view leaves.
  viewerActions_->FreePreviewer();
  viewerActions_.reset();
  vl::SetFileDialogPlaces(nullptr);
  SetMainWindowHandle(nullptr);
}

void TMainForm::ConnectFilesView() {
  ApplyThumbnailSettings();
  FilesView->OnHint = [this](const std::string& text) {
    // The view's progress hints pass; its last, empty one gives the place back to a drop's count.
    const bool done = text.empty() && FilesView->FinderHandler().FilesReady();
    StatusBar->SetHintText(done ? std::exchange(dropHint_, {}) : text);
  };
  FilesView->OnStatusInfo = [this] { RefreshUI(); };
  FilesView->OnIdleWorkPending = [this] { host_.Idle().Kick(); };
  TParallelFilesFinderUpdateHandler& handler = FilesView->FinderHandler();
  handler.OnActivateFilesTab = [this] { BrowsersPageControl->setCurrentWidget(FilesTabSheet); };
  handler.OnFilesReadyChanged = [this] { RefreshUI(); };
  // Files dropped from the desktop land in the shown folder; the view then shows them.
  auto* drops = new TBrowserFileDrops(*FilesView, [files = FilesView] { return files->Folder(); });
  drops->setObjectName("FilesView_DropFileSource");
  drops->OnHint = [this](const std::string& text) {
    StatusBar->SetHintText(text);
    dropsHint_ = text;
  };
  drops->OnDropped = [this] {
    dropHint_ = dropsHint_;
    FilesView->Rebuild();
  };
  // Thumbnails are made by the view's workers and shown in idle time, so the window never waits for a
  // folder.
  host_.Idle().SetHandler([this] {
    if (FilesView->IdleWorkActive()) FilesView->IdleStep();
    if (TPrjView* strip = ProjectView(); strip != nullptr && strip->IdleWorkActive()) strip->IdleStep();
  });
}

void TMainForm::WireAutoPreview(TVL_ListViewScrollBox& list) {
  list.AutoPreviewEnabled = [this] { return host_.Prefs().AutoPreview(); };
  // "View/Play", as the command runs it: greyed out for an item with nothing to show. A slide that
  // View/Play would open in the slide editor is left alone: selecting opens no editor.
  list.OnAutoPreview = [this, &list] {
    if (OpensInSlideEditor(list.CurrentItem())) return;
    Actions->Action(TCommandId::ViewThumbnail)->trigger();
  };
}

void TMainForm::ApplyThumbnailSettings() {
  Preferences& prefs = host_.Prefs();
  vl::browsers::ThumbnailSettings& settings = vl::browsers::Thumbnails();
  const TThumbSize size = prefs.ThumbnailSize();
  settings.ViewSize = QSize(size.Width, size.Height);
  // The grid's cells are as large as the views it places.
  const QSize cell = vl::browsers::ClampedThumbnailSize(size.Width, size.Height);
  FilesView->ThumbnailWidth = cell.width();
  FilesView->ThumbnailHeight = cell.height();
  settings.Style = static_cast<vl::browsers::IconStyle>(std::clamp(prefs.ThumbnailStyle(), 0, 3));
  settings.RealGraphicsInFrames = prefs.RealGfxInThumbnails();
  settings.AssociatedIcon = prefs.ShowAssociatedIcons() ? vl::browsers::AssociatedFileIcon : nullptr;
}

void TMainForm::BuildMenus() {
  auto add = [this](QMenu* menu, TCommandId id) { menu->addAction(Actions->Action(id)); };
  QMenu* file = menuBar()->addMenu("&File");
  for (TCommandId id : {TCommandId::PrjNew, TCommandId::PrjNewWizard, TCommandId::PrjOpen,
                        TCommandId::PrjSave, TCommandId::PrjSaveAs, TCommandId::PrjClose})
    add(file, id);
  file->addSeparator();
  ReopenMenu = file->addMenu("Reopen");
  ReopenMenu->setObjectName("ReopenMenu");
  connect(ReopenMenu, &QMenu::aboutToShow, this, [this] { FillReopenMenu(); });
  FillReopenMenu();
  add(file, TCommandId::EditGlobalDefaults);
  add(file, TCommandId::Preferences);
  file->addSeparator();
  add(file, TCommandId::Exit);
  QMenu* edit = menuBar()->addMenu("&Edit");
  add(edit, TCommandId::Undo);
  edit->addSeparator();
  for (TCommandId id : {TCommandId::Cut, TCommandId::Copy, TCommandId::Paste}) add(edit, id);
  edit->addSeparator();
  add(edit, TCommandId::SelectAll);
  QMenu* view = menuBar()->addMenu("&View");
  ThumbnailMenu = menuBar()->addMenu("Thumb&nail");
  ThumbnailMenu->setObjectName("ThumbnailMenu");
  ThumbnailMenu->menuAction()->setStatusTip("Also available in popupmenu on thumbnails in browser window.");
  for (const TMenuEntry& entry : ThumbnailMenuEntries()) {
    QAction* item = nullptr;
    switch (entry.Kind) {
      case TMenuEntry::Command:
        add(ThumbnailMenu, entry.Id);
        continue;
      case TMenuEntry::Separator:
        item = ThumbnailMenu->addSeparator();
        break;
      // Proxies without shortcuts: the previewer's own keys must not shadow the main window's
      // Ctrl+R/S/E.
      case TMenuEntry::ZoomMenu:
        item = ThumbnailMenu->addMenu(viewerActions_->MakeZoomMenu(ThumbnailMenu));
        break;
      case TMenuEntry::SwitchesMenu:
        item = ThumbnailMenu->addMenu(viewerActions_->MakeSwitchesMenu(ThumbnailMenu));
        break;
    }
    // The pop-ups take the menu's items over by name.
    item->setObjectName(QString::fromUtf8(entry.Name));
  }
  ProjectMenu = menuBar()->addMenu("&Project");
  add(ProjectMenu, TCommandId::RunProject);
  add(ProjectMenu, TCommandId::OutputPrj);
  add(ProjectMenu, TCommandId::EditPrjSettings);
  ProjectMenu->addSeparator();
  for (TCommandId id : {TCommandId::AddAllThumbs, TCommandId::AddThumbnails, TCommandId::InsertThumbnails})
    add(ProjectMenu, id);
  ProjectMenu->addSeparator();
  for (TCommandId id : {TCommandId::InsertMenu, TCommandId::InsertComplex, TCommandId::InsertTemplate})
    add(ProjectMenu, id);
  ProjectMenu->addSeparator();
  add(ProjectMenu, TCommandId::InheritTransitions);
  add(ProjectMenu, TCommandId::InheritTimeOut);
  add(view, TCommandId::IncludeSubFolders);
  ThumbnailOrdering = new TThumbnailOrdering(this);
  view->addMenu(ThumbnailOrdering->Menu());
  FilesView->SetSortKey(ThumbnailOrdering->SortKey());
  ThumbnailOrdering->OnChosen = [this](int sortKey) { OrderingChosen(sortKey); };
  view->addSeparator();
  add(view, TCommandId::ViewBrowser);
  add(view, TCommandId::ViewFolderTree);
  add(view, TCommandId::ViewProjectWindow);
  add(view, TCommandId::ViewExplorerFolder);
  add(view, TCommandId::ViewPreviewWindow);
  view->addSeparator();
  add(view, TCommandId::ViewToolbar);
  add(view, TCommandId::ViewStatusbar);
  add(view, TCommandId::ViewPathPanel);
  view->addSeparator();
  add(view, TCommandId::Refresh);
  QMenu* tools = menuBar()->addMenu("&Tools");
  add(tools, TCommandId::StopPlayMidi);
  tools->addSeparator();
  add(tools, TCommandId::RunFolder);
  add(tools, TCommandId::TransitionSelect);
  tools->addSeparator();
  add(tools, TCommandId::NewFolder);
  tools->addSeparator();
  add(tools, TCommandId::SetWallpaper);
  tools->addSeparator();
  add(tools, TCommandId::ClearImageCache);
  QMenu* help = menuBar()->addMenu("&Help");
  add(help, TCommandId::HelpContents);
  help->addSeparator();
  add(help, TCommandId::About);
  for (const auto& [id, picture] : MainToolBarCommands()) {
    QAction* action = Actions->Action(id);
    action->setIcon(ToolBarPicture(picture));
    ToolBar1->addAction(action);
  }
  ToolBar3 = addToolBar("Preview Tool Bar");
  ToolBar3->setObjectName("ToolBar3");
  // The pictures go to the previewer's commands themselves: its own window shows them too.
  const std::vector<QAction*> previewCommands = viewerActions_->ToolBarActions();
  for (size_t i = 0; i < previewCommands.size() && i < PreviewerToolBarPictures().size(); ++i)
    previewCommands[i]->setIcon(ToolBarPicture(PreviewerToolBarPictures()[i]));
  viewerActions_->FillToolBar(*ToolBar3);
}

void TMainForm::BuildPopups() {
  Popups = std::make_unique<TMainPopups>(
      *this, *Actions, *ThumbnailMenu, [this] { RefreshUI(); }, [this] { return ProjectView() != nullptr; });
  for (TVL_BrowseViewScrollBox* browser :
       {static_cast<TVL_BrowseViewScrollBox*>(FilesView), static_cast<TVL_BrowseViewScrollBox*>(Repository),
        static_cast<TVL_BrowseViewScrollBox*>(Templates)})
    browser->ItemPopupMenu = Popups->SourceThumbnailPopupMenu;
  FilesView->ListPopupMenu = Popups->FilesWindowPopupMenu;
  Repository->ListPopupMenu = Popups->FilesWindowPopupMenu;
}

void TMainForm::OrderingChosen(int sortKey) {
  FilesView->SetSortKey(sortKey);
  // None keeps the order shown until the next rebuild.
  if (sortKey != 0) Actions->Action(TCommandId::Refresh)->trigger();
}

void TMainForm::FillReopenMenu() {
  ReopenMenu->clear();
  TRecentProjects& recent = host_.Documents().Recent();
  const std::vector<std::string> items = recent.Items();
  for (size_t i = 0; i < items.size(); ++i) {
    const std::string file = items[i];
    QAction* item = ReopenMenu->addAction(vl::ShownQString(RecentMenuCaption(static_cast<int>(i), file)));
    connect(item, &QAction::triggered, this, [this, file] {
      host_.Documents().OpenFile(file);
      RefreshUI();
    });
  }
  connect(ReopenMenu->addAction("&Clear List"), &QAction::triggered, this,
          [this] { host_.Documents().Recent().Clear(); });
  connect(ReopenMenu->addAction("&Remove Obsolete"), &QAction::triggered, this,
          [this] { host_.Documents().Recent().RemoveObsolete(); });
}

void TMainForm::ConnectCommands() {
  // Every command's work is the controller's; the window refreshes the commands' states after it.
  for (const TCommandDef& def : CommandTable()) {
    std::function<void()> handler = commands_->Handler(def.Id);
    if (!handler) continue;
    connect(Actions->Action(def.Id), &QAction::triggered, this, [this, handler = std::move(handler)] {
      handler();
      RefreshUI();
    });
  }
  // The wizard has no menu item, and Qt turns off the shortcut of a hidden action: the window
  // listens for the command's keys itself.
  auto* wizardKeys =
      new QShortcut(QKeySequence(QString::fromUtf8(Command(TCommandId::PrjNewWizard).Shortcut)), this);
  connect(wizardKeys, &QShortcut::activated, this,
          [this] { Actions->Action(TCommandId::PrjNewWizard)->trigger(); });
}

TEditorState TMainForm::State() const {
  TEditorState state;
  state.HasProject = ProjectView() != nullptr;
  state.FilesReady = FilesView->FinderHandler().FilesReady();
  state.CanUndo = ProjectView() != nullptr && ProjectView()->Document().CanUndo();
  state.UndoDescription =
      ProjectView() != nullptr ? ProjectView()->Document().UndoDescription() : std::string();
  state.MediaTabActive = ActiveBrowserList() != nullptr;
  state.BrowserActive = IsBrowserActive();
  state.ProjectActive = IsProjectActive();
  if (const TVLNodeData* node = CurrentNode()) {
    state.HasCurrent = true;
    state.CurrentKind = node->GetKind();
    state.CurrentIsGif = IsGifFile(node->GetMediaFilePath());
    state.CurrentShortCut = node->GetShortCut();
    state.CurrentFileFolder = std::filesystem::path(node->ResolvedMediaPath()).parent_path().string();
  }
  state.IncludeSubFolders = Actions->Action(TCommandId::IncludeSubFolders)->isChecked();
  if (const TVL_ListViewScrollBox* list = ActiveListView())
    state.CurrentInSubfolder = list->CurrentItem() != nullptr && list->CurrentItem()->InSubfolder();
  const TNodeSettingsEnabling settings = NodeSettingsEnabling(CurrentNode());
  state.CanEditSettings = settings.Enabled;
  state.SettingsHint = settings.Hint;
  state.BrowserItems = state.MediaTabActive ? ActiveBrowserList()->Count() : 0;
  state.ClipboardHasPaste = ClipboardCanPaste();
  state.AudioPlaying = audioPreview_->Playing();
  if (state.ProjectActive) {
    TPrjViewEditStrip strip(*ProjectView());
    state.CanTransform = CanTransformToComplex(strip);
  }
  return state;
}

TVL_BrowseViewScrollBox* TMainForm::ActiveBrowserList() const {
  QWidget* page = BrowsersPageControl->currentWidget();
  if (page == FilesTabSheet) return FilesView;
  if (page == RepositoryTabSheet) return Repository;
  return nullptr;
}

TVLNodeData* TMainForm::CurrentNode() const {
  const TVL_ListViewScrollBox* list = ActiveListView();
  const TVLNodeIconView* current = list ? list->CurrentItem() : nullptr;
  return current ? current->NodeData() : nullptr;
}

QWidget* TMainForm::ActiveControl() const {
  // The window's focus child is set by a click even before the window is active again, when the
  // application's focus widget is still none or another window's.
  QWidget* focus = focusWidget();
  return focus == menuBar() ? lastControl_.data() : focus;
}

bool TMainForm::IsBrowserActive() const {
  const TVL_BrowseViewScrollBox* browser = ActiveBrowserList();
  return browser && IsControlInside(ActiveControl(), browser);
}

bool TMainForm::IsProjectActive() const {
  TPrjView* view = ProjectView();
  return view && !view->Destroying() && IsControlInside(ActiveControl(), &view->List());
}

TVL_ListViewScrollBox* TMainForm::ActiveListView() const {
  if (IsBrowserActive()) return ActiveBrowserList();
  if (IsProjectActive()) return &ProjectView()->List();
  return nullptr;
}

TPrjView* TMainForm::ProjectView() const {
  return host_.Documents().View();
}

void TMainForm::RefreshUI() {
  if (!isVisible()) return;
  TPrjView* project = ProjectView();
  if (project && project->Destroying()) return;
  ProjectMenu->menuAction()->setVisible(project != nullptr || !host_.Prefs().HideIrrelevantMenus());
  setWindowTitle(vl::ShownQString(host_.GetTitle()));
  StatusBar->SetInfoText(
      FilesInfoText(FilesView->Count(), project != nullptr, project ? project->Count() : 0));
  Actions->UpdateActions(State());
  viewerActions_->UpdateActionStates();
  SyncPathPanel();
}

void TMainForm::ShowBrowser(bool show) {
  const QList<int> sizes = PrjSplitter->sizes();
  const int client = sizes.value(0) + sizes.value(1);
  const TBrowserToggle t =
      ToggleBrowser(show, !SlideShowPanel->isHidden(), SlideShowPanel->height(), SavedStripHeight, client);
  SavedStripHeight = t.SavedStripHeight;
  BrowserPanel->setVisible(show);
  if (show && !SlideShowPanel->isHidden()) PrjSplitter->setSizes({t.BrowserHeight, t.StripHeight});
}

void TMainForm::SyncPathPanel() {
  if (!FileListScrollBox->isVisible()) return;
  QStringList paths;
  for (int i = 0; i < FilesView->Count(); ++i)
    paths.push_back(vl::ToDisplayQString(FilesView->Items(i)->GetMediaFilePath()));
  bool same = FileListBox->count() == paths.size();
  for (int i = 0; same && i < paths.size(); ++i) same = FileListBox->item(i)->text() == paths[i];
  if (same) return;
  FileListBox->clear();
  FileListBox->addItems(paths);
}

void TMainForm::ProjectViewCreated(TPrjView& view) {
  auto* layout = static_cast<QVBoxLayout*>(SlideShowPanel->layout());
  if (layout->indexOf(&view.List()) < 0) layout->addWidget(&view.List());
  documentNotices_ = view.Document().Listen([this](const TProjectNotice& notice) {
    if (notice.Kind == TProjectNotice::TKind::Edited || notice.Kind == TProjectNotice::TKind::Replaced)
      RefreshUI();
  });
  view.OnHint = [this](const std::string& hint) { StatusBar->SetHintText(hint); };
  // A project's thumbnails are made in idle passes after it shows; the status bar counts them down.
  view.OnIdleWorkPending = [this] { host_.Idle().Kick(); };
  view.OnThumbnailsLeft = [this](int left) {
    StatusBar->SetHintText(left > 0 ? "Loading slide thumbnails... (" + std::to_string(left) + " left)" : "");
  };
  if (view.IdleWorkActive()) {
    view.OnThumbnailsLeft(view.ThumbnailsLeft());
    host_.Idle().Kick();
  }
  view.OnMediaFileUsed = [this](const std::string& path) {
    if (TVL_BrowseViewScrollBox* browser = ActiveBrowserList()) browser->MarkUsed(path);
  };
  view.List().OnSelectionChanged = [this] { RefreshUI(); };
  WireAutoPreview(view.List());
  view.OnItemDoubleClick = [this](TVLNodeIconView&) { ThumbnailDoubleClicked(); };
  view.List().ItemPopupMenu = Popups->PrjThumbnailPopupMenu;
  view.List().ListPopupMenu = Popups->ProjectPopupMenu;
  view.SetSlidesPerRow(host_.Prefs().MaxRows());
  Actions->Action(TCommandId::ViewProjectWindow)->setChecked(true);
  ShowStrip(true);
  // The height the user left the strip at, else one row of slides with room for the scroll bar;
  // the browsers keep the rest.
  const int total = PrjSplitter->height();
  const int strip = vl::strip::StripPanelHeight(stripHeight_, view.StripHeight(), total);
  if (total > strip) PrjSplitter->setSizes({total - strip, strip});
  StatusBar->SetModified(false);
}

void TMainForm::ProjectClosed() {
  dialogCommands_->ProjectClosed();
  ShowStrip(false);
  FilesView->ClearUsedMarks();
  Repository->ClearUsedMarks();
  StatusBar->SetModified(false);
}

void TMainForm::ScheduleUsedMarks() {
  if (usedMarksPending_) return;
  usedMarksPending_ = true;
  QTimer::singleShot(0, this, [this] {
    usedMarksPending_ = false;
    RemarkUsedFiles();
  });
}

void TMainForm::RemarkUsedFiles() {
  // The browser on show; the other is marked anew when its page is shown.
  TVL_BrowseViewScrollBox* browser = ActiveBrowserList();
  if (browser == nullptr) return;
  const TPrjView* project = ProjectView();
  if (project == nullptr || project->Destroying()) {
    browser->ClearUsedMarks();
    return;
  }
  browser->RemarkUsed(project->MediaFiles());
}

void TMainForm::ShowStrip(bool show) {
  SlideShowPanel->setVisible(show);
}

std::string TMainForm::CurrentFolder() const {
  const QModelIndex current = FolderTree->currentIndex();
  return current.isValid() ? vl::FromDisplayQString(FolderModel->filePath(current)) : std::string();
}

bool TMainForm::GoToFolder(const std::string& folder) {
  std::error_code error;
  if (folder.empty() || !std::filesystem::is_directory(folder, error)) return false;
  const QModelIndex index = FolderModel->index(vl::ToDisplayQString(folder));
  if (!index.isValid()) return false;
  FolderTree->setCurrentIndex(index);
  FolderTree->scrollTo(index);
  FolderTree->expand(index);
  return true;
}

void TMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (shownOnce_) return;
  shownOnce_ = true;
  FormShow();
}

void TMainForm::FormShow() {
  TPrjJobLog& log = PrjJobLog();
  log.LogProcEntry("TMainForm", "FormShow", 2);
  try {
    log.LogAction("Restoring old layout", 2);
    // The window's bounds were restored before it was shown; its panels are now.
    const int treeWidth = PrjRegistry().TreePanelWidth;
    if (treeWidth != -1) {
      // A stored width is outside input: keep both panels usable whatever it says.
      const int total = std::max(2 * kMinPanel, TreeSplitter->width());
      const int left = std::clamp(treeWidth, kMinPanel, total - kMinPanel);
      TreeSplitter->setSizes({left, total - left});
    }
    if (const int height = PrjRegistry().PreviewPanelHeight; height != -1)
      PreviewDock->SetPanelHeight(height);
    // The explorer folder opens at its stored width (outside input too: kept to a usable range).
    if (const int listWidth = PrjRegistry().ShellListWidth; listWidth != -1)
      shellListWidth_ = std::clamp(listWidth, kMinPanel, 4096);
    stripHeight_ = PrjRegistry().StripHeight;
    if (TSplashScreen* splash = OpenSplashScreen()) {
      splash->raise();
      splash->repaint();
    }
    setUpdatesEnabled(false);
    log.LogAction("Create templates", 2);
    Templates->AddTemplates();
    log.LogAction("Use old location", 2);
    Preferences& prefs = host_.Prefs();
    const std::string folder = StartupFolderFor(prefs.StartupFolder(), ksEssentials().AppDir());
    if (!GoToFolder(folder)) GoToFolder(ksEssentials().AppDir());
    prefs.SetStartupFolder(CurrentFolder());
    log.LogAction("Auto open or new", 2);
    const std::string last = prefs.LastProject();
    std::error_code error;
    switch (StartupProjectStep(prefs.LoadLastProjectAtStartup(), last,
                               std::filesystem::is_regular_file(last, error),
                               prefs.AutoCreateProjectAtStartup())) {
      case TStartupProject::OpenLast:
        vl::PostMessage(this, kOpenLastProjectMessage);
        break;
      case TStartupProject::CreateNew:
        vl::PostMessage(this, kNewProjectMessage);
        break;
      case TStartupProject::Nothing:
        break;
    }
    vl::PostMessage(this, kOfferRecoveryMessage);
    setUpdatesEnabled(true);
    RefreshUI();
    StatusBar->SetHintText("Ready");
  } catch (const std::exception& e) {
    setUpdatesEnabled(true);
    QCoreApplication::exit(1);
    AppError().RuntimeError("Failed during init (" + std::string(e.what()) + ")", "TMainForm.FormShow");
  }
  log.LogProcExit("TMainForm", "FormShow", 2);
  startupDone_ = true;
  if (TSplashScreen* splash = OpenSplashScreen()) splash->StartupComplete();
}

bool TMainForm::event(QEvent* event) {
  if (event->type() == vl::PostedMessage::EventType()) {
    switch (static_cast<vl::PostedMessage*>(event)->Message()) {
      case kFolderChangedMessage:
        FolderChanged();
        break;
      case kViewFullscreenMessage:
        Actions->Action(TCommandId::ViewFullscreen)->trigger();
        break;
      case kViewThumbnailMessage:
        Actions->Action(TCommandId::ViewThumbnail)->trigger();
        break;
      case kOpenLastProjectMessage:
        host_.Documents().OpenFile(host_.Prefs().LastProject());
        RefreshUI();
        break;
      case kNewProjectMessage:
        Actions->Action(TCommandId::PrjNew)->trigger();
        break;
      case kOfferRecoveryMessage:
        OfferRecoveryCopies([this](const TRecoveryCopy& copy) {
          const bool opened = host_.Documents().OpenRecoveryCopy(copy);
          RefreshUI();
          return opened;
        });
        break;
      case TEditorModelHost::kProjectChangedMessage: {
        // The notice comes after the change, and a list sends it when its flag is cleared as well:
        // the panel shows what the open project says now (a project that failed to load and was
        // closed meanwhile shows nothing).
        if (auto* host = dynamic_cast<TEditorModelHost*>(vl::Host())) host->ChangedNoticeTaken();
        const TPrjView* view = ProjectView();
        StatusBar->SetModified(view != nullptr && view->Document().GetModified());
        ScheduleUsedMarks();
        break;
      }
      case TEditorModelHost::kProjectNotModifiedMessage:
        StatusBar->SetModified(false);
        ScheduleUsedMarks();
        break;
      default:
        break;
    }
    return true;
  }
  return QMainWindow::event(event);
}

void TMainForm::ShowExplorerFolder(bool show) {
  // The action has already flipped its check mark; the rule works from the state before.
  const bool wasShown = !show;
  // A hidden list has no width in its splitter: the width it had (or will get) is kept here.
  if (wasShown) shellListWidth_ = std::max(kMinPanel, ShellList->width());
  const TExplorerToggle t = ToggleExplorerFolder(wasShown, explorerFolderWidth_, shellListWidth_,
                                                 ExplorerSplitter->handleWidth(), FolderTreePanel->width());
  explorerFolderWidth_ = t.StoredWidth;
  QList<int> sizes = TreeSplitter->sizes();
  if (sizes.size() >= 2) {
    const int total = sizes[0] + sizes[1];
    sizes[0] = std::clamp(t.TreePanelWidth, 0, total);
    sizes[1] = total - sizes[0];
    TreeSplitter->setSizes(sizes);
  }
  ShellList->setVisible(t.Shown);
  ArrangeTreePanel();
  if (t.Shown) ExplorerSplitter->setSizes({std::max(0, sizes.value(0) - t.StoredWidth), shellListWidth_});
  RefreshUI();
}

QWidget* TMainForm::DockPreview(QWidget* control) {
  QWidget* panel = nullptr;
  if (control) {
    Actions->Action(TCommandId::ViewPreviewWindow)->setChecked(true);
    ArrangeTreePanel();
    panel = PreviewDock->Dock(*control, viewerActions_->PopupMenuWhenDocked());
  } else {
    PreviewDock->Undock();
  }
  RefreshUI();
  return panel;
}

void TMainForm::ShowDefaultViewItem() {
  const TCommandId id =
      host_.Prefs().FullscreenPreviewDefault() ? TCommandId::ViewFullscreen : TCommandId::ViewThumbnail;
  // The pop-ups take the default over from this menu each time they are filled.
  ThumbnailMenu->setDefaultAction(Actions->Action(id));
}

void TMainForm::ThumbnailDoubleClicked() {
  vl::PostMessage(this,
                  host_.Prefs().FullscreenPreviewDefault() ? kViewFullscreenMessage : kViewThumbnailMessage);
}

// A template slide never opened has nothing to show yet: View/Play opens it in the slide editor, as
// Edit Contents does, which gives it its objects.
bool TMainForm::OpensInSlideEditor(const TVLNodeIconView* item) {
  return item != nullptr && vl::viewers::IsUneditedSlide(item->NodeData());
}

void TMainForm::ViewCurrentThumbnail(bool fullScreen) {
  const TVL_ListViewScrollBox* list = ActiveListView();
  TVLNodeIconView* current = list ? list->CurrentItem() : nullptr;
  if (current == nullptr) return;
  if (OpensInSlideEditor(current)) {
    dialogCommands_->EditContents();
    return;
  }
  if (fullScreen) {
    viewerActions_->FloatingWindowAction->setChecked(false);
    viewerActions_->FullScreenAction->setChecked(true);
  }
  current->ViewNode();
}

void TMainForm::PlayAudio(const TVLNodeData& node) {
  try {
    audioPreview_->Play(node.ResolvedMediaPath());
  } catch (const EMCIDeviceError&) {
    ReportLoopException(std::current_exception());
  }
}

void TMainForm::FreePreviewerUnlessDeleting() {
  if (!DeletingFromPreviewer) viewerActions_->FreePreviewer();
}

void TMainForm::ArrangeTreePanel() {
  const bool tree = Actions->Action(TCommandId::ViewFolderTree)->isChecked();
  FolderTree->setVisible(tree);
  PreviewDock->Arrange(tree, Actions->Action(TCommandId::ViewExplorerFolder)->isChecked(),
                       Actions->Action(TCommandId::ViewPreviewWindow)->isChecked());
}

void TMainForm::FolderChanged() {
  const std::string folder = CurrentFolder();
  ShellList->SetFolder(folder);
  if (!folder.empty())
    FilesView->SetFolder(folder, Actions->Action(TCommandId::IncludeSubFolders)->isChecked());
  RefreshUI();
}

void TMainForm::closeEvent(QCloseEvent* event) {
  // A modified project is offered for saving; Cancel or a failed save keeps the window.
  if (!closed_ && !host_.Documents().Handler().CloseQuery()) {
    event->ignore();
    return;
  }
  if (!closed_) FormClose();
  closed_ = true;
  event->accept();
}

void TMainForm::CloseOnStopRequest() {
  if (closed_) return;
  TPrjJobLog& log = PrjJobLog();
  log.LogAction("Stop requested by the system", 1);
  {
    try {
      if (const std::optional<TRecoveryCopy> copy = host_.Documents().KeepForRecovery()) {
        log.LogAction("Unsaved changes kept in " + copy->File, 1);
        std::fprintf(stderr, "Vellumark: the unsaved changes were kept in \"%s\".\n", copy->File.c_str());
      }
    } catch (const std::exception& e) {
      // Nobody may be there to read a box: the log and the terminal are told.
      log.LogAction("Unsaved changes lost: " + std::string(e.what()), 1);
      std::fprintf(stderr, "Vellumark: the unsaved changes could not be kept: %s\n", e.what());
    }
  }
  FormClose();
  closed_ = true;
  hide();
}

void TMainForm::FormClose() {
  TPrjJobLog& log = PrjJobLog();
  log.LogProcEntry("TMainForm", "FormClose", 2);
  Preferences& prefs = host_.Prefs();
  if (prefs.SaveStartupFolderAtExit()) prefs.SetStartupFolder(CurrentFolder());
  prefs.SetLastProject(host_.Documents().LastProjectFile());
  prefs.Save();
  FormViewController->Snapshot();
  // The tree's stored width excludes the explorer folder: it is hidden first.
  if (Actions->Action(TCommandId::ViewExplorerFolder)->isChecked())
    Actions->Action(TCommandId::ViewExplorerFolder)->trigger();
  TPrjRegistry& registry = PrjRegistry();
  registry.TreePanelWidth = TreeSplitter->sizes().value(0, kDesignedTreeWidth);
  registry.ShellListWidth = shellListWidth_;
  registry.PreviewPanelHeight = PreviewDock->PanelHeight();
  // With the browser hidden the strip fills the window; the height kept is the one it comes back to.
  if (BrowserPanel->isHidden() && SavedStripHeight > 0)
    stripHeight_ = SavedStripHeight;
  else if (SlideShowPanel->isVisible())
    stripHeight_ = PrjSplitter->sizes().value(1, stripHeight_);
  registry.StripHeight = stripHeight_;
  registry.Save();
  audioPreview_->Stop();
  viewerActions_->FreePreviewer();
  // Already asked: the project goes without a second question.
  host_.Documents().Handler().DoClose();
  log.LogProcExit("TMainForm", "FormClose", 2);
}

void TMainForm::ShowPreferences(const std::string& page) {
  Preferences& prefs = host_.Prefs();
  if (page == "Slide &Previewer") prefs.Form().ShowPage(prefs.Form().PreviewerTabSheet);
  const TThumbSize size = prefs.ThumbnailSize();
  const bool icons = prefs.ShowAssociatedIcons();
  const int style = prefs.ThumbnailStyle();
  if (prefs.Form().exec() != QDialog::Accepted) return;
  ShowDefaultViewItem();
  if (prefs.ThumbnailSize() != size || prefs.ShowAssociatedIcons() != icons ||
      prefs.ThumbnailStyle() != style)
    ThumbnailLookChanged();
  else
    ApplyThumbnailSettings();  // "Show real graphics" holds for every frame thumbnailed from now on
  if (TPrjView* view = ProjectView()) {
    view->SetSlidesPerRow(prefs.MaxRows());
    view->Layout();
  }
  viewerActions_->PreferencesChanged();
}

void TMainForm::ThumbnailLookChanged() {
  ApplyThumbnailSettings();
  if (TPrjView* view = ProjectView()) {
    // The strip's views are made anew from the nodes in memory, as they are: nothing is written or
    // read back, and the project stays as modified as it was.
    view->RebuildViews();
  }
  FilesView->Rebuild();
}

void TMainForm::ShowAbout() {
  std::unique_ptr<QWidget> form = FormFactory().CreateFormByName("TAboutForm");
  if (!form) return;
  auto* dialog = dynamic_cast<QDialog*>(form.get());
  if (!dialog) return;
  form.release();
  ShowModalAndFree(std::unique_ptr<QDialog>(dialog), "");
}

namespace {
// A new form of the class registered under the name, as the type the caller works with; null when
// the name is unknown or stands for another class.
template <class Form>
std::unique_ptr<Form> CreateForm(const char* className) {
  std::unique_ptr<QWidget> widget = FormFactory().CreateFormByName(className);
  auto* form = dynamic_cast<Form*>(widget.get());
  if (form == nullptr) return nullptr;
  widget.release();
  return std::unique_ptr<Form>(form);
}
}  // namespace

std::function<void(const vl::Bitmap32&)> TMainForm::ViewInPreviewer() {
  return [this](const vl::Bitmap32& picture) { viewerActions_->ViewBitmap(picture); };
}

void TMainForm::AdjustPicture(const std::string& file) {
  std::unique_ptr<TAdjustForm> form = CreateForm<TAdjustForm>("TAdjustForm");
  if (!form) return;
  form->setWindowTitle("Adjust Picture");
  form->SetMediaFile(file);
  // The item may go while the dialog is open (a folder rebuild): the pointer tells.
  QPointer<TVLNodeIconView> item = ActiveListView()->CurrentItem();
  form->OnOriginalReplaced = [item] {
    if (item) item->RefreshThumbnail();
  };
  form->OnBigView = ViewInPreviewer();
  form->exec();
}

void TMainForm::CropPicture(const std::string& file) {
  std::unique_ptr<TCropForm> form = CreateForm<TCropForm>("TCropForm");
  if (!form) return;
  form->setWindowTitle("Crop Picture");
  QPointer<TVLNodeIconView> item = ActiveListView()->CurrentItem();
  form->OnOriginalReplaced = [item] {
    if (item) item->RefreshThumbnail();
  };
  form->ViewBitmap = ViewInPreviewer();
  form->LoadPicture(file);
  form->exec();
}

void TMainForm::ShowExifInformation(const std::string& file) {
  ExifCommandExecute(file, "IPTC/EXIF File Information", this);
}

void TMainForm::ChangeWallpaper() {
  std::unique_ptr<TWallPaperForm> form = CreateForm<TWallPaperForm>("TWallPaperForm");
  if (!form) return;
  form->setWindowTitle("Change Desktop Wallpaper");
  form->ViewBitmap = ViewInPreviewer();
  form->exec();
}

void TMainForm::RunNewProjectWizard() {
  std::unique_ptr<QDialog> form = CreateForm<QDialog>("TNewPrjWizForm");
  if (form) form->exec();
}

bool TMainForm::RenderCurrentThumbnail(const std::string& file) {
  TVLNodeData* node = CurrentNode();
  if (node == nullptr) return false;
  const int kind = node->GetKind();
  if (kind != TVLNodeData::KindMenu && kind != TVLNodeData::KindImage && kind != TVLNodeData::KindFrame)
    return false;
  TGfxMachine& machine = GfxMachine();
  machine.ResetImage();
  std::unique_ptr<TInBitmap> picture = node->CreateBitmap(false);
  if (!picture || picture->Empty()) return false;
  machine.SetCurrent(std::move(picture));
  machine.SaveToFile(file, true, -1);
  return true;
}

void TMainForm::PreviewProject(const std::vector<int>& selected) {
  TPrjView* view = ProjectView();
  if (view == nullptr) return;
  vl::TPreviewRun run;
  run.Program = host_.ViewerProgram();
  run.Runner = PreviewRunner;
  run.Repaint = [this] { repaint(); };
  run.StopAudio = [this] { audioPreview_->Stop(); };
  run.RunProject(view->Project(), selected, "Run");
}

void TMainForm::PreviewFolder() {
  vl::TPreviewRun run;
  run.Program = host_.ViewerProgram();
  run.Runner = PreviewRunner;
  run.Repaint = [this] { repaint(); };
  run.StopAudio = [this] { audioPreview_->Stop(); };
  std::vector<const TVLNodeData*> items;
  for (int i = 0; i < FilesView->Count(); ++i)
    if (const TVLNodeData* node = FilesView->Items(i)->NodeData()) items.push_back(node);
  // The show fills the screen the window is on, in device pixels.
  const QScreen* display = screen();
  const QSize size = display->size() * display->devicePixelRatio();
  run.RunFolder(items, size.width(), size.height(), "Run Folder as a Slide Show");
}
