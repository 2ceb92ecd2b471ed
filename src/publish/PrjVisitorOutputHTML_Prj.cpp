/*
 * Writes one HTML page per slide and per menu during the publishing walk. Each visit runs through
 * BuildPage: BeginPage works out where "next" leads, starts the document and puts in any pending
 * sound; a builder adds the content; EndPage writes the file and remembers it as the previous
 * page. PrevLink, NextLink, PendingSound and Document carry state from one node to the next, so
 * nodes must be visited in project order. A menu page sets MenuPageLink on each slide it lists,
 * and that slide's later page uses it for its menu button. Menu cells are either a linked
 * thumbnail or a template filled by placeholder replacement.
 */
#include "publish/PrjVisitorOutputHTML_Prj.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "model/Defs_Prj.h"
#include "model/ImageNodes_Prj.h"
#include "model/MediaObject_VL.h"
#include "model/PrjDataSaved_Prj.h"
#include "model/SlideNodes_Prj.h"
#include "model/gfx/GraphicMachine_Prj.h"
#include "pool/ApplicationTitle.h"
#include "pool/Assert.h"
#include "pool/AtomicFile.h"
#include "pool/DialogService.h"
#include "pool/ProfileFile.h"
#include "pool/kestroError.h"
#include "pool/kestroEssentials.h"
#include "publish/HTMLStream_VL.h"

namespace {

// The maker's short name, which the pages name as their generator with the application's title.
constexpr const char* kMakerShortName = "kestro";

// Paragraph alignments of the document model.
constexpr std::uint8_t kAlignCenter = 2;
constexpr std::uint8_t kAlignRight = 3;

// Cuts after the last "/" or "\", so names stored with either separator work: "a\b/c.jpg" gives
// "c.jpg".
std::string FileNameOf(const std::string& path) {
  const std::size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string PageOf(const std::string& outputName) {
  return outputName + ".html";
}

// Every line end (CR LF, LF or CR) as CR LF, and one at the end.
std::string WithCrLfLines(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16 + 2);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch == '\r' || ch == '\n') {
      out += "\r\n";
      // A CR directly followed by LF is one line end: "a\r\nb" keeps one break, while "a\n\rb"
      // gets two.
      if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += ch;
    }
  }
  // An empty text becomes just "\r\n", and a text that already ends in a line end gets no second
  // one.
  if (out.size() < 2 || out.compare(out.size() - 2, 2, "\r\n") != 0) out += "\r\n";
  return out;
}

// Reads in binary mode, so line ends reach WithCrLfLines unchanged. Only a read error (badbit)
// raises here; an empty file gives an empty text.
std::string ReadWholeFile(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) throw EFOpenError("Cannot open file \"" + fileName + "\"");
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw EFOpenError("Cannot read file \"" + fileName + "\"");
  return text.str();
}

// The size of a written picture, loaded back into the image machine to measure it.
vl::Point PictureSize(const std::string& fileName) {
  // Uses the shared image machine and empties it afterwards, so the measured picture is not left
  // as the current image. If nothing loads, the size is 0 x 0.
  TGfxMachine& machine = GfxMachine();
  machine.LoadFromFile(fileName);
  const vl::Point size{machine.Current ? machine.Current->Width() : 0,
                       machine.Current ? machine.Current->Height() : 0};
  machine.ResetImage();
  return size;
}

// A link as it stands in an attribute whose text the document model escapes itself: percent-encoded
// like any link, its "&" left for the model to write as "&amp;".
std::string UrlAsText(const std::string& url) {
  // For example, an encoded "p.html?a=1&amp;b=2" becomes "p.html?a=1&b=2". Every other character
  // is copied as it is.
  const std::string encoded = HTMLEncodeUrl(url);
  std::string out;
  for (std::size_t pos = 0; pos < encoded.size();) {
    if (encoded.compare(pos, 5, "&amp;") == 0) {
      out += '&';
      pos += 5;
    } else {
      out += encoded[pos++];
    }
  }
  return out;
}

bool IsMenu(const TVLNodeData* node) {
  return dynamic_cast<const TMenuNodeData*>(node) != nullptr;
}

