#pragma once
// Regional date settings: the date separator, the decimal separator and the
// short-date pattern ("dd/MM/yyyy" style: d day, M month, y year), kept in the
// library-wide state (gDateSep, gDecimalSep, gShortDateFmt).
//
// They are read from section [intl] of the settings file (keys sDate,
// sDecimal, sShortDate, as the classic profile kept them, each cut to 9
// characters); a key that is absent comes from the process's locale (LC_TIME
// and LC_NUMERIC of the environment; "C" when that locale is unknown).

#include "Value.h"

namespace nimbrel {

void ReadRegionalSettings();

// The date without its time of day: day, month and year written in the
// order of the short-date pattern (day-month-year, month-day-year or
// year-month-day, by the first "d", "M" and "y") and read back in that order.
// A pattern showing none of those orders, or no date separator, raises 13
// (type mismatch); Null raises 94.
Value RegionalDate(const Value& date);

}  // namespace nimbrel
