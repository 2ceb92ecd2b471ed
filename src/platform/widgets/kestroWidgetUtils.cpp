#include "platform/widgets/kestroWidgetUtils.h"
