#include "signal/layout.h"
