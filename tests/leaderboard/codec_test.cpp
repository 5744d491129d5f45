// Packs, the recycler, the packet head and the framing, the message records: round trips and every
// kind of bad input.
#include "net/CPackGarbage.h"
#include "net/CVornNetPacking.h"
#include "net/LeaderboardMessages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

using namespace Zembra::Vorn;
namespace NetEngine = Zembra::NetEngine;
using NetEngine::CPack;
using NetEngine::PackList;

namespace {

// The clock is handed out as a shared pointer so that a test can keep its own reference after
// giving it to CVornNetPacking. The heartbeat test moves time this way while the packing object
// reads the same clock.
std::shared_ptr<NetEngine::ManualNetClock> clockAt(std::uint32_t now)
{
  return std::make_shared<NetEngine::ManualNetClock>(now);
}

// The capacity is taken from the payload itself, so the write is expected to fit. EXPECT stands
// here instead of ASSERT because a fatal assertion can only return from a void function, and this
// one returns the pack.
CPack packOf(std::uint32_t proto, std::vector<unsigned char> bytes)
{
  CPack pack(static_cast<std::uint32_t>(bytes.size()));
  EXPECT_TRUE(pack.WriteBytes(bytes.data(), static_cast<std::uint16_t>(bytes.size())));
  pack.SetProto(proto);
  return pack;
}

// A packet with the given body coded with seed; total length from the body unless forced.
std::vector<unsigned char> packet(const NetKeys& keys, std::uint32_t seed, std::vector<unsigned char> body, int forcedTotal = -1)
{
  // The first 8 bytes are left for the head, and the body follows at offset 8. The head is coded
  // last, in place, from the total and the seed.
  std::vector<unsigned char> bytes(8 + body.size());
  for (std::size_t i = 0; i < body.size(); ++i) bytes[8 + i] = body[i];
  // A forced total of 0 is a real case, used for the packet of length zero, so the default is -1
  // and the test is >= 0. With no forced total, a 5-byte body gives 8 + 5 = 13.
  const std::uint32_t total = forcedTotal >= 0 ? static_cast<std::uint32_t>(forcedTotal) : static_cast<std::uint32_t>(bytes.size());
  CodeNetPackHead(keys, total, seed, bytes.data());
  return bytes;
}

// The name mixes ASCII with multi-byte characters, and wealth is above 2147483647, so a round trip
// that went through a signed 32-bit value would show. The single equipment piece carries two
// non-empty texts, which the truncation test relies on as the last bytes of the record.
Zembra::Vorn::Msg::PlayerDetail sampleDetail()
{
  Zembra::Vorn::Msg::PlayerDetail detail;
  detail.iconUrl = "http://127.0.0.1/icon.png";
  detail.name = "Aldra 勇者";
  detail.playerId = 77;
  detail.level = 42;
  detail.equipScore = 123456;
  detail.achievementPoint = 900;
  detail.wealth = 4000000000u;
  detail.achievementStat = 5;
  detail.diamond = 60;
  detail.purchasedGems = 7;
  detail.serverValue = 8;
  detail.maxDreamScore = 9;
  detail.monsterKillCount = 10;
  detail.normalFloors = PackNormalFloors(100, 100, 37, 0);
  detail.dreamFloors = PackDreamFloors(5, 3);
  detail.totalFloors = 300;
  detail.modelHelm = 3;
  detail.modelEye = 4;
  detail.modelMouth = 5;
  detail.helmetVisible = 0;
  detail.serverFlag = 1;
  detail.equipments.push_back({1, 1001, 17, 1, 2, 3, 2, 9, R"([["atk",12],["speed",1.5]])", R"([["hp",30]])"});
  return detail;
}

}  // namespace

TEST(Pack, CapacitiesBlocksAndBounds)
{
  CPack empty(0);
  ASSERT_TRUE(empty.IsValid());
  // The smallest block is 64 bytes, of which 20 are not payload: 64 - 20 = 44.
  EXPECT_EQ(empty.BlockLen(), 64);
  EXPECT_EQ(empty.GetResidCap(), 44);
  // 8191 is the largest capacity taken. With the 20 extra bytes it needs 8211, and the block comes
  // out at 8212; one byte more in the request gives an invalid pack.
  EXPECT_EQ(CPack(8191).BlockLen(), 8212);
  EXPECT_FALSE(CPack(8192).IsValid());

  // The requested capacity is only a minimum. Asking for 3 still yields the 64-byte block, so 4 +
  // 40 = 44 bytes fit and the next single byte is refused.
  CPack small(3);
  ASSERT_TRUE(small.Write(std::uint32_t{0x01020304}));
  ASSERT_TRUE(small.WriteBytes("abcdefghijklmnopqrstuvwxyzabcdefghijklmnop", 40));
  EXPECT_EQ(small.GetResidCap(), 0);
  EXPECT_FALSE(small.Write(std::uint8_t{1})) << "a full pack refuses a byte";
  EXPECT_EQ(small.GetDataLen(), 44);
  EXPECT_EQ(small.GetDataPtr()[0], 1) << "integers are big-endian";
  EXPECT_EQ(small.GetDataPtr()[3], 4);
}

