/*
 * Runs one publishing pass for the wizard and records what "Test Result" should start, and
 * separately writes the wizard's kept values back into the project. Publish builds a visitor for
 * the purpose, sets it up, lets OnSetUp see it, then runs it. The outcome decides whether
 * hasResult_ and testResult_ change. SaveToProject compares every value with the project first and
 * only then applies the queued setters.
 */
#include "editor/viewers/OutputRun_VL.h"

#include <memory>

#include "model/PrjDataSaved_Prj.h"
#include "model/PropValue.h"
#include "model/PropValueList.h"
#include "pool/Exceptions.h"
#include "publish/PrjVisitorOutput_Prj.h"

using namespace vl::output;

TOutputRun::TOutcome TOutputRun::Publish(TPrjDataSaved& project, const TPublishSettings& settings,
                                         vl::OutputProgress* progress) {
  // Setup comes before OnSetUp and Run, so the hook sees a configured visitor.
  std::unique_ptr<TPrjVisitorOutput> visitor = ProduceVisitor(settings.Purpose);
  visitor->Setup(&project, settings, progress);
  if (OnSetUp) OnSetUp(*visitor);

  bool result = false;
  try {
    result = visitor->Run(false);
  } catch (const EAbort&) {
    return TOutcome::Failed;
  }
  hasResult_ = result;
  // A run that returns false clears hasResult_ but leaves testResult_ as it was; HasResult guards
  // it.
  if (!result) return TOutcome::Stopped;
  // A show without its own replayer plays in the editor's.
  const std::string& dest = settings.DestFolder;
  // Only disk or CD output with SingleFile set is packed. The packed program is started by itself
  // with no arguments.
  const bool packed = settings.SingleFile && (settings.Purpose == TPrjVisitorOutput::PurposeDisk ||
                                              settings.Purpose == TPrjVisitorOutput::PurposeCD);
  testResult_.Purpose = settings.Purpose;
  testResult_.Folder = dest;
  testResult_.StartPage = OutputStartPage();
  // Unpacked output uses the replayer copied into the output, or else the editor's own in
  // ElementsFolder. Either way it gets the published project file as its one argument.
  testResult_.Program = packed                   ? visitor->RunProgram
                        : settings.IncludePlayer ? dest + "/Start.exe"
                                                 : ElementsFolder() + "/Start.exe";
  testResult_.Arguments.clear();
  if (!packed) testResult_.Arguments.push_back(dest + "/" + TPrjVisitorOutput::ProjectFileName);
  return TOutcome::Done;
}

bool TOutputRun::SaveToProject(TPrjDataSaved& project, const TOutputValues& v) const {
  TPropValueList& settings = *project.Settings;
  // Unparsable size text falls back to the stored value, so it never differs and is not written.
  const auto number = [](const std::string& text, int old) { return ParseWholeNumber(text).value_or(old); };
  // Only a changed value is written: writing an inherited value, even the same one, would make it the
  // project's own and mark the project modified.
  std::vector<std::function<void()>> writes;
  // All comparisons run before any write, so no old value read further down this list can be
  // changed by an earlier setter.
  const auto put = [&writes](bool differs, std::function<void()> write) {
    if (differs) writes.push_back(std::move(write));
  };
  // The project's setter for a changed value, with the value as the wizard holds it.
  const auto putProject = [&put, &project](const auto& old, const auto& value, auto set) {
    // value and set are captured by copy, so the queued write does not depend on this call's
    // locals.
    put(old != value, [&project, value, set] { (project.*set)(value); });
  };
  const auto putSetting = [&put, &settings](const char* name, auto old, auto value, auto set) {
    put(old != value, [&settings, name, value, set] { (settings.ValueByName(name)->*set)(value); });
  };
  putProject(project.GetInstPath(), v.InstPath, &TPrjData::SetInstPath);
  putProject(project.GetScalePct(), number(v.ScalePct, project.GetScalePct()), &TPrjData::SetScalePct);
  putProject(project.GetUseMaxSize(), v.UseMaxSize, &TPrjData::SetUseMaxSize);
  putProject(project.GetMaxWidth(), number(v.MaxWidth, project.GetMaxWidth()), &TPrjData::SetMaxWidth);
  putProject(project.GetMaxHeight(), number(v.MaxHeight, project.GetMaxHeight()), &TPrjData::SetMaxHeight);
  putProject(project.GetUseMinSize(), v.UseMinSize, &TPrjData::SetUseMinSize);
  putProject(project.GetMinWidth(), number(v.MinWidth, project.GetMinWidth()), &TPrjData::SetMinWidth);
  putProject(project.GetMinHeight(), number(v.MinHeight, project.GetMinHeight()), &TPrjData::SetMinHeight);
  putProject(project.GetUseBorderColor(), v.UseBorderColor, &TPrjData::SetUseBorderColor);
  putProject(project.GetBorderColor(), v.BorderColor, &TPrjData::SetBorderColor);
  putProject(project.GetNavigatorVisible(), v.NavigatorVisible, &TPrjData::SetNavigatorVisible);
  putProject(project.GetNavigatorPosition(), v.NavigatorPosition, &TPrjData::SetNavigatorPosition);
  putProject(project.GetNavigatorNearFrame(), v.NavigatorNearFrame, &TPrjData::SetNavigatorNearFrame);
  putProject(project.GetCenterSlides(), v.CenterSlides, &TPrjData::SetCenterSlides);
  putProject(project.GetAlternateTextCustom(), v.AlternateTextCustom, &TPrjData::SetAlternateTextCustom);
  // A null alternate text type leaves the stored one alone.
  if (v.AlternateTextType)
    putProject(project.GetAlternateTextType(), *v.AlternateTextType, &TPrjData::SetAlternateTextType);
  putSetting("AspectW", settings.ValueByName("AspectW")->GetFloat(), v.AspectW, &TPropValue::SetFloat);
  putSetting("AspectH", settings.ValueByName("AspectH")->GetFloat(), v.AspectH, &TPropValue::SetFloat);
  putSetting("UseAspect", settings.ValueByName("UseAspect")->GetBool(), v.UseAspect, &TPropValue::SetBool);
  putSetting("ReuseFiles", settings.ValueByName("ReuseFiles")->GetBool(), v.ReuseFiles, &TPropValue::SetBool);
  // Returns false without touching the project when nothing differs.
  if (writes.empty()) return false;
  for (const std::function<void()>& write : writes) write();
  return true;
}
