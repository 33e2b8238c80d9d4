#include "interp/errors.h"
