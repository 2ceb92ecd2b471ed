#pragma once
// Frame objects that show a picture: the media object places a source picture inside its rectangle
// (alignment, fitting, tiling, solid background), mixes it over the frame beneath (key colour, mask,
// see-through percentage) and shows itself with its own transition. The image object takes its source
// from a picture file or from another node of the project; the text object lays out and draws its own
// text as the source.
//
// Where the two programs differ (how pictures are loaded, whether texts other than plain ones can be
// drawn) a picture source installed at start-up decides; without one, files are read through QImage.

#include <functional>
#include <memory>
#include <string>

#include "model/ElementStyles_Prj.h"
#include "model/VLObject_VL.h"
#include "platform/Bitmap32.h"
#include "platform/text/TextLayout.h"

struct TWipeTransition;
class TNodeViewControl;

namespace vl {

// A picture for an object that shows it shrunk to fit a box.
struct PictureToShow {
  Bitmap32 Picture;
  // The size the object lays the picture out at, when Picture is a smaller copy standing for a larger
  // picture (a small drawing of the frame needs no more); 0 x 0 for the picture's own size.
  Point LayoutSize;
};

// The program's way of getting pictures for objects; installed once at start-up (not owned).
class ObjectPictureSource {
 public:
  virtual ~ObjectPictureSource() = default;
  // The picture of a file; a file that cannot be read gives an error picture, never an exception. The
  // built-in loader is the image machine (every format of the file-type table).
  virtual Bitmap32 LoadPicture(const std::string& fileName);
  // The picture of a file that will be shown shrunk to fit into boxWidth x boxHeight: a source may give
  // a large picture decoded at a smaller scale that still covers that fit. By default LoadPicture.
  virtual PictureToShow LoadPictureToShow(const std::string& fileName, int boxWidth, int boxHeight) {
    return {LoadPicture(fileName), {0, 0}};
  }
  // The picture of the project's node at the index, or an empty bitmap when there is none.
  virtual Bitmap32 NodePicture(TPrjData* project, int nodeIndex) { return {}; }
  // A picture showing a short text (used where a linked node is not available).
  virtual Bitmap32 TextPicture(const std::string& text);
  // True in the replayer: texts that are not plain cannot be drawn ("Unable to render effect").
  virtual bool PlainTextOnly() const { return false; }
};
ObjectPictureSource& PictureSource();
// Installs a source (null restores the built-in one) and returns the previous one.
ObjectPictureSource* InstallPictureSource(ObjectPictureSource* source);

// Plays an object's transition on whatever shows the frame; installed by the host control's widget.
// Play is called while the object is still hidden and makes it visible; area is the object's picture
// in the root's coordinates. Returns true when the user cut the transition short.
class ObjectTransitionPlayer {
 public:
  virtual ~ObjectTransitionPlayer() = default;
  virtual bool Play(TWipeTransition& transition, ::TVLObject& object, const Rect& area) = 0;
  // Used by the replayer only: runs the transition over the whole area around the view (the full
  // screen), from startPicture (that area as it showed before) to the area with the object shown.
  // Without such an area the object appears at once.
  virtual bool PlayOverParent(TWipeTransition& transition, ::TVLObject& object,
                              const Bitmap32& startPicture) {
    object.Show();
    return false;
  }
};

// Font styles (the element styles' set) and the stored style number "FontTypo": 0 regular, 1 bold,
// 2 italic, 3 bold and italic.
using FontStyles = ::TFontStyles;
// A typo outside 0..3 fails an assertion.
FontStyles TypoToFontStyle(int typo);
// Underline and strike-out are dropped.
int FontStyleToTypo(const FontStyles& style);

// Percent of see-through (0..100, clamped) to an alpha of 0..256.
int PercentTo256(int percent);

// The size of a w0 x h0 source shown in a layout rectangle of width x height. A rectangle that is a
// fit of the source (each side the source's side at one common scale, rounded, as FitSize makes it)
// is taken as it is: working the scale out again from rounded sides would lose a pixel (6000 x 4000
// in 1280 x 853 gave 1279 x 853). In any other rectangle the source is scaled by the smaller side
// ratio: that side fills the rectangle, the other is rounded and never longer than the rectangle.
Point ScaledToLayoutSize(int w0, int h0, int width, int height);

// A picture object's source as it shows in a layout rectangle of width x height: scaled to
// ScaledToLayoutSize and made opaque; unchanged when that is its own size; empty for an empty source
// or a scale that leaves no pixel.
Bitmap32 ScaledToLayout(const Bitmap32& source, int width, int height);

}  // namespace vl

// A transition of the frame being shown was cut short by the user: later objects use the default wipe.
extern bool TransitionAborted;

