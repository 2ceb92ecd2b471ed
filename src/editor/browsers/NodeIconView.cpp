/*
 * Paints and handles the icon view shared by every node kind. The widget holds a node, a caption
 * and a thumbnail, with selected, focus, used and scaled marks, and paints them by a layout worked
 * out from its size and marks. Subclasses answer LoadThumbnail and BuiltInThumbnailIndex.
 * UpdateThumbnail keeps LoadThumbnail's answer, so RefreshThumbnail repaints only when a new
 * thumbnail was made. Mouse presses and releases go to the owning list's selection rules, double
 * clicks and changes go to callbacks or to the shared NodeViewActions table, and context menus ask
 * the list for its item menu.
 */
#include "editor/browsers/NodeIconView.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QThread>

#include "editor/base/MsgDlg_Prj.h"
#include "editor/browsers/DesktopOpen.h"
#include "editor/browsers/IconArtwork.h"
#include "editor/browsers/ListViewScrollBox.h"
#include "editor/browsers/ThumbnailMaker.h"
#include "model/NodeData_Prj.h"
#include "pool/Assert.h"
#include "pool/ShownText.h"

using namespace vl::browsers;

TNodeViewActions& NodeViewActions() {
  // This function-local static gives one action table for the process, built on first use, which
  // callers fill with their hooks.
  static TNodeViewActions actions;
  return actions;
}

TVLNodeIconView::TVLNodeIconView(QWidget* parent) : QWidget(parent) {
  // Opaque painting holds because paintEvent fills the whole rectangle first. NoFocus leaves the
  // keyboard with the list.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
  const ThumbnailSettings& settings = Thumbnails();
  // The starting size comes from the settings through ClampedThumbnailSize. Layout later fits
  // everything into whatever the current size is.
  resize(ClampedThumbnailSize(settings.ViewSize.width(), settings.ViewSize.height()));
}

TVLNodeIconView::~TVLNodeIconView() = default;

void TVLNodeIconView::AttachNode(TVLNodeData* node, bool owned) {
  // A view takes a node only once. With owned set, ownedNode_ takes the node; otherwise the caller
  // must keep the node alive while the view uses it.
  VL_ASSERT(node_ == nullptr, "The icon view shows a node already");
  VL_ASSERT(node != nullptr, "An icon view needs a node");
  node_ = node;
  if (owned) ownedNode_.reset(node);
}

void TVLNodeIconView::ShowNode() {
  // SetFileInfo first sets the caption to the file name, then SetCaption replaces it with the
  // node's signature, which is what stays shown.
  SetFileInfo(node_->GetMediaFilePath());
  SetCaption(node_->GetSignature());
}

void TVLNodeIconView::SetFileInfo(const std::string& path) {
  // Both slash kinds count, so "C:\pics\a.png" gives "a.png". With no slash the whole path is the
  // caption and the tool tip is cleared.
  const std::size_t slash = path.find_last_of("/\\");
  caption_ = slash == std::string::npos ? path : path.substr(slash + 1);
  setToolTip(caption_ != path ? vl::ShownToolTip(path) : QString());
  // The associated-icon hook gives a first picture before any thumbnail loads. A null image leaves
  // the current picture.
  if (!path.empty() && vl::browsers::Thumbnails().AssociatedIcon) {
    QImage icon = vl::browsers::Thumbnails().AssociatedIcon(path);
    if (!icon.isNull()) SetThumbnail(std::move(icon));
  }
  if (node_->GetMediaFilePath() != path) node_->SetMediaFilePath(path);
}

void TVLNodeIconView::SetCaption(const std::string& text) {
  caption_ = text;
  update();
}

std::string TVLNodeIconView::GetMediaFilePath() const {
  return node_->GetMediaFilePath();
}

std::string TVLNodeIconView::MediaFile() const {
  // A node with an owner answers its resolved path; a node with no owner answers its stored path
  // as it is.
  return node_->GetOwner() != nullptr ? node_->ResolvedMediaPath() : node_->GetMediaFilePath();
}

bool TVLNodeIconView::IsInProjectList() const {
  return list_ != nullptr && list_->IsProjectList();
}

void TVLNodeIconView::SetThumbnail(QImage picture) {
  // Thumbnails are made on worker threads; only their outcome may reach a view, on its own thread.
  VL_ASSERT(QThread::currentThread() == thread(), "A thumbnail was set off the view's thread");
  thumbnail_ = std::move(picture);
  update();
}