// A null node, a menu, a node that is not a picture node or one hidden from menus is not listed;
// menus are ruled out before the picture-node test.
bool IsListedSlide(const TVLNodeData* node) {
  return node != nullptr && !IsMenu(node) && dynamic_cast<const TImageNodeData*>(node) != nullptr &&
         !node->GetHideInMenu();
}

std::unique_ptr<THTMLImage> MakeButtonPicture(const std::string& picture, const std::string& label) {
  auto image = std::make_unique<THTMLImage>(picture, label);
  image->Border = 0;
  return image;
}

// An empty link gives the placeholder picture with no anchor, so the bar always holds four
// buttons.
std::unique_ptr<THTMLBase> MakeButton(const std::string& link, const std::string& picture,
                                      const std::string& label) {
  if (link.empty()) return MakeButtonPicture("None.GIF", "-");
  auto anchor = std::make_unique<THTMLAnchor>(link);
  anchor->Add(MakeButtonPicture(picture, label));
  return anchor;
}

// Narrows a 64-bit width to int within plus or minus one billion, so a large or negative result
// never wraps in the cast.
int ClampedInt(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, -1000000000, 1000000000));
}

}  // namespace

// List order decides matches: "%LabelColor" comes before "%Label". The file size is clamped at 0
// and divided down to whole kilobytes: 1536 bytes gives "1 KB" and 1023 gives "0 KB".
std::vector<std::pair<std::string, std::string>> MenuTemplatePlaceholders(const TMenuCellValues& values) {
  const std::string cellWidth = std::to_string(values.CellWidth);
  return {
      {"%TotalWidth", cellWidth},
      {"%ThumbWidth", cellWidth},
      {"%ImageWidth", std::to_string(values.ImageWidth)},
      {"%ImageHeight", std::to_string(values.ImageHeight)},
      {"%Description", HTMLEncodeText(values.Description)},
      {"%LabelColor", HTMLColor(static_cast<std::uint32_t>(values.LabelColor))},
      {"%Label", HTMLEncodeText(values.Label)},
      {"%ImageURL", HTMLEncodeUrl(values.ImageURL)},
      {"%Link", HTMLEncodeUrl(values.Link)},
      {"%AlternateText", "Thumbnail"},
      {"%ImageDim", ""},
      {"%FileSize", std::to_string(std::max<std::int64_t>(0, values.FileSize) / 1024) + " KB"},
      {"%DescrColor", HTMLColor(static_cast<std::uint32_t>(values.DescrColor))},
      {"%InfoColor", HTMLColor(static_cast<std::uint32_t>(values.InfoColor))},
      {"%BorderSize", std::to_string(values.BorderSize)},
  };
}

std::string FillTemplateText(const std::string& text,
                             const std::vector<std::pair<std::string, std::string>>& placeholders) {
  std::string out;
  out.reserve(text.size());
  // Placeholders are looked up only at a "%". An unknown or lone "%" is copied as it is: "%%Label"
  // gives "%" followed by the label. Values go to the output, never back into the scanned text.
  for (std::size_t pos = 0; pos < text.size();) {
    const auto match = text[pos] != '%'
                           ? placeholders.end()
                           : std::find_if(placeholders.begin(), placeholders.end(), [&](const auto& entry) {
                               return text.compare(pos, entry.first.size(), entry.first) == 0;
                             });
    if (match == placeholders.end()) {
      out += text[pos++];
      continue;
    }
    out += match->second;
    pos += match->first.size();
  }
  // Line ends are normalised after filling, so any line end a value brings also becomes CR LF.
  return WithCrLfLines(out);
}

std::string FillMenuTemplate(const std::string& templateFile, const TMenuCellValues& values) {
  return FillTemplateText(ReadWholeFile(templateFile), MenuTemplatePlaceholders(values));
}

// The same percent-encoded name is used for the embedded player and for the fallback link.
std::string BackgroundSoundMarkup(const std::string& fileName) {
  const std::string url = HTMLEncodeUrl(fileName);
  return "<EMBED SRC=\"" + url +
         "\" AUTOSTART=true WIDTH=0 HEIGHT=2 LOOP=0 HIDDEN=true><NOEMBED>Your browser doesn't support "
         "playing "
         "audio with the method used by this page, but you can still listen to the backgroundsound of this "
         "page by<a href=\"" +
         url + "\"> clicking here.</a></noembed>";
}

