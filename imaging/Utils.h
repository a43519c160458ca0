#pragma once
// Utils: the stateless toolbox every window calls. It keeps no state besides the file system and
// the user defaults and never calls a window back. Its functions are grouped by concern, one
// header each; this header gathers them.

#include "UtilsWorkFolder.h"
