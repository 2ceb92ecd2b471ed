/*
 * Implements the index slide's named properties and picture grid, the template slide's linked text
 * objects, and the audio node's properties. The menu and audio descriptor lists are built on first
 * request, kept in function-local holders and shared by every node of that kind; each constructor
 * points its node's Props at the shared list before setting any value. Menu getters and setters go
 * through Props by value name. Rebuild reads the owning project's items that follow the slide and
 * adds one picture object per listed item under object 1, laid out in a grid.
 */
#include "model/SlideNodes_Prj.h"

#include <algorithm>
#include <typeinfo>

#include "model/Defs_Prj.h"
#include "model/ElementStyles_Prj.h"
#include "model/MediaObject_VL.h"
#include "model/PrjData_Prj.h"
#include "model/VLObject_VL.h"
#include "pool/Assert.h"
#include "pool/kestroError.h"

namespace {

// Stays null until MenuDescriptors first fills it; the built list then lives as long as the
// program.
std::unique_ptr<TPropDescrList>& MenuDescriptorHolder() {
  static std::unique_ptr<TPropDescrList> list;
  return list;
}

// Stays null until AudioDescriptors first fills it.
std::unique_ptr<TPropDescrList>& AudioDescriptorHolder() {
  static std::unique_ptr<TPropDescrList> list;
  return list;
}

}  // namespace

// ---- index slide -----------------------------------------------------------------------------------

TPropDescrList* TMenuNodeData::MenuDescriptors() {
  auto& list = MenuDescriptorHolder();
  if (!list) {
    // Constructed from the frame descriptors, so the menu values are added to the frame's own
    // ones.
    auto d = std::make_unique<TPropDescrList>(FrameDescriptors());
    for (const char* name : {"RowCount", "MenuLeft", "MenuTop", "MenuWidth", "XSpacing", "YSpacing"})
      d->AddInt(name, true)->AlwaysWrite = true;
    d->AddString("LayoutTemplate", false)->AlwaysWrite = true;
    d->AddInt("ImageWidthPct", true)->AlwaysWrite = true;
    for (const char* name : {"LabelColor", "DescrColor", "InfoColor"})
      d->AddColor(name, true)->AlwaysWrite = true;
    d->AddInt("BorderSize", true)->AlwaysWrite = true;
    // Stored only once complete, so the holder is either null or holds the full list.
    list = std::move(d);
  }
  return list.get();
}

TMenuNodeData::TMenuNodeData(TPropValueList* parentProps, bool mustBeTrue)
    : TFrameNodeData(parentProps, mustBeTrue) {
  InitMenu();
}

TMenuNodeData::TMenuNodeData(TPropValueList* parentProps, bool mustBeTrue, TWithoutObjects without)
    : TFrameNodeData(parentProps, mustBeTrue, without) {
  InitMenu();
}

void TMenuNodeData::InitMenu() {
  // Set before the setters below, so the values they name come from the menu's descriptor list.
  Props->Descriptors = MenuDescriptors();
  SetKind(KindMenu);
  SetRowCount(3);
  SetMenuLeft(30);
  SetMenuTop(30);
  SetMenuWidth(580);
  SetXSpacing(20);
  SetYSpacing(20);
  SetImageWidthPct(100);
  SetLabelColor(0);
  SetDescrColor(0x808080);
  SetInfoColor(0x00FFFF);
  SetBorderSize(0);
  // The defaults just written would otherwise mark the node modified; a new node starts
  // unmodified.
  Props->Modified = false;
}

// The name must be one of the menu descriptors: the looked-up value is used without a null check.
int TMenuNodeData::IntValue(const char* name) const {
  return Props->ValueByName(name)->GetInt();
}
void TMenuNodeData::SetIntValue(const char* name, int value) {
  Props->ValueByName(name)->SetInt(value);
}
int TMenuNodeData::ColorValue(const char* name) const {
  return Props->ValueByName(name)->GetColor();
}
void TMenuNodeData::SetColorValue(const char* name, int value) {
  Props->ValueByName(name)->SetColor(value);
}

