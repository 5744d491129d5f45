// The lock-free rings between the game's thread and the worker.
#include "net/CPack.h"
#include "net/CTcpClient.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using Zembra::NetEngine::CPack;
using Zembra::NetEngine::PackQueue;

namespace {
CPack numbered(std::uint32_t n)
{
  CPack pack(4);
  EXPECT_TRUE(pack.Write(n));
  pack.SetProto(1024);
  return pack;
}
}  // namespace

TEST(Ring, HoldsExactly1024AndKeepsOrder)
{
  auto ring = std::make_unique<PackQueue>();
  EXPECT_TRUE(ring->IsEmpty());
  for (std::uint32_t i = 0; i < 1024; ++i) ASSERT_TRUE(ring->Push(numbered(i))) << i;
  EXPECT_TRUE(ring->IsFull());
  CPack extra = numbered(9999);
  // std::move is only a cast. A full ring has to refuse before it takes the contents, and the
  // producer's retry loop in the next test depends on that.
  EXPECT_FALSE(ring->Push(std::move(extra)));
  EXPECT_TRUE(extra.IsValid()) << "a refused pack stays with the caller";
  CPack out;
  for (std::uint32_t i = 0; i < 1024; ++i) {
    // The same pack receives every element, so each Pop must also replace the read position, or
    // the next Read would start at the end.
    ASSERT_TRUE(ring->Pop(out));
    std::uint32_t n = 0;
    ASSERT_TRUE(out.Read(n));
    EXPECT_EQ(n, i);
  }
  EXPECT_FALSE(ring->Pop(out));
  EXPECT_TRUE(ring->Push(extra)) << "a copy goes in by reference";
  EXPECT_TRUE(extra.IsValid());
}

// One producer and one consumer at full rate: every pack arrives once, in order.
TEST(Ring, ProducerAndConsumerAtFullRateLoseAndRepeatNothing)
{
  // About 195 times the 1024 slots, so the positions wrap around many times.
  constexpr std::uint32_t kCount = 200000;
  auto ring = std::make_unique<PackQueue>();
  std::thread producer([&] {
    for (std::uint32_t i = 0; i < kCount; ++i) {
      // Built once per number, outside the retry loop: a refused push leaves it intact and the
      // same pack is offered again.
      CPack pack = numbered(i);
      while (!ring->Push(std::move(pack))) std::this_thread::yield();
    }
  });
  std::vector<std::uint32_t> seen;
  seen.reserve(kCount);
  CPack out;
  while (seen.size() < kCount) {
    if (!ring->Pop(out)) {
      std::this_thread::yield();
      continue;
    }
    std::uint32_t n = 0;
    ASSERT_TRUE(out.Read(n));
    seen.push_back(n);
  }
  // Joined before the last Pop, so an empty ring then means that nothing more can arrive.
  producer.join();
  EXPECT_FALSE(ring->Pop(out));
  for (std::uint32_t i = 0; i < kCount; ++i) {
    // One lost pack shifts everything after it, so only the first mismatch is reported.
    if (seen[i] != i) {
      ADD_FAILURE() << "position " << i << " holds " << seen[i];
      break;
    }
  }
}
