#include "pool/FastIniFile.h"
