#pragma once
// The authoring program's job log: the reusable log with a level filter. Each call names the
// lowest level at which it is written; Level 0 (the default) writes nothing, so no file is made.

#include <cstdint>
#include <string>

#include "pool/kestroJobLog.h"

class TPrjJobLog : public TksJobLog {
 public:
  std::uint8_t Level = 0;

  void LogAction(const std::string& text, std::uint8_t minLevel);
  void LogProcEntry(const std::string& unitName, const std::string& procName, std::uint8_t minLevel);
  void LogProcExit(const std::string& unitName, const std::string& procName, std::uint8_t minLevel);
};

// The one TPrjJobLog, created on first call and freed at program end.
TPrjJobLog& PrjJobLog();