// Positions 1 and 4 centre the bar and 2 and 5 right-align it; every other value keeps the
// paragraph's default alignment. The button order is fixed.
std::unique_ptr<THTMLParagraph> MakeNavigationBar(int position, const TNavigationLinks& links) {
  auto bar = std::make_unique<THTMLParagraph>("");
  if (position == 1 || position == 4) bar->Align = kAlignCenter;
  if (position == 2 || position == 5) bar->Align = kAlignRight;
  bar->Add(MakeButton(links.Exit, "Exit.GIF", "Exit"));
  bar->Add(MakeButton(links.Prev, "Prev.GIF", "Previous Slide"));
  bar->Add(MakeButton(links.Next, "Next.GIF", "Next Slide"));
  bar->Add(MakeButton(links.Menu, "Menu.GIF", "Back to Menu"));
  return bar;
}

// The search starts at max(0, index + 1), so -1 starts at the first node. With nodes [menu, slide,
// hidden slide, slide, menu, slide], searching from 0 gives 1, then 3, then -1, because the second
// menu ends the search.
int NextListedSlide(const TPrjData& project, int index) {
  for (int i = std::max(0, index + 1); i < project.GetCount(); ++i) {
    const TVLNodeData* node = project.GetItem(i);
    if (IsMenu(node)) return -1;
    if (IsListedSlide(node)) return i;
  }
  return -1;
}

// Unlike NextListedSlide, this stops at whichever comes first, a menu or a listed slide. Hidden
// slides and other nodes are passed over.
int NextPageNode(const TPrjData& project, int index) {
  for (int i = std::max(0, index + 1); i < project.GetCount(); ++i) {
    const TVLNodeData* node = project.GetItem(i);
    if (IsMenu(node) || IsListedSlide(node)) return i;
  }
  return -1;
}

// Trailing slashes are stripped, but a folder of just "/" stays as it is.
TPrjVisitorOutputHTML::TPrjVisitorOutputHTML() {
  const TksEssentials& essentials = ksEssentials();
  MenuTemplateFolder = essentials.ResolveRelativePath(
      essentials.AppDir(), vl::ReadProfileString(essentials.AppPath() + "Config.dat", "Dirs",
                                                 "MenuThumbsLayoutTemplates", "MenuThumbsLayoutTemplates"));
  while (MenuTemplateFolder.size() > 1 && MenuTemplateFolder.back() == '/') MenuTemplateFolder.pop_back();
}

TPrjVisitorOutputHTML::~TPrjVisitorOutputHTML() = default;

void TPrjVisitorOutputHTML::EndVisit() {
  TPrjVisitorOutput::EndVisit();
}

// On failure the document is dropped and the error passes on before EndPage runs. No file is
// written, and PrevLink still names the last page that was written.
template <class Build>
void TPrjVisitorOutputHTML::BuildPage(Build&& build) {
  BeginPage();
  try {
    build();
  } catch (...) {
    // The run fails: no half-built page is written.
    Document.reset();
    throw;
  }
  EndPage();
}

void TPrjVisitorOutputHTML::VisitFrameNode(TFrameNodeData& node) {
  BuildPage([&] { TPrjVisitorOutput::VisitFrameNode(node); });
}

// The base visit runs before the page is built.
void TPrjVisitorOutputHTML::VisitImageNode(TImageNodeData& node) {
  TPrjVisitorOutput::VisitImageNode(node);
  BuildPage([&] { AddSlideContent(node); });
}

// A second sound before the next page is reported and dropped; the first one is kept. BeginPage
// hands the pending sound to the next page.
void TPrjVisitorOutputHTML::VisitAudioNode(TAudioNode& node) {
  TPrjVisitorOutput::VisitAudioNode(node);
  if (PendingSound) {
    vl::ShowMessage(vl::MsgKind::Error, OneSoundText, vl::mbOK);
    return;
  }
  PendingSound = std::make_unique<THTMLCustom>(BackgroundSoundMarkup(node.GetMediaFilePath()));
}

