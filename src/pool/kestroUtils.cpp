#include "pool/kestroUtils.h"