int TMenuNodeData::GetRowCount() const {
  return IntValue("RowCount");
}
void TMenuNodeData::SetRowCount(int value) {
  SetIntValue("RowCount", value);
}
int TMenuNodeData::GetMenuLeft() const {
  return IntValue("MenuLeft");
}
void TMenuNodeData::SetMenuLeft(int value) {
  SetIntValue("MenuLeft", value);
}
int TMenuNodeData::GetMenuTop() const {
  return IntValue("MenuTop");
}
void TMenuNodeData::SetMenuTop(int value) {
  SetIntValue("MenuTop", value);
}
int TMenuNodeData::GetMenuWidth() const {
  return IntValue("MenuWidth");
}
void TMenuNodeData::SetMenuWidth(int value) {
  SetIntValue("MenuWidth", value);
}
int TMenuNodeData::GetXSpacing() const {
  return IntValue("XSpacing");
}
void TMenuNodeData::SetXSpacing(int value) {
  SetIntValue("XSpacing", value);
}
int TMenuNodeData::GetYSpacing() const {
  return IntValue("YSpacing");
}
void TMenuNodeData::SetYSpacing(int value) {
  SetIntValue("YSpacing", value);
}
std::string TMenuNodeData::GetLayoutTemplate() const {
  return Props->ValueByName("LayoutTemplate")->GetString();
}
void TMenuNodeData::SetLayoutTemplate(const std::string& value) {
  Props->ValueByName("LayoutTemplate")->SetString(value);
}
int TMenuNodeData::GetImageWidthPct() const {
  return IntValue("ImageWidthPct");
}
void TMenuNodeData::SetImageWidthPct(int value) {
  SetIntValue("ImageWidthPct", value);
}
int TMenuNodeData::GetLabelColor() const {
  return ColorValue("LabelColor");
}
void TMenuNodeData::SetLabelColor(int value) {
  SetColorValue("LabelColor", value);
}
int TMenuNodeData::GetDescrColor() const {
  return ColorValue("DescrColor");
}
void TMenuNodeData::SetDescrColor(int value) {
  SetColorValue("DescrColor", value);
}
int TMenuNodeData::GetInfoColor() const {
  return ColorValue("InfoColor");
}
void TMenuNodeData::SetInfoColor(int value) {
  SetColorValue("InfoColor", value);
}
int TMenuNodeData::GetBorderSize() const {
  return IntValue("BorderSize");
}
void TMenuNodeData::SetBorderSize(int value) {
  SetIntValue("BorderSize", value);
}

// The replacement values are not all the construction defaults: a stored -1 description or info
// colour reads as 0, while InitMenu starts them at 0x808080 and 0x00FFFF.
void TMenuNodeData::LoadFromIni(const TFastMemIniFile& ini, int nodeIndex, bool convertOld, int objectIndex) {
  TFrameNodeData::LoadFromIni(ini, nodeIndex, convertOld, objectIndex);
  if (GetImageWidthPct() == -1) SetImageWidthPct(100);
  if (GetLabelColor() == -1) SetLabelColor(0);
  if (GetDescrColor() == -1) SetDescrColor(0);
  if (GetInfoColor() == -1) SetInfoColor(0);
  if (GetBorderSize() == -1) SetBorderSize(0);
}

std::unique_ptr<TInBitmap> TMenuNodeData::CreateBitmap(bool keep) {
  // Counted before CreateDefaultObjects, which adds objects only when the slide has fewer than
  // two.
  const int before = GetObjectCount();
  CreateDefaultObjects();
  // Background objects made only to draw the picture are no change of the user's.
  if (before < 2)
    for (int i = 0; i < GetObjectCount(); ++i) GetObject(i)->SetModified(false);
  return TFrameNodeData::CreateBitmap(keep);
}

