/*
 * Wraps the three TksJobLog writers with a level check: a call is written only when Level is at
 * least its minLevel.
 */
#include "editor/base/JobLog_Prj.h"

#include <memory>

void TPrjJobLog::LogAction(const std::string& text, std::uint8_t minLevel) {
  // With Level 2, calls with minLevel 0, 1 or 2 are written and minLevel 3 is skipped; minLevel 0
  // passes at every level.
  if (Level >= minLevel) Action(text);
}

void TPrjJobLog::LogProcEntry(const std::string& unitName, const std::string& procName,
                              std::uint8_t minLevel) {
  if (Level >= minLevel) ProcEntry(unitName, procName);
}

void TPrjJobLog::LogProcExit(const std::string& unitName, const std::string& procName,
                             std::uint8_t minLevel) {
  if (Level >= minLevel) ProcExit(unitName, procName);
}

TPrjJobLog& PrjJobLog() {
  static std::unique_ptr<TPrjJobLog> instance = std::make_unique<TPrjJobLog>();
  return *instance;
}
