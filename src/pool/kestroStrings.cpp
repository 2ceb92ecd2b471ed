#include "pool/kestroStrings.h"
