#pragma once
// The editor's own error reporter. It behaves exactly like the foundation library's one; keeping a
// second instance lets the editor's units report without reaching into the model's reporter.

#include "pool/kestroError.h"

// The one editor reporter, created on first use.
TksError& AppError();