void TVLNodeIconView::SetSelected(bool on) {
  if (selected_ == on) return;
  selected_ = on;
  // Selecting a view also scrolls it into sight in its list; the flag is only acted on when it
  // changes.
  if (on && list_ != nullptr) list_->ensureWidgetVisible(this, 0, 0);
  update();
}

void TVLNodeIconView::SetFocusMark(bool on) {
  if (focusMark_ == on) return;
  focusMark_ = on;
  update();
}

void TVLNodeIconView::SetUsedInProject(bool on) {
  if (usedInProject_ == on) return;
  usedInProject_ = on;
  update();
}

void TVLNodeIconView::NotifyChanged() {
  if (OnChanged) OnChanged(*this);
}

// Success calls the OnChanged hook, which with ForwardIconViewEvents and no handler reloads the
// thumbnail. The method answers true either way.
bool TVLNodeIconView::EditNode() {
  const std::string path = MediaFile();
  if (OpenWithDesktop(path)) {
    NotifyChanged();
  } else {
    PrjMsgViewer().Error("Unable to start associated program for file: \"" + path + "\".");
  }
  return true;
}

void TVLNodeIconView::UpdateThumbnail() {
  // Stores whether a new thumbnail was made. Cached and missing pictures already schedule their
  // own update through SetThumbnail.
  thumbnailChanged_ = LoadThumbnail();
}

void TVLNodeIconView::RefreshThumbnail() {
  UpdateThumbnail();
  // repaint paints at once instead of queuing the paint as update does.
  if (thumbnailChanged_) repaint();
}

int TVLNodeIconView::TextHeight() const {
  return QFontMetrics(font()).height();
}

IconLayout TVLNodeIconView::Layout() const {
  IconMarks marks;
  marks.OneToOne = !scaled_;
  marks.Used = usedInProject_;
  // A view without a node shows no shortcut mark.
  marks.ShortCut = node_ != nullptr && node_->GetShortCut();
  marks.InSubfolder = inSubfolder_;
  // With no thumbnail, the built-in picture's size is laid out, which matches what paintEvent
  // draws.
  const QSize picture = thumbnail_.isNull() ? BuiltInThumbnailSize() : thumbnail_.size();
  return LayoutIcon(size(), TextHeight(), picture, MarkSize(), marks);
}

void TVLNodeIconView::DrawEdge(QPainter& painter, IconEdge edge) const {
  if (edge == IconEdge::None) return;
  const QPalette& pal = palette();
  const QColor light = pal.color(QPalette::Light), mid = pal.color(QPalette::Mid);
  const QColor dark = pal.color(QPalette::Dark), shadow = pal.color(QPalette::Shadow);
  const QColor midlight = pal.color(QPalette::Midlight);
  // Outer ring then inner ring, each as (top-left colour, bottom-right colour).
  QColor outerTL = mid, outerBR = light, innerTL = light, innerBR = mid;  // etched
  // Raised lights the top-left and darkens the bottom-right. Sunken darkens the inner top-left.
  // Any other edge keeps the etched colours.
  if (edge == IconEdge::Raised) {
    outerTL = midlight, outerBR = shadow, innerTL = light, innerBR = dark;
  } else if (edge == IconEdge::Sunken) {
    outerTL = mid, outerBR = light, innerTL = shadow, innerBR = midlight;
  }
  // Each ring draws top and left in one colour and bottom and right in the other. The second ring,
  // one pixel in, makes the border two pixels deep.
  const auto ring = [&painter](QRect r, const QColor& tl, const QColor& br) {
    painter.setPen(tl);
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(br);
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
  };
  ring(rect(), outerTL, outerBR);
  ring(rect().adjusted(1, 1, -1, -1), innerTL, innerBR);
}