void TMenuNodeData::CreateDefaultObjects() {
  if (GetObjectCount() >= 2) return;  // the slide's own layout stays
  // A single object is not kept: the base class then makes its defaults from an empty list.
  if (GetObjectCount() == 1) Objects().Clear();
  TFrameNodeData::CreateDefaultObjects();
}

void TMenuNodeData::Rebuild() {
  TPrjData* project = GetOwner();
  // The project is needed both to find this slide's index and to read the slides after it.
  VL_ASSERT(project != nullptr, "An index slide is rebuilt within its project");
  const int self = project->GetItemIndex(this);
  // Makes sure objects 0 and 1 exist before object 1 is taken as the pictures' parent.
  if (GetObjectCount() < 2) CreateDefaultObjects();

  TVLObjectList& objects = Objects();
  while (objects.Count() > 2) objects.Remove(objects.Get(objects.Count() - 1));

  // Object 1 is the parent of every new picture; the pictures from earlier rebuilds, at 2 and
  // beyond, were removed just above.
  TVLObject* border = objects.Get(1);
  const int rows = GetRowCount();
  const int menuLeft = GetMenuLeft();
  const int menuTop = GetMenuTop();
  const int xSpacing = GetXSpacing();
  const int ySpacing = GetYSpacing();
  // A row count that is not positive leaves no grid to compute: the pictures keep their default place.
  const int cell = rows > 0 ? (GetMenuWidth() - xSpacing * rows) / rows : 0;
  int j = 0;
  for (int i = self + 1; i < project->GetCount(); ++i) {
    TVLNodeData* node = project->GetItem(i);
    // Null items and items hidden in the menu take no cell, because j counts only the pictures
    // placed.
    if (!node || node->GetHideInMenu()) continue;
    // AddObject with TypeImage is relied on to return an image object; the cast result is used
    // unchecked.
    auto* picture = dynamic_cast<TVLImageObject*>(AddObject(TVLObject::TypeImage, border));
    picture->SetVertAlign(1);
    picture->SetHorzAlign(1);
    picture->SetWipeGroupIdx(44);
    picture->SetWipeIdx(4);
    // The picture links to project item i, the slide it shows.
    picture->SetNodeRefIdx(i);
    if (rows > 0) {
      // Fills row by row: with the defaults, the fifth picture (j = 4) sits in column 1, row 1, at
      // left = top = (173 + 20) * 1 + 30 = 223.
      const int left = (cell + xSpacing) * (j % rows) + menuLeft;
      const int top = (cell + ySpacing) * (j / rows) + menuTop;
      picture->SetLeft(left);
      picture->SetTop(top);
      picture->SetWidth(cell);
      picture->SetHeight(cell);
      // The frame only grows, to the cell's far edge plus one spacing: 223 + 173 + 20 = 416 for
      // that picture.
      SetFrameWidth(std::max(GetFrameWidth(), left + cell + xSpacing));
      SetFrameHeight(std::max(GetFrameHeight(), top + cell + ySpacing));
    }
    ++j;
  }
  // Places all objects again, now that pictures were added and the frame may have grown.
  Layout();
}

std::string TMenuNodeData::GetFrameBackgroundFile(const TFrameNodeData& node) {
  // With only one object there is no background to report, and an empty name is returned.
  if (node.GetObjectCount() <= 1) return {};
  auto* picture = dynamic_cast<TVLImageObject*>(node.GetObject(0));
  return picture ? picture->GetNormPict_FileName() : std::string();
}

int TMenuNodeData::GetFrameBackgroundColor(const TFrameNodeData& node) {
  // Same rule as the background file, with 0 as the colour when there is none.
  if (node.GetObjectCount() <= 1) return 0;
  auto* media = dynamic_cast<TVLMediaObject*>(node.GetObject(0));
  return media ? media->GetBkgColor() : 0;
}

// ---- template slide --------------------------------------------------------------------------------

