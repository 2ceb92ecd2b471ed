#pragma once
// HTML output: the publishing walk writes static pages instead of a show for the replayer. Every slide
// becomes one page showing the slide flattened to one picture, every menu one page with a table of
// thumbnails that link to its slides; each page carries a bar of navigation buttons, an automatic
// advance for timed slides and the background sound of an audio node in front of it. No transitions,
// no text objects and no replayer: the pages work in any browser.
//
// User text (captions, descriptions, alternate texts, file names) is escaped wherever it goes into a
// page, and file names in links and picture references are percent-encoded, so no caption or name can
// add markup or template tags to a page.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "publish/HTMLDocument_VL.h"
#include "publish/PrjVisitorOutput_Prj.h"

class TPrjData;

// The values of one menu cell that a menu-cell template receives.
struct TMenuCellValues {
  int CellWidth = 0;
  int ImageWidth = 0;
  int ImageHeight = 0;
  std::string Description;  // the slide's description, as the user wrote it
  std::uint32_t LabelColor = 0;
  std::string Label;          // the slide's caption, as the user wrote it
  std::string ImageURL;       // the thumbnail's file name without folder
  std::string Link;           // the slide's page
  std::int64_t FileSize = 0;  // the thumbnail's size in bytes
  std::uint32_t DescrColor = 0;
  std::uint32_t InfoColor = 0;
  int BorderSize = 0;
};

// The placeholders of a menu-cell template, in the order they are looked for, with their texts as they
// go into the page: captions and descriptions escaped, file names percent-encoded, colours as #RRGGBB,
// the file size in whole kilobytes followed by " KB".
std::vector<std::pair<std::string, std::string>> MenuTemplatePlaceholders(const TMenuCellValues& values);

// Replaces every placeholder in the text, case-sensitively, in one pass from left to right: at each
// place the first placeholder of the list that matches wins (so "%LabelColor" is never read as
// "%Label"), and inserted values are never searched again. Line ends become CR LF and the result ends
// with one.
std::string FillTemplateText(const std::string& text,
                             const std::vector<std::pair<std::string, std::string>>& placeholders);

// Reads the template file and fills it with the cell's values. EFOpenError names a file that cannot
// be read.
std::string FillMenuTemplate(const std::string& templateFile, const TMenuCellValues& values);

// The markup that plays a background sound on a page, naming the file (percent-encoded) twice.
std::string BackgroundSoundMarkup(const std::string& fileName);

// The links of the four navigation buttons; an empty link shows "None.GIF" without anchor.
struct TNavigationLinks {
  std::string Exit;
  std::string Prev;
  std::string Next;
  std::string Menu;
};

// The navigation bar for a navigator position (0 top-left, 1 top-centre, 2 top-right, 3 bottom-left,
// 4 bottom-centre, 5 bottom-right): a paragraph holding the exit, previous, next and menu buttons.
std::unique_ptr<THTMLParagraph> MakeNavigationBar(int position, const TNavigationLinks& links);

// The index of the next slide after `index` that a menu lists (a picture or frame node not hidden from
// menus), searching no further than the next menu node; -1 when there is none.
int NextListedSlide(const TPrjData& project, int index);

// The index of the page a slide's "next" leads to: the next listed slide, else the next menu node; -1
// when neither follows.
int NextPageNode(const TPrjData& project, int index);

class TPrjVisitorOutputHTML : public TPrjVisitorOutput {
 public:
  // Alternate texts of slide pictures.
  static constexpr std::uint8_t AltCustom = 0;
  static constexpr std::uint8_t AltCaption = 1;
  static constexpr std::uint8_t AltDescription = 2;
  static constexpr std::uint8_t AltFileName = 3;
  static constexpr std::uint8_t AltNone = 4;

  static constexpr const char* OneSoundText =
      "You can only use one audio file per slide. Only the first will be used";
  static constexpr const char* NoSlidesText = "There are no slides in the menu.";

  // The menu-cell template folder comes from Config.dat ([Dirs] MenuThumbsLayoutTemplates, resolved
  // against the program folder).
  TPrjVisitorOutputHTML();
  ~TPrjVisitorOutputHTML() override;

  void EndVisit() override;
  void VisitImageNode(TImageNodeData& node) override;
  void VisitMenuNode(TMenuNodeData& node) override;
  void VisitFrameNode(TFrameNodeData& node) override;
  void VisitAudioNode(TAudioNode& node) override;

  // The page written last (its file name); empty before the first page.
  std::string PrevLink;
  // Where the "next" button and the slide picture lead.
  std::string NextLink;
  // The background sound waiting for the next page.
  std::unique_ptr<THTMLCustom> PendingSound;
  // The page being built, between BeginPage and EndPage.
  std::unique_ptr<THTMLDocument> Document;
  // Folder of the menu-cell templates (without trailing "/").
  std::string MenuTemplateFolder;

  // The alternate text of a slide's picture; never empty ("Image" stands in).
  std::string GetAlternateText(const TVLNodeData& node) const;

 protected:
  void BeginPage();
  // Writes the page of the current node and forgets the document.
  void EndPage();
  void AddNavigationBar();
  void AddSlideContent(TVLNodeData& node) override;
  void AddMenuContent(TMenuNodeData& menu);

 private:
  // Builds the page around `build`; the page is written only when `build` succeeds.
  template <class Build>
  void BuildPage(Build&& build);
  std::unique_ptr<THTMLTableDetail> MakeMenuCell(TMenuNodeData& menu, int slideIndex, int cellWidth);
  // Whether the navigation bar goes above the page content (positions 0 to 2) or below it.
  bool NavigationAtTop() const;
};
