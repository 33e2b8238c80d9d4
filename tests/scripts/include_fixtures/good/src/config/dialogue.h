#include "config/answers.h"
