#include "model/PropValueList.h"
