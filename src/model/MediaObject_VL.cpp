/*
 * Renders the media objects of a frame: pictures and texts placed inside a frame node. A media
 * object holds a source picture, either loaded or drawn. Compose turns that source into the
 * picture as shown: fitted and aligned in the object's box, tiled or set on a solid box, then
 * keyed, masked and faded over the frame area beneath it. Render stores the result at level 2 for
 * painting, PaintScaled draws it straight into a smaller frame, and ShowObject plays the object's
 * transition before showing it. Image objects load through a replaceable picture source (a file, a
 * linked node or a notice text), while text objects measure and draw their own text, plainly or
 * with box, margin and see-through effects.
 */
#include "model/MediaObject_VL.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "model/Defs_Prj.h"
#include "model/MediaPaths.h"
#include "model/ModelHost.h"
#include "model/NodeViewControl_VL.h"
#include "model/PrjData_Prj.h"
#include "model/gfx/MachinePictures.h"
#include "model/transitions/Wipes_Prj.h"
#include "pool/Assert.h"
#include "pool/FastIniFile.h"
#include "pool/kestroStrings.h"

// Set when a played transition reports an abort. From then on, ShowObject gives an object without
// a prepared transition the default wipe instead of its own.
bool TransitionAborted = false;
// Without a player, ShowObject shows each object at once and plays nothing.
vl::ObjectTransitionPlayer* TVLMediaObject::TransitionPlayer = nullptr;

namespace vl {
namespace {

// The picture source a program installed, or null for the built-in one (see PictureSource).
ObjectPictureSource* installedSource = nullptr;

// Colours here carry alpha in the top byte; this sets it to full, leaving the RGB bytes as they
// are.
Color32 Opaque(Color32 c) {
  return c | 0xFF000000u;
}

// A picture of size w x h filled with c; sizes are clamped to the object limits.
Bitmap32 Filled(int w, int h, Color32 c) {
  // A negative size clamps to 0 and gives an empty picture.
  return Bitmap32(std::clamp(w, 0, kMaxObjectSize), std::clamp(h, 0, kMaxObjectSize), Opaque(c));
}

// Grows every pixel of colour line by dx pixels left and right and dy pixels up and down; the rest
// stays as it is. Separable: a horizontal pass, then a vertical one, each linear in the picture size.
Bitmap32 Outline(int dx, int dy, const Bitmap32& picture, Color32 line) {
  const int w = picture.Width(), h = picture.Height();
  // Pixels are compared on their RGB bytes only, so a line pixel matches whatever its alpha.
  const Color32 key = line & 0x00FFFFFFu;
  auto isLine = [key](Color32 c) { return (c & 0x00FFFFFFu) == key; };
  // mark first holds the line pixels and later the result of the vertical pass; grown holds the
  // horizontal pass. Each pass is a dilation, so together they grow every line pixel into a
  // (2*dx+1) x (2*dy+1) rectangle.
  std::vector<uint8_t> mark(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  std::vector<uint8_t> grown(mark.size(), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) mark[static_cast<size_t>(y) * w + x] = isLine(picture.Pixel(x, y)) ? 1 : 0;
  // Horizontal: distance to the last line pixel seen, from both directions.
  for (int y = 0; y < h; ++y) {
    const size_t row = static_cast<size_t>(y) * w;
    // Starting last at -1-dx makes x - last greater than dx for every x before the first line
    // pixel, so nothing grows until one is seen. With dx=2 and a line pixel at x=5, this pass
    // marks 5, 6 and 7, and the backward pass marks 3, 4 and 5.
    int last = -1 - dx;
    for (int x = 0; x < w; ++x) {
      if (mark[row + x]) last = x;
      if (x - last <= dx) grown[row + x] = 1;
    }
    // The mirror start for the right-to-left pass: nothing grows past the last line pixel from the
    // right until one is seen.
    last = w + dx;
    for (int x = w - 1; x >= 0; --x) {
      if (mark[row + x]) last = x;
      if (last - x <= dx) grown[row + x] = 1;
    }
  }
  // mark is reused as the output; the vertical pass reads only grown, so the horizontal result is
  // spread vertically.
  std::fill(mark.begin(), mark.end(), 0);
  for (int x = 0; x < w; ++x) {
    int last = -1 - dy;
    for (int y = 0; y < h; ++y) {
      if (grown[static_cast<size_t>(y) * w + x]) last = y;
      if (y - last <= dy) mark[static_cast<size_t>(y) * w + x] = 1;
    }
    last = h + dy;
    for (int y = h - 1; y >= 0; --y) {
      if (grown[static_cast<size_t>(y) * w + x]) last = y;
      if (last - y <= dy) mark[static_cast<size_t>(y) * w + x] = 1;
    }
  }
  // Only the marked pixels change, and they become the opaque line colour. Line pixels that had
  // another alpha end up opaque too.
  Bitmap32 out = picture;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (mark[static_cast<size_t>(y) * w + x]) out.SetPixel(x, y, Opaque(line));
  return out;
}

// The picture drawn over base, each pixel weighted by the mask's intensity (white opaque, black
// invisible), the mask stretched to the picture's size.
void MaskedDraw(Bitmap32& base, const Bitmap32& picture, const Bitmap32& mask) {
  // With no picture or no mask, base stays as it is.
  if (picture.Empty() || mask.Empty()) return;
  const Bitmap32 m = Resized(mask, picture.Width(), picture.Height(), ResampleFilter::Linear);
  // Only the overlap of base and picture, both measured from (0, 0), is drawn.
  const int w = std::min(base.Width(), picture.Width()), h = std::min(base.Height(), picture.Height());
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const Color32 mc = m.Pixel(x, y);
      // The weight is the mask pixel's luminance, with red, green and blue weighted 30, 59 and 11
      // percent. White gives 255, which is the picture alone. Mid grey (128, 128, 128) gives 128,
      // so a black base under a white picture becomes 0 + 255 * 128 / 255 = 128.
      const int a = (RedOf(mc) * 30 + GreenOf(mc) * 59 + BlueOf(mc) * 11) / 100;
      const Color32 s = picture.Pixel(x, y), d = base.Pixel(x, y);
      auto mix = [a](int dv, int sv) { return dv + (sv - dv) * a / 255; };
      // The result is always fully opaque, whatever the alpha of the two pictures.
      base.SetPixel(x, y,
                    Color32FromARGB(255, mix(RedOf(d), RedOf(s)), mix(GreenOf(d), GreenOf(s)),
                                    mix(BlueOf(d), BlueOf(s))));
    }
  }
}

}  // namespace

// The file is decoded by the image machine at full size and made opaque, like every source that
// TakeSource accepts.
Bitmap32 ObjectPictureSource::LoadPicture(const std::string& fileName) {
  Bitmap32 picture = LoadPictureWithMachine(fileName);
  MakeOpaque(picture);
  return picture;
}

// The notice picture shown for a link into an unavailable project. The first call only measures:
// it wraps the text at 400 pixels and updates r. The text is then drawn in black on a white
// picture of at least 1 x 1.
Bitmap32 ObjectPictureSource::TextPicture(const std::string& text) {
  TextFont font;
  Rect r{0, 0, 400, 0};
  DrawTextRect(nullptr, font, text, r, TextWordBreak | TextNoPrefix | TextCalcRect, 0);
  Bitmap32 picture(std::max(1, r.Width()), std::max(1, r.Height()), 0xFFFFFFFFu);
  DrawTextRect(&picture, font, text, r, TextWordBreak | TextNoPrefix, 0xFF000000u);
  return picture;
}