class TVLMediaObject : public TVLObject {
 public:
  // The pointer shown over the object.
  enum class TObjectCursor { Default, HandPoint };
  // Called on a click with the data given to SetClickHandler.
  using TObjectClickHandler = std::function<void(TVLMediaObject& sender, void* data)>;

  static TPropDescrList* MediaDescriptors();

  TVLMediaObject(bool viaFactory, TPropValueList* parentProps);
  ~TVLMediaObject() override;

  int ObjectType() const override { return TypeMedia; }
  std::string TypeName() const override { return "Media Object"; }
  void AdjustBounds() override {}
  void PaintTo(vl::PaintContext& context) override;
  void ApplyAutoSize() override;
  bool PrepareTransition(vl::Control* control, bool useDefaultWipe) override;
  // Used by the replayer only. The transition (the default wipe with useDefaultWipe) is prepared over
  // the whole area around the view, which must be showing: the screen as it is now is the starting
  // picture, so a frame of another size than the one before it changes the whole screen at once.
  // Returns whether an effect was created.
  bool PrepareTransitionOverParent(TNodeViewControl& view, bool useDefaultWipe);
  // Used by the replayer only: a click on the object calls handler with data (the frame's player);
  // the object shows the hand pointer while a handler is set. A null handler clears both.
  void SetClickHandler(TObjectClickHandler handler, void* data);
  void ShowObject(bool applyBounds, bool withTransition) override;
  void Render(vl::Bitmap32* frame) override;
  // Paints the object into frame, a picture of the whole frame drawn at scale (0 < scale <= 1, a
  // failed assertion otherwise): what Render and PaintTo make at the frame's own size, with every
  // position and size taken at that scale. Nothing of the object changes (its level, its rendered
  // picture); the source must be loaded. A small picture of a frame costs far less this way than the
  // whole frame drawn and then shrunk.
  void PaintScaled(vl::Bitmap32& frame, double scale);
  void FreeRendered() override;
  void FreeSource() override;
  void LoadFromIni(const TFastMemIniFile& ini, int nodeIndex, int objectIndex) override;
  TVLObject* ParentObject() const override;
  // A new picture of the source scaled to the layout rectangle; empty without a source.
  virtual vl::Bitmap32 ScaledBitmap();

  int GetLinkElementKind();
  void SetLinkElementKind(int value);
  int GetVertAlign();
  void SetVertAlign(int value);
  int GetHorzAlign();
  void SetHorzAlign(int value);
  bool GetVertAutoSize();
  void SetVertAutoSize(bool value);
  bool GetHorzAutoSize();
  void SetHorzAutoSize(bool value);
  int GetWipeIdx();
  void SetWipeIdx(int value);
  int GetWipeGroupIdx();
  void SetWipeGroupIdx(int value);
  bool GetInheritsFontStyle();
  void SetInheritsFontStyle(bool value);
  bool GetInheritsWipeInStyle();
  void SetInheritsWipeInStyle(bool value);
  bool GetInheritsWipeOutStyle();
  void SetInheritsWipeOutStyle(bool value);
  bool GetTransparent();
  void SetTransparent(bool value);
  int GetBkgColor();
  void SetBkgColor(int value);
  int GetNodeRefIdx();
  void SetNodeRefIdx(int value);
  bool GetShrinkToFit();
  void SetShrinkToFit(bool value);
  bool GetEnlargeToFit();
  void SetEnlargeToFit(bool value);
  bool GetTile();
  void SetTile(bool value);
  bool GetSolid();
  void SetSolid(bool value);
  int GetTransparentColor();
  void SetTransparentColor(int value);
  bool GetIsBackground();
  int GetTransparency();
  void SetTransparency(int value);

  bool InheritsAnyStyle();
  void SetInheritsStyle(bool flag);
  bool EffectiveVertAutoSize();
  bool EffectiveHorzAutoSize();
  // The fitted size of the source inside the object.
  vl::Point FitSize();
  // The rectangle of the drawn picture inside the object.
  vl::Rect GetLayoutRect();

  // The source and the size it is laid out at (see vl::PictureToShow; its own size by default).
  void TakeSource(std::unique_ptr<vl::Bitmap32> bitmap, vl::Point layoutSize = {0, 0});
  void SetSourceCopy(const vl::Bitmap32& bitmap);
  void NewSource();
  // The source must be present.
  void SetMask(const vl::Bitmap32& bitmap);

  // The installed transition player (the host control's widget), or null: objects then appear at once.
  static vl::ObjectTransitionPlayer* TransitionPlayer;

  std::unique_ptr<vl::Bitmap32> Source;
  // The size Source is laid out at when it stands for a larger picture; 0 x 0 for its own size.
  vl::Point SourceLayoutSize{0, 0};
  std::unique_ptr<vl::Bitmap32> Mask;
  std::unique_ptr<vl::Bitmap32> RenderedPicture;
  int OffsetX = 0;
  int OffsetY = 0;
  bool KeepAspect = true;
  std::unique_ptr<TWipeTransition> Transition;
  // Set with Transition by PrepareTransitionOverParent: the area around the view before the object
  // shows (the transition's starting picture); dropped with the transition.
  std::unique_ptr<vl::Bitmap32> OverParentStart;
  TObjectCursor Cursor = TObjectCursor::Default;
  void* ClickData = nullptr;