void TPrjVisitorOutputHTML::VisitMenuNode(TMenuNodeData& node) {
  TPrjVisitorOutput::VisitMenuNode(node);  // checks the row count
  if (Progress) {
    int listed = 0;
    // Counts the slides the same way AddMenuContent walks them, so the sub job gets one step per
    // menu cell.
    for (int i = NextListedSlide(*Project, CurrentIndex); i >= 0; i = NextListedSlide(*Project, i)) ++listed;
    Progress->StartSubJob("Generating Menu as Slide " + std::to_string(CurrentIndex + 1), listed);
  }
  // The base visit throws on a row count of zero or less; this guards the division by the row
  // count in AddMenuContent.
  VL_ASSERT(node.GetRowCount() >= 1, "A menu needs at least one cell per row");
  BuildPage([&] { AddMenuContent(node); });
}

void TPrjVisitorOutputHTML::BeginPage() {
  const int last = Project->GetCount() - 1;
  // The last node, or one with no listed slide or menu after it, leads to the exit link.
  if (CurrentIndex < last) {
    // A slide in front of a menu (or of nothing but hidden slides and sounds) leads to the menu's page.
    const int next = NextPageNode(*Project, CurrentIndex);
    NextLink = next >= 0 ? PageOf(NodeOutputName(next)) : Settings.HTML.ExitLink;
  } else {
    NextLink = Settings.HTML.ExitLink;
  }
  Document = std::make_unique<THTMLDocument>("Slide No " + std::to_string(CurrentIndex + 1));
  Document->AddHead(std::make_unique<THTMLMetadata>(
      "Generator", "", std::string(kMakerShortName) + " " + vl::ApplicationTitle()));
  const auto* node = dynamic_cast<const TImageNodeData*>(CurrentNode());
  // Only picture nodes with a timeout get the automatic advance, and only when there is a page to
  // go to. The content is "<seconds>;URL=<link>".
  if (node != nullptr && node->GetUseTimeOut() && !NextLink.empty())
    Document->AddHead(std::make_unique<THTMLMetadata>(
        "", "Refresh", std::to_string(node->GetTimeOutSecs()) + ";URL=" + UrlAsText(NextLink)));
  // Moving the sound out leaves PendingSound empty, so the next audio node is accepted again.
  if (PendingSound) Document->Add(std::move(PendingSound));
}

// The document moves into a local first, so Document is empty afterwards even when writing throws.
void TPrjVisitorOutputHTML::EndPage() {
  // The document is freed however the writing ends.
  const std::unique_ptr<THTMLDocument> document = std::move(Document);
  const std::string name = NodeOutputName(CurrentIndex);
  PrevLink = PageOf(name);
  // Set after the content builders, so the project's frame colour replaces the background colour
  // they gave.
  document->BgColor = static_cast<std::uint32_t>(Project->Settings->ValueByName("FrameColor")->GetColor());
  const std::string fileName = Settings.DestFolder + "/" + PageOf(name);
  RunSources().CheckTarget(fileName);
  vl::ReplaceFileAtomically(fileName, WithCrLfLines(document->Produce()));
  // The first page written in a run becomes the start page; the run clears it when it begins.
  if (OutputStartPage().empty()) OutputStartPage() = fileName;
}

bool TPrjVisitorOutputHTML::NavigationAtTop() const {
  // Positions above 5 count as top, matching AddNavigationBar, which draws them as position 0.
  return Settings.HTML.NavigatorPosition <= 2 || Settings.HTML.NavigatorPosition > 5;
}

void TPrjVisitorOutputHTML::AddNavigationBar() {
  if (!Settings.HTML.ShowNavigation) return;
  // A position the settings do not know is taken as top-left.
  const int position = Settings.HTML.NavigatorPosition > 5 ? 0 : Settings.HTML.NavigatorPosition;
  const TVLNodeData* node = CurrentNode();
  Document->Add(
      MakeNavigationBar(position, {Settings.HTML.ExitLink, PrevLink, NextLink, node->MenuPageLink}));
}

// An unknown type raises through ProgError. Any empty result, AltNone included, becomes "Image".
std::string TPrjVisitorOutputHTML::GetAlternateText(const TVLNodeData& node) const {
  std::string text;
  switch (Settings.HTML.AlternateTextType) {
    case AltCustom:
      text = Settings.HTML.AlternateTextCustom;
      break;
    case AltCaption:
      text = node.GetSignature();
      break;
    case AltDescription:
      text = node.GetDescription();
      break;
    case AltFileName:
      text = FileNameOf(node.GetMediaFilePath());
      break;
    case AltNone:
      break;
    default:
      ksError().ProgError("Unknown AlternateTextType", "546756567");
  }
  return text.empty() ? "Image" : text;
}