void TVLNodeIconView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const IconColors colors = IconStyleColors(Thumbnails().Style, selected_, palette());
  // Filling the whole rectangle is what keeps the opaque-paint attribute true.
  painter.fillRect(rect(), colors.Background);
  DrawEdge(painter, colors.Edge);

  const IconLayout layout = Layout();
  // A negative position means the layout leaves that mark out.
  if (layout.OneToOneX >= 0)
    painter.drawImage(layout.OneToOneX, layout.MarksTop, MarkPicture(IconMark::OneToOne));
  if (layout.UsedX >= 0) painter.drawImage(layout.UsedX, layout.MarksTop, MarkPicture(IconMark::Used));
  if (layout.ShortCutX >= 0)
    painter.drawImage(layout.ShortCutX, layout.MarksTop, MarkPicture(IconMark::ShortCut));
  if (layout.RecurseX >= 0)
    painter.drawImage(layout.RecurseX, layout.MarksTop, MarkPicture(IconMark::Recurse));

  std::string text = vl::ShownText(caption_);
  // Project lists number their items from 1 by position, so the third item gets "(3) ".
  // IndexOfView searches the list on each paint.
  if (IsInProjectList()) text = "(" + std::to_string(list_->IndexOfView(this) + 1) + ") " + text;
  QFont captionFont = font();
  captionFont.setBold(selected_);
  painter.setFont(captionFont);
  const QFontMetrics metrics(captionFont);
  // shownCaption_ is given the caption width, the font in use and a pixel measure for strings, and
  // answers the text to draw.
  const std::string& shown = shownCaption_.Get(
      text, layout.Caption.width(), captionFont,
      [&metrics](const std::string& s) { return metrics.horizontalAdvance(QString::fromStdString(s)); });
  painter.setPen(colors.Text);
  painter.drawText(layout.Caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextExpandTabs,
                   QString::fromStdString(shown));
  // The dotted frame needs the view to be selected, current, and in a list that holds the keyboard
  // focus. That is why the list repaints its selected items when the focus changes.
  if (selected_ && focusMark_ && list_ != nullptr && list_->hasFocus()) {
    painter.setPen(QPen(colors.Text, 1, Qt::DotLine));
    painter.drawRect(layout.Caption.adjusted(0, 0, -1, -1));
  }

  // Without a thumbnail, the built-in picture is drawn at its own size; a thumbnail is scaled into
  // the picture rectangle.
  if (thumbnail_.isNull()) {
    painter.drawImage(layout.Picture.topLeft(), BuiltInThumbnail(BuiltInThumbnailIndex()));
  } else {
    painter.drawImage(layout.Picture, thumbnail_);
  }
}

void TVLNodeIconView::mouseReleaseEvent(QMouseEvent* event) {
  // The height of the left release is kept for the double click that follows, which uses it to
  // tell a caption hit from a picture hit.
  if (event->button() == Qt::LeftButton) lastMouseUpY_ = event->position().toPoint().y();
  if (list_ != nullptr) list_->ItemReleased(*this, event->button());
  QWidget::mouseReleaseEvent(event);
}

void TVLNodeIconView::mousePressEvent(QMouseEvent* event) {
  // Accepting keeps the press from reaching the list, whose own press handler would clear the
  // selection.
  if (list_ != nullptr) list_->ItemPressed(*this, event->button(), event->modifiers());
  event->accept();
}

void TVLNodeIconView::mouseDoubleClickEvent(QMouseEvent* event) {
  // Example: with a height of 100 and a text height of 16, a release at y 83 or below counts as a
  // click on the caption.
  if (lastMouseUpY_ > height() - TextHeight() - 2) {
    // A double click on the caption line asks for the settings; the next one starts afresh.
    lastMouseUpY_ = -1;
    if (NodeViewActions().EditSettings) NodeViewActions().EditSettings(*this);
    return;
  }
  if (OnDoubleClick) OnDoubleClick(*this);
  event->accept();
}

void ForwardIconViewEvents(TVLNodeIconView& view, const TVLIconViewHandler& onDoubleClick,
                           const TVLIconViewHandler& onChanged) {
  // The lambdas hold references to the handlers, so both handlers must outlive any call to these
  // callbacks.
  view.OnDoubleClick = [&onDoubleClick](TVLNodeIconView& item) {
    if (onDoubleClick) onDoubleClick(item);
  };
  view.OnChanged = [&onChanged](TVLNodeIconView& item) {
    // With no handler, a change reloads the thumbnail and repaints if a new one was made.
    if (onChanged)
      onChanged(item);
    else
      item.RefreshThumbnail();
  };
}

void TVLNodeIconView::contextMenuEvent(QContextMenuEvent* event) {
  // The list's item pop-up; without one the list's own menu answers.
  if (list_ != nullptr && list_->PopupItemMenu(event->globalPos())) {
    event->accept();
    return;
  }
  // An ignored event goes on to the parent widget, the canvas, and from there to the list.
  event->ignore();
}
