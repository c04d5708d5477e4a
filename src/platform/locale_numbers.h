// Numbers, dates and times written as the user's system writes them (its decimal and thousands separators), in
// the program's code page. For what the user reads only: files and settings keep "." through
// FloatToStr, whatever the locale.
#pragma once
#include "platform/base/ansistring.h"

namespace platform {
// v with the given number of decimals, grouped and separated by the system locale; a separator
// code page 1251 lacks (the narrow no-break space) becomes the no-break space it has.
AnsiString system_number(double v, int decimals);
// The current date and time as the system writes them: its short date, a blank, its long time.
AnsiString system_date_time_now();
}  // namespace platform
