#include "display/screen.h"
#include "interp/errors.h"
