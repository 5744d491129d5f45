#pragma once

#include <string>

// Wall clock since 1970-01-01 00:00 UTC, keeping the fraction below the unit.
double getCurrentTimeMillis();
double getCurrentTimeSeconds();

// One clock reading of whole seconds and microseconds, as the two functions combine it.
double timeMillisOf(long long seconds, long long microseconds);
double timeSecondsOf(long long seconds, long long microseconds);

// A one-shot schedule key: the prefix and the millisecond reading as text, fraction kept. A
// reading equal to the last key's gets a count behind it, so no two keys are the same.
std::string clockScheduleKey(const std::string& prefix);