namespace {

// The source used when no program installed its own (the editor's model and the tools): a linked node
// shows its own rendered picture, as the editor lays it out. A node that shows itself, directly or
// through others, gets a blank inner picture from its render guard, so links in circles end. A link
// outside the node list (a damaged file) shows nothing rather than failing the whole frame.
class NodeRenderingSource : public ObjectPictureSource {
 public:
  // The picture is decoded for the box. A layout size of {0, 0} tells FitSize to use the decoded
  // picture's own size.
  PictureToShow LoadPictureToShow(const std::string& fileName, int boxWidth, int boxHeight) override {
    Bitmap32 picture = LoadPictureWithMachine(fileName, boxWidth, boxHeight);
    MakeOpaque(picture);
    return {std::move(picture), {0, 0}};
  }
  Bitmap32 NodePicture(TPrjData* project, int nodeIndex) override {
    // With no project or an index outside the node list, the result is an empty picture. The node
    // renders with keep false, so a frame node drops its objects' pictures afterwards.
    if (!project || nodeIndex < 0 || nodeIndex >= project->GetCount()) return {};
    TVLNodeData* node = project->GetItem(nodeIndex);
    std::unique_ptr<TInBitmap> picture = node ? node->CreateBitmap(false) : nullptr;
    return picture ? Bitmap32(std::move(*picture)) : Bitmap32();
  }
};

}  // namespace

ObjectPictureSource& PictureSource() {
  // The built-in source is made on first use and lives until the program ends.
  static NodeRenderingSource builtIn;
  return installedSource ? *installedSource : builtIn;
}

// Returns the source that was installed before, so the caller can put it back. Passing null
// returns to the built-in source.
ObjectPictureSource* InstallPictureSource(ObjectPictureSource* source) {
  ObjectPictureSource* previous = installedSource;
  installedSource = source;
  return previous;
}

// Typo 0 is regular, 1 bold, 2 italic and 3 bold italic. Underline and strike-out keep their
// defaults.
FontStyles TypoToFontStyle(int typo) {
  VL_ASSERT(typo >= 0 && typo <= 3, "Invalid font typo " + std::to_string(typo));
  FontStyles s;
  s.Bold = typo == 1 || typo == 3;
  s.Italic = typo == 2 || typo == 3;
  return s;
}

// The inverse of TypoToFontStyle. Underline and strike-out have no typo number, so they are lost
// here.
int FontStyleToTypo(const FontStyles& style) {
  if (style.Bold && style.Italic) return 3;
  if (style.Bold) return 1;
  if (style.Italic) return 2;
  return 0;
}

// Maps a percentage, clamped to 0..100, onto 0..256: 30 gives 76, 50 gives 128 and 100 gives 256.
int PercentTo256(int percent) {
  return std::clamp(percent, 0, 100) * 256 / 100;
}

}  // namespace vl

// ---- media object ---------------------------------------------------------------------------------

TPropDescrList* TVLMediaObject::MediaDescriptors() {
  // Built once and never freed. All media objects share this list, and the image and text lists
  // extend it.
  static TPropDescrList* list = [] {
    auto* l = new TPropDescrList(TVLObject::ObjectDescriptors());
    l->AddInt("LinkElementKind", false, "ElemKind");
    l->AddInt("VertAlign", false, "VertAlign");
    l->AddInt("HorzAlign", false, "HorzAlign");
    l->AddBool("VertAutoSize", false, "VertAutoSize");
    l->AddBool("HorzAutoSize", false, "HorzAutoSize");
    // Both transition values hang on one switch, so they are inherited or set together.
    TPropDescr* wipeSwitch = l->AddSwitch("InheritWipeIdx", false);
    l->AddInt("WipeIdx", false, "WipeIdx", wipeSwitch);
    l->AddInt("WipeGroupIdx", false, "WipeGroupIdx", wipeSwitch);
    l->AddBool("InheritsFontStyle", false, "InheritsFontStyle");
    l->AddBool("InheritsWipeInStyle", false, "InheritsWipeInStyle");
    l->AddBool("InheritsWipeOutStyle", false, "InheritsWipeOutStyle");
    l->AddBool("Transparent", false, "Transparent");
    l->AddColor("BkgColor", false, "BkgColor");
    // -1 means no linked node; LoadPicture tests for exactly -1.
    l->AddInt("NodeRefIdx", false, "NodeRef")->SetDefaultInt(-1);
    l->AddBool("ShrinkToFit", false, "ShrinkToFit")->SetDefaultBool(true);
    l->AddBool("EnlargeToFit", false, "EnlargeToFit");
    l->AddBool("Tile", false, "Tile");
    l->AddBool("Solid", false, "Solid");
    l->AddColor("TransparentColor", false, "TranspColor");
    l->AddBool("IsBackground", false, "IsBackground");
    l->AddInt("Transparency", false, "Transparency");
    return l;
  }();
  return list;
}

TVLMediaObject::TVLMediaObject(bool viaFactory, TPropValueList* parentProps)
    : TVLMediaObject(viaFactory, parentProps, MediaDescriptors()) {}

TVLMediaObject::TVLMediaObject(bool viaFactory, TPropValueList* parentProps, TPropDescrList* descriptors)
    : TVLObject(viaFactory, parentProps, descriptors) {
  Props.ParentList = parentProps;
  KeepAspect = true;
}

TVLMediaObject::~TVLMediaObject() = default;

// Each generated accessor looks its value up by its stored name at every call.
#define VL_INT_PROP(Name, Key)                \
  int TVLMediaObject::Get##Name() {           \
    return Props.ValueByName(Key)->GetInt();  \
  }                                           \
  void TVLMediaObject::Set##Name(int value) { \
    Props.ValueByName(Key)->SetInt(value);    \
  }
#define VL_BOOL_PROP(Name, Key)                \
  bool TVLMediaObject::Get##Name() {           \
    return Props.ValueByName(Key)->GetBool();  \
  }                                            \
  void TVLMediaObject::Set##Name(bool value) { \
    Props.ValueByName(Key)->SetBool(value);    \
  }
#define VL_COLOR_PROP(Name, Key)               \
  int TVLMediaObject::Get##Name() {            \
    return Props.ValueByName(Key)->GetColor(); \
  }                                            \
  void TVLMediaObject::Set##Name(int value) {  \
    Props.ValueByName(Key)->SetColor(value);   \
  }

VL_INT_PROP(LinkElementKind, "LinkElementKind")
VL_INT_PROP(VertAlign, "VertAlign")
VL_INT_PROP(HorzAlign, "HorzAlign")
VL_BOOL_PROP(VertAutoSize, "VertAutoSize")
VL_BOOL_PROP(HorzAutoSize, "HorzAutoSize")
VL_INT_PROP(WipeIdx, "WipeIdx")
VL_INT_PROP(WipeGroupIdx, "WipeGroupIdx")
VL_BOOL_PROP(InheritsFontStyle, "InheritsFontStyle")
VL_BOOL_PROP(InheritsWipeInStyle, "InheritsWipeInStyle")
VL_BOOL_PROP(InheritsWipeOutStyle, "InheritsWipeOutStyle")
VL_BOOL_PROP(Transparent, "Transparent")
VL_COLOR_PROP(BkgColor, "BkgColor")
VL_INT_PROP(NodeRefIdx, "NodeRefIdx")
VL_BOOL_PROP(ShrinkToFit, "ShrinkToFit")
VL_BOOL_PROP(EnlargeToFit, "EnlargeToFit")
VL_BOOL_PROP(Tile, "Tile")
VL_BOOL_PROP(Solid, "Solid")
VL_COLOR_PROP(TransparentColor, "TransparentColor")
VL_INT_PROP(Transparency, "Transparency")

