/*
 * Checks the variant type Value, the byte buffer Data and the random helpers. The Value tests go
 * from scalar conversions to type tags, then to nested containers, where copies must be
 * independent and moves must leave the source null. The Data test follows one buffer through copy,
 * move, adoption and hand-over. The random test draws repeatedly and checks bounds, since single
 * results cannot be predicted.
 */
#include "cocos2d/base/Data.h"
#include "cocos2d/base/Random.h"
#include "cocos2d/base/Value.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

USING_NS_CC;

TEST(ValueTest, ScalarConversions)
{
  struct Case {
    Value value;
    int asInt;
    float asFloat;
    bool asBool;
    std::string asString;
  };
  // Empty text is true here, while __String reads it as false; only "0" and "false" make a text
  // value false. Conversion to int cuts toward zero, so -2.75f gives -2. Floats print seven
  // decimals and doubles sixteen.
  const Case cases[] = {
      {Value("12abc"), 12, 12.0f, true, "12abc"},
      {Value("abc"), 0, 0.0f, true, "abc"},
      {Value("0"), 0, 0.0f, false, "0"},
      {Value("false"), 0, 0.0f, false, "false"},
      {Value("1.5"), 1, 1.5f, true, "1.5"},
      {Value(""), 0, 0.0f, true, ""},
      {Value(7), 7, 7.0f, true, "7"},
      {Value(0), 0, 0.0f, false, "0"},
      {Value(-2.75f), -2, -2.75f, true, "-2.7500000"},
      {Value(0.5), 0, 0.5f, true, "0.5000000000000000"},
      {Value(true), 1, 1.0f, true, "true"},
      {Value(false), 0, 0.0f, false, "false"},
      {Value(static_cast<unsigned char>(200)), 200, 200.0f, true, "200"},
      {Value(), 0, 0.0f, false, ""},
  };
  for (const Case& c : cases) {
    // Names the failing case in the output, since the expectations below print only the compared
    // values.
    SCOPED_TRACE(c.value.getDescription());
    EXPECT_EQ(c.value.asInt(), c.asInt);
    EXPECT_FLOAT_EQ(c.value.asFloat(), c.asFloat);
    EXPECT_EQ(c.value.asBool(), c.asBool);
    EXPECT_EQ(c.value.asString(), c.asString);
  }
  EXPECT_DOUBLE_EQ(Value("2.5e3").asDouble(), 2500.0);
  // Only the low eight bits are kept: 300 - 256 = 44.
  EXPECT_EQ(Value(300).asByte(), static_cast<unsigned char>(300));
  // A double beyond the int range is clamped to the limit.
  EXPECT_EQ(Value(1e20).asInt(), INT32_MAX);
}

TEST(ValueTest, TypesAndNull)
{
  EXPECT_TRUE(Value().isNull());
  EXPECT_TRUE(Value::Null.isNull());
  EXPECT_EQ(Value(1).getType(), Value::Type::INTEGER);
  EXPECT_EQ(Value(1.0f).getType(), Value::Type::FLOAT);
  EXPECT_EQ(Value(1.0).getType(), Value::Type::DOUBLE);
  EXPECT_EQ(Value(true).getType(), Value::Type::BOOLEAN);
  // A literal would convert to bool in preference to std::string under the overload rules, so this
  // pins that text stays text.
  EXPECT_EQ(Value("s").getType(), Value::Type::STRING);
  EXPECT_EQ(Value(ValueVector{}).getType(), Value::Type::VECTOR);
  EXPECT_EQ(Value(ValueMap{}).getType(), Value::Type::MAP);
  EXPECT_EQ(Value(ValueMapIntKey{}).getType(), Value::Type::INT_KEY_MAP);

  Value v(5);
  v = "text";
  EXPECT_EQ(v.getType(), Value::Type::STRING);
  v.clear();
  EXPECT_TRUE(v.isNull());
}

TEST(ValueTest, ContainersCopyDeeplyAndCompareByContent)
{
  ValueMap stats{{"hp", Value(30)}, {"name", Value("Rogue")}};
  Value original(ValueMap{{"stats", Value(stats)}, {"items", Value(ValueVector{Value(1), Value("key")})}});

  Value copy = original;
  EXPECT_EQ(copy, original);
  // Writes two levels down in the copy. The original must still read 30, which a shared inner map
  // would break.
  copy.asValueMap()["stats"].asValueMap()["hp"] = 10;
  EXPECT_NE(copy, original);
  EXPECT_EQ(original.asValueMap().at("stats").asValueMap().at("hp").asInt(), 30);

  // The type takes part in equality, so an integer 1 and a float 1 differ.
  EXPECT_NE(Value(1), Value(1.0f));
  EXPECT_NE(Value("1"), Value(1));
  EXPECT_EQ(Value(), Value::Null);

  // Assigning a value its own child must not read freed memory.
  original = original.asValueMap().at("items");
  // The source of the assignment lived inside the map being replaced, so its contents have to be
  // secured before the old map is destroyed.
  ASSERT_EQ(original.getType(), Value::Type::VECTOR);
  EXPECT_EQ(original.asValueVector().at(1).asString(), "key");

  Value moved(std::move(copy));
  EXPECT_TRUE(copy.isNull());
  EXPECT_EQ(moved.asValueMap().size(), 2u);

  ValueMapIntKey byId{{3, Value("three")}};
  EXPECT_EQ(Value(byId).asIntKeyMap().at(3).asString(), "three");
}

