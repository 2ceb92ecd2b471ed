#include "model/Defs_Prj.h"