// Slide pages use fixed colours. The picture is linked to NextLink when there is one, so clicking
// it moves on.
void TPrjVisitorOutputHTML::AddSlideContent(TVLNodeData& node) {
  Document->BgColor = 0xFFFFFF;
  Document->TextColor = 0;
  Document->LinkColor = 0;
  Document->VLinkColor = 0;
  Document->ALinkColor = 0;
  if (NavigationAtTop()) AddNavigationBar();

  const std::string picture = node.GetMediaFilePath();
  const vl::Point size = PictureSize(picture);
  // The size is measured from the file so the image tag carries its height and width, in that
  // argument order.
  auto image = std::make_unique<THTMLImage>(FileNameOf(picture), GetAlternateText(node), size.Y, size.X);
  image->Border = 0;
  auto content = std::make_unique<THTMLParagraph>("");
  if (Settings.HTML.CenterSlides) content->Align = kAlignCenter;
  if (NextLink.empty()) {
    content->Add(std::move(image));
  } else {
    auto anchor = std::make_unique<THTMLAnchor>(NextLink);
    anchor->Add(std::move(image));
    content->Add(std::move(anchor));
  }
  Document->Add(std::move(content));

  if (!NavigationAtTop()) AddNavigationBar();
  // The menu link is used only by this slide's bar and cleared after it.
  node.MenuPageLink.clear();
}

void TPrjVisitorOutputHTML::AddMenuContent(TMenuNodeData& menu) {
  const auto labelColor = static_cast<std::uint32_t>(menu.GetLabelColor());
  Document->BgColor = static_cast<std::uint32_t>(TMenuNodeData::GetFrameBackgroundColor(menu));
  Document->TextColor = labelColor;
  Document->LinkColor = labelColor;
  Document->VLinkColor = labelColor;
  Document->ALinkColor = 0;

  // When the menu has a background file, object 0 is taken as its picture and written as a picture
  // file of this menu's output name.
  if (!TMenuNodeData::GetFrameBackgroundFile(menu).empty()) {
    const auto* background = dynamic_cast<const TVLImageObject*>(menu.GetObject(0));
    VL_ASSERT(background != nullptr, "A menu's background file belongs to a picture object");
    const std::string written =
        Pictures().OutputPictureFile(background->ResolvedFileName(), NodeOutputName(CurrentIndex), true,
                                     Settings.ColourDepth, Settings.Format);
    Document->Background = FileNameOf(written);
  }

  if (NavigationAtTop()) AddNavigationBar();

  const int rowCount = menu.GetRowCount();
  const std::int64_t spacing = menu.GetXSpacing();
  // With menu width 800, spacing 10 and 3 cells per row: (800 - 30 - 10) / 3 = 253.
  const int cellWidth = ClampedInt((menu.GetMenuWidth() - spacing * rowCount - spacing) / rowCount);
  auto table = std::make_unique<THTMLTable>(
      menu.GetMenuWidth(), "", 0, static_cast<std::int16_t>(std::clamp(menu.GetBorderSize(), 0, 32767)));
  table->CellSpacing = static_cast<std::int16_t>(std::clamp(menu.GetXSpacing(), 0, 32767));
  table->CellPadding = static_cast<std::int16_t>(std::clamp(menu.GetYSpacing(), 0, 32767));

  // Rows fill until no listed slide is left, so the last row may be short: 7 slides at 3 per row
  // give rows of 3, 3 and 1. With none, the message is shown and an empty table is still written.
  int slide = NextListedSlide(*Project, CurrentIndex);
  if (slide < 0) vl::ShowMessage(vl::MsgKind::Information, NoSlidesText, vl::mbOK);
  while (slide >= 0) {
    auto row = std::make_unique<THTMLTableRow>();
    for (int cell = 0; cell < rowCount && slide >= 0; ++cell) {
      row->Add(MakeMenuCell(menu, slide, cellWidth));
      slide = NextListedSlide(*Project, slide);
      if (Progress) Progress->Step();
    }
    table->Add(std::move(row));
  }
  auto content = std::make_unique<THTMLParagraph>("");
  content->Add(std::move(table));
  Document->Add(std::move(content));

  if (!NavigationAtTop()) AddNavigationBar();
}

