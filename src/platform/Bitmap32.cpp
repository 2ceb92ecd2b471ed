#include "platform/Bitmap32.h"
