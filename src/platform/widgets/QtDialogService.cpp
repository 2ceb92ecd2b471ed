#include "platform/widgets/QtDialogService.h"
