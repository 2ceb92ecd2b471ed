#include "pool/ApplicationTitle.h"
