// Moved to screens/dataSearch.h, where the programs that share it find it; kept
// so that includes written before the move still compile. To be removed.
#pragma once
#include "screens/dataSearch.h"
