#include "interp/workspace.h"
#include "interp/checker.h"
