// The album's fixture tables on a fresh town save.
#pragma once

#include "CollectionTestSupport.h"

#include "data/ValueLookup.h"
#include "hero/ZevuziDodOrazeru.h"
#include "pets/PetManager.h"

namespace collectiontest {

constexpr int kRace = 104;
constexpr int kSealBuff11 = 5941501;  // health +10
constexpr int kSealBuff12 = 5941502;  // attack +2
constexpr int kSealBuff31 = 5941504;

inline cocos2d::ValueMap albumEntry(const std::string& figures, const std::string& seals, const std::string& places)
{
  return {{"name", cocos2d::Value("524001")},        {"resource", cocos2d::Value("ui_picturealbum_picture_1.png")},
          {"collectionUnit", cocos2d::Value(figures)}, {"seal", cocos2d::Value(seals)},
          {"coordinate", cocos2d::Value(places)}};
}

inline cocos2d::ValueMap sealRow(int level, int buff, int prerequisite, const std::string& icon = "ui_picturealbum_seal_24011")
{
  return {{"name", cocos2d::Value("524011")}, {"icon", cocos2d::Value(icon)}, {"level", cocos2d::Value(level)},
          {"BUFFID", cocos2d::Value(buff)},    {"unlockSeal", cocos2d::Value(prerequisite)}};
}

// Entry 1: three pets, seals 11, 12, 13 at stages 1, 2, 3 in a chain; entry 2: empty; entry 3:
// race 104 with seal 31 at stage 0.
inline void useFixtureTables(PicturealbumManager* album)
{
  album->useTables({{"1", cocos2d::Value(albumEntry("2,101;2,102;2,104", "1,11;2,12;3,13", "20,24;82,52;144,24"))},
                    {"3", cocos2d::Value(albumEntry("1,104", "0,31", "20,24"))},
                    {"2", cocos2d::Value(albumEntry("", "", ""))}},
                   {{"11", cocos2d::Value(sealRow(1, kSealBuff11, 0))},
                    {"12", cocos2d::Value(sealRow(2, kSealBuff12, 11))},
                    {"13", cocos2d::Value(sealRow(3, 5941503, 12))},
                    {"31", cocos2d::Value(sealRow(1, kSealBuff31, 0))}});
}

// The figures of the fixture's entries that the shipped album has no pictures for (the shipped sheet
// holds each shipped entry's figures): they borrow a shipped figure's pictures under their names.
inline const std::vector<std::string>& fixtureFigures()
{
  static const std::vector<std::string> names = {"pet_104_1", "hero_104_3", "pet_111_2", "pet_105_2", "pet_112"};
  return names;
}

inline void addFixtureFigures()
{
  cocos2d::SpriteFrameCache* frames = cocos2d::SpriteFrameCache::getInstance();
  frames->addSpriteFramesWithFile("picturealbum_ui.plist");
  for (const char* colour : {"_1.png", "_2.png"}) {
    cocos2d::SpriteFrame* shipped = frames->getSpriteFrameByName(std::string("ui_picturealbum_pet_101_1") + colour);
    for (const std::string& figure : fixtureFigures()) frames->addSpriteFrame(shipped, "ui_picturealbum_" + figure + colour);
  }
}

inline void removeFixtureFigures()
{
  for (const char* colour : {"_1.png", "_2.png"}) {
    for (const std::string& figure : fixtureFigures()) {
      cocos2d::SpriteFrameCache::getInstance()->removeSpriteFrameByName("ui_picturealbum_" + figure + colour);
    }
  }
}

class AlbumTest : public CollectionTest {
 protected:
  void SetUp() override
  {
    CollectionTest::SetUp();
    addFixtureFigures();
    // No pet of an earlier case is left.
    PetManager::dropTables();
    ASSERT_TRUE(PetManager::getInstance()->createTables());
    ASSERT_EQ(PetManager::getInstance()->getPetCount(), 0);
    ZevuziDodOrazeru* races = ZevuziDodOrazeru::getInstance();
    races->dropRaceTable();
    races->createRaceTable();
    (void)races->loadRaces();
    ASSERT_EQ(races->getRaceById(kRace), nullptr);
    useFixture();
  }
  void TearDown() override
  {
    removeFixtureFigures();
    CollectionTest::TearDown();
  }
  static void useFixture() { useFixtureTables(album()); }
};

}  // namespace collectiontest
