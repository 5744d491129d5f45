/*
 * Checks the reference-counted containers and boxes through their counts and through flags that
 * Probe objects flip when they are built and destroyed. Objects from create start out owned by the
 * current autorelease pool, so a test clears the pool to leave the container as sole owner and
 * then watches the flag. A container that has to outlive such a clear is retained first and
 * released at the end. The string, dictionary and number tests mostly compare values, and the last
 * test covers the helper that ties a successful init to pool ownership.
 */
#include "Probe.h"

#include "cocos2d/base/Array.h"
#include "cocos2d/base/AutoreleasePool.h"
#include "cocos2d/base/Dictionary.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/base/Number.h"
#include "cocos2d/base/String.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

USING_NS_CC;

namespace {

// The cast is unchecked, so every element has to be a __String. A null array gives an empty
// vector, because CCARRAY_FOREACH skips its body for null.
std::vector<std::string> stringsOf(__Array* array)
{
  std::vector<std::string> out;
  Ref* object = nullptr;
  CCARRAY_FOREACH(array, object) { out.push_back(static_cast<__String*>(object)->getCString()); }
  return out;
}

}  // namespace

TEST(ArrayTest, RetainsElementsAndReleasesOnRemoval)
{
  bool alive[3];
  Probe* p[3];
  for (int i = 0; i < 3; ++i) p[i] = Probe::create(&alive[i]);

  __Array* array = __Array::createWithCapacity(4);
  // Without this retain the pool clear below would free the array together with its elements.
  array->retain();
  array->addObject(p[0]);
  array->addObject(p[2]);
  // Inserting at 1 shifts p[2] up and gives p[0], p[1], p[2]. The null added next is ignored,
  // which is why the count stays 3.
  array->insertObject(p[1], 1);
  array->addObject(nullptr);
  // Drops the pool's reference to each probe. From here the array holds the only one, so a removal
  // destroys the object at once and the flags can show it.
  PoolManager::getInstance()->getCurrentPool()->clear();

  ASSERT_TRUE(alive[0] && alive[1] && alive[2]);
  EXPECT_EQ(array->count(), 3);
  EXPECT_EQ(array->getObjectAtIndex(1), p[1]);
  EXPECT_EQ(array->objectAtIndex(7), nullptr);
  EXPECT_EQ(array->lastObject(), p[2]);
  EXPECT_EQ(array->getIndexOfObject(p[2]), 2);
  EXPECT_TRUE(array->containsObject(p[0]));

  // The order becomes p[2], p[1], p[0], so removeLastObject destroys p[0] and not p[2].
  array->exchangeObjectAtIndex(0, 2);
  EXPECT_EQ(array->getObjectAtIndex(0), p[2]);
  array->removeLastObject();
  EXPECT_FALSE(alive[0]);
  array->removeObject(p[1]);
  EXPECT_FALSE(alive[1]);

  // releaseObj = false hands the reference to the caller.
  array->removeObjectAtIndex(0, false);
  EXPECT_TRUE(alive[2]);
  EXPECT_EQ(array->count(), 0);
  // The array gave up its slot without releasing, so this call drops the last reference; leaving
  // it out would leak the probe.
  p[2]->release();
  EXPECT_FALSE(alive[2]);
  array->release();
}

TEST(ArrayTest, CopiesAndBulkOperations)
{
  bool alive = false;
  Probe* probe = Probe::create(&alive);
  __Array* a = __Array::createWithObject(probe);
  // The source is also the destination. The count must end at 2, so the loop may not chase the
  // entries it is adding.
  a->addObjectsFromArray(a);
  EXPECT_EQ(a->count(), 2);
  // One reference belongs to the pool and two to the entries of a. Copying a into b adds two more,
  // which makes the 5 below.
  EXPECT_EQ(probe->getReferenceCount(), 3u);

  __Array* b = __Array::createWithArray(a);
  EXPECT_TRUE(b->isEqualToArray(a));
  EXPECT_EQ(probe->getReferenceCount(), 5u);
  b->removeObjectsInArray(a);  // removes one occurrence per entry of a
  EXPECT_EQ(b->count(), 0);
  EXPECT_EQ(probe->getReferenceCount(), 3u);

  // The argument list is variadic and ends at the nullptr, which is not stored.
  __Array* listed = __Array::create(__String::create("x"), __String::create("y"), nullptr);
  EXPECT_EQ(stringsOf(listed), (std::vector<std::string>{"x", "y"}));
  listed->reverseObjects();
  EXPECT_EQ(stringsOf(listed), (std::vector<std::string>{"y", "x"}));
  // The list goes from y, x to z, x; removing index 0 then leaves x in the first slot.
  listed->replaceObjectAtIndex(0, __String::create("z"));
  listed->fastRemoveObjectAtIndex(0);
  EXPECT_EQ(stringsOf(listed), (std::vector<std::string>{"x"}));
  EXPECT_EQ(stringsOf(nullptr), std::vector<std::string>{});

  // Both entries are released although they are the same object, leaving the pool's reference as
  // the last one until the clear.
  a->removeAllObjects();
  EXPECT_EQ(probe->getReferenceCount(), 1u);
  PoolManager::getInstance()->getCurrentPool()->clear();
  EXPECT_FALSE(alive);
}

