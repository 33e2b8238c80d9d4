#include "interp/workspace.h"
#include "interp/errors.h"
