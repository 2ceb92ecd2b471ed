/*
 * Writes a support trace to a file that is opened, and truncated, on the first write. ProcEntry,
 * ProcExit and Action each write a blank line, a prefixed line through Log and a time line through
 * LogTime, and every path ends in WriteLine.
 */
#include "pool/kestroJobLog.h"

#include <ctime>

#include "pool/Exceptions.h"

TksJobLog::TksJobLog() = default;

TksJobLog::~TksJobLog() {
  if (file_ != nullptr) std::fclose(file_);
}

void TksJobLog::Log(std::uint8_t kind, const std::string& text) {
  if (!Enabled) return;
  static const char* const kPrefixes[] = {"Proc entry: ", "Proc exit: ", "Action: "};
  // LogTime uses kind 3, which gets no prefix.
  WriteLine((kind < 3 ? kPrefixes[kind] : "") + text);
}

void TksJobLog::ProcEntry(const std::string& unitName, const std::string& procName) {
  WriteLine("");
  Log(0, unitName + "." + procName);
  LogTime();
}

void TksJobLog::ProcExit(const std::string& unitName, const std::string& procName) {
  WriteLine("");
  Log(1, unitName + "." + procName);
  LogTime();
}

void TksJobLog::Action(const std::string& text) {
  WriteLine("");
  Log(2, text);
  LogTime();
}

void TksJobLog::LogTime() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buffer[16];
  // "hh:mm:ss" takes 8 characters plus the terminator, well within 16.
  std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
  Log(3, std::string("Current time is: ") + buffer);
}

void TksJobLog::WriteLine(const std::string& text) {
  if (!Enabled) return;
  if (file_ == nullptr && !FileName.empty()) {
    // "wb" replaces the previous run's file, and binary mode writes "\r\n" exactly as given.
    file_ = std::fopen(FileName.c_str(), "wb");
    // A log that cannot be created must not disturb the program: it falls silent for this run.
    if (file_ == nullptr) FileName.clear();
  }
  if (file_ == nullptr) return;
  std::string line = text + "\r\n";
  // Flushing after each line puts it into the file right away, at the cost of one system call per
  // line.
  if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fflush(file_) != 0)
    throw EStreamError("Cannot write to the job log " + FileName + ".");
}