#undef VL_INT_PROP
#undef VL_BOOL_PROP
#undef VL_COLOR_PROP

bool TVLMediaObject::GetIsBackground() {
  return Props.Value<"IsBackground">()->GetBool();
}

// True when at least one of the three style parts is inherited.
bool TVLMediaObject::InheritsAnyStyle() {
  return GetInheritsFontStyle() || GetInheritsWipeInStyle() || GetInheritsWipeOutStyle();
}

// The font style and both transition styles always move together here.
void TVLMediaObject::SetInheritsStyle(bool flag) {
  SetInheritsFontStyle(flag);
  SetInheritsWipeInStyle(flag);
  SetInheritsWipeOutStyle(flag);
}

bool TVLMediaObject::EffectiveVertAutoSize() {
  // Auto-sizing in a direction is ignored while the object is anchored on both sides of it.
  return GetVertAutoSize() && !(AnchorTopObject && AnchorBottomObject);
}

bool TVLMediaObject::EffectiveHorzAutoSize() {
  return GetHorzAutoSize() && !(AnchorLeftObject && AnchorRightObject);
}

TVLObject* TVLMediaObject::ParentObject() const {
  // A background object never has a parent object, and its index in the node must be at most 0.
  if (const_cast<TVLMediaObject*>(this)->GetIsBackground()) {
    VL_ASSERT(IndexInNode(this) <= 0, "3465546");
    return nullptr;
  }
  return TVLObject::ParentObject();
}

// The base size is SourceLayoutSize when both its sides are positive (the size a box-decoded
// picture stands for), else the source's own. The base is scaled proportionally in two cases:
// shrink is on and either side exceeds the box, or enlarge is on and both sides fit. For example,
// 800x600 shrunk into 400x400 uses s = min(400/600, 400/800) = 0.5 and gives 400x300, while 100x50
// enlarged into 400x300 uses s = 4 and gives 400x200.
vl::Point TVLMediaObject::FitSize() {
  if (!Source) return {0, 0};
  const bool standsFor = SourceLayoutSize.X > 0 && SourceLayoutSize.Y > 0;
  const int w0 = standsFor ? SourceLayoutSize.X : Source->Width();
  const int h0 = standsFor ? SourceLayoutSize.Y : Source->Height();
  const int W = Width(), H = Height();
  const bool shrink = GetShrinkToFit(), enlarge = GetEnlargeToFit();
  auto proportional = [&]() -> vl::Point {
    if (w0 == 0 || h0 == 0) return {0, 0};
    const double s = std::min(static_cast<double>(H) / h0, static_cast<double>(W) / w0);
    return {vl::RoundHalfEven(w0 * s), vl::RoundHalfEven(h0 * s)};
  };
  if (!shrink && !enlarge) return {w0, h0};
  if (shrink && (W < w0 || H < h0)) return proportional();
  if (enlarge && w0 < W && h0 < H) return proportional();
  return {w0, h0};
}

vl::Rect TVLMediaObject::GetLayoutRect() {
  const vl::Point size = FitSize();
  const int W = Width(), H = Height();
  int top = 0, left = 0;
  // Alignment 1 centres and 2 puts the picture at the bottom (or right); any other value keeps it
  // at the top (or left). For example, a fit of 400x300 in a 400x400 box with VertAlign 1 gets top
  // = 200 - 150 = 50.
  switch (GetVertAlign()) {
    case 1:
      // The offset never goes negative, so a fit larger than the box starts at the box's edge.
      top = std::max(0, H / 2 - size.Y / 2);
      break;
    case 2:
      top = std::max(0, H - size.Y);
      break;
    default:
      break;
  }
  switch (GetHorzAlign()) {
    case 1:
      left = std::max(0, W / 2 - size.X / 2);
      break;
    case 2:
      left = std::max(0, W - size.X);
      break;
    default:
      break;
  }
  return vl::Rect::FromSize(left, top, size.X, size.Y);
}

vl::Point vl::ScaledToLayoutSize(int w0, int h0, int width, int height) {
  // Any non-positive side gives {0, 0}. Otherwise the requested size is returned when a single
  // scale rounds to both sides; if not, the side with the smaller ratio is kept and the other is
  // computed and capped.
  if (w0 <= 0 || h0 <= 0 || width <= 0 || height <= 0) return {0, 0};
  const std::int64_t sw = w0, sh = h0, rw = width, rh = height;
  // Some scale s rounds to both sides when the intervals of s that round to each overlap:
  // (rw - 1/2) / w0 <= (rh + 1/2) / h0 and (rh - 1/2) / h0 <= (rw + 1/2) / w0, in whole numbers.
  if ((2 * rw - 1) * sh <= (2 * rh + 1) * sw && (2 * rh - 1) * sw <= (2 * rw + 1) * sh)
    return {width, height};
  // Example: 800x600 into 400x301. The overlap test fails because 601 * 800 = 480800 > 801 * 600 =
  // 480600. Then 301 * 800 = 240800 > 400 * 600 = 240000 takes the width branch, giving 400 x
  // min(301, round(600 * 400 / 800)) = 400x300.
  if (rh * sw <= rw * sh)  // the height ratio is the smaller one
    return {
        static_cast<int>(std::min<std::int64_t>(rw, vl::RoundHalfEven(static_cast<double>(sw * rh) / sh))),
        height};
  return {width,
          static_cast<int>(std::min<std::int64_t>(rh, vl::RoundHalfEven(static_cast<double>(sh * rw) / sw)))};
}

vl::Bitmap32 vl::ScaledToLayout(const Bitmap32& source, int width, int height) {
  // An empty source, or a size that scales to nothing, gives an empty picture. A source already at
  // the size is returned unresampled.
  if (source.Empty()) return {};
  const Point size = ScaledToLayoutSize(source.Width(), source.Height(), width, height);
  const int w = size.X, h = size.Y;
  if (w == source.Width() && h == source.Height()) return source;
  if (w <= 0 || h <= 0) return {};
  Bitmap32 scaled = Resized(source, w, h, ResampleFilter::Linear);
  // Linear resampling may blend in alpha, so the result is made opaque again.
  MakeOpaque(scaled);
  return scaled;
}

vl::Bitmap32 TVLMediaObject::ScaledBitmap() {
  if (!Source) return {};
  const vl::Rect r = GetLayoutRect();
  return vl::ScaledToLayout(*Source, r.Width(), r.Height());
}

void TVLMediaObject::TakeSource(std::unique_ptr<vl::Bitmap32> bitmap, vl::Point layoutSize) {
  // The source must be given. It is made opaque, and layoutSize records the size the picture
  // stands for in FitSize.
  VL_ASSERT(bitmap != nullptr, "TakeSource needs a picture");
  vl::MakeOpaque(*bitmap);
  Source = std::move(bitmap);
  SourceLayoutSize = layoutSize;
}

void TVLMediaObject::SetSourceCopy(const vl::Bitmap32& bitmap) {
  TakeSource(std::make_unique<vl::Bitmap32>(bitmap));
}

void TVLMediaObject::NewSource() {
  // An empty source; the stale layout size is cleared with it.
  Source = std::make_unique<vl::Bitmap32>();
  SourceLayoutSize = {0, 0};
}

void TVLMediaObject::SetMask(const vl::Bitmap32& bitmap) {
  // A mask needs a source first, and is kept as a copy.
  VL_ASSERT(Source != nullptr, "A mask needs a source");
  Mask = std::make_unique<vl::Bitmap32>(bitmap);
}

