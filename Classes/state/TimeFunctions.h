#pragma once

// Wall clock since 1970-01-01 00:00 UTC, keeping the fraction below the unit.
double getCurrentTimeMillis();
double getCurrentTimeSeconds();
