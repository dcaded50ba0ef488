/*
 * Frames a block of cells through the sheet's range frame.
 */
#include "reports/frame_range.h"

void FrameRange(ods::Sheet& sheet, int left, int top, int right, int bottom) {
    sheet.range(left, top, right, bottom).frame();
}
