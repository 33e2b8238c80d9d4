#include "display/plot.h"
