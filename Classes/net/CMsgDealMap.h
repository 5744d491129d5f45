#pragma once

#include "net/CPack.h"

#include <cstdint>
#include <functional>
#include <map>

namespace Zembra::Utility {

// Routes a received pack to the handlers of its protocol number, in ascending priority; the first
// handler that answers true ends the walk. Main thread only.
class CMsgDealMap {
 public:
  using Handler = std::function<bool(const NetEngine::CPack&)>;
  struct Fn {
    std::uint16_t serial = 0;
    Handler handler;
  };

  // Priority 0 picks one: 0xFFFF for the first handler of a number, else the largest plus 1 (16 bits).
  // The id is (serial << 16) | (proto & 0xFFFF).
  std::uint32_t Register(std::uint32_t proto, Handler handler, std::uint16_t priority = 0);
  bool UnRegister(std::uint32_t id);
  void DealMsg(NetEngine::CPack& pack);
  std::uint32_t Dispatching() const { return _dispatching; }
  std::size_t HandlerCount(std::uint32_t proto) const;

 private:
  std::map<std::uint32_t, std::multimap<std::uint32_t, Fn>> _handlers;
  std::uint32_t _dispatching = 0;
};

}  // namespace Zembra::Utility