TEST(StringTest, NumericAndBooleanViews)
{
  struct Case {
    const char* text;
    int asInt;
    float asFloat;
    bool asBool;
  };
  // Numbers are read from the leading part of the text, so "12abc" gives 12 and "abc" gives 0. The
  // boolean view does not follow the number: "abc" is true, while "", "0" and "false" are false.
  const Case cases[] = {
      {"12abc", 12, 12, true}, {"abc", 0, 0, true},    {"0", 0, 0, false},   {"false", 0, 0, false},
      {"", 0, 0, false},       {"1.5", 1, 1.5f, true}, {"-3", -3, -3, true},
  };
  for (const Case& c : cases) {
    __String s(c.text);
    EXPECT_EQ(s.intValue(), c.asInt) << c.text;
    EXPECT_FLOAT_EQ(s.floatValue(), c.asFloat) << c.text;
    EXPECT_EQ(s.boolValue(), c.asBool) << c.text;
  }
  EXPECT_DOUBLE_EQ(__String("2.25").doubleValue(), 2.25);
  // The value is above INT_MAX (2147483647), so it survives only if the text is parsed as
  // unsigned.
  EXPECT_EQ(__String("4000000000").uintValue(), 4000000000u);
}

TEST(StringTest, FormatAppendCompareSplit)
{
  __String* s = __String::createWithFormat("%s-%03d", "hp", 7);
  EXPECT_STREQ(s->getCString(), "hp-007");
  s->appendWithFormat("/%d", 10);
  s->append("!");
  EXPECT_EQ(s->_string, "hp-007/10!");
  EXPECT_EQ(s->length(), 10);
  EXPECT_EQ(s->compare("hp-007/10!"), 0);
  EXPECT_LT(s->compare("zz"), 0);
  EXPECT_TRUE(s->isEqual(__String::create("hp-007/10!")));
  EXPECT_FALSE(s->isEqual(__Integer::create(1)));

  // Long enough to show that formatting is not cut off at a small fixed buffer.
  const std::string longText(5000, 'x');
  EXPECT_EQ(__String::createWithFormat("%s", longText.c_str())->_string, longText);

  const unsigned char bytes[] = {'a', 'b', 'c'};
  // The length argument decides what is taken: 2 of the 3 bytes, with no terminator needed in the
  // source.
  EXPECT_EQ(__String::createWithData(bytes, 2)->_string, "ab");

  // Empty fields are dropped, both the one between two commas and the one after the last comma.
  EXPECT_EQ(stringsOf(__String("a,b,,c,").componentsSeparatedByString(",")),
            (std::vector<std::string>{"a", "b", "c"}));
  // Each character of the separator text splits on its own. The sequence " ;" does not occur in
  // the input, yet both the space and the semicolon separate.
  EXPECT_EQ(stringsOf(__String("1 2;3").componentsSeparatedByString(" ;")),
            (std::vector<std::string>{"1", "2", "3"}));
}

TEST(DictionaryTest, StringKeysKeepInsertionOrderAndRetainValues)
{
  bool alive = false;
  __Dictionary* dict = __Dictionary::create();
  dict->retain();
  dict->setObject(__String::create("Knight"), "class");
  dict->setObject(Probe::create(&alive), "probe");
  dict->setObject(__String::create("5"), "level");
  // Leaves the dictionary as the only owner of its values, so that replacing "probe" below
  // destroys the Probe immediately.
  PoolManager::getInstance()->getCurrentPool()->clear();
  ASSERT_TRUE(alive);

  EXPECT_EQ(dict->count(), 3u);
  EXPECT_EQ(stringsOf(dict->allKeys()), (std::vector<std::string>{"class", "probe", "level"}));
  EXPECT_STREQ(dict->valueForKey("class")->getCString(), "Knight");
  EXPECT_EQ(dict->valueForKey("level")->intValue(), 5);
  // Missing keys and non-string values read as an empty string.
  EXPECT_STREQ(dict->valueForKey("missing")->getCString(), "");
  EXPECT_STREQ(dict->valueForKey("probe")->getCString(), "");
  EXPECT_EQ(dict->objectForKey("missing"), nullptr);

  // Replacing moves the key to the end and releases the old value.
  dict->setObject(__String::create("Mage"), "probe");
  EXPECT_FALSE(alive);
  EXPECT_EQ(stringsOf(dict->allKeys()), (std::vector<std::string>{"class", "level", "probe"}));

  std::vector<std::string> visited;
  DictElement* element = nullptr;
  // Removing "class" during the first pass must not end the walk or skip an entry: all three keys
  // are still visited, and two remain afterwards.
  CCDICT_FOREACH(dict, element)
  {
    visited.push_back(element->getStrKey());
    if (visited.size() == 1) dict->removeObjectForElememt(element);  // removing the current entry is safe
  }
  EXPECT_EQ(visited, (std::vector<std::string>{"class", "level", "probe"}));
  EXPECT_EQ(dict->count(), 2u);

  dict->removeObjectForKey("level");
  EXPECT_EQ(stringsOf(dict->allKeys()), (std::vector<std::string>{"probe"}));
  dict->removeAllObjects();
  EXPECT_EQ(dict->count(), 0u);
  EXPECT_EQ(dict->allKeys()->count(), 0);
  dict->release();
}

