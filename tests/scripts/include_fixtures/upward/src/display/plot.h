#include "platform/space.h"
#include "signal/ops.h"
