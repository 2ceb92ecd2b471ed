#include "model/PropValue.h"