// A write on a pack without a block is a caller's fault: it stops, naming the write.
TEST(PackDeathTest, WritesOnAnInvalidPackStopNamingTheWrite)
{
  // The threadsafe style runs the death test in a freshly started process rather than in a plain
  // fork, so threads already running in the parent do not disturb it.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  CPack none;
  // The closing quote in the pattern matters: without it the pattern for Write would also match a
  // message naming WriteString.
  EXPECT_DEATH((void)none.Write(std::uint8_t{1}), "调用Write\"");
  EXPECT_DEATH((void)none.Write(std::uint16_t{1}), "调用Write\"");
  EXPECT_DEATH((void)none.Write(std::uint32_t{1}), "调用Write\"");
  EXPECT_DEATH((void)none.WriteString("hi"), "调用WriteString\"");
}

TEST(Pack, ReadsConsumeNothingWhenShortAndStringsStayInBounds)
{
  CPack pack(16);
  ASSERT_TRUE(pack.Write(std::uint16_t{0xBEEF}));
  ASSERT_TRUE(pack.WriteString("hi"));
  std::uint32_t wide = 0;
  // A pack stores bytes, not types. The payload is BE EF 00 02 68 69, so a 32-bit read takes the
  // 16-bit value together with the string's count and leaves only the two letters.
  ASSERT_TRUE(pack.Read(wide));
  EXPECT_EQ(wide, 0xBEEF0002u);
  EXPECT_FALSE(pack.Read(wide)) << "2 bytes left: 'hi'";
  EXPECT_EQ(pack.GetUnReadDataLen(), 2) << "a short read consumes nothing";
  std::uint16_t head = 0;
  EXPECT_TRUE(pack.Read(head));
  EXPECT_EQ(pack.GetUnReadDataLen(), 0);

  // A declared length past the payload reads the bytes that are there.
  CPack lying(8);
  // The count is written by hand because WriteString would write a true one. It says 6 while 3
  // bytes follow, and the read returns those 3 and ends at the end of the payload.
  ASSERT_TRUE(lying.Write(std::uint16_t{6}));
  ASSERT_TRUE(lying.WriteBytes("abc", 3));
  std::string text = "unchanged";
  EXPECT_TRUE(lying.ReadString(text, 128));
  EXPECT_EQ(text, "abc");
  EXPECT_EQ(lying.GetUnReadDataLen(), 0);

  // A count with no byte behind it fails and consumes nothing; fewer than two bytes read as empty.
  CPack bare(8);
  ASSERT_TRUE(bare.Write(std::uint16_t{4}));
  text = "unchanged";
  EXPECT_FALSE(bare.ReadString(text, 128));
  EXPECT_EQ(text, "unchanged");
  // The two unread bytes are the count itself, so the failed read put the position back before it.
  EXPECT_EQ(bare.GetUnReadDataLen(), 2);
  CPack oneByte(8);
  ASSERT_TRUE(oneByte.Write(std::uint8_t{7}));
  EXPECT_TRUE(oneByte.ReadString(text, 128));
  EXPECT_EQ(text, "");
  CPack zero(8);
  ASSERT_TRUE(zero.Write(std::uint16_t{0}));
  text = "x";
  EXPECT_TRUE(zero.ReadString(text, 1)) << "an empty string passes any limit";
  EXPECT_EQ(text, "");

  // The limit is exclusive: 128 bytes fail against 128 and pass against 129. The refusal comes
  // from the reader, as WriteString took the same text.
  CPack atLimit(200);
  ASSERT_TRUE(atLimit.WriteString(std::string(128, 'h')));
  EXPECT_FALSE(atLimit.ReadString(text, 128)) << "the count must be below the limit";
  // Rewinding puts the second attempt at the count again, so it does not depend on where the
  // refused read left the position.
  atLimit.SetReadPos(0);
  EXPECT_TRUE(atLimit.ReadString(text, 129));
  EXPECT_EQ(text.size(), 128u);
}

TEST(Pack, CopyAssignmentKeepsALargerBlock)
{
  CPack large(500);
  CPack small(4);
  ASSERT_TRUE(small.Write(std::uint32_t{99}));
  small.SetProto(1031);
  // The target keeps its own block when that is big enough and takes over only the content and the
  // proto. The size is compared with a fresh CPack(500), so the test does not fix the rounding of
  // that size.
  large = small;
  EXPECT_EQ(large.BlockLen(), CPack(500).BlockLen());
  EXPECT_EQ(large.GetProto(), 1031u);
  std::uint32_t value = 0;
  ASSERT_TRUE(large.Read(value));
  EXPECT_EQ(value, 99u);
  CPack target(4);
  // Assigning a pack without a block does not leave the old one in place: the target becomes
  // invalid too.
  target = CPack();
  EXPECT_FALSE(target.IsValid());
}

