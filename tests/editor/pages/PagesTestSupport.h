#pragma once
// A project of picture slides for the settings page tests, and a page factory whose "dialog" is a
// script run on the page's table instead of a person.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../project/FakeEditStrip.h"
#include "editor/pages/NodeSettingsPages_VL.h"
#include "editor/pages/ThumbnailPage_VL.h"
#include "model/PropValueList.h"

namespace pagestest {

// Picture slides with the given time-outs, all selected, the first current.
inline void AddTimedSlides(FakeEditStrip& strip, const std::vector<int>& seconds) {
  for (size_t i = 0; i < seconds.size(); ++i) {
    strip.AddSlide("Slide" + std::to_string(i + 1));
    strip.Project().GetItem(static_cast<int>(i))->Props->ValueByName("TimeOutSecs")->SetInt(seconds[i]);
    strip.selected.insert(static_cast<int>(i));
  }
  strip.current = 0;
}

inline int TimeOut(FakeEditStrip& strip, int index) {
  return strip.Project().GetItem(index)->Props->ValueByName("TimeOutSecs")->GetInt();
}

// The user's edit of a field (change handlers run, as for a typed value or a click).
inline void UserSets(TThumbnailPage& page, const std::string& field, int value) {
  page.Table().FieldByName(field).SetAsInteger(value);
}
inline void UserSets(TThumbnailPage& page, const std::string& field, bool value) {
  page.Table().FieldByName(field).SetAsBoolean(value);
}

// Answers Execute with the script's verdict; on true the page writes its table, as OK does.
class ScriptedPage : public TNodeSettingsPage {
 public:
  ScriptedPage(std::unique_ptr<TThumbnailPage> page, std::function<bool(TThumbnailPage&)> script)
      : page_(std::move(page)), script_(std::move(script)) {}
  bool Execute() override {
    if (!script_(*page_)) return false;
    page_->SaveToSelection();
    return true;
  }
  std::vector<std::string> PendingAudio() const override { return page_->AudioFiles(); }

 private:
  std::unique_ptr<TThumbnailPage> page_;
  std::function<bool(TThumbnailPage&)> script_;
};

inline TNodeSettingsPageFactory Scripted(std::function<bool(TThumbnailPage&)> script,
                                         std::vector<TNodeSettingsRequest>* requests = nullptr) {
  return [script = std::move(script), requests](const TNodeSettingsRequest& request) {
    if (requests) requests->push_back(request);
    return std::make_unique<ScriptedPage>(MakeThumbnailPage(request), script);
  };
}

}  // namespace pagestest
