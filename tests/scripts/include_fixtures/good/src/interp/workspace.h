#include <cstdio>
#include "signal/layout.h"