TEST(PackGarbage, SizeClassesBoundsAndReuse)
{
  NetEngine::CPackGarbage garbage;
  // The limit follows from the 20 extra bytes: 8172 + 20 = 8192, the largest block PullMemory
  // gives, so 8173 is one byte too many.
  EXPECT_TRUE(garbage.Pull(8172).IsValid());
  EXPECT_FALSE(garbage.Pull(8173).IsValid());
  EXPECT_FALSE(garbage.PullMemory(0).IsValid());
  EXPECT_FALSE(garbage.PullMemory(8193).IsValid());

  // Push picks the class by rounding down: 2040 / 16 = 127.5 goes to bucket 127. A block of 2048
  // would be class 128, which does not exist, so it is not kept and the count stays at 1.
  CPack kept(2020);  // 2040-byte block
  ASSERT_EQ(kept.BlockLen(), 2040);
  garbage.Push(kept);
  // Push takes the block away from the caller's pack, which is invalid afterwards and must not be
  // written to.
  EXPECT_FALSE(kept.IsValid());
  EXPECT_EQ(garbage.BucketSize(127), 1u);
  CPack freed(2028);  // 2048 bytes: beyond the last class
  garbage.Push(freed);
  EXPECT_EQ(garbage.BucketSize(127), 1u);

  // 108 payload bytes make a 128-byte block: bucket 8 both ways.
  CPack a(108), b(108);
  // The address has to be noted before the push, because b loses its block there. It is compared
  // only as an address later, to tell which of the two blocks comes back.
  const unsigned char* second = b.GetDataPtr();
  garbage.Push(a);
  garbage.Push(b);
  EXPECT_EQ(garbage.BucketSize(8), 2u);
  CPack again = garbage.Pull(108);
  EXPECT_EQ(again.GetDataPtr(), second) << "last in, first out";
  EXPECT_EQ(again.GetDataLen(), 0) << "a reused block comes with a clean header";
}

TEST(PackGarbage, BucketHoldsAtMost1024Blocks)
{
  NetEngine::CPackGarbage garbage;
  // Each turn builds a new pack and gives up its block, so 1025 blocks of one class reach the same
  // bucket.
  for (int i = 0; i < 1025; ++i) {
    CPack pack(108);  // 128-byte block, bucket 8
    garbage.Push(pack);
  }
  EXPECT_EQ(garbage.BucketSize(8), 1024u) << "the 1025th block is freed";
}

// Push rounds the class down and Pull rounds it up, and the two belong together. Bucket 7 may hold
// blocks of 112 to 127 bytes, so a request for 120 served from it could get a block that is too
// small; every block in bucket 8 has at least 128.
TEST(PackGarbage, PullRoundsTheSizeClassUp)
{
  NetEngine::CPackGarbage garbage;
  CPack small(92);  // 92 + 20 = 112 bytes: bucket 7, 110 data bytes
  ASSERT_EQ(small.BlockLen(), 112);
  garbage.Push(small);
  ASSERT_EQ(garbage.BucketSize(7), 1u);
  // Pull(100): needLen = 120 - 2 = 118, c = 120, bucket ceil(120 / 16) = 8, so the 110-byte block stays.
  CPack pulled = garbage.Pull(100);
  ASSERT_TRUE(pulled.IsValid());
  // Bucket 8 is empty, so the block is a new one of 120 bytes, not one rounded up to the class
  // size of 128.
  EXPECT_EQ(pulled.BlockLen(), 120);
  EXPECT_EQ(pulled.GetResidCap(), 100);
  EXPECT_EQ(garbage.BucketSize(7), 1u);
  // A length of exactly 16 per class: Pull(76) asks c = 96, bucket 6.
  CPack six(76);
  ASSERT_EQ(six.BlockLen(), 96);
  garbage.Push(six);
  // The pulled pack is a temporary that dies at the end of this statement. Its block does not go
  // back to the bucket by itself, which is why the bucket is empty on the next line; only Push
  // returns a block.
  EXPECT_EQ(garbage.Pull(76).BlockLen(), 96);
  EXPECT_EQ(garbage.BucketSize(6), 0u) << "c a multiple of 16 takes its own class";
}

TEST(PacketHead, CodesDecodesAndSelectsKeys)
{
  const NetKeys keys = LeaderboardSettings::DefaultKeys();
  unsigned char head[8];
  // The low ten bits pick the key pair, modulo 9. These seeds give 0, 1, 1023, 5 and 1023, so
  // entries 0, 1, 6, 5 and 6 are used, while the last seed also fills the upper bits.
  for (std::uint32_t seed : {0u, 1u, 0x3FFu, 0x6D2B7C05u, 0xFFFFFFFFu}) {
    CodeNetPackHead(keys, 15, seed, head);
    EXPECT_EQ(DecodeNetPackHead(keys, head, seed), 15) << seed;
  }
  CodeNetPackHead(keys, 15, 1, head);
  EXPECT_EQ(DecodeNetPackHead(keys, head, 2), 0) << "another pair fails the check";
  // Here the addresses are compared, to prove which entry was chosen. The next line compares
  // values, since entries 3 and 4 are separate places holding equal pairs.
  EXPECT_EQ(&SelectKeyPair(keys, 3), &keys.table[3]);
  EXPECT_EQ(SelectKeyPair(keys, 3), SelectKeyPair(keys, 4)) << "entries 3 and 4 are one pair";
  // 0x400 + 12 keeps 12 after masking, and 12 % 9 = 3. Without the mask it would be 1036 % 9 = 1,
  // another entry.
  EXPECT_EQ(&SelectKeyPair(keys, 0x400 + 12), &keys.table[3]) << "only bits 0-9 select";
  CodeNetPackHead(keys, 7, 5, head);
  // The head counts itself in the total, so 8 is the smallest valid length. Zero is the one answer
  // for a refused head, whatever the reason.
  EXPECT_EQ(DecodeNetPackHead(keys, head, 5), 0) << "a length below the head is bad";
}

