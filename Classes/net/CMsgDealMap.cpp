#include "net/CMsgDealMap.h"

#include <vector>

namespace Zembra::Utility {

namespace {
// Shared by every map, 1 to 65535 and round again.
std::uint16_t nextSerial()
{
  static std::uint16_t serial = 0;
  if (++serial == 0) ++serial;
  return serial;
}
}  // namespace

std::uint32_t CMsgDealMap::Register(std::uint32_t proto, Handler handler, std::uint16_t priority)
{
  const std::uint16_t serial = nextSerial();
  auto& handlers = _handlers[proto];
  std::uint32_t chosen = priority;
  if (chosen == 0) {
    chosen = handlers.empty() ? 0xFFFFu : static_cast<std::uint16_t>(handlers.rbegin()->first + 1);
  }
  handlers.emplace(chosen, Fn{serial, std::move(handler)});
  return (std::uint32_t(serial) << 16) | (proto & 0xFFFFu);
}

bool CMsgDealMap::UnRegister(std::uint32_t id)
{
  auto found = _handlers.find(id & 0xFFFFu);
  if (found == _handlers.end()) return false;
  const auto serial = static_cast<std::uint16_t>(id >> 16);
  for (auto it = found->second.begin(); it != found->second.end(); ++it) {
    if (it->second.serial == serial) {
      found->second.erase(it);
      return true;
    }
  }
  return false;
}

void CMsgDealMap::DealMsg(NetEngine::CPack& pack)
{
  auto found = _handlers.find(pack.GetProto());
  if (found == _handlers.end()) return;
  _dispatching = pack.GetProto();
  // Handlers may add or remove handlers: walk the serials present at the start, each looked up again.
  std::vector<std::uint16_t> order;
  for (const auto& entry : found->second) order.push_back(entry.second.serial);
  for (std::uint16_t serial : order) {
    auto& handlers = _handlers[_dispatching];
    Handler handler;
    for (const auto& entry : handlers) {
      if (entry.second.serial == serial) handler = entry.second.handler;
    }
    if (!handler) continue;
    if (handler(pack)) break;
    pack.SetReadPos(0);
  }
  _dispatching = 0;
}

std::size_t CMsgDealMap::HandlerCount(std::uint32_t proto) const
{
  auto found = _handlers.find(proto);
  return found == _handlers.end() ? 0 : found->second.size();
}

}  // namespace Zembra::Utility
