/*
 * Turns lists of packs into packets and back, and keeps a connection's heartbeat state. The packer
 * itself stays unchanged: the seed and the last-alive time live in the NetContext passed in, which
 * InitContext must fill first. Heads in both directions are coded with the context's current seed
 * and a heartbeat request replaces that seed, so packets have to be decoded in the order they
 * arrive.
 */
#include "net/CVornNetPacking.h"

#include "net/ByteOrder.h"

#include <cstdio>
#include <cstring>

namespace Zembra::Vorn {

using namespace NetEngine;

// Seed 0x405 leaves 5 after the mask and selects entry 5; the index stays within 0 to 8.
const KeyPair& SelectKeyPair(const NetKeys& keys, std::uint32_t seed) { return keys.table[(seed & 0x3FFu) % 9u]; }

void CodeNetPackHead(const NetKeys& keys, std::uint32_t word0, std::uint32_t seed, unsigned char* out)
{
  const KeyPair& pair = SelectKeyPair(keys, seed);
  // Taken from word0 before that is masked, because the decoder compares both words in plain form.
  // For length 20 and seed 5, word0 is 0x14 and word1 is 0xFFFFFFEB ^ 5 = 0xFFFFFFEE, before the
  // pair is applied.
  std::uint32_t word1 = ~word0 ^ seed;
  word1 ^= pair.check;
  word0 ^= pair.head;
  StoreBE32(out, word0);
  StoreBE32(out + 4, word1);
}

std::uint16_t DecodeNetPackHead(const NetKeys& keys, const unsigned char* head, std::uint32_t seed)
{
  const KeyPair& pair = SelectKeyPair(keys, seed);
  const std::uint32_t word0 = LoadBE32(head) ^ pair.head;
  const std::uint32_t word1 = LoadBE32(head + 4) ^ pair.check ^ seed;
  if (word1 != ~word0) return 0;
  const auto length = static_cast<std::uint16_t>(word0 & 0x1FFFu);
  // A total shorter than the head itself cannot be a packet, and 0 is free to mean failure because
  // no good head yields it.
  return length < kPacketHeadSize ? 0 : length;
}

std::uint32_t ContextSeed(const NetContext& context)
{
  std::uint32_t seed;
  std::memcpy(&seed, context.data(), 4);
  return seed;
}

void SetContextSeed(NetContext& context, std::uint32_t seed) { std::memcpy(context.data(), &seed, 4); }

std::uint32_t ContextLastAlive(const NetContext& context)
{
  std::uint32_t when;
  std::memcpy(&when, context.data() + 4, 4);
  return when;
}

void SetContextLastAlive(NetContext& context, std::uint32_t when) { std::memcpy(context.data() + 4, &when, 4); }

CVornNetPacking::CVornNetPacking(NetKeys keys, std::shared_ptr<const NetClock> clock)
    : _keys(keys), _clock(clock ? std::move(clock) : std::make_shared<SystemNetClock>())
{
}

void CVornNetPacking::InitContext(NetContext& context) const
{
  context.fill(0);
  SetContextSeed(context, _keys.firstSeed);
  // Counts as a sign of life, so a new connection has the full 40 seconds to get its first answer.
  SetContextLastAlive(context, _clock->Now());
}

std::uint16_t CVornNetPacking::DecodeHead(const unsigned char* head, const NetContext& context) const
{
  unsigned char copy[kPacketHeadSize];
  std::memcpy(copy, head, kPacketHeadSize);
  return DecodeNetPackHead(_keys, copy, ContextSeed(context));
}

std::uint16_t CVornNetPacking::CalcPackedSize(const PackList& packs) const
{
  std::uint32_t size = kPacketHeadSize;
  for (const CPack& pack : packs) {
    const std::uint32_t next = size + pack.GetDataLen() + 6;
    if (next >= 8192) break;
    size = next;
  }
  return static_cast<std::uint16_t>(size);
}

void CVornNetPacking::Pack(NetContext& context, PackList& pending, unsigned char* buffer, std::uint16_t capacity,
                           std::uint16_t& written, const PackRecycler& recycler) const
{
  written = 0;
  // A packet never exceeds what its head's 13 length bits can say.
  const std::uint32_t limit = capacity < kMaxPacketLength + 1 ? capacity : kMaxPacketLength + 1;
  std::uint32_t p = kPacketHeadSize;
  while (!pending.empty()) {
    CPack& pack = pending.front();
    const std::uint16_t n = pack.GetDataLen();
    // The packet ends at the first pack that does not fit; smaller ones behind it are not moved
    // ahead, which keeps the order of requests.
    if (p + n + 4 >= limit) break;
    StoreBE16(buffer + p, static_cast<std::uint16_t>(pack.GetProto() & 0xFFFFu));
    StoreBE16(buffer + p + 2, n);
    if (n) std::memcpy(buffer + p + 4, pack.GetDataPtr(), n);
    p += n + 4;
    // pack refers to the front of the list, so its block is recycled before pop_front destroys it.
    RecyclePack(recycler, pack);
    pending.pop_front();
  }
  if (p == kPacketHeadSize) return;
  // The head is written last because the length is known only now: a single pack of 10 bytes gives
  // 8 + 4 + 10 = 22.
  CodeNetPackHead(_keys, p & 0x1FFFu, ContextSeed(context), buffer);
  written = static_cast<std::uint16_t>(p);
}

// The caller must hold the whole packet and a context with the seed its head was coded with. On
// failure, packs read so far stay in out. Up to 3 bytes left after the last record are ignored.
bool CVornNetPacking::Unpack(std::uint32_t connectId, const NetContext& context, const unsigned char* packet,
                             PackList& out, const PackRecycler& recycler) const
{
  const std::uint16_t total = DecodeHead(packet, context);
  if (total == 0) return false;
  std::uint32_t cursor = kPacketHeadSize;
  while (cursor + 4 <= total) {
    const std::uint16_t proto = LoadBE16(packet + cursor);
    const std::uint16_t n = LoadBE16(packet + cursor + 2);
    // Tested before the copy so that a record cannot read past its packet: with a total of 20, a
    // first record of 9 bytes would need 8 + 4 + 9 = 21.
    if (cursor + 4 + n > total) {
      std::printf("网络包中单个包所需内容超过网络包内容.网络包长度:%d 单个包长度:%d\n", total, n);
      return false;
    }
    CPack pack = PullPack(recycler, n);
    if (!pack.IsValid() || !pack.WriteBytes(packet + cursor + 4, n)) return false;
    pack.SetConnectID(connectId);
    pack.SetProto(proto);
    out.push_back(std::move(pack));
    cursor += 4 + n;
  }
  return true;
}

CPack CVornNetPacking::MakeHeartbeat(const NetContext& context, const PackRecycler& recycler) const
{
  CPack pack = PullPack(recycler, 4);
  if (!pack.IsValid() || !pack.Write(CS_ReqHeartChk{ContextSeed(context)})) return {};
  pack.SetProto(kProtoHeartRequest);
  return pack;
}

CPack CVornNetPacking::AnswerHeartbeat(NetContext& context, const CPack& request, const PackRecycler& recycler) const
{
  CS_ReqHeartChk asked;
  if (!request.Read(asked)) return {};
  // Pack codes heads with the seed in the context, so the answer itself already goes out under the
  // new one. An unreadable request has returned above and changed nothing.
  SetContextSeed(context, asked.seed);
  const std::uint32_t now = _clock->Now();
  SetContextLastAlive(context, now);
  CPack pack = PullPack(recycler, 4);
  if (!pack.IsValid() || !pack.Write(SC_AswHeartChk{now})) return {};
  pack.SetProto(kProtoHeartAnswer);
  return pack;
}

void CVornNetPacking::OnHeartbeatAnswer(NetContext& context, const CPack& answer) const
{
  // The answer's clock is not used: its arrival is what shows the peer alive.
  SC_AswHeartChk told;
  (void)answer.Read(told);
  SetContextLastAlive(context, _clock->Now());
}

bool CVornNetPacking::IsAlive(const NetContext& context) const
{
  // The unsigned difference holds across a wrap of the clock: from 0xFFFFFFF0 to 0x10 is 32. At 40
  // the peer still counts as alive, at 41 no longer.
  return static_cast<std::uint32_t>(_clock->Now() - ContextLastAlive(context)) <= kAliveSeconds;
}

}  // namespace Zembra::Vorn