// The head as the peer lays it out, built by hand from a key table of its own: the loopback server
// shares the coding routines, so only this fixes the formula itself.
TEST(PacketHead, MatchesAHandBuiltHead)
{
  NetKeys keys;
  // Both words differ from entry to entry, so choosing the wrong pair cannot give the expected
  // bytes by chance.
  for (std::uint32_t i = 0; i < 9; ++i) keys.table[i] = {0xA0000000u + i * 0x01010101u, 0x0B000000u + i * 0x00110011u};
  // The upper bits are set on purpose. They play no part in choosing the entry but do enter the
  // check word, so a formula that used only the selector would fail here.
  const std::uint32_t seed = (0x2A5u << 10) | 16;  // selector 16: entry 16 % 9 = 7
  const std::uint32_t headMask = 0xA0000000u + 7 * 0x01010101u;
  const std::uint32_t checkMask = 0x0B000000u + 7 * 0x00110011u;
  auto bigEndian = [](std::uint32_t w, unsigned char* out) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(w >> (24 - 8 * i));
  };
  // The first word is the length masked with one key. The second is the complement of the length
  // mixed with the seed and masked with the other key, so the receiver can undo both and see
  // whether they agree on length and seed.
  auto handHead = [&](std::uint32_t plain, std::vector<unsigned char>& out) {
    out.assign(8, 0);
    bigEndian(plain ^ headMask, out.data());
    bigEndian((~plain ^ seed) ^ checkMask, out.data() + 4);
  };
  std::vector<unsigned char> expected;
  handHead(20, expected);
  unsigned char coded[8];
  CodeNetPackHead(keys, 20, seed, coded);
  EXPECT_EQ(std::vector<unsigned char>(coded, coded + 8), expected);

  const CVornNetPacking packing(keys, clockAt(1000));
  NetEngine::NetContext context{};
  SetContextSeed(context, seed);
  EXPECT_EQ(packing.DecodeHead(expected.data(), context), 20);
  std::vector<unsigned char> highBits;
  // Only the low 14 bits carry the length, which gives room up to 16383. The check word is built
  // over the whole plain word, extra bits included, so the head still verifies and the length
  // comes out as 20.
  handHead((0x2BCu << 14) | 20, highBits);
  EXPECT_EQ(packing.DecodeHead(highBits.data(), context), 20) << "bits 14-31 are ignored on receipt";

  // A whole packet: the hand-built head, then one record {proto 1025, 2 bytes}.
  std::vector<unsigned char> bytes;
  // The total is 8 for the head, 4 for the record head and 2 for the payload. In the record head,
  // 04 01 is proto 1025 and 00 02 the payload length, both big-endian.
  handHead(14, bytes);
  for (unsigned char b : {0x04, 0x01, 0x00, 0x02, 0xCA, 0xFE}) bytes.push_back(b);
  PackList out;
  ASSERT_TRUE(packing.Unpack(3, context, bytes.data(), out, nullptr));
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out.front().GetProto(), 1025u);
  EXPECT_EQ(out.front().GetDataPtr()[1], 0xFE);
}

TEST(Framing, PacksUpToTheCapacityAndKeepsTheRest)
{
  const NetKeys keys = LeaderboardSettings::DefaultKeys();
  const CVornNetPacking packing(keys, clockAt(1000));
  NetEngine::NetContext context{};
  packing.InitContext(context);
  auto recycler = NetEngine::MakeRecycler();
  unsigned char buffer[64];
  // A value that Pack would not produce here, so the 0 expected below shows that Pack sets it even
  // when nothing fits.
  std::uint16_t written = 99;

  PackList pending;
  pending.push_back(packOf(1100, std::vector<unsigned char>(8, 7)));
  packing.Pack(context, pending, buffer, 20, written, recycler);
  EXPECT_EQ(written, 0) << "8 + 8 + 4 reaches 20";
  EXPECT_EQ(pending.size(), 1u);
  // The packet must stay strictly below the given capacity, so 20 bytes need 21. Packs that were
  // written leave the pending list, and those that did not fit stay for the next call.
  packing.Pack(context, pending, buffer, 21, written, recycler);
  EXPECT_EQ(written, 20);
  EXPECT_TRUE(pending.empty());
  EXPECT_EQ(packing.DecodeHead(buffer, context), 20);

  pending.push_back(packOf(1100, {1, 2, 3}));
  pending.push_back(packOf(1200, std::vector<unsigned char>(40, 1)));
  // The first record brings the packet to 8 + 4 + 3 = 15. The second would add 44 and reach 59,
  // beyond 40, so packing ends there and the list keeps it.
  packing.Pack(context, pending, buffer, 40, written, recycler);
  EXPECT_EQ(written, 15) << "head, record head and 3 bytes; the 40-byte pack waits";
  EXPECT_EQ(pending.size(), 1u);
  // The calculated size is higher than what the packet takes: 54 against 8 + 4 + 40 = 52. It
  // serves to size a buffer, not to predict the written length.
  EXPECT_EQ(packing.CalcPackedSize(pending), 8 + 46);
}

