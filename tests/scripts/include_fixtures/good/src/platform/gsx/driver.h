#include "platform/render/picture.h"
#include "platform/pc/keys.h"
