#pragma once
// Calendar arithmetic for TDateTime values (days since 1899-12-30, the time of day as the fraction),
// as file times are shown and stored: in local time.

#include <ctime>

#include "pool/FastIniFile.h"  // TDateTime

namespace vl {

// Days from 1899-12-30 (day 0 of TDateTime) to 1970-01-01.
constexpr long long kUnixEpochDay = 25569;

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar, and back.
long long DaysFromCivil(long long year, unsigned month, unsigned day);
void CivilFromDays(long long days, long long& year, unsigned& month, unsigned& day);

// A moment as a local TDateTime, to the second. A time the calendar cannot express stands as the
// present.
TDateTime LocalDateTimeOf(std::time_t t);

}  // namespace vl