TEST(Framing, RoundTripOfSeveralRecords)
{
  const NetKeys keys = LeaderboardSettings::DefaultKeys();
  const CVornNetPacking packing(keys, clockAt(1000));
  NetEngine::NetContext context{};
  packing.InitContext(context);
  auto recycler = NetEngine::MakeRecycler();
  PackList pending;
  pending.push_back(packOf(1025, {9, 8, 7}));
  pending.push_back(packOf(1028, {}));
  // 0x10400 | 1032 is 0x10408. The record head has 16 bits for the proto, so 0x0408 = 1032 arrives
  // and the bit above is lost.
  pending.push_back(packOf(0x10400 | 1032, {1}));
  unsigned char buffer[128];
  std::uint16_t written = 0;
  packing.Pack(context, pending, buffer, sizeof buffer, written, recycler);
  PackList out;
  // The connection number passed in is not part of the packet; Unpack stamps it on the packs it
  // makes.
  ASSERT_TRUE(packing.Unpack(5, context, buffer, out, recycler));
  ASSERT_EQ(out.size(), 3u);
  auto it = out.begin();
  EXPECT_EQ(it->GetProto(), 1025u);
  EXPECT_EQ(it->GetConnectID(), 5u);
  EXPECT_EQ(std::vector<unsigned char>(it->GetDataPtr(), it->GetDataPtr() + it->GetDataLen()), (std::vector<unsigned char>{9, 8, 7}));
  ++it;
  EXPECT_TRUE(it->IsValid());
  EXPECT_EQ(it->GetDataLen(), 0) << "a record of length 0 is a pack with no payload";
  ++it;
  EXPECT_EQ(it->GetProto(), 1032u) << "only the low 16 bits travel";
}

// Every malformed packet the framing must refuse, and the near misses it must take.
TEST(Framing, BadPacketsAreRefusedAndNearMissesTaken)
{
  const NetKeys keys = LeaderboardSettings::DefaultKeys();
  const CVornNetPacking packing(keys, clockAt(1000));
  NetEngine::NetContext context{};
  packing.InitContext(context);
  // The packets must be coded with the seed the context holds, otherwise each of them would
  // already fail at the head and the record checks would not be reached.
  const std::uint32_t seed = ContextSeed(context);
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
    bool accepted;
    std::size_t packs;
  };
  std::vector<unsigned char> tampered = packet(keys, seed, {0x04, 0x01, 0x00, 0x01, 0xAA});
  // Byte 5 belongs to the check word, bytes 4 to 7. The length word is untouched, so one flipped
  // bit there is enough to refuse the packet.
  tampered[5] ^= 0x01;
  std::vector<unsigned char> longHead = packet(keys, seed, {}, 0);
  // Up to three bytes left after the last record are too few for a 4-byte record head and are
  // ignored. From four bytes on they are read as a record, and its length must fit in what
  // remains.
  const std::vector<Case> cases = {
      {"one record of three bytes", packet(keys, seed, {0x04, 0x01, 0x00, 0x03, 1, 2, 3}), true, 1},
      {"two spare bytes at the end", packet(keys, seed, {0x04, 0x01, 0x00, 0x01, 1, 0, 0}), true, 1},
      {"three spare bytes at the end", packet(keys, seed, {0x04, 0x01, 0x00, 0x00, 0, 0, 0}), true, 1},
      {"head only", packet(keys, seed, {}), true, 0},
      {"record longer than the packet", packet(keys, seed, {0x04, 0x01, 0x00, 0x09, 1, 2}), false, 0},
      {"record length 0xFFFF", packet(keys, seed, {0x04, 0x01, 0xFF, 0xFF}), false, 0},
      {"head coded with another seed", packet(keys, seed + 1, {0x04, 0x01, 0x00, 0x00}), false, 0},
      {"tampered check word", tampered, false, 0},
      {"length below the head", packet(keys, seed, {}, 5), false, 0},
      {"length zero", longHead, false, 0},
  };
  for (const Case& c : cases) {
    PackList out;
    // Unpack gets no buffer length and relies on the head, so DecodeHead has to accept the packet
    // first; the && keeps a refused packet away from Unpack.
    const bool accepted = packing.DecodeHead(c.bytes.data(), context) != 0 && packing.Unpack(0, context, c.bytes.data(), out, nullptr);
    EXPECT_EQ(accepted, c.accepted) << c.what;
    if (c.accepted) {
      EXPECT_EQ(out.size(), c.packs) << c.what;
    }
  }
}

