#pragma once

#include <ctime>

// Device clock in whole seconds since 1970 (UTC).
inline long long deviceClockSeconds() { return static_cast<long long>(std::time(nullptr)); }