vl::Bitmap32 TVLMediaObject::FrameArea(const vl::Bitmap32* frame, int x, int y, int width, int height,
                                       vl::Color32 fallback) {
  // The piece of the frame at (x, y) with the given size; any part outside the frame, or all of it
  // without a frame, keeps the fallback colour. For example, x = -10 with width 50 on a frame 100
  // wide copies frame columns 0..39 into area columns 10..49.
  vl::Bitmap32 area = vl::Filled(width, height, fallback);
  if (!frame) return area;
  const vl::Rect inside =
      vl::Rect::FromSize(x, y, area.Width(), area.Height()).Intersected(frame->BoundsRect());
  if (!inside.IsEmpty()) vl::CopyRect(area, inside.Left - x, inside.Top - y, *frame, inside);
  return area;
}

namespace {

// v at scale, to the nearest pixel; unchanged at scale 1.
int AtScale(int v, double scale) {
  return scale == 1.0 ? v : static_cast<int>(std::lround(v * scale));
}

vl::Rect AtScale(const vl::Rect& r, double scale) {
  // Each edge is rounded on its own, so a width is the difference of two rounded edges. For
  // example, Left 1 and Right 4 at 0.5 become 1 and 2, a width of 1.
  return {AtScale(r.Left, scale), AtScale(r.Top, scale), AtScale(r.Right, scale), AtScale(r.Bottom, scale)};
}

}  // namespace

TVLMediaObject::Composed TVLMediaObject::Compose(const vl::Bitmap32* frame, double scale) {
  const vl::Rect r = AtScale(GetLayoutRect(), scale);
  Composed out;
  // At scale 1 this is the same picture ScaledBitmap gives. Without a source it stays empty, and
  // the steps below leave it empty.
  out.Picture = Source ? vl::ScaledToLayout(*Source, r.Width(), r.Height()) : vl::Bitmap32();
  vl::Bitmap32& picture = out.Picture;
  const int W = AtScale(Width(), scale), H = AtScale(Height(), scale);
  // A tiled picture fills the whole box on black, and its offsets stay 0.
  if (GetTile() && Source && !picture.Empty()) {
    vl::Bitmap32 tiled(W, H, 0xFF000000u);
    const int tw = picture.Width(), th = picture.Height();
    // The grid goes through the layout rectangle's corner and repeats from there in every direction.
    const int startX = r.Left - ((r.Left + tw - 1) / tw) * tw;
    const int startY = r.Top - ((r.Top + th - 1) / th) * th;
    for (int y = startY; y < H; y += th)
      for (int x = startX; x < W; x += tw) vl::CopyRect(tiled, x, y, picture, picture.BoundsRect());
    picture = std::move(tiled);
  } else {
    // An untiled picture sits at the layout rectangle's corner inside the box.
    out.OffsetX = r.Left;
    out.OffsetY = r.Top;
    // Solid puts the picture on a box of the background colour that is at least the object's size.
    // Offsets return to 0 because the box itself starts at the object's corner.
    if (GetSolid()) {
      vl::Bitmap32 solid = vl::Filled(std::max(picture.Width(), W), std::max(picture.Height(), H),
                                      vl::Color32FromTColor(GetBkgColor()));
      vl::CopyRect(solid, out.OffsetX, out.OffsetY, picture, picture.BoundsRect());
      picture = std::move(solid);
      out.OffsetX = out.OffsetY = 0;
    }
  }
  // Where the picture lies in the frame: the object's frame position, whatever the nesting depth.
  const int ax = AtScale(FrameLeft(), scale) + out.OffsetX, ay = AtScale(FrameTop(), scale) + out.OffsetY;
  const int pw = picture.Width(), ph = picture.Height();
  // The colour settings are stored as 0x00BBGGRR values and converted to Color32 here.
  const vl::Color32 key = vl::Color32FromTColor(GetTransparentColor());
  // A transparent picture goes over the frame area beneath it, with key-colour pixels skipped so
  // the frame shows through them. A text that is not transparent is copied over that area whole.
  if (GetTransparent() || ObjectType() == TypeText) {
    vl::Bitmap32 c = FrameArea(frame, ax, ay, pw, ph, 0);
    if (GetTransparent())
      vl::DrawKeyed(c, 0, 0, picture, picture.BoundsRect(), key);
    else
      vl::CopyRect(c, 0, 0, picture, picture.BoundsRect());
    picture = std::move(c);
  }
  // The mask mixes the picture over the frame area beneath it, weighted pixel by pixel by the
  // mask's luminance.
  if (Mask && !picture.Empty()) {
    vl::Bitmap32 b = FrameArea(frame, ax, ay, pw, ph, 0);
    // A mask made for the frame's own size goes with the picture as it is drawn here.
    if (scale != 1.0 && (Mask->Width() != pw || Mask->Height() != ph) && !Mask->Empty())
      vl::MaskedDraw(b, picture, vl::Resized(*Mask, pw, ph, vl::ResampleFilter::Nearest));
    else
      vl::MaskedDraw(b, picture, *Mask);
    picture = std::move(b);
  }
  // Transparency is a percentage: 25 draws the picture with weight 256 - 64 = 192 over the frame
  // area, that is at three quarters.
  if (GetTransparency() != 0 && !picture.Empty()) {
    vl::Bitmap32 c = FrameArea(frame, ax, ay, pw, ph, 0);
    vl::BlendRect(c, 0, 0, picture, picture.BoundsRect(), 256 - vl::PercentTo256(GetTransparency()), false);
    picture = std::move(c);
  }
  return out;
}

void TVLMediaObject::Render(vl::Bitmap32* frame) {
  // Only a background object may render without a frame; its areas then take the fallback colour.
  VL_ASSERT(frame != nullptr || GetIsBackground(), "Render needs the frame bitmap");
  Composed composed = Compose(frame, 1.0);
  OffsetX = composed.OffsetX;
  OffsetY = composed.OffsetY;
  RenderedPicture = std::make_unique<vl::Bitmap32>(std::move(composed.Picture));
  // Level 2 means rendered: PaintTo draws RenderedPicture at the stored offsets.
  Level = 2;
}

void TVLMediaObject::PaintScaled(vl::Bitmap32& frame, double scale) {
  // Composed against the frame being painted, so the area beneath is what earlier objects left
  // there. Neither RenderedPicture nor Level changes.
  VL_ASSERT(scale > 0 && scale <= 1, "PaintScaled needs a scale in (0, 1]");
  const Composed composed = Compose(&frame, scale);
  if (composed.Picture.Empty()) return;
  // The paint origin is the object's scaled frame position, and drawing is clipped to its scaled
  // clip rectangle. An empty clip or picture draws nothing.
  vl::PaintContext context(frame, {AtScale(FrameLeft(), scale), AtScale(FrameTop(), scale)},
                           AtScale(FrameClipRect(), scale));
  if (!context.Clip().IsEmpty()) context.DrawBitmap(composed.Picture, composed.OffsetX, composed.OffsetY);
}

void TVLMediaObject::FreeRendered() {
  TVLObject::FreeRendered();
  RenderedPicture.reset();
}

void TVLMediaObject::FreeSource() {
  TVLObject::FreeSource();
  Source.reset();
  SourceLayoutSize = {0, 0};
}

void TVLMediaObject::PaintTo(vl::PaintContext& context) {
  // Test mode fills the client area blue with a grey border before the picture, so the object's
  // extent is visible.
  if (PaintTestMode) {
    context.FillRect(ClientRect(), vl::Color32FromARGB(255, 0, 0, 255));
    context.FrameRect(ClientRect(), 1, vl::Color32FromARGB(255, 192, 192, 192));
  }
  if (!RenderedPicture || RenderedPicture->Empty()) return;
  context.DrawBitmap(*RenderedPicture, OffsetX, OffsetY);
}

