#include "pool/ApplicationTitle.h"

#include <mutex>

namespace vl {
namespace {

// Reports may be formatted on a worker thread while the GUI thread sets the title.
std::mutex& TitleMutex() {
  static std::mutex mutex;
  return mutex;
}

std::string& Title() {
  static std::string title = "Vellumark";
  return title;
}

}  // namespace

std::string ApplicationTitle() {
  std::lock_guard<std::mutex> lock(TitleMutex());
  return Title();
}

void SetApplicationTitle(std::string title) {
  std::lock_guard<std::mutex> lock(TitleMutex());
  Title() = std::move(title);
}

}  // namespace vl