 protected:
  // For derived classes: the values get the class's whole descriptor list from the start.
  TVLMediaObject(bool viaFactory, TPropValueList* parentProps, TPropDescrList* descriptors);
  void Paint(vl::PaintContext& context) override;
  // The area of the frame under the object at (x, y) of the given size; outside the frame (or without
  // one) filled with fallback.
  static vl::Bitmap32 FrameArea(const vl::Bitmap32* frame, int x, int y, int width, int height,
                                vl::Color32 fallback);

 private:
  // The object's face for a frame drawn at scale, mixed over what frame holds beneath it, and where it
  // lies in the object (the offsets Render keeps).
  struct Composed {
    vl::Bitmap32 Picture;
    int OffsetX = 0;
    int OffsetY = 0;
  };
  Composed Compose(const vl::Bitmap32* frame, double scale);
};

class TVLImageObject : public TVLMediaObject {
 public:
  static TPropDescrList* ImageDescriptors();

  TVLImageObject(bool viaFactory, TPropValueList* parentProps);

  int ObjectType() const override { return TypeImage; }
  std::string TypeName() const override { return "Image"; }
  std::string DisplayName() const override;
  void LoadFromIni(const TFastMemIniFile& ini, int nodeIndex, int objectIndex) override;
  void SaveToIni(TCustomFastIniFile& ini, int nodeIndex, int objectIndex) override;
  void LoadSource(vl::Bitmap32* frame) override;
  // Reloads a picture that was decoded for a smaller box than the object now shows it in.
  void Render(vl::Bitmap32* frame) override;

  void SetIsBackground(bool value);
  std::string GetNormPict_FileName() const;
  void SetNormPict_FileName(const std::string& value);
  void LoadPicture();
  // The picture file as it is opened: a relative path (either separator) lies in the project's folder.
  std::string ResolvedFileName() const;
  // The box the object's file picture is shrunk to fit into (its size), or false when the picture is
  // shown at a size of its own (no shrinking, tiled, sized by the picture).
  bool ShrinkBox(int& width, int& height);

 private:
  // The box the current source was loaded for; 0 x 0 when it was loaded whole.
  int sourceBoxWidth_ = 0;
  int sourceBoxHeight_ = 0;
};

class TVLTextObject : public TVLMediaObject {
 public:
  static TPropDescrList* TextDescriptors();
  // The texts that programs without the effect drawing can show.
  static bool IsPlainFontName(const std::string& name);
  // Limits of the margins read from files (pixels) where they are used.
  static constexpr int kMaxExtra = 500;

  TVLTextObject(bool viaFactory, TPropValueList* parentProps);

  int ObjectType() const override { return TypeText; }
  std::string TypeName() const override { return "Text"; }
  std::string DisplayName() const override;
  void LoadFromIni(const TFastMemIniFile& ini, int nodeIndex, int objectIndex) override;
  void SaveToIni(TCustomFastIniFile& ini, int nodeIndex, int objectIndex) override;
  // A source of another class fails an assertion.
  void AssignFrom(const TVLObject& source) override;
  void LoadSource(vl::Bitmap32* frame) override;

  std::string GetText() const;
  // Writes only when the text differs, so an unchanged text leaves the object unmodified.
  void SetText(const std::string& text);
  vl::TextFont& GetFont() { return Font; }
  int GetFontTypo();
  void SetFontTypo(int value);
  int GetFontTransp();
  void SetFontTransp(int value);
  bool GetTVTextEffectOn();
  void SetTVTextEffectOn(bool value);
  int GetTVTextBkgColor();
  void SetTVTextBkgColor(int value);
  int GetTVTextBkgTransp();
  void SetTVTextBkgTransp(int value);
  int GetTVTextExtraWidth();
  void SetTVTextExtraWidth(int value);
  int GetTVTextExtraHeight();
  void SetTVTextExtraHeight(int value);

  void PropsToFont();
  void FontToProps();
  bool IsPlainText();

  // The font and its colour (0x00BBGGRR), which live with the object; Props holds them after FontToProps.
  vl::TextFont Font;
  int FontColor = 0xFFFFFF;

 private:
  // Whether the frame shows through around the letters (and the boxes of the effect): the background
  // is see-through and the object has no solid box.
  bool SeeThroughBackground();
  void DrawPlain(const vl::Rect& r, unsigned format);
  void DrawEffect(vl::Bitmap32* frame, const vl::Rect& r, unsigned format);
};