void TVLMediaObject::Paint(vl::PaintContext& context) {
  // A suppressed object draws nothing, not even design aids. The aids go under the picture.
  if (Suppressed) return;
  PaintDesignAids(context);
  PaintTo(context);
}

void TVLMediaObject::ApplyAutoSize() {
  // Each auto-sized direction takes the source's size; without a source nothing changes.
  if (!Source) return;
  if (EffectiveVertAutoSize()) SetHeight(Source->Height());
  if (EffectiveHorzAutoSize()) SetWidth(Source->Width());
}

bool TVLMediaObject::PrepareTransition(vl::Control* control, bool useDefaultWipe) {
  // The default wipe is group 0, index 2, the same pair old files' transition 0 converts to.
  const int group = useDefaultWipe ? 0 : GetWipeGroupIdx();
  const int index = useDefaultWipe ? 2 : GetWipeIdx();
  Transition = std::make_unique<TWipeTransition>(
      TWipeUtils::CreateTransitionFor(group, index, Width(), Height(), GetIsBackground()));
  // Dropping the start picture makes ShowObject play over the object's own area rather than over
  // the parent.
  OverParentStart.reset();
  // False when the chosen transition has no effect. ShowObject then shows the object at once.
  return Transition->Effect != nullptr;
}

bool TVLMediaObject::PrepareTransitionOverParent(TNodeViewControl& view, bool useDefaultWipe) {
  const int group = useDefaultWipe ? 0 : GetWipeGroupIdx();
  const int index = useDefaultWipe ? 2 : GetWipeIdx();
  Transition = std::make_unique<TWipeTransition>(
      TWipeUtils::CreateTransitionFor(group, index, Width(), Height(), GetIsBackground()));
  OverParentStart.reset();
  // The view's surround must exist and be visible. A copy of its picture becomes the transition's
  // starting picture.
  VL_ASSERT(view.Surround != nullptr && view.Surround->SurroundVisible(), "3453411");
  OverParentStart = std::make_unique<vl::Bitmap32>(view.Surround->SurroundPicture());
  return Transition->Effect != nullptr;
}

void TVLMediaObject::SetClickHandler(TObjectClickHandler handler, void* data) {
  // The handler reads ClickData at click time, so the data passed with it reaches every click. A
  // null handler clears both and restores the default cursor.
  if (handler) {
    ClickData = data;
    OnClick = [this, handler = std::move(handler)](vl::Control&) { handler(*this, ClickData); };
    Cursor = TObjectCursor::HandPoint;
  } else {
    ClickData = nullptr;
    OnClick = nullptr;
    Cursor = TObjectCursor::Default;
  }
}

void TVLMediaObject::ShowObject(bool applyBounds, bool withTransition) {
  // The object must be rendered first. An empty rendered picture returns before Show, so the
  // object stays hidden.
  if (Suppressed) return;
  VL_ASSERT(RenderedPicture != nullptr, "The object is not rendered");
  if (RenderedPicture->Empty()) return;
  // The default wipe is used when no transition is wanted or when an earlier transition was
  // aborted.
  if (!Transition) PrepareTransition(Parent(), !withTransition || TransitionAborted);
  if (TransitionPlayer && Transition && Transition->Effect) {
    const vl::Point origin = RootOffset();
    // The picture's rectangle in root coordinates, cut to the visible part of the root.
    const vl::Rect area = vl::Rect::FromSize(origin.X + OffsetX, origin.Y + OffsetY, RenderedPicture->Width(),
                                             RenderedPicture->Height())
                              .Intersected(VisibleRootRect());
    try {
      const bool aborted = OverParentStart
                               ? TransitionPlayer->PlayOverParent(*Transition, *this, *OverParentStart)
                               : TransitionPlayer->Play(*Transition, *this, area);
      if (aborted) TransitionAborted = true;
    } catch (...) {
      Transition.reset();
      OverParentStart.reset();
      Show();
      throw;
    }
  }
  Show();
  // The transition serves one show; the next ShowObject prepares a new one.
  Transition.reset();
  OverParentStart.reset();
  Invalidate();
}

void TVLMediaObject::LoadFromIni(const TFastMemIniFile& ini, int nodeIndex, int objectIndex) {
  TVLObject::LoadFromIni(ini, nodeIndex, objectIndex);
  // Files of version 1 or 2 number transitions in one series. Old 0 becomes group 0, index 2. Old
  // 1..9 map through the table into group 1, and any other old number keeps its index but moves to
  // group 1.
  if (GetProject() && OwnerNode->StoredVersion() < 3) {
    // The old single numbering of transitions.
    const int old = GetWipeIdx();
    if (old == 0) {
      SetWipeGroupIdx(0);
      SetWipeIdx(2);
    } else {
      static constexpr int kNew[] = {3, 2, 5, 4, 7, 6, 9, 8, 0};
      if (old >= 1 && old <= 9) SetWipeIdx(kNew[old - 1]);
      SetWipeGroupIdx(1);
    }
  }
}

// ---- image object ---------------------------------------------------------------------------------

TPropDescrList* TVLImageObject::ImageDescriptors() {
  static TPropDescrList* list = [] {
    // The image list is the media list plus the picture's file name.
    auto* l = new TPropDescrList(TVLMediaObject::MediaDescriptors());
    l->AddString("NormPict_FileName", false, "NormPictPathName");
    return l;
  }();
  return list;
}

TVLImageObject::TVLImageObject(bool viaFactory, TPropValueList* parentProps)
    : TVLMediaObject(viaFactory, parentProps, ImageDescriptors()) {}

std::string TVLImageObject::DisplayName() const {
  const std::string name = GetNormPict_FileName();
  return name.empty() ? "-No File Specified-" : name;
}

void TVLImageObject::SetIsBackground(bool value) {
  Props.Value<"IsBackground">()->SetBool(value);
}

std::string TVLImageObject::GetNormPict_FileName() const {
  return const_cast<TVLImageObject*>(this)->Props.Value<"NormPict_FileName">()->GetString();
}

void TVLImageObject::SetNormPict_FileName(const std::string& value) {
  Props.Value<"NormPict_FileName">()->SetString(value);
}

std::string TVLImageObject::ResolvedFileName() const {
  // The stored name is resolved against the owner node's project folder, or against an empty
  // folder when there is no owner node.
  return vl::ResolveMediaPath(GetNormPict_FileName(), OwnerNode ? OwnerNode->ProjectFolder() : std::string());
}

bool TVLImageObject::ShrinkBox(int& width, int& height) {
  // The box size is always returned. The result is true only with a named file, shrink on, no
  // tiling, no auto-size either way and a positive box: the only case LoadPicture decodes at box
  // size.
  width = Width();
  height = Height();
  return !GetNormPict_FileName().empty() && GetShrinkToFit() && !GetTile() && !EffectiveVertAutoSize() &&
         !EffectiveHorzAutoSize() && width > 0 && height > 0;
}

void TVLImageObject::Render(vl::Bitmap32* frame) {
  int width = 0, height = 0;
  const bool shrunk = ShrinkBox(width, height);
  // A box-sized decode is reloaded when the box no longer qualifies or outgrew the decoded box.
  // Decoded for 400x300, a box grown to 500x300 reloads, while a box shrunk to 300x200 keeps the
  // larger decode. A full decode (box width 0) is never reloaded here.
  if (sourceBoxWidth_ > 0 && (!shrunk || width > sourceBoxWidth_ || height > sourceBoxHeight_)) LoadPicture();
  TVLMediaObject::Render(frame);
}

