#include "files/viewer.h"
