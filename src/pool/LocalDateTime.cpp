/*
 * Converts proleptic Gregorian dates to days since 1970-01-01 and back, and turns a time_t into a
 * local TDateTime: the day count plus kUnixEpochDay plus the second of the day over 86400.
 */
#include "pool/LocalDateTime.h"

namespace vl {

long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  // Years start in March, so January and February count to the year before; 1970-01-01 sums to
  // 719468, which the last line takes off to give 0.
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, long long& y, unsigned& m, unsigned& d) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = static_cast<long long>(yoe) + era * 400 + (m <= 2);
}

TDateTime LocalDateTimeOf(std::time_t t) {
  std::tm local{};
  // A moment localtime_r cannot break down is replaced by the present, and 0 comes back only if
  // that fails too. Example: 12:00:00 local on 1970-01-01 gives 25569 + 43200 / 86400 = 25569.5.
  if (localtime_r(&t, &local) == nullptr) {
    std::time_t now = std::time(nullptr);
    if (localtime_r(&now, &local) == nullptr) return 0;
  }
  const long long days = DaysFromCivil(local.tm_year + 1900LL, static_cast<unsigned>(local.tm_mon + 1),
                                       static_cast<unsigned>(local.tm_mday)) +
                         kUnixEpochDay;
  const double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
  return static_cast<double>(days) + seconds / 86400.0;
}

}  // namespace vl