void TVLImageObject::LoadPicture() {
  // Cleared first, so a full decode or a node picture never counts as a box decode in Render.
  sourceBoxWidth_ = sourceBoxHeight_ = 0;
  if (!GetNormPict_FileName().empty()) {
    NewSource();
    int width = 0, height = 0;
    if (ShrinkBox(width, height)) {
      // A camera picture shown small is decoded small: far less to read and to resample.
      vl::PictureToShow shown = vl::PictureSource().LoadPictureToShow(ResolvedFileName(), width, height);
      TakeSource(std::make_unique<vl::Bitmap32>(std::move(shown.Picture)), shown.LayoutSize);
      sourceBoxWidth_ = width;
      sourceBoxHeight_ = height;
    } else {
      SetSourceCopy(vl::PictureSource().LoadPicture(ResolvedFileName()));
    }
  } else if (GetNodeRefIdx() != -1) {
    if (TPrjData* project = GetProject())
      SetSourceCopy(vl::PictureSource().NodePicture(project, GetNodeRefIdx()));
    else
      SetSourceCopy(vl::PictureSource().TextPicture(
          "This slide links to other slides in a project that is no longer available to the slide"));
  }
}

void TVLImageObject::LoadSource(vl::Bitmap32* frame) {
  LoadPicture();
  // Level 1 means the source is loaded but not yet composed.
  Level = 1;
}

void TVLImageObject::LoadFromIni(const TFastMemIniFile& ini, int nodeIndex, int objectIndex) {
  TVLMediaObject::LoadFromIni(ini, nodeIndex, objectIndex);
  std::string name = GetNormPict_FileName();
  TPrjData* project = GetProject();
  // The project may find a missing file elsewhere; the message names the object by its 1-based
  // number. The name is replaced only when the project reports the file found.
  if (project && project->LocateMissingMedia(name, "Object " + std::to_string(objectIndex + 1)))
    SetNormPict_FileName(name);
}

void TVLImageObject::SaveToIni(TCustomFastIniFile& ini, int nodeIndex, int objectIndex) {
  // In a project a file beside it is written by bare name and every other one in full
  // (vl::StoredMediaPath); the held name comes back afterwards without touching the modified flag.
  const std::string held = GetNormPict_FileName();
  const std::string folder = OwnerNode && GetProject() ? OwnerNode->ProjectFolder() : std::string();
  const std::string written = vl::StoredMediaPath(held, folder);
  const bool replaced = written != held;
  const bool wasModified = Props.Modified;
  // Writing StrValue directly passes around the setter, so the written form never counts as an
  // edit.
  if (replaced) Props.Value<"NormPict_FileName">()->StrValue = written;
  try {
    TVLMediaObject::SaveToIni(ini, nodeIndex, objectIndex);
  } catch (...) {
    // The held name comes back even when saving fails, so the object never keeps the written form.
    if (replaced) Props.Value<"NormPict_FileName">()->StrValue = held;
    throw;
  }
  if (replaced) Props.Value<"NormPict_FileName">()->StrValue = held;
  // Saving never clears a modified flag that was set before the save began.
  Props.Modified = Props.Modified || wasModified;
}

// ---- text object ----------------------------------------------------------------------------------

namespace {

// A colour moved slightly away from itself: red up by 10, blue down by 10 (0x00BBGGRR).
int Nudged(int color) {
  // Only the low three bytes are kept. For example, 0x00FF0000 becomes 0x00F5000A.
  const int r = std::min(255, (color & 0xFF) + 10);
  const int g = (color >> 8) & 0xFF;
  const int b = std::max(0, ((color >> 16) & 0xFF) - 10);
  return r | (g << 8) | (b << 16);
}

// A key colour moved off the two colours it must not be mistaken for: pixels of the key are cut out
// when the object is drawn, so letters or a box in the key colour would vanish.
int KeyApartFrom(int key, int a, int b) {
  // At most four steps are taken. For red at 255 and blue at 0, Nudged changes nothing, so the
  // lowest green bit flips: 0x0000FF becomes 0x0001FF.
  for (int i = 0; i < 4 && (key == a || key == b); ++i) {
    const int nudged = Nudged(key);
    key = nudged != key ? nudged : key ^ 0x000100;  // red at 255 and blue at 0: step green instead
  }
  return key;
}

}  // namespace

TPropDescrList* TVLTextObject::TextDescriptors() {
  // Text objects differ from media objects in their defaults: transparent and vertically
  // auto-sized. Their font defaults (Arial, 27, white) match the constructor's Font.
  static TPropDescrList* list = [] {
    auto* l = new TPropDescrList(TVLMediaObject::MediaDescriptors());
    l->ByName("Transparent")->SetDefaultBool(true);
    l->ByName("VertAutoSize")->SetDefaultBool(true);
    l->AddString("Text", false, "Text");
    l->AddString("FontName", false, "Font.Name")->SetDefaultString("Arial");
    l->AddColor("FontColor", false, "Font.Color")->SetDefaultColor(0xFFFFFF);
    l->AddInt("FontSize", false, "Font.Size")->SetDefaultInt(27);
    l->AddBool("FontStyleBold", false, "Font.Style.Bold");
    l->AddBool("FontStyleItalic", false, "Font.Style.Italic");
    l->AddBool("FontStyleUnderline", false, "Font.Style.Underline");
    l->AddBool("FontStyleStrikeout", false, "Font.Style.Strikeout");
    l->AddInt("FontTypo", false, "FontTypo");
    l->AddInt("FontTransp", false, "FontTransp");
    l->AddBool("TVTextEffectOn", false, "TVTextEffectOn");
    l->AddColor("TVTextBkgColor", false, "TVTextBkgColor");
    l->AddInt("TVTextBkgTransp", false, "TVTextBkgTransp");
    l->AddInt("TVTextExtraWidth", false, "TVTextExtraWidth");
    l->AddInt("TVTextExtraHeight", false, "TVTextExtraHeight");
    l->AddBool("WasAutoText1", false, "WasAutoText1");
    l->AddBool("WasAutoText2", false, "WasAutoText2");
    return l;
  }();
  return list;
}

bool TVLTextObject::IsPlainFontName(const std::string& name) {
  // Names are compared exactly, with case; any other font makes the text take the effect drawing.
  return name == "Arial" || name == "Courier New" || name == "MS Sanf Serif" || name == "Sanf Serif" ||
         name == "Times New Roman";
}

TVLTextObject::TVLTextObject(bool viaFactory, TPropValueList* parentProps)
    : TVLMediaObject(viaFactory, parentProps, TextDescriptors()) {
  // The font is set to the descriptors' defaults and then written to the values, so the values and
  // Font agree from the start.
  Font = vl::TextFont{};
  Font.Name = "Arial";
  Font.Size = 27;
  FontColor = 0xFFFFFF;
  FontToProps();
}

std::string TVLTextObject::DisplayName() const {
  std::string name = "\"";
  name.append(GetText()).push_back('"');
  return name;
}

std::string TVLTextObject::GetText() const {
  return const_cast<TVLTextObject*>(this)->Props.Value<"Text">()->GetString();
}

void TVLTextObject::SetText(const std::string& text) {
  // An equal text leaves the value untouched.
  if (GetText() != text) Props.Value<"Text">()->SetString(text);
}

