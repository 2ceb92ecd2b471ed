#include "pool/kestroError.h"
