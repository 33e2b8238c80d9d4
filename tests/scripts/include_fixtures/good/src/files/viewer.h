#include "../display/screen.h"
