// The message dispatch map: registration ids, priorities, the rewind between handlers.
#include "net/CMsgDealMap.h"

#include <gtest/gtest.h>

#include <vector>

using Zembra::NetEngine::CPack;
using Zembra::Utility::CMsgDealMap;

namespace {
// The four bytes hold exactly the one 32-bit value, so a single Read uses the pack up. The
// protocol number set afterwards is what DealMsg chooses handlers by.
CPack packOf(std::uint32_t proto, std::uint32_t value)
{
  CPack pack(4);
  EXPECT_TRUE(pack.Write(value));
  pack.SetProto(proto);
  return pack;
}
}  // namespace

TEST(DispatchMap, LaterHandlersFirstAndEachReadsFromTheStart)
{
  CMsgDealMap map;
  std::vector<std::string> calls;
  map.Register(1032, [&](const CPack& pack) {
    // Each handler reads the value for itself. Without a rewind between the two calls, the handler
    // that runs later would find the pack already read and record 0 in place of 7.
    std::uint32_t v = 0;
    calls.push_back("first " + std::to_string(pack.Read(v) ? v : 0));
    return true;
  });
  const std::uint32_t second = map.Register(1032, [&](const CPack& pack) {
    std::uint32_t v = 0;
    calls.push_back("second " + std::to_string(pack.Read(v) ? v : 0));
    return false;
  });
  CPack pack = packOf(1032, 7);
  map.DealMsg(pack);
  EXPECT_EQ(calls, (std::vector<std::string>{"second 7", "first 7"})) << "a refusing handler leaves the pack readable";
  EXPECT_EQ(map.Dispatching(), 0u);

  EXPECT_TRUE(map.UnRegister(second));
  EXPECT_FALSE(map.UnRegister(second));
  // This id splits into serial 1 and number 0x1234, for which this map has registered nothing, so
  // it must be refused like the id that was already removed.
  EXPECT_FALSE(map.UnRegister(0x00011234u)) << "no handler of that number";
  calls.clear();
  CPack other = packOf(1099, 1);
  map.DealMsg(other);
  EXPECT_TRUE(calls.empty());
}

TEST(DispatchMap, AHandlerRemovingItselfAndTheNextStopsCleanly)
{
  CMsgDealMap map;
  int later = 0;
  // Captured by reference and read only during dispatch, by which time the assignment below has
  // stored the real id.
  std::uint32_t self = 0;
  // The first automatic priority is 0xFFFF and the one after it is 0, and smaller priorities run
  // first. This handler therefore comes after the one registered next.
  std::uint32_t next = map.Register(1026, [&](const CPack&) { return ++later, true; });
  self = map.Register(1026, [&](const CPack&) {
    map.UnRegister(self);
    map.UnRegister(next);
    return false;
  });
  CPack pack = packOf(1026, 0);
  map.DealMsg(pack);
  EXPECT_EQ(later, 0) << "a handler removed during the walk is not called";
  EXPECT_EQ(map.HandlerCount(1026), 0u);
}

// Serials run 1 to 65535 and round to 1, shared by every map; the id is (serial << 16) | number.
TEST(DispatchMap, SerialsWrapPastZero)
{
  // The serial counter is shared by all maps, so earlier tests have moved it. The probe finds out
  // where it stands now.
  CMsgDealMap probe;
  const std::uint32_t first = probe.Register(1025, [](const CPack&) { return true; });
  const std::uint16_t start = static_cast<std::uint16_t>(first >> 16);
  EXPECT_NE(start, 0);
  EXPECT_EQ(first & 0xFFFFu, 1025u);
  CMsgDealMap map;
  std::uint16_t previous = start;
  bool wrapped = false;
  // From a start of 5, serials 6 to 65535 take 65530 registrations and 1 to 5 take five more,
  // which makes 65535 and ends on the start again.
  for (int i = 0; i < 65535; ++i) {
    const std::uint32_t id = map.Register(1025, [](const CPack&) { return true; });
    const std::uint16_t serial = static_cast<std::uint16_t>(id >> 16);
    ASSERT_NE(serial, 0);
    if (serial < previous) {
      EXPECT_EQ(serial, 1);
      EXPECT_EQ(previous, 65535);
      wrapped = true;
    }
    previous = serial;
    // Removing each handler at once keeps the map from growing to 65535 entries.
    map.UnRegister(id);
  }
  EXPECT_TRUE(wrapped);
  EXPECT_EQ(previous, start) << "65535 registrations later the serial has come round";
}

TEST(DispatchMap, AutomaticPrioritiesAfterTheLargest)
{
  CMsgDealMap map;
  std::vector<int> order;
  map.Register(1037, [&](const CPack&) { return order.push_back(1), false; });          // 0xFFFF
  map.Register(1037, [&](const CPack&) { return order.push_back(2), false; });          // 0
  map.Register(1037, [&](const CPack&) { return order.push_back(3), false; }, 5);       // 5
  // The largest priority present is still 0xFFFF, not the 5 given last, so the next one wraps to 0
  // and ties with handler 2.
  map.Register(1037, [&](const CPack&) { return order.push_back(4), false; });          // 0xFFFF + 1 -> 0
  CPack pack = packOf(1037, 0);
  map.DealMsg(pack);
  EXPECT_EQ(order, (std::vector<int>{2, 4, 3, 1})) << "equal priorities keep their order";
}
