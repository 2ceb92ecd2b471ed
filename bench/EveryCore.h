#pragma once
// What the thumbnail benchmarks measure beside their own work: the process's resident memory and
// libjpeg-turbo's djpeg decoding the same files at 1/8 scale on every core.

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <algorithm>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "BenchPictures.h"

namespace vl::bench {

inline int Cores() {
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

// Resets the process's resident high-water mark (VmHWM) to its present size.
inline void ResetPeakMemory() {
  std::ofstream("/proc/self/clear_refs") << "5";
}

// A size line of /proc/self/status in MB ("VmHWM:" the peak resident size, "VmRSS:" the present one).
inline double StatusMb(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string word;
  while (status >> word) {
    if (word != key) continue;
    double kb = 0;
    status >> kb;
    return kb / 1024.0;
  }
  return 0;
}

// `djpeg -scale 1/8` once per file, Cores() at a time through xargs: milliseconds, -1 on failure.
inline double DjpegEighthEveryCoreMs(const std::vector<std::string>& files) {
  const std::filesystem::path list = Folder() / "djpeg-files.txt";
  {
    std::ofstream out(list);
    for (const std::string& path : files) out << path << '\n';
  }
  const QString script = QString("xargs -P%1 -n1 djpeg -scale 1/8 -outfile /dev/null < '%2'")
                             .arg(Cores())
                             .arg(QString::fromStdString(list.string()));
  QElapsedTimer clock;
  clock.start();
  if (QProcess::execute("/bin/sh", {"-c", script}) != 0) return -1;
  return clock.nsecsElapsed() / 1e6;
}

}  // namespace vl::bench