TEST(Heartbeat, SeedAdoptionAndLiveness)
{
  auto clock = clockAt(5000);
  const NetKeys keys = LeaderboardSettings::DefaultKeys();
  const CVornNetPacking packing(keys, clock);
  NetEngine::NetContext context{};
  // InitContext sets the first seed and also notes the current time, 5000, as the last sign of
  // life. The 40 seconds below are counted from there.
  packing.InitContext(context);
  EXPECT_EQ(ContextSeed(context), keys.firstSeed);

  CPack beat = packing.MakeHeartbeat(context, nullptr);
  EXPECT_EQ(beat.GetProto(), kProtoHeartRequest);
  CS_ReqHeartChk sent;
  ASSERT_TRUE(beat.Read(sent));
  EXPECT_EQ(sent.seed, keys.firstSeed);

  clock->Set(5040);
  EXPECT_TRUE(packing.IsAlive(context)) << "exactly 40 s";
  clock->Set(5041);
  EXPECT_FALSE(packing.IsAlive(context));
  clock->Set(4999);
  EXPECT_FALSE(packing.IsAlive(context)) << "a clock gone back is not alive";

  // This is far beyond 5000 + 40, so the context can be alive further down only because the
  // request renewed it.
  clock->Set(6000);
  CPack request(4);
  ASSERT_TRUE(request.Write(std::uint32_t{0x12345678}));
  // One call does three things: it takes the peer's seed into the context, notes the time as a
  // sign of life and builds the answer with the clock's time. Packets coded after this must use
  // the new seed.
  CPack answer = packing.AnswerHeartbeat(context, request, nullptr);
  EXPECT_EQ(answer.GetProto(), kProtoHeartAnswer);
  SC_AswHeartChk told;
  ASSERT_TRUE(answer.Read(told));
  EXPECT_EQ(told.time, 6000u);
  EXPECT_EQ(ContextSeed(context), 0x12345678u);
  EXPECT_TRUE(packing.IsAlive(context));
  EXPECT_FALSE(packing.AnswerHeartbeat(context, CPack(0), nullptr).IsValid()) << "an unreadable request is not answered";

  clock->Set(6100);
  CPack late(4);
  ASSERT_TRUE(late.Write(std::uint32_t{1}));
  packing.OnHeartbeatAnswer(context, late);
  EXPECT_TRUE(packing.IsAlive(context));

  // An answer too short to read still counts as the peer's answer.
  clock->Set(6200);
  // This makes sure the context has timed out, 200 seconds after the last answer, so that the
  // checks below can only pass through the short answer.
  ASSERT_FALSE(packing.IsAlive(context));
  CPack truncated(4);
  // Two bytes are fewer than the 32-bit time an answer carries, so the record itself cannot be
  // read.
  ASSERT_TRUE(truncated.Write(std::uint16_t{7}));
  truncated.SetProto(kProtoHeartAnswer);
  packing.OnHeartbeatAnswer(context, truncated);
  EXPECT_EQ(ContextLastAlive(context), 6200u);
  EXPECT_TRUE(packing.IsAlive(context));
}

TEST(Messages, FloorsBoardsAndNames)
{
  // The packed value is the plain sum, 100 + 100 + 37 + 0. Unpacking fills the places in order
  // with up to 100 each, so the parts come back only if each place is full before the next one is
  // used.
  EXPECT_EQ(PackNormalFloors(100, 100, 37, 0), 237);
  EXPECT_EQ(UnpackNormalFloors(237), (std::array<int, 4>{100, 100, 37, 0}));
  EXPECT_EQ(UnpackNormalFloors(12), (std::array<int, 4>{12, 0, 0, 0}));
  // 605 equals 5 + 3 * 200, and unpacking splits it into the same two numbers.
  EXPECT_EQ(PackDreamFloors(5, 3), 605);
  EXPECT_EQ(UnpackDreamFloors(605), (std::array<int, 2>{5, 3}));
  // The mapping is not a fixed offset: 5 gives 10000 while 1 gives 10002.
  EXPECT_EQ(toClientLBType(5), 10000);
  EXPECT_EQ(toClientLBType(13), 20002);
  EXPECT_EQ(toClientLBType(1), 10002);
  // Names of up to 63 bytes stay whole. Longer ones are cut to 61 bytes at most, not 63, and the
  // cut moves back if it would split a character.
  EXPECT_EQ(CutPlayerName(std::string(70, 'a')), std::string(61, 'a'));
  EXPECT_EQ(CutPlayerName(std::string(63, 'a')), std::string(63, 'a'));
  EXPECT_EQ(CutPlayerName(std::string(64, 'a')), std::string(61, 'a')) << "64 bytes is the first length cut";
  // 64 bytes: 59 ASCII then a 3-byte character at 59 and one at 62 (cut to 64 by its last byte).
  const std::string sixtyFour = std::string(59, 'a') + "勇" + std::string("勇").substr(0, 2);
  ASSERT_EQ(sixtyFour.size(), 64u);
  EXPECT_EQ(CutPlayerName(sixtyFour), std::string(59, 'a')) << "byte 61 continues a character: the cut is at 59";
  // 60 ASCII bytes then a 3-byte character from byte 60: the cut falls before it.
  const std::string mixed = std::string(60, 'a') + "勇勇";
  // The first character takes bytes 60 to 62, so a cut at 61 would leave a lone lead byte. The cut
  // moves back to 60.
  EXPECT_EQ(CutPlayerName(mixed), std::string(60, 'a'));
}

