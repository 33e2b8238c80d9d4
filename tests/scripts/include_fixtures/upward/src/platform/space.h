#include "platform/render/picture.h"
