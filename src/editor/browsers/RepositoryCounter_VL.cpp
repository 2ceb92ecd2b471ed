#include "editor/browsers/RepositoryCounter_VL.h"

#include <climits>
#include <filesystem>

#include "pool/FastIniFile.h"
#include "pool/kestroError.h"

std::string RepositoryNodeFileName(const std::string& folder, int number) {
  return folder + "/" + std::to_string(number) + ".vln";
}

int NextRepositoryNumber(const std::string& folder) {
  TFastMemIniFile counter(folder + "/Counter.dat");
  int number = counter.ReadInteger("", "Count", 0);
  if (number < 0) number = 0;
  // The loop ends: a folder holds only so many files, and the numbers stop short of overflow.
  std::error_code error;
  while (std::filesystem::exists(RepositoryNodeFileName(folder, number), error)) {
    if (number == INT_MAX - 1) ksError().RuntimeError("The repository has no free number left", "NextNumber");
    ++number;
  }
  counter.WriteInteger("", "Count", number + 1);
  counter.UpdateFile();
  return number;
}