TEST(Messages, RoundTripsOfEveryRecord)
{
  Zembra::Vorn::Msg::SC_GetPlayerDetail details;
  details.players = {sampleDetail(), sampleDetail()};
  details.players[1].playerId = 78;
  // The second player has no equipment, which covers a count of zero at the end of a record and
  // shows that the first player's pieces do not leak into the next one.
  details.players[1].equipments.clear();
  CPack pack(details.Length());
  ASSERT_TRUE(pack.Write(details));
  EXPECT_EQ(pack.GetResidCap() < 64, true) << "Length asks for what the record writes";
  Zembra::Vorn::Msg::SC_GetPlayerDetail back;
  ASSERT_TRUE(pack.Read(back));
  ASSERT_EQ(back.players.size(), 2u);
  EXPECT_EQ(back.players[0], details.players[0]);
  EXPECT_EQ(back.players[1], details.players[1]);

  Zembra::Vorn::Msg::CS_LogIn login{"abc_1000", 1000, 9, {}};
  // The ticket is 16 raw bytes with no terminating zero, so it is copied by length and not treated
  // as a string.
  std::memcpy(login.ticket.data(), "0123456789abcdef", 16);
  CPack loginPack(login.Length());
  ASSERT_TRUE(loginPack.Write(login));
  EXPECT_EQ(loginPack.GetDataLen(), login.Length()) << "the login's Length is exact";
  Zembra::Vorn::Msg::CS_LogIn loginBack;
  ASSERT_TRUE(loginPack.Read(loginBack));
  EXPECT_EQ(loginBack.ticket, login.ticket);
  EXPECT_EQ(loginBack.playerId, 9u);

  Zembra::Vorn::Msg::CS_DeleteCurrentPlayer gone{"abc_1000", 9, 1000};
  CPack gonePack(gone.Length());
  ASSERT_TRUE(gonePack.Write(gone));
  EXPECT_EQ(gonePack.GetDataLen(), gone.Length());
}

// Replies whose fields break the records' limits fail to read; lists are cut to their maximum.
TEST(Messages, BadRepliesFailAndListsAreCut)
{
  Zembra::Vorn::Msg::SC_Verify verify;
  verify.host = std::string(128, 'h');
  CPack longHost(verify.Length());
  // Writing does not apply the limit, which lets the test build a reply that a correct peer would
  // not send. The refusal comes from the read.
  ASSERT_TRUE(longHost.Write(verify));
  EXPECT_FALSE(longHost.Read(verify)) << "a 128-byte host";

  Zembra::Vorn::Msg::SC_LogIn login;
  for (int i = 0; i < 14; ++i) login.tails.push_back({static_cast<std::uint8_t>(i % 4), static_cast<std::uint32_t>(i)});
  CPack fourteen(login.Length());
  ASSERT_TRUE(fourteen.Write(login));
  Zembra::Vorn::Msg::SC_LogIn read;
  ASSERT_TRUE(fourteen.Read(read));
  // The entries kept stop at 12, but announced still tells how many the peer declared.
  EXPECT_EQ(read.tails.size(), 12u);
  EXPECT_EQ(read.announced, 14);

  Zembra::Vorn::Msg::SC_LogIn shortList;
  // Setting announced by hand puts a count of 3 on the wire with a single entry behind it. Fewer
  // entries than announced is an error, unlike more than the maximum, which is only cut.
  shortList.announced = 3;
  shortList.tails = {{0, 1}};
  CPack truncated(shortList.Length());
  ASSERT_TRUE(truncated.Write(shortList));
  EXPECT_FALSE(truncated.Read(read)) << "a count announcing entries that are not there";

  Zembra::Vorn::Msg::PlayerDetail detail = sampleDetail();
  detail.equipments.front().attributes = std::string(512, '[');
  CPack longAttributes(detail.Length());
  ASSERT_TRUE(longAttributes.Write(detail));
  EXPECT_FALSE(longAttributes.Read(detail)) << "a 512-byte attribute text";

  Zembra::Vorn::Msg::PlayerDetail many = sampleDetail();
  many.equipments.assign(10, many.equipments.front());
  CPack eight(many.Length());
  ASSERT_TRUE(eight.Write(many));
  Zembra::Vorn::Msg::PlayerDetail manyBack;
  ASSERT_TRUE(eight.Read(manyBack));
  EXPECT_EQ(manyBack.equipments.size(), 8u) << "at most 8 pieces travel";

  // Every cut of a good reply before its two closing strings fails; a cut inside a string's bytes
  // reads that string short.
  Zembra::Vorn::Msg::SC_GetPlayerDetail whole;
  whole.players = {sampleDetail()};
  CPack full(whole.Length());
  ASSERT_TRUE(full.Write(whole));
  const auto& last = whole.players[0].equipments.back();
  // The offset at which the two closing strings begin: the whole length less their two 2-byte
  // counts and their texts. It holds because the only player's only piece is the last thing
  // written.
  const std::uint16_t tail = static_cast<std::uint16_t>(full.GetDataLen() - 4 - last.attributes.size() - last.extraAttribute.size());
  // A string cut short reads without error, but the fixed fields after it then have no bytes, so
  // these cuts still fail. The loop stops before tail, because there both strings would read as
  // empty and the record would pass.
  for (std::uint16_t cut = 0; cut < tail; ++cut) {
    CPack part(cut);
    ASSERT_TRUE(part.WriteBytes(full.GetDataPtr(), cut));
    Zembra::Vorn::Msg::SC_GetPlayerDetail partial;
    EXPECT_FALSE(part.Read(partial)) << "cut at " << cut;
  }
  // Two bytes for the count of the first string and five of its text, so the read returns a 5-byte
  // text and has nothing left for the second string.
  const std::uint16_t insideAttributes = static_cast<std::uint16_t>(tail + 2 + 5);
  CPack shortText(insideAttributes);
  ASSERT_TRUE(shortText.WriteBytes(full.GetDataPtr(), insideAttributes));
  Zembra::Vorn::Msg::SC_GetPlayerDetail partial;
  ASSERT_TRUE(shortText.Read(partial));
  ASSERT_EQ(partial.players.size(), 1u);
  ASSERT_EQ(partial.players[0].equipments.size(), 1u);
  EXPECT_EQ(partial.players[0].equipments[0].attributes, last.attributes.substr(0, 5));
  EXPECT_EQ(partial.players[0].equipments[0].extraAttribute, "") << "fewer than two bytes left: empty";
  // A count with nothing behind it still fails.
  CPack countOnly(static_cast<std::uint16_t>(tail + 2));
  ASSERT_TRUE(countOnly.WriteBytes(full.GetDataPtr(), static_cast<std::uint16_t>(tail + 2)));
  EXPECT_FALSE(countOnly.Read(partial));
}