std::unique_ptr<THTMLTableDetail> TPrjVisitorOutputHTML::MakeMenuCell(TMenuNodeData& menu, int slideIndex,
                                                                      int cellWidth) {
  TVLNodeData& slide = *Project->GetItem(slideIndex);
  const std::string menuName = NodeOutputName(CurrentIndex);
  // Sets the slide's menu link to this menu's page; the slide's own page reads it later.
  slide.MenuPageLink = PageOf(menuName);

  // The thumbnail: the slide flattened and shrunk (never enlarged) into the cell's picture area.
  const std::int64_t border = menu.GetBorderSize();
  // With 80 % image width, cell width 253 and border 2: 80 * 253 / 100 = 202, minus 4, gives 198.
  // The result is never below 1.
  const int box = ClampedInt(
      std::max<std::int64_t>(1, std::int64_t{menu.GetImageWidthPct()} * cellWidth / 100 - 2 * border));
  std::unique_ptr<TInBitmap> flat = slide.CreateBitmap(false);
  VL_ASSERT(flat != nullptr, "The slide gave no picture");
  TGfxMachine& machine = GfxMachine();
  machine.SetCurrent(std::move(flat));
  machine.Resize(box, box, true);
  // A copy is taken of the machine's current image, so its size stays known for the cell's tag and
  // values.
  const TInBitmap thumbnail(*machine.Current);
  const std::string written =
      Pictures().SaveProcessedBitmap(thumbnail, Naming().MenuThumbnailName(CurrentIndex, slideIndex), true);

  const std::string link = PageOf(NodeOutputName(slideIndex));
  auto cell = std::make_unique<THTMLTableDetail>("", 1, 1);
  cell->Align = kAlignCenter;
  const std::string layout = menu.GetLayoutTemplate();
  // Without a template, the cell is the linked thumbnail, optionally followed by the escaped
  // caption after a line break.
  if (layout.empty()) {
    auto anchor = std::make_unique<THTMLAnchor>(link);
    auto image =
        std::make_unique<THTMLImage>(FileNameOf(written), "Thumbnail", thumbnail.Height(), thumbnail.Width());
    image->Border = 0;
    anchor->Add(std::move(image));
    if (Settings.DisplayIconTextInMenus) {
      anchor->Add(std::make_unique<THTMLLineBreak>());
      anchor->Add(std::make_unique<THTMLCustom>(HTMLEncodeText(slide.GetSignature())));
    }
    cell->Add(std::move(anchor));
    return cell;
  }

  // A template is a file of the template folder: a name from the project never reaches outside it.
  if (layout.find_first_of("/\\") != std::string::npos || layout == "." || layout == "..")
    throw EFOpenError("Menu template \"" + layout + "\" is not a file of the template folder \"" +
                      MenuTemplateFolder + "\"");
  TMenuCellValues values;
  values.CellWidth = cellWidth;
  values.ImageWidth = thumbnail.Width();
  values.ImageHeight = thumbnail.Height();
  values.Description = slide.GetDescription();
  values.LabelColor = static_cast<std::uint32_t>(menu.GetLabelColor());
  values.Label = slide.GetSignature();
  values.ImageURL = FileNameOf(written);
  values.Link = link;
  std::error_code error;
  const auto size = std::filesystem::file_size(written, error);
  // A size that cannot be read counts as 0, so "%FileSize" gives "0 KB".
  values.FileSize = error ? 0 : static_cast<std::int64_t>(size);
  values.DescrColor = static_cast<std::uint32_t>(menu.GetDescrColor());
  values.InfoColor = static_cast<std::uint32_t>(menu.GetInfoColor());
  values.BorderSize = menu.GetBorderSize();
  // Tags of the template are processed when the page is produced; includes resolve against the
  // template's own folder.
  cell->Add(std::make_unique<THTMLStream>(FillMenuTemplate(MenuTemplateFolder + "/" + layout, values),
                                          MenuTemplateFolder));
  return cell;
}
