#pragma once

#include <functional>
#include <string>

namespace Zembra::NetEngine {

// Where the network engine writes why it gave a connection up; called from its worker thread.
using NetLog = std::function<void(const std::string& line)>;

// Writes "leaderboard: <line>" to standard error.
NetLog StandardErrorLog();

}  // namespace Zembra::NetEngine