// The bytes of a player record in wire order, built by hand: every field a distinct value, so a
// swap of two fields of one width shows.
TEST(Messages, PlayerDetailBytesFollowTheWireOrder)
{
  std::vector<unsigned char> expected;
  // The bytes are put together without CPack, so a mistake in its byte order or string layout
  // cannot hide in the expected value.
  const auto u8 = [&](unsigned v) { expected.push_back(static_cast<unsigned char>(v)); };
  const auto u16 = [&](unsigned v) {
    u8(v >> 8);
    u8(v & 0xFF);
  };
  const auto u32 = [&](std::uint32_t v) {
    u16(v >> 16);
    u16(v & 0xFFFF);
  };
  // A string is a 16-bit byte count followed by its bytes, with no terminating zero.
  const auto text = [&](const std::string& s) {
    u16(static_cast<unsigned>(s.size()));
    for (char c : s) u8(static_cast<unsigned char>(c));
  };
  text("ic");
  text("Nym");
  u32(0x01020304);
  u8(5);
  u32(0x06070809);
  u16(0x0A0B);
  u32(0x0C0D0E0F);
  u32(0x10111213);
  u32(0x14151617);
  u32(0x18191A1B);
  u32(0x1C1D1E1F);
  u32(0x20212223);
  u32(0x24252627);
  u16(0x2829);
  u16(0x2A2B);
  u16(0x2C2D);
  u16(0x2E2F);
  u16(0x3031);
  u16(0x3233);
  u8(1);
  u8(0x35);
  u8(1);  // one piece
  u8(0x41);
  u32(0x42434445);
  u32(0x46474849);
  u8(1);
  u8(0x4B);
  u8(0x4C);
  u8(0x4D);
  u8(0x4E);
  // The two texts differ in length as well as content, so swapping them changes the counts too.
  text("[a]");
  text("[bc]");

  Msg::PlayerDetail detail;
  detail.iconUrl = "ic";
  detail.name = "Nym";
  detail.playerId = 0x01020304;
  detail.level = 5;
  detail.equipScore = 0x06070809;
  detail.achievementPoint = 0x0A0B;
  detail.wealth = 0x0C0D0E0F;
  detail.achievementStat = 0x10111213;
  detail.diamond = 0x14151617;
  detail.purchasedGems = 0x18191A1B;
  detail.serverValue = 0x1C1D1E1F;
  detail.maxDreamScore = 0x20212223;
  detail.monsterKillCount = 0x24252627;
  detail.normalFloors = 0x2829;
  detail.dreamFloors = 0x2A2B;
  detail.totalFloors = 0x2C2D;
  detail.modelHelm = 0x2E2F;
  detail.modelEye = 0x3031;
  detail.modelMouth = 0x3233;
  detail.helmetVisible = 1;
  detail.serverFlag = 0x35;
  detail.equipments = {Msg::PlayerEquipment{0x41, 0x42434445, 0x46474849, 1, 0x4B, 0x4C, 0x4D, 0x4E, "[a]", "[bc]"}};

  CPack pack(detail.Length());
  ASSERT_TRUE(detail.To(pack));
  EXPECT_EQ(std::vector<unsigned char>(pack.GetDataPtr(), pack.GetDataPtr() + pack.GetDataLen()), expected);

  Msg::PlayerDetail read;
  // The read starts from the hand-built bytes and not from what To wrote. If To and From swapped
  // the same two fields, a round trip would still match, but this would not.
  const CPack fixture = packOf(1032, expected);
  ASSERT_TRUE(read.From(fixture));
  EXPECT_EQ(read, detail);
}
