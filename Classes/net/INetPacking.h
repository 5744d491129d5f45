#pragma once

#include "net/CPackGarbage.h"

#include <array>
#include <cstdint>
#include <list>

namespace Zembra::NetEngine {

// The per-connection area a framing policy keeps its state in; owned by the client.
using NetContext = std::array<unsigned char, 200>;
using PackList = std::list<CPack>;

// A framing policy: packs to packets and back, the heartbeat and the liveness rule. Stateless:
// everything it keeps lives in the context handed to it.
class INetPacking {
 public:
  virtual ~INetPacking() = default;
  virtual void InitContext(NetContext& context) const = 0;
  virtual std::uint16_t GetHeadSize() const = 0;
  // Total packet length, 0 for a bad head.
  virtual std::uint16_t DecodeHead(const unsigned char* head, const NetContext& context) const = 0;
  virtual std::uint16_t CalcPackedSize(const PackList& packs) const = 0;
  virtual void Pack(NetContext& context, PackList& pending, unsigned char* buffer, std::uint16_t capacity,
                    std::uint16_t& written, const PackRecycler& recycler) const = 0;
  [[nodiscard]] virtual bool Unpack(std::uint32_t connectId, const NetContext& context, const unsigned char* packet,
                                    PackList& out, const PackRecycler& recycler) const = 0;
  virtual std::uint32_t GetHeartbeatInterval() const = 0;
  virtual CPack MakeHeartbeat(const NetContext& context, const PackRecycler& recycler) const = 0;
  virtual CPack AnswerHeartbeat(NetContext& context, const CPack& request, const PackRecycler& recycler) const = 0;
  virtual void OnHeartbeatAnswer(NetContext& context, const CPack& answer) const = 0;
  virtual bool IsAlive(const NetContext& context) const = 0;
};

}  // namespace Zembra::NetEngine
