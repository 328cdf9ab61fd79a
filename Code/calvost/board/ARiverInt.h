#pragma once
// The water where a row river and a column river cross.
#include "calvost/board/ALineCrossing.h"

using ARiverInt = ALineCrossing<KIND_RIVER_CROSSING, 469>;
