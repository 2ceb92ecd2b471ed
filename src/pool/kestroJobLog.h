#pragma once
// A plain-text trace of start-up and user actions for support. Each run replaces the old file on
// its first line; every line is flushed at once so the trace survives a crash. A file that cannot
// be created silences the log for the rest of the run; a failing write after that raises
// EStreamError. The log grows line by line, so it is written in place, not replaced atomically.

#include <cstdint>
#include <cstdio>
#include <string>

class TksJobLog {
 public:
  TksJobLog();
  virtual ~TksJobLog();
  TksJobLog(const TksJobLog&) = delete;
  TksJobLog& operator=(const TksJobLog&) = delete;

  // Kind 0 "Proc entry: ", 1 "Proc exit: ", 2 "Action: ", anything else no prefix.
  virtual void Log(std::uint8_t kind, const std::string& text);
  // An empty line, the prefixed line and the time line.
  virtual void ProcEntry(const std::string& unitName, const std::string& procName);
  virtual void ProcExit(const std::string& unitName, const std::string& procName);
  virtual void Action(const std::string& text);
  // "Current time is: hh:mm:ss" in local time.
  virtual void LogTime();

  // The only writer of the file.
  void WriteLine(const std::string& text);

  bool Enabled = true;
  std::string FileName = "JobLog.txt";

 private:
  std::FILE* file_ = nullptr;
};
