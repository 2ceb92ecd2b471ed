/*
 * A function-local static, so every caller shares one instance, initialised once even across
 * threads.
 */
#include "editor/base/AppError_Prj.h"

TksError& AppError() {
  static TksError instance;
  return instance;
}
