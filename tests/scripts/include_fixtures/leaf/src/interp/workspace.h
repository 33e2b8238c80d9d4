#include "signal/arith.h"
