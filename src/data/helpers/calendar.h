#pragma once

// Days of a month by the Gregorian calendar; a month number outside 1..12 gives `fallback`.
int DaysInMonth(int month, int year, int fallback);
