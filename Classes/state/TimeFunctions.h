#pragma once

// Wall clock since 1970-01-01 00:00 UTC, keeping the fraction below the unit.
double getCurrentTimeMillis();
double getCurrentTimeSeconds();

// One clock reading of whole seconds and microseconds, as the two functions combine it.
double timeMillisOf(long long seconds, long long microseconds);
double timeSecondsOf(long long seconds, long long microseconds);