int TVLTextObject::GetFontTypo() {
  return Props.Value<"FontTypo">()->GetInt();
}
void TVLTextObject::SetFontTypo(int value) {
  Props.Value<"FontTypo">()->SetInt(value);
}
int TVLTextObject::GetFontTransp() {
  return Props.Value<"FontTransp">()->GetInt();
}
void TVLTextObject::SetFontTransp(int value) {
  Props.Value<"FontTransp">()->SetInt(value);
}
bool TVLTextObject::GetTVTextEffectOn() {
  return Props.Value<"TVTextEffectOn">()->GetBool();
}
void TVLTextObject::SetTVTextEffectOn(bool value) {
  Props.Value<"TVTextEffectOn">()->SetBool(value);
}
int TVLTextObject::GetTVTextBkgColor() {
  return Props.Value<"TVTextBkgColor">()->GetColor();
}
void TVLTextObject::SetTVTextBkgColor(int value) {
  Props.Value<"TVTextBkgColor">()->SetColor(value);
}
int TVLTextObject::GetTVTextBkgTransp() {
  return Props.Value<"TVTextBkgTransp">()->GetInt();
}
void TVLTextObject::SetTVTextBkgTransp(int value) {
  Props.Value<"TVTextBkgTransp">()->SetInt(value);
}
int TVLTextObject::GetTVTextExtraWidth() {
  return Props.Value<"TVTextExtraWidth">()->GetInt();
}
void TVLTextObject::SetTVTextExtraWidth(int value) {
  Props.Value<"TVTextExtraWidth">()->SetInt(value);
}
int TVLTextObject::GetTVTextExtraHeight() {
  return Props.Value<"TVTextExtraHeight">()->GetInt();
}
void TVLTextObject::SetTVTextExtraHeight(int value) {
  Props.Value<"TVTextExtraHeight">()->SetInt(value);
}

// Rebuilds Font from the values. Files of version 3 and later carry only the typo, so underline
// and strike-out come out off for them.
void TVLTextObject::PropsToFont() {
  Font.Name = Props.Value<"FontName">()->GetString();
  Font.Size = Props.Value<"FontSize">()->GetInt();
  FontColor = Props.Value<"FontColor">()->GetColor();
  vl::FontStyles style;
  if (GetProject() && OwnerNode->StoredVersion() <= 2) {
    // Old files keep the style in four keys; bold follows its key like the other three.
    style.Bold = Props.Value<"FontStyleBold">()->GetBool();
    style.Italic = Props.Value<"FontStyleItalic">()->GetBool();
    style.Underline = Props.Value<"FontStyleUnderline">()->GetBool();
    style.StrikeOut = Props.Value<"FontStyleStrikeout">()->GetBool();
  } else {
    const int typo = GetFontTypo();
    // A stored number outside the four styles reads as regular.
    style = vl::TypoToFontStyle(typo >= 0 && typo <= 3 ? typo : 0);
  }
  Font.Bold = style.Bold;
  Font.Italic = style.Italic;
  Font.Underline = style.Underline;
  Font.StrikeOut = style.StrikeOut;
}

// Only the typo is written back; the four old style keys keep whatever they held.
void TVLTextObject::FontToProps() {
  Props.Value<"FontName">()->SetString(Font.Name);
  Props.Value<"FontSize">()->SetInt(Font.Size);
  Props.Value<"FontColor">()->SetColor(FontColor);
  SetFontTypo(vl::FontStyleToTypo({Font.Bold, Font.Italic, Font.Underline, Font.StrikeOut}));
}

// Plain means no margins, a box either fully opaque or fully see-through, opaque letters and a
// font from the plain list. LoadSource then uses DrawPlain; otherwise it uses DrawEffect, and
// sources that allow only plain text refuse it.
bool TVLTextObject::IsPlainText() {
  const int bkgTransp = GetTVTextBkgTransp();
  return GetTVTextExtraWidth() == 0 && GetTVTextExtraHeight() == 0 && (bkgTransp == 0 || bkgTransp == 100) &&
         GetFontTransp() == 0 && IsPlainFontName(Font.Name);
}

void TVLTextObject::LoadFromIni(const TFastMemIniFile& ini, int nodeIndex, int objectIndex) {
  TVLMediaObject::LoadFromIni(ini, nodeIndex, objectIndex);
  PropsToFont();
  // Version 1 files get a box see-through of 255. DrawEffect counts this as 100, fully
  // see-through, but IsPlainText accepts only 0 or 100, so such a text takes the effect drawing.
  if (GetProject() && OwnerNode->StoredVersion() <= 1) SetTVTextBkgTransp(255);
}

void TVLTextObject::SaveToIni(TCustomFastIniFile& ini, int nodeIndex, int objectIndex) {
  {
    // The current Font is copied into the values before the base save writes them.
    const TValuesSyncedForWrite synced(Props);
    FontToProps();
  }
  TVLMediaObject::SaveToIni(ini, nodeIndex, objectIndex);
}

void TVLTextObject::AssignFrom(const TVLObject& source) {
  const auto* text = dynamic_cast<const TVLTextObject*>(&source);
  // The source must be a text object. Font and colour are copied before the values.
  VL_ASSERT(text != nullptr, "Invalid class typecast");
  Font = text->Font;
  FontColor = text->FontColor;
  TVLMediaObject::AssignFrom(source);
}

void TVLTextObject::LoadSource(vl::Bitmap32* frame) {
  // A source limited to plain text throws rather than drawing an effect it cannot give.
  if (vl::PictureSource().PlainTextOnly() && !IsPlainText()) throw Exception("Unable to render effect");
  NewSource();
  const int bkg = GetBkgColor();
  // The box colour and the key colour are moved off the background colour, because the drawings
  // below key on these colours and equal ones would be cut out together.
  if (GetTVTextBkgColor() == bkg) SetTVTextBkgColor(Nudged(GetTVTextBkgColor()));
  if (GetTransparentColor() == bkg) SetTransparentColor(Nudged(GetTransparentColor()));
  // Letters in the key colour would be cut out with the background: a chosen font colour shows.
  if (GetTransparentColor() == FontColor) SetTransparentColor(KeyApartFrom(FontColor, FontColor, bkg));

  unsigned format = vl::TextWordBreak | vl::TextExpandTabs | vl::TextNoPrefix;
  if (GetHorzAlign() == 1) format |= vl::TextCenter;
  if (GetHorzAlign() == 2) format |= vl::TextRight;

  const int W = Width();
  // Margins are clamped to 0..kMaxExtra on every use.
  const int X = std::clamp(GetTVTextExtraWidth(), 0, kMaxExtra);
  const int Y = std::clamp(GetTVTextExtraHeight(), 0, kMaxExtra);
  const std::string text = GetText();
  // An empty text is measured as one space so it gets a line's height; its width is set back to 0
  // after measuring.
  const std::string measured = text.empty() ? std::string(" ") : text;
  // Sized to its text across, a text of one paragraph stays on one line and the object takes the
  // line's width: wrapping it at the width the object had before left a long line in a narrow box.
  const bool fitsAcross = EffectiveHorzAutoSize() && text.find_first_of("\r\n") == std::string::npos;
  // A text sized to fit across wraps only at the largest object width. Any other text wraps inside
  // the box minus both margins. The 10000 height leaves room for any number of lines.
  vl::Rect r{X, Y, fitsAcross ? vl::kMaxObjectSize : W - 2 * X, 10000};
  // Whether the last measurement has a line of one word wider than the space inside the margins:
  // that word is as wide on its own line at every narrower wrap width.
  bool wordTooWide = false;
  auto measure = [&] {
    const vl::TextLayoutResult lines = vl::LayoutText(Font, measured, std::max(0, r.Width()), format);
    r.Right = r.Left + lines.MaxWidth;
    r.Bottom = r.Top + lines.LineHeight * static_cast<int>(lines.Lines.size());
    if (text.empty()) r.Right = r.Left;
    wordTooWide =
        !text.empty() && std::any_of(lines.Lines.begin(), lines.Lines.end(), [&](const vl::TextLine& line) {
          // A line counts as too wide only if it has no space left after trimming, meaning a
          // single word.
          return line.Width > W - 2 * X && !line.Text.trimmed().contains(u' ');
        });
  };
  measure();
  // Only a text that is not auto-sized across and fills or exceeds the box is narrowed. In the
  // loop, k replaces the left margin and narrows the right one, so the wrap width is W - 2k.
  if (2 * X + r.Width() >= W && !EffectiveHorzAutoSize()) {
    // Narrow the wrap width until the text fits; a word wider than the object ends the loop once the
    // wrap rectangle has no width left, keeping the last measurement. Such a word keeps the text from
    // fitting at every width, so the narrowing goes straight to the last one: measuring a long text
    // once for every pixel of the object's width took minutes.
    const int lastK = std::max(1, (W - 1) / 2);
    for (int k = wordTooWide ? lastK : 1; 2 * X + r.Width() > W && W - 2 * k > 0;
         k = wordTooWide ? std::max(k + 1, lastK) : k + 1) {
      r.Left = k;
      r.Right = W - k;
      measure();
    }
  }
  int tw = r.Width();
  int th = r.Height();
  // A negative measured width falls back to the object's width.
  if (tw < 0) {
    tw = W;
    r.Right = r.Left + W;
  }
  VL_ASSERT(th >= 0, "Negative text height");
  // The text is laid out again at the final width to count its lines.
  const vl::TextLayoutResult layout = vl::LayoutText(Font, measured, std::max(0, r.Width()), format);
  const bool oneLine = layout.Lines.size() <= 1;
  // A single line is given at least the height of letters reaching above and below the line, so a
  // short word like "a" is not cut low.
  if (oneLine) th = std::max(th, vl::TextHeightOf(Font, "hjklpq|"));
  // The source is the text plus both margins on each axis, clamped to the object limits.
  const int sw = std::clamp(2 * X + tw, 0, vl::kMaxObjectSize);
  const int sh = std::clamp(2 * Y + th, 0, vl::kMaxObjectSize);
  Source = std::make_unique<vl::Bitmap32>(sw, sh, 0xFF000000u);
  // Only a single line sets the width, so a wrapped text keeps its box width. The height follows
  // whenever vertical auto-size is on.
  if (EffectiveHorzAutoSize() && oneLine) SetWidth(sw);
  if (EffectiveVertAutoSize()) SetHeight(sh);
  if (GetTile()) {
    OffsetX = OffsetY = 0;
  } else {
    // Computed after the new source and the new size, so FitSize sees both.
    const vl::Rect layoutRect = GetLayoutRect();
    OffsetX = layoutRect.Left;
    OffsetY = layoutRect.Top;
  }
  if (IsPlainText())
    DrawPlain(r, format);
  else
    DrawEffect(frame, r, format);
  // The source is drawn; Compose still has to place it (level 1).
  Level = 1;
}