TEST(DictionaryTest, IntegerKeysAndKeyKindIsFixed)
{
  std::vector<std::string> logged;
  // Collects log lines so that the refused insertion further down can be counted.
  setLogSink([&logged](const std::string& line) { logged.push_back(line); });

  __Dictionary* dict = __Dictionary::create();
  dict->setObject(__String::create("sword"), 10);
  dict->setObject(__Integer::create(3), 20);
  EXPECT_EQ(dict->valueForKey(10)->_string, "sword");
  EXPECT_EQ(static_cast<__Integer*>(dict->objectForKey(20))->getValue(), 3);
  EXPECT_EQ(dict->objectForKey(30), nullptr);

  __Array* keys = dict->allKeys();
  ASSERT_EQ(keys->count(), 2);
  EXPECT_EQ(static_cast<__Integer*>(keys->getObjectAtIndex(0))->getValue(), 10);
  EXPECT_EQ(dict->allKeysForObject(dict->objectForKey(20))->count(), 1);

  // The first insertion used an integer key, which fixes the kind for this dictionary. A string
  // key is then refused with one log line, and the two existing entries stay as they were.
  dict->setObject(__String::create("refused"), "name");
  EXPECT_EQ(dict->count(), 2u);
  EXPECT_EQ(dict->objectForKey("name"), nullptr);
  EXPECT_EQ(logged.size(), 1u);

  // The key object is built anew here, so keys are matched by the number they hold and not by
  // identity.
  dict->removeObjectsForKeys(__Array::create(__Integer::create(10), nullptr));
  EXPECT_EQ(dict->count(), 1u);

  __Dictionary* copy = dict->clone();
  // The clone is shallow: both dictionaries point at the same value object.
  EXPECT_EQ(copy->objectForKey(20), dict->objectForKey(20));
  setLogSink(nullptr);
}

TEST(NumberTest, BoxesHoldTheirValues)
{
  EXPECT_EQ(__Integer::create(-4)->getValue(), -4);
  EXPECT_FLOAT_EQ(__Float::create(1.25f)->getValue(), 1.25f);
  EXPECT_DOUBLE_EQ(__Double::create(0.1)->clone()->getValue(), 0.1);
  EXPECT_TRUE(__Bool::create(true)->getValue());
}

// The one two-phase create helper: kept (autoreleased) when init holds; freed at once when it fails,
// also for a class whose destructor is protected.
TEST(TwoPhaseCreate, KeepsTheObjectOnlyWhenInitHolds)
{
  // The protected destructor rules out a plain delete from outside the class, so the helper has to
  // free the object by other means, such as release.
  class Guarded : public Probe {
   public:
    explicit Guarded(bool* alive) : Probe(alive) {}

   protected:
    ~Guarded() override = default;
  };
  bool alive = false;
  // The init callback sees a count of 1, the reference that new created. On success that reference
  // passes to the pool, and clearing the pool destroys the object.
  Guarded* kept = autoreleaseIfInit(new Guarded(&alive), [](Guarded* object) { return object->getReferenceCount() == 1; });
  ASSERT_NE(kept, nullptr);
  EXPECT_TRUE(alive);
  PoolManager::getInstance()->getCurrentPool()->clear();
  EXPECT_FALSE(alive);

  bool initRan = false;
  // The assignment yields true and the negation turns it into false, so one expression both
  // records the call and reports a failed init.
  EXPECT_EQ(autoreleaseIfInit(new Guarded(&alive), [&](Guarded*) { return !(initRan = true); }), nullptr);
  EXPECT_TRUE(initRan);
  EXPECT_FALSE(alive);  // freed without waiting for the pool
  // A null object gives null back even though this init would return true.
  EXPECT_EQ(autoreleaseIfInit(static_cast<Guarded*>(nullptr), [&](Guarded*) { return true; }), nullptr);
}