TEST(ValueTest, ContainerAccessOnOtherTypes)
{
  const Value constant(5);
  // Reading a container from a constant value of another type gives an empty one and leaves the
  // value unchanged.
  EXPECT_TRUE(constant.asValueMap().empty());
  EXPECT_TRUE(constant.asValueVector().empty());
  EXPECT_TRUE(constant.asIntKeyMap().empty());

  ValueMap plist;
  // The reference points into plist itself, so the entry added through it shows up in the lookups
  // below.
  ValueMap& frames = plist["frames"].asValueMap();  // a missing entry becomes an empty map
  frames["a.png"] = Value(1);
  EXPECT_EQ(plist.at("frames").getType(), Value::Type::MAP);
  EXPECT_EQ(plist.at("frames").asValueMap().size(), 1u);
}

TEST(ValueTest, DescriptionListsNestedContentsWithSortedKeys)
{
  Value v(ValueMap{{"b", Value(ValueVector{Value(1), Value("x")})}, {"a", Value(true)}});
  // Keys come out sorted although "b" was given first, and nested strings are quoted.
  EXPECT_EQ(v.getDescription(), "{a: true, b: [1, \"x\"]}");
}

TEST(DataTest, OwnsCopiesAndTransfers)
{
  const unsigned char bytes[] = {1, 2, 3, 4};
  Data data;
  EXPECT_TRUE(data.isNull());
  data.copy(bytes, 4);
  ASSERT_EQ(data.getSize(), 4);
  EXPECT_EQ(std::memcmp(data.getBytes(), bytes, 4), 0);

  Data copy = data;
  EXPECT_NE(copy.getBytes(), data.getBytes());
  EXPECT_EQ(copy, data);

  Data moved = std::move(copy);
  EXPECT_TRUE(copy.isNull());
  EXPECT_EQ(moved, data);

  // fastSet adopts this pointer instead of copying the bytes, so the memory comes from malloc to
  // match the free that ends its life.
  auto* buffer = static_cast<unsigned char*>(std::malloc(2));
  buffer[0] = 9;
  buffer[1] = 8;
  moved.fastSet(buffer, 2);
  EXPECT_EQ(moved.getBytes(), buffer);
  ssize_t size = 0;
  // Ownership passes to the caller and the Data becomes null, which is why the test frees the
  // buffer itself.
  unsigned char* taken = moved.takeBuffer(&size);
  EXPECT_EQ(taken, buffer);
  EXPECT_EQ(size, 2);
  EXPECT_TRUE(moved.isNull());
  std::free(taken);

  data.clear();
  EXPECT_TRUE(data.isNull());
  EXPECT_TRUE(Data::Null.isNull());
  data.copy(nullptr, 5);
  // A null source gives an empty buffer, whatever size is passed.
  EXPECT_EQ(data.getSize(), 0);
}

TEST(RandomTest, StaysInRangeAndReachesBothEnds)
{
  bool sawMin = false, sawMax = false;
  // Missing one given face in 2000 draws has a chance of (5/6)^2000, so the check for both ends
  // does not fail by bad luck in practice.
  for (int i = 0; i < 2000; ++i) {
    const int n = random(1, 6);
    ASSERT_GE(n, 1);
    ASSERT_LE(n, 6);
    sawMin |= n == 1;
    sawMax |= n == 6;
    const float f = rand_0_1();
    ASSERT_GE(f, 0.0f);
    // The upper bound is excluded for both float helpers, while random(1, 6) includes both ends.
    ASSERT_LT(f, 1.0f);
    const float g = rand_minus1_1();
    ASSERT_GE(g, -1.0f);
    ASSERT_LT(g, 1.0f);
  }
  EXPECT_TRUE(sawMin && sawMax);

  // 32 draws all equal would mean the generator is stuck.
  const uint32_t first = arc4random();
  bool varied = false;
  // Stops at the first draw that differs.
  for (int i = 0; i < 32 && !varied; ++i) varied = arc4random() != first;
  EXPECT_TRUE(varied);
}
