#include "model/ModelHost.h"

namespace vl {
namespace {
ModelHost* installed = nullptr;
}

ModelHost* Host() { return installed; }

ModelHost* InstallModelHost(ModelHost* host) {
  ModelHost* previous = installed;
  installed = host;
  return previous;
}

}  // namespace vl
