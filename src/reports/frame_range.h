#pragma once

#include "reports/ods/document.h"

// Thin black lines around the cells from (left, top) to (right, bottom) of the sheet and between
// all their rows and columns (0-based positions).
void FrameRange(ods::Sheet& sheet, int left, int top, int right, int bottom);
