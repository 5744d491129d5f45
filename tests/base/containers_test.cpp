/*
 * Checks that Vector and Map hold one reference for every stored entry, and that an autoreleased
 * object lives until its pool is cleared unless something else retains it. The fixture's three
 * probes start at a reference count of 1, the test's own, so whatever stands above 1 belongs to a
 * container. Where a test gives up its own reference, it reads the alive flag instead, since the
 * probe may already be destroyed.
 */
#include "Probe.h"

#include "cocos2d/base/AutoreleasePool.h"
#include "cocos2d/base/Map.h"
#include "cocos2d/base/Vector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

USING_NS_CC;

namespace {

// Three probes owned only by the test (reference count 1 each).
class RefContainersTest : public testing::Test {
 protected:
  void SetUp() override
  {
    for (int i = 0; i < 3; ++i) probes[i] = new Probe(&alive[i]);
  }
  // Containers in the test bodies are locals, so they have let go by now. A probe whose last
  // reference a test dropped on purpose is already deleted, and its pointer must not be touched
  // again.
  void TearDown() override
  {
    for (int i = 0; i < 3; ++i) {
      if (alive[i]) probes[i]->release();
    }
  }
  // Reads through the pointer, so call it only while alive[i] is true.
  unsigned int refs(int i) const { return probes[i]->getReferenceCount(); }

  // Each probe writes to its flag when destroyed, so the flags must outlive the probes.
  bool alive[3] = {};
  Probe* probes[3] = {};
};

}  // namespace

using VectorTest = RefContainersTest;

TEST_F(VectorTest, RetainsOnInsertAndReleasesOnEveryRemoval)
{
  Vector<Probe*> v;
  v.pushBack(probes[0]);
  // Inserting at the front moves probe 0 to index 1, giving the order 1, 0, 2.
  v.insert(0, probes[1]);
  v.pushBack(probes[2]);
  EXPECT_EQ(refs(0), 2u);
  EXPECT_EQ(v.at(0), probes[1]);
  EXPECT_EQ(v.front(), probes[1]);
  EXPECT_EQ(v.back(), probes[2]);
  EXPECT_EQ(v.getIndex(probes[0]), 1);
  EXPECT_EQ(v.getIndex(nullptr), CC_INVALID_INDEX);

  v.eraseObject(probes[0]);
  EXPECT_EQ(refs(0), 1u);
  EXPECT_FALSE(v.contains(probes[0]));

  v.erase(v.begin());
  EXPECT_EQ(refs(1), 1u);
  // The erase before this one shifted probe 2 down to index 0.
  v.erase(0);
  EXPECT_EQ(refs(2), 1u);
  EXPECT_TRUE(v.empty());

  v.pushBack(probes[0]);
  v.pushBack(probes[0]);
  // A duplicate is retained once per entry: 1 + 2 = 3. Passing true below removes both entries in
  // one call.
  EXPECT_EQ(refs(0), 3u);
  v.eraseObject(probes[0], true);
  EXPECT_EQ(refs(0), 1u);
}

TEST_F(VectorTest, ReplaceSwapReverseAndClear)
{
  Vector<Probe*> v{probes[0], probes[1]};
  v.replace(1, probes[2]);
  EXPECT_EQ(refs(1), 1u);
  EXPECT_EQ(refs(2), 2u);
  // The order goes 0, 2, then 2, 0, then 0, 2 again and after reverse() 2, 0.
  v.swap(0, 1);
  EXPECT_EQ(v.at(0), probes[2]);
  v.swap(probes[0], probes[2]);
  EXPECT_EQ(v.at(0), probes[0]);
  v.reverse();
  EXPECT_EQ(v.at(0), probes[2]);
  v.reserve(10);
  EXPECT_GE(v.capacity(), 10);

  int visited = 0;
  for (Probe* p : v) visited += p != nullptr;
  EXPECT_EQ(visited, 2);

  v.clear();
  EXPECT_EQ(refs(0), 1u);
  EXPECT_EQ(refs(2), 1u);
  EXPECT_EQ(v.size(), 0);
  EXPECT_EQ(v.getRandomObject(), nullptr);
}

