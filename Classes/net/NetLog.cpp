/*
 * Supplies the standard error log that NetworkManager uses when given none.
 */
#include "net/NetLog.h"

#include <cstdio>

namespace Zembra::NetEngine {

NetLog StandardErrorLog()
{
  return [](const std::string& line) { std::fprintf(stderr, "leaderboard: %s\n", line.c_str()); };
}

}  // namespace Zembra::NetEngine
