#pragma once
// The railway crossing where a row line and a column line cross.
#include "calvost/board/ALineCrossing.h"

using ATrackInt = ALineCrossing<KIND_TRACK_CROSSING, 449>;
