/*
 * Checks how rows of the map object and trigger object tables become records, and how MapManager
 * looks those records up by id. The first tests build records straight from hand-made ValueMaps
 * and look at defaults, parsed pairs, required keys and what a clone carries over. The lookup test
 * then puts small tables into a manager with setTables and asks for ids. A trigger object needs
 * two rows, its own and the one of its type, so the two row helpers supply a matching pair.
 */
#include "FloorModelTestSupport.h"

using cocos2d::Value;
using cocos2d::ValueMap;

namespace {

// Carries every key createFromRow insists on; erasing "skin" alone makes it return null.
ValueMap typeRow(int effectType)
{
  return ValueMap{{"effect_type", Value(effectType)}, {"damage_type", Value(1)}, {"trigger", Value(true)}, {"repeat", Value(false)},
                  {"relation", Value(1)},             {"bound", Value(3)},       {"skin", Value("trap")},  {"removable", Value(true)},
                  {"not_hide", Value(false)},         {"triggerDelay", Value(0.5f)}, {"damageRange", Value("(3,3)")}};
}

// Its type 4 is the key under which the lookup test files the type row. The 10 and 7 differ, so a
// mix-up of the two values shows.
ValueMap ownRow()
{
  return ValueMap{{"type", Value(4)}, {"value1", Value(10)}, {"value2", Value(7)}, {"heroeffect", Value(2)}, {"monsterseffect", Value(3)}};
}

} // namespace

TEST(MapObjectRecord, DefaultsAndLooks)
{
  MapObjectData* record = MapObjectData::create(ValueMap{{"name", Value("barrel.json")}, {"probability", Value(30)}});
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->type, 999);
  EXPECT_EQ(record->offset, cocos2d::Vec2::ZERO);
  EXPECT_EQ(record->size, cocos2d::Size(1, 1));
  EXPECT_FALSE(record->repeat || record->trigger || record->onGround || record->flipX || record->flipY);
  EXPECT_FALSE(record->isPicture());
  EXPECT_EQ(record->getSkeletonName(), "barrel");
  MapObjectData* picture = MapObjectData::create(
      ValueMap{{"name", Value("crate.png")}, {"probability", Value(5)}, {"size", Value("(3,2)")}, {"offset", Value("(4,-6)")}, {"type", Value(0)}});
  EXPECT_TRUE(picture->isPicture());
  EXPECT_EQ(picture->size, cocos2d::Size(3, 2));
  EXPECT_EQ(picture->offset, cocos2d::Vec2(4, -6));
  // A pair with one number still parses: "(3)" gives width 3 and height 0, not the default of
  // (1,1).
  EXPECT_EQ(MapObjectData::create(ValueMap{{"name", Value("x")}, {"probability", Value(1)}, {"size", Value("(3)")}})->size,
            cocos2d::Size(3, 0));
  // Probability has no default, so a row without it yields no record.
  EXPECT_EQ(MapObjectData::create(ValueMap{{"name", Value("x")}}), nullptr);
}

TEST(TriggerObjectRecord, SecondValueFollowsTheEffectType)
{
  // The 7 in value2 goes to the float for effect type 2, to the integer for 3, 4 and 5, and to
  // neither for 1 and 6.
  const struct {
    int effectType;
    float value2;
    int value2Int;
  } cases[] = {{2, 7.0f, 0}, {4, 0.0f, 7}, {3, 0.0f, 7}, {5, 0.0f, 7}, {6, 0.0f, 0}, {1, 0.0f, 0}};
  for (const auto& c : cases) {
    TriggerObjectData* record = TriggerObjectData::createFromRow(ownRow(), typeRow(c.effectType));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->value2, c.value2) << c.effectType;
    EXPECT_EQ(record->value2Int, c.value2Int) << c.effectType;
  }
}

TEST(TriggerObjectRecord, OptionalKeysDefaultAndCloneDropsTheDamageRange)
{
  TriggerObjectData* record = TriggerObjectData::createFromRow(ownRow(), typeRow(2));
  EXPECT_TRUE(record->onGround);
  EXPECT_TRUE(record->removeAfterTrigger);
  EXPECT_EQ(record->triggerRange, cocos2d::Size(1, 1));
  EXPECT_EQ(record->damageRange, cocos2d::Size(3, 3));
  // Both fields are moved off their defaults so that the checks on the copy can tell a reset from
  // a plain copy.
  record->id = 55;
  record->isGroupOrigin = true;
  TriggerObjectData* copy = TriggerObjectData::clone(record);
  EXPECT_EQ(copy->relation, 1);
  EXPECT_EQ(copy->bound, 3);
  EXPECT_FLOAT_EQ(copy->triggerDelay, 0.5f);
  EXPECT_EQ(copy->heroeffect, 2);
  EXPECT_EQ(copy->damageRange, cocos2d::Size());
  EXPECT_EQ(copy->id, 0);
  EXPECT_FALSE(copy->isGroupOrigin);
  ValueMap missing = typeRow(2);
  missing.erase("skin");
  EXPECT_EQ(TriggerObjectData::createFromRow(ownRow(), missing), nullptr);
}

class RecordLookupTest : public FloorModelTest {};

TEST_F(RecordLookupTest, LookupsTryTheModeTableFirstAndUnknownIdsGiveNone)
{
  FloorTableSet tables = manager->getTables();
  tables.mapObject = ValueMap{{"object", Value(ValueMap{{"12", Value(ValueMap{{"name", Value("a.png")}, {"probability", Value(1)}})}})}};
  tables.mapObjectDl = ValueMap{{"object", Value(ValueMap{{"12", Value(ValueMap{{"name", Value("b.png")}, {"probability", Value(1)}})},
                                                                  {"13", Value(ValueMap{{"name", Value("c.png")}, {"probability", Value(1)}})}})}};
  manager->setTables(tables);
  // Id 12 is in both tables and the mapObject entry wins; 13 is only in mapObjectDl and is found
  // by falling back to it.
  EXPECT_EQ(manager->getMapObjectData(12)->name, "a.png");
  EXPECT_EQ(manager->getMapObjectData(13)->id, 13);
  EXPECT_EQ(manager->getMapObjectData(14), nullptr);
  tables.triggerObject = ValueMap{{"501", Value(ownRow())}};
  tables.triggerType = ValueMap{{"4", Value(typeRow(2))}};
  manager->setTables(tables);
  TriggerObjectData* trap = manager->getTriggerObjectData(501);
  ASSERT_NE(trap, nullptr);
  // The same pointer comes back the second time, so a lookup keeps its record instead of building
  // a new one.
  EXPECT_EQ(trap, manager->getTriggerObjectData(501));
  EXPECT_EQ(trap->id, 501);
  EXPECT_EQ(manager->getTriggerObjectData(502), nullptr);
}