TSlideNodeData::TSlideNodeData(TPropValueList* parentProps, bool mustBeTrue)
    : TFrameNodeData(parentProps, mustBeTrue) {
  SetKind(KindSlide);
  // Setting the kind would otherwise count as a change on a fresh node.
  Props->Modified = false;
}

TSlideNodeData::TSlideNodeData(TPropValueList* parentProps, bool mustBeTrue, TWithoutObjects without)
    : TFrameNodeData(parentProps, mustBeTrue, without) {
  SetKind(KindSlide);
  Props->Modified = false;
}

std::unique_ptr<TVLTextObject> TSlideNodeData::CreateLinkedObject(TFrameNodeData& frameNode,
                                                                  TVLObject* parent, int elementKind) {
  // The message carries the dynamic type name of the frame node.
  if (elementKind < 1 || elementKind > 3)
    ksError().ProgError("A64781", typeid(frameNode).name() + std::string(".CreateLinkedObject"));
  std::unique_ptr<TVLObject> object = frameNode.CreateDetachedObject(TVLObject::TypeText, parent);
  // Ownership moves to the text pointer; CreateDetachedObject with TypeText is relied on to give a
  // text object.
  std::unique_ptr<TVLTextObject> text(dynamic_cast<TVLTextObject*>(object.release()));
  text->SetLinkElementKind(elementKind);
  text->SetInheritsFontStyle(true);
  text->SetInheritsWipeInStyle(true);
  text->SetInheritsWipeOutStyle(true);
  // The kind's parent font is copied field by field into the object's Font, then FontToProps
  // writes it into the object's values.
  const QFont font = GetElementParentFontStyle(elementKind);
  text->Font.Name = font.family().toStdString();
  text->Font.Size = font.pointSize();
  text->Font.Bold = font.bold();
  text->Font.Italic = font.italic();
  text->Font.Underline = font.underline();
  text->Font.StrikeOut = font.strikeOut();
  text->FontToProps();
  // Headline spans top 25 to 90 (height 65), Maintext starts at 75 and any other kind, which after
  // the check above is only the Footer, at 270.
  switch (elementKind) {
    case 1:
      text->SetHeight(65);
      text->SetTop(25);
      break;
    case 2:
      text->SetTop(75);
      break;
    default:
      text->SetTop(270);
      break;
  }
  return text;
}

// ---- audio node ------------------------------------------------------------------------------------

TPropDescrList* TAudioNode::AudioDescriptors() {
  auto& list = AudioDescriptorHolder();
  if (!list) {
    auto d = std::make_unique<TPropDescrList>(BaseDescriptors());
    // Audio nodes start out hidden in the menu, so by default Rebuild gives them no picture on
    // index slides.
    d->ByName("HideInMenu")->SetDefaultBool(true);
    d->AddInt("Volume", false)->SetDefaultInt(100);
    d->AddBool("SecondChannelSelected", false);
    d->AddBool("FadeOutPreviousOn", false)->SetDefaultBool(true);
    list = std::move(d);
  }
  return list.get();
}

TAudioNode::TAudioNode(TPropValueList* parentProps, bool mustBeTrue) : TVLNodeData(parentProps, mustBeTrue) {
  Props->Descriptors = AudioDescriptors();
  // The node's values get no parent list to fall back on, unlike the frame nodes.
  Props->ParentList = nullptr;
  SetKind(KindAudio);
  Props->Modified = false;
}

int TAudioNode::GetVolume() const {
  return Props->ValueByName("Volume")->GetInt();
}

bool TAudioNode::GetSecondChannelSelected() const {
  return Props->ValueByName("SecondChannelSelected")->GetBool();
}

void TAudioNode::SetSecondChannelSelected(bool value) {
  Props->ValueByName("SecondChannelSelected")->SetBool(value);
}

bool TAudioNode::GetFadeOutPreviousOn() const {
  return Props->ValueByName("FadeOutPreviousOn")->GetBool();
}
