/*
 * Edits the layout settings that media objects share in DataSet, a one-record table with one field
 * for each name in kFields. The constructor adds the fields, builds the panels, fills the
 * alignment lookups and binds each control to its field. LoadFromList keeps the property list and
 * copies its values into the record once. SaveToList copies the record back into any list.
 * ShowReference and UpdateEnabledStates assert that a list is loaded, so hosts call them only
 * after a load. The object itself changes only when SaveToOwnList writes into the list it was
 * loaded from.
 */
#include "editor/frame/EditMediaObjF_VL.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/frame/TransitionSelectFr_Prj.h"
#include "model/MediaObject_VL.h"
#include "model/PropValueList.h"
#include "platform/widgets/RecordBinders.h"
#include "platform/widgets/kestroDBAware.h"
#include "pool/Assert.h"

namespace {

// These ten names are copied in both directions, and each must also be a field added in the
// constructor, so a new setting needs an entry in both places.
const char* const kFields[] = {"VertAlign",    "HorzAlign", "Transparent",    "Solid",        "BkgColor",
                               "WipeGroupIdx", "WipeIdx",   "InheritWipeIdx", "VertAutoSize", "HorzAutoSize"};

QFrame* Panel(QWidget* parent, const char* name) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(name);
  panel->setFrameShape(QFrame::NoFrame);  // the panels lose their bevels
  return panel;
}

}  // namespace

TEditMediaObjForm::TEditMediaObjForm(QWidget* parent) : QWidget(parent) {
  setObjectName("EditMediaObjForm");
  // The fields must exist before the binders below and before LoadTable copies any value into
  // them.
  DataSet.AddField("Transparent", vl::FieldType::Boolean);
  DataSet.AddField("Solid", vl::FieldType::Boolean);
  DataSet.AddField("BkgColor", vl::FieldType::Integer);
  DataSet.AddField("VertAlign", vl::FieldType::Integer);
  DataSet.AddField("HorzAlign", vl::FieldType::Integer);
  DataSet.AddField("HorzAutoSize", vl::FieldType::Boolean);
  DataSet.AddField("VertAutoSize", vl::FieldType::Boolean);
  DataSet.AddField("WipeGroupIdx", vl::FieldType::Integer);
  DataSet.AddField("WipeIdx", vl::FieldType::Integer);
  DataSet.AddField("InheritWipeIdx", vl::FieldType::Boolean);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  MainPanel = Panel(this, "MainPanel");
  outer->addWidget(MainPanel);
  auto* column = new QVBoxLayout(MainPanel);
  column->setContentsMargins(0, 0, 0, 0);

  BackgroundPanel = Panel(MainPanel, "BackgroundPanel");
  auto* background = new QGridLayout(BackgroundPanel);
  TransparentDBCheckBox = new QCheckBox("Transparent Text Background", BackgroundPanel);
  TransparentDBCheckBox->setObjectName("TransparentDBCheckBox");
  SolidBkgDBCheckBox = new QCheckBox("Solid Box", BackgroundPanel);
  SolidBkgDBCheckBox->setObjectName("SolidBkgDBCheckBox");
  BackgroundColorLabel = new QLabel("Background Color", BackgroundPanel);
  BackgroundColorDBColor = new TksDBColor(BackgroundPanel);
  BackgroundColorDBColor->setObjectName("BackgroundColorDBColor");
  background->addWidget(TransparentDBCheckBox, 0, 0, 1, 2);
  background->addWidget(SolidBkgDBCheckBox, 1, 0, 1, 2);
  background->addWidget(BackgroundColorLabel, 2, 0);
  background->addWidget(BackgroundColorDBColor, 2, 1);
  column->addWidget(BackgroundPanel);

  AlignPanel = Panel(MainPanel, "AlignPanel");
  auto* align = new QGridLayout(AlignPanel);
  PlaceDBLookupComboBox = new QComboBox(AlignPanel);
  PlaceDBLookupComboBox->setObjectName("PlaceDBLookupComboBox");
  AlignmentDBLookupComboBox = new QComboBox(AlignPanel);
  AlignmentDBLookupComboBox->setObjectName("AlignmentDBLookupComboBox");
  AutoSizeHorzDBCheckBox = new QCheckBox("Autosize Horizontal", AlignPanel);
  AutoSizeHorzDBCheckBox->setObjectName("AutoSizeHorzDBCheckBox");
  AutoSizeVerticalDBCheckBox = new QCheckBox("Autosize Vertical", AlignPanel);
  AutoSizeVerticalDBCheckBox->setObjectName("AutoSizeVerticalDBCheckBox");
  align->addWidget(new QLabel("Vertical", AlignPanel), 0, 0);
  align->addWidget(PlaceDBLookupComboBox, 0, 1);
  align->addWidget(new QLabel("Horizontal", AlignPanel), 1, 0);
  align->addWidget(AlignmentDBLookupComboBox, 1, 1);
  align->addWidget(AutoSizeHorzDBCheckBox, 2, 0, 1, 2);
  align->addWidget(AutoSizeVerticalDBCheckBox, 3, 0, 1, 2);
  column->addWidget(AlignPanel);

  TransitionPanel = Panel(MainPanel, "TransitionPanel");
  auto* transition = new QVBoxLayout(TransitionPanel);
  TransitionLabel = new QLabel("Transition", TransitionPanel);
  TransitionSelectFrame = new TTransitionSelectFrame(TransitionPanel);
  TransitionSelectFrame->InheritTransitionDBCheckBox->setText("Use the slide's setting (inherit)");
  RefLabel = new QLabel(TransitionPanel);
  RefLabel->setObjectName("RefLabel");
  PreviewTransitionsButton = new QPushButton("Preview Transitions", TransitionPanel);
  PreviewTransitionsButton->hide();
  transition->addWidget(TransitionLabel);
  transition->addWidget(TransitionSelectFrame);
  transition->addWidget(RefLabel);
  column->addWidget(TransitionPanel);
  column->addStretch(1);

  // FormCreate.
  TVLUtils::FillVertAlignLookup(PlacesLookup);
  TVLUtils::FillHorzAlignLookup(AlignmentsLookup);
  FillLookupCombo(PlaceDBLookupComboBox, PlacesLookup);
  FillLookupCombo(AlignmentDBLookupComboBox, AlignmentsLookup);
  TransitionSelectFrame->InitFrame();

  new vl::CheckBoxBinder(TransparentDBCheckBox, &DataSet, "Transparent");
  new vl::CheckBoxBinder(SolidBkgDBCheckBox, &DataSet, "Solid");
  BackgroundColorDBColor->SetDataField("BkgColor");
  BackgroundColorDBColor->SetDataSource(&DataSet);
  new vl::ComboBoxBinder(PlaceDBLookupComboBox, &DataSet, "VertAlign");
  new vl::ComboBoxBinder(AlignmentDBLookupComboBox, &DataSet, "HorzAlign");
  new vl::CheckBoxBinder(AutoSizeHorzDBCheckBox, &DataSet, "HorzAutoSize");
  new vl::CheckBoxBinder(AutoSizeVerticalDBCheckBox, &DataSet, "VertAutoSize");
  TransitionSelectFrame->Bind(&DataSet);
  // Clicking Solid can change whether the background colour is enabled. The guard keeps
  // UpdateEnabledStates, which asserts on a missing list, from running before a load.
  connect(SolidBkgDBCheckBox, &QCheckBox::clicked, this, [this] {
    if (ValueList) UpdateEnabledStates();
  });
}

