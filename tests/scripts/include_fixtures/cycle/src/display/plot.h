#include "interp/commands.h"