TEST_F(VectorTest, CopiesRetainMovesDoNotAndDestructionReleases)
{
  {
    Vector<Probe*> a{probes[0], probes[1]};
    Vector<Probe*> b(a);
    EXPECT_EQ(refs(0), 3u);
    Vector<Probe*> c;
    c.pushBack(probes[2]);
    c = a;  // drops probes[2], retains a's elements
    EXPECT_EQ(refs(2), 1u);
    EXPECT_EQ(refs(0), 4u);
    Vector<Probe*> d(std::move(b));
    // The move hands b's references over to d, so the count stays at the test, a, c and the former
    // b: 4.
    EXPECT_EQ(refs(0), 4u);
    EXPECT_TRUE(b.empty());
    c = std::move(d);
    // Move assignment releases what c held before taking d's entries, leaving the test, a and c.
    EXPECT_EQ(refs(0), 3u);
    EXPECT_TRUE(c.equals(a));
  }
  EXPECT_EQ(refs(0), 1u);
  EXPECT_EQ(refs(1), 1u);
}

TEST_F(VectorTest, LastReferenceHeldByVectorFreesOnErase)
{
  Vector<Probe*> v;
  v.pushBack(probes[0]);
  probes[0]->release();
  EXPECT_TRUE(alive[0]);
  v.popBack();
  EXPECT_FALSE(alive[0]);
}

using MapTest = RefContainersTest;

TEST_F(MapTest, InsertReplaceEraseAndCopy)
{
  Map<std::string, Probe*> m;
  m.insert("a", probes[0]);
  m.insert("b", probes[1]);
  EXPECT_EQ(refs(0), 2u);
  EXPECT_EQ(m.at("a"), probes[0]);
  // Looking up an absent key must not add it: size() is still 2 further down.
  EXPECT_EQ(m.at("missing"), nullptr);
  EXPECT_EQ(m.find("missing"), m.end());

  m.insert("a", probes[2]);  // replaces and releases the old value
  EXPECT_EQ(refs(0), 1u);
  EXPECT_EQ(refs(2), 2u);
  EXPECT_EQ(m.size(), 2);

  {
    Map<std::string, Probe*> copy(m);
    EXPECT_EQ(refs(2), 3u);
  }
  EXPECT_EQ(refs(2), 2u);

  EXPECT_EQ(m.erase("a"), 1u);
  EXPECT_EQ(m.erase("a"), 0u);
  EXPECT_EQ(refs(2), 1u);

  m.insert("c", probes[1]);
  // One value may sit under several keys. The result is sorted so the check doesn't depend on the
  // map's order.
  auto keys = m.keys(probes[1]);
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (std::vector<std::string>{"b", "c"}));
  int iterated = 0;
  for (const auto& entry : m) iterated += entry.second == probes[1];
  EXPECT_EQ(iterated, 2);

  m.clear();
  EXPECT_TRUE(m.empty());
  EXPECT_EQ(refs(1), 1u);
}

TEST_F(MapTest, DestructionReleasesValues)
{
  {
    Map<int, Probe*> m;
    m.insert(1, probes[0]);
    probes[0]->release();
    EXPECT_TRUE(alive[0]);
  }
  EXPECT_FALSE(alive[0]);
}

TEST(AutoreleaseTest, LivesUntilThePoolDrainsUnlessRetained)
{
  bool temporaryAlive = false, retainedAlive = false;
  Probe* temporary = Probe::create(&temporaryAlive);
  Probe* retained = Probe::create(&retainedAlive);
  retained->retain();
  EXPECT_TRUE(PoolManager::getInstance()->isObjectInPools(temporary));
  EXPECT_TRUE(temporaryAlive);

  // The pool drops its one reference to each probe: temporary goes from 1 to 0 and dangles from
  // here on, retained goes from 2 to 1.
  PoolManager::getInstance()->getCurrentPool()->clear();
  EXPECT_FALSE(temporaryAlive);
  EXPECT_TRUE(retainedAlive);
  EXPECT_EQ(retained->getReferenceCount(), 1u);
  retained->release();
  EXPECT_FALSE(retainedAlive);
}

TEST(AutoreleaseTest, VectorKeepsAnAutoreleasedObjectAlive)
{
  bool alive = false;
  Vector<Probe*> v;
  v.pushBack(Probe::create(&alive));
  PoolManager::getInstance()->getCurrentPool()->clear();
  EXPECT_TRUE(alive);
  v.clear();
  EXPECT_FALSE(alive);
}