TEditMediaObjForm::~TEditMediaObjForm() = default;

void TEditMediaObjForm::LoadFromObject(TVLMediaObject& object) {
  // MediaObject is set only here; after LoadFromList alone it stays null, so UpdateEnabledStates
  // treats the object as neither text nor image.
  MediaObject = &object;
  LoadFromList(object.Props);
}

void TEditMediaObjForm::LoadFromList(TPropValueList& values) {
  ValueList = &values;
  // The transition frame reads and writes the same list as the page.
  TransitionSelectFrame->ValueList = &values;
  LoadTable();
}

void TEditMediaObjForm::LoadTable() {
  VL_ASSERT(ValueList != nullptr, "The media page has no values to load");
  // A second load fails the assertion, whatever list it is given.
  VL_ASSERT(!loaded_, "The media page is loaded once");
  loaded_ = true;
  vl::LoadingScope loading(DataSet);
  // The copied values are posted and the record is opened for editing again, so the bound controls
  // keep editing it until SaveToList posts their changes.
  DataSet.Edit();
  for (const char* name : kFields) TVLUtils::CopyPropToField(*ValueList, DataSet, name);
  DataSet.Post();
  DataSet.Edit();
}

void TEditMediaObjForm::ShowReference() {
  VL_ASSERT(ValueList != nullptr, "The media page is not loaded");
  // NodeRefIdx must be in the list, because the result of ValueByName is used without a check; a
  // value of 3 reads "References thumbnail #3.".
  const int ref = ValueList->ValueByName("NodeRefIdx")->GetInt();
  RefLabel->setText(QString("References thumbnail #%1.").arg(ref));
  UpdateEnabledStates();
}

void TEditMediaObjForm::UpdateEnabledStates() {
  VL_ASSERT(ValueList != nullptr, "The media page is not loaded");
  // A reference index of -1 hides the label; any other value shows it.
  RefLabel->setVisible(ValueList->ValueByName("NodeRefIdx")->GetInt() != -1);
  const bool isText = MediaObject && MediaObject->ObjectType() == TVLMediaObject::TypeText;
  const bool isImage = MediaObject && MediaObject->ObjectType() == TVLMediaObject::TypeImage;
  // The background colour can be set when Solid is checked, and for text objects at all times.
  BackgroundColorDBColor->setEnabled(DataSet.FieldByName("Solid").AsBoolean() || isText);
  BackgroundColorLabel->setEnabled(BackgroundColorDBColor->isEnabled());
  // For a background object the two autosize boxes and the transparency box are hidden; Solid
  // stays visible but cannot be changed.
  const bool background = ValueList->ValueByName("IsBackground")->GetBool();
  for (QCheckBox* box : {AutoSizeVerticalDBCheckBox, AutoSizeHorzDBCheckBox, TransparentDBCheckBox}) {
    box->setEnabled(!background);
    box->setVisible(!background);
  }
  SolidBkgDBCheckBox->setEnabled(!background);
  // Only image objects get the transparent-colour wording, and a page is loaded only once, so the
  // text never needs to change back.
  if (isImage) TransparentDBCheckBox->setText("Use Transparent Color");
}

void TEditMediaObjForm::SaveToList(TPropValueList& values) {
  vl::LoadingScope loading(DataSet);
  // A pending edit is posted first so the controls' latest values are in the record; editing then
  // resumes, so the page can be saved again, for example after a preview and then on OK.
  if (DataSet.Editing()) DataSet.Post();
  for (const char* name : kFields) TVLUtils::CopyFieldToProp(values, DataSet, name);
  DataSet.Edit();
}

void TEditMediaObjForm::SaveToOwnList() {
  VL_ASSERT(ValueList != nullptr, "The media page is not loaded");
  // After LoadFromObject this list is the object's Props, so saving here changes the object
  // itself.
  SaveToList(*ValueList);
}