bool TVLTextObject::SeeThroughBackground() {
  // Solid puts a box behind the text even when the object is transparent.
  return GetTransparent() && !GetSolid();
}

void TVLTextObject::DrawPlain(const vl::Rect& r, unsigned format) {
  // A see-through text stands on the key colour, which Compose cuts out, so only the letters
  // remain.
  const vl::Color32 transparent = vl::Color32FromTColor(GetTransparentColor());
  // Without a see-through background the text stands on a box of the background colour, margins and
  // the space beside short lines included.
  const vl::Color32 brush = SeeThroughBackground() ? transparent : vl::Color32FromTColor(GetBkgColor());
  Source->Clear(brush);
  // The rectangle is copied because DrawTextRect takes it by reference.
  vl::Rect rect = r;
  vl::DrawTextRect(Source.get(), Font, GetText(), rect, format, vl::Color32FromTColor(FontColor), &brush);
}

void TVLTextObject::DrawEffect(vl::Bitmap32* frame, const vl::Rect& r, unsigned format) {
  const int sw = Source->Width(), sh = Source->Height();
  const int X = std::clamp(GetTVTextExtraWidth(), 0, kMaxExtra);
  const int Y = std::clamp(GetTVTextExtraHeight(), 0, kMaxExtra);
  const vl::Color32 transparent = vl::Color32FromTColor(GetTransparentColor());
  const vl::Color32 bkg = vl::Color32FromTColor(GetBkgColor());
  const vl::Color32 boxColor = vl::Color32FromTColor(GetTVTextBkgColor());
  const vl::Color32 fontColor = vl::Color32FromTColor(FontColor);
  const std::string text = GetText();
  auto drawText = [&](vl::Bitmap32& target, vl::Color32 color, vl::Color32 brush) {
    vl::Rect rect = r;
    vl::DrawTextRect(&target, Font, text, rect, format, color, &brush);
  };

  // A see-through text is mixed over the frame beneath it (without a frame, over the background
  // colour); any other stands on its box of the background colour, whatever lies beneath, so that it
  // looks the same wherever it is drawn.
  const bool seeThrough = SeeThroughBackground();
  // A see-through text starts from the frame area under its drawn position, or from the background
  // colour where there is no frame. Any other text starts from a plain background box.
  vl::Bitmap32 composite = seeThrough
                               ? FrameArea(frame, FrameLeft() + OffsetX, FrameTop() + OffsetY, sw, sh, bkg)
                               : vl::Bitmap32(sw, sh, bkg);

  // Drawing text in the box colour on a box-colour brush fills each line's rectangle with the box
  // colour; the rest stays the key colour. With Solid, the whole picture becomes the background
  // colour before the outline.
  vl::Bitmap32 box(sw, sh, transparent);
  drawText(box, boxColor, boxColor);
  if (GetSolid()) box.Clear(bkg);
  // The line boxes grow by the margins, X across and Y down, around every box-colour pixel.
  box = vl::Outline(X, Y, box, boxColor);

  vl::Bitmap32 under = GetSolid() ? vl::Bitmap32(sw, sh, bkg) : composite;
  // The boxes go over the starting picture with key-colour pixels skipped, so only the grown boxes
  // differ from it.
  vl::DrawKeyed(under, 0, 0, box, box.BoundsRect(), transparent);
  // A stored box see-through outside 0..100 (old files) counts as its nearest limit. Without the
  // effect the lines get no box of their own, as in the plain drawing.
  const int m = GetTVTextEffectOn() ? 100 - std::clamp(GetTVTextBkgTransp(), 0, 100) : 0;
  // m is the box's opacity in percent. For example, a see-through of 30 with the effect on gives m
  // = 70, so the boxes are mixed in with weight 179.
  vl::BlendRect(composite, 0, 0, under, under.BoundsRect(), vl::PercentTo256(m), false);

  vl::Bitmap32 base = composite;
  vl::Bitmap32 glyphs(sw, sh, bkg);
  drawText(glyphs, fontColor, bkg);
  // Letters are drawn in the font colour on the background colour, and the background pixels are
  // skipped, so only the letters land on the copy.
  vl::DrawKeyed(base, 0, 0, glyphs, glyphs.BoundsRect(), bkg);
  // The font see-through fades the letters: 40 gives weight 256 - 102 = 154.
  vl::BlendRect(composite, 0, 0, base, base.BoundsRect(), 256 - vl::PercentTo256(GetFontTransp()), false);

  if (seeThrough) {
    // The key picture has the key colour everywhere except the letters grown by the margins.
    // Skipping the font colour, it turns every pixel outside that grown area into the key colour,
    // which Compose cuts out for a transparent text.
    vl::Bitmap32 key(sw, sh, transparent);
    drawText(key, fontColor, fontColor);
    key = vl::Outline(X, Y, key, fontColor);
    vl::DrawKeyed(composite, 0, 0, key, key.BoundsRect(), fontColor);
  }
  // The finished composite becomes the source; NewSource also clears the layout size.
  NewSource();
  *Source = std::move(composite);
}
