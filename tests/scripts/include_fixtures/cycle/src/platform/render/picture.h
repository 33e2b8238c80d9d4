#include "platform/gsx/driver.h"
