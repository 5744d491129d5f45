/*
 * Checks the memory arena behind value tables, first on its own and then under a table parsed from
 * plist text. Raw blocks must be aligned, disjoint and recognised as owned until the arena is
 * closed. The second test counts holders to show that each map from the parsed text keeps the
 * arena alive, even after the table itself is gone.
 */
#include "cocos2d/base/Value.h"
#include "cocos2d/base/ValueArena.h"
#include "cocos2d/io/PlistReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

USING_NS_CC;

namespace {

// Takes over the reference from create and gives it back on scope exit, also when a failed ASSERT
// leaves the test early.
struct ArenaHold {
  explicit ArenaHold(size_t bytes) : arena(ValueArena::create(bytes)) {}
  ~ArenaHold() { arena->release(); }
  ValueArena* arena;
};

bool aligned(const void* block, size_t alignment) { return reinterpret_cast<uintptr_t>(block) % alignment == 0; }

}  // namespace

TEST(ValueArenaTest, BlocksAreAlignedApartAndOwnedUntilClosed)
{
  ArenaHold hold(1024);
  struct Request {
    size_t bytes;
    size_t alignment;
  };
  // Odd sizes between aligned ones, and one block larger than any chunk so far.
  const Request requests[] = {{1, 1}, {24, 8}, {3, 1}, {16, 16}, {5, 4}, {8, 8}, {4000, 8}, {7, 1}, {32, 16}};
  std::vector<std::pair<unsigned char*, size_t>> blocks;
  for (const Request& request : requests) {
    auto* block = static_cast<unsigned char*>(hold.arena->allocate(request.bytes, request.alignment));
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(aligned(block, request.alignment)) << request.bytes;
    EXPECT_TRUE(hold.arena->owns(block));
    EXPECT_TRUE(hold.arena->owns(block + request.bytes - 1));
    // Blocks are half-open ranges, so one may start exactly where another ends. Each new block is
    // compared with all earlier ones.
    for (const auto& [other, size] : blocks) {
      EXPECT_TRUE(block + request.bytes <= other || other + size <= block) << "blocks overlap";
    }
    blocks.emplace_back(block, request.bytes);
  }
  int onStack = 0;
  EXPECT_FALSE(hold.arena->owns(&onStack));
  hold.arena->close();
  // A closed arena hands out nothing more and answers with null.
  EXPECT_EQ(hold.arena->allocate(8, 8), nullptr);
}

// A table read from text keeps its arena while any of its maps lives; what is added after the
// read, and any copy, lives on the heap.
TEST(ValueArenaTest, ALoadedTableHoldsItsArenaUntilItsLastMapGoes)
{
  const std::string text =
      "<plist><dict><key>a</key><dict><key>x</key><integer>1</integer></dict>"
      "<key>b</key><dict><key>y</key><string>long enough to leave the string's own room</string></dict></dict></plist>";
  // Held by pointer so the table can be destroyed midway while the arena and a map moved out of it
  // live on.
  auto table = std::make_unique<ValueMap>(PlistReader::readMap(text.data(), text.size(), "t"));
  ValueArena* arena = table->get_allocator().arena();
  ASSERT_NE(arena, nullptr);
  EXPECT_FALSE(arena->isOpen());
  // Keeps the arena readable after its last map has gone; the holder count below subtracts this
  // reference.
  arena->retain();
  const int heldByTable = arena->holders() - 1;
  // The outer map and the maps under "a" and "b" account for at least three.
  EXPECT_GE(heldByTable, 3);
  EXPECT_TRUE(arena->owns(&*table->find("a")));

  table->emplace("added", Value(2));
  EXPECT_FALSE(arena->owns(&*table->find("added")));
  table->erase("added");

  const ValueMap copy = table->at("a").asValueMap();
  EXPECT_EQ(copy.get_allocator().arena(), nullptr);

  // Moving takes the nodes along with their arena, unlike the copy above, so the string must stay
  // readable after the table is reset.
  ValueMap moved = std::move(table->at("b").asValueMap());
  table.reset();
  EXPECT_GE(arena->holders(), 2);
  EXPECT_EQ(moved.at("y").asString(), "long enough to leave the string's own room");
  EXPECT_EQ(copy.at("x").asInt(), 1);
  // Replacing the last map of the table drops its hold and leaves only the test's own reference.
  moved = ValueMap();
  EXPECT_EQ(arena->holders(), 1);
  arena->release();
}
