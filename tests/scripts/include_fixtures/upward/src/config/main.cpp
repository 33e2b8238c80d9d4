#include "platform/space.h"
