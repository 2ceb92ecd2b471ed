#include "pool/kestroEssentials.h"
