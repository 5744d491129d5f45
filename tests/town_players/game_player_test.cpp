// The player record: creation values, which setters mark it changed, scores and ranks per board.
#include "hero/GamePlayer.h"

#include <gtest/gtest.h>

namespace {

// Checks the player record through tables of getter and setter pointers, so that one loop can put
// many fields through the same steps. The first test reads the creation values, the second proves
// for the tabled fields that only a different value marks the record as changed, and the rest
// cover the setters that leave the mark alone and the per-board scores. Records are created fresh
// and held by Record, because a mark left by one check would hide the result of the next.
struct IntField {
  const char* name;
  int (GamePlayer::*get)() const;
  void (GamePlayer::*set)(int);
};

// A field belongs here if it starts at 0 and its setter marks the record on a change. One added
// line puts it through both the creation test and the marking test.
const IntField kMarkedInts[] = {
    {"characterLevel", &GamePlayer::getCharacterLevel, &GamePlayer::setCharacterLevel},
    {"maxGameFloorNormal", &GamePlayer::getMaxGameFloorNormal, &GamePlayer::setMaxGameFloorNormal},
    {"maxGameFloorNightmare", &GamePlayer::getMaxGameFloorNightmare, &GamePlayer::setMaxGameFloorNightmare},
    {"maxGameFloorDevil", &GamePlayer::getMaxGameFloorDevil, &GamePlayer::setMaxGameFloorDevil},
    {"maxGameFloorPurgatory", &GamePlayer::getMaxGameFloorPurgatory, &GamePlayer::setMaxGameFloorPurgatory},
    {"totalGameFloor", &GamePlayer::getTotalGameFloor, &GamePlayer::setTotalGameFloor},
    {"achievementPoint", &GamePlayer::getAchievementPoint, &GamePlayer::setAchievementPoint},
    {"equipScore", &GamePlayer::getEquipScore, &GamePlayer::setEquipScore},
    {"wealth", &GamePlayer::getWealth, &GamePlayer::setWealth},
    {"monsterKillCount", &GamePlayer::getMonsterKillCount, &GamePlayer::setMonsterKillCount},
    {"modelEye", &GamePlayer::getModelEye, &GamePlayer::setModelEye},
    {"modelHelm", &GamePlayer::getModelHelm, &GamePlayer::setModelHelm},
    {"modelMouth", &GamePlayer::getModelMouth, &GamePlayer::setModelMouth},
    {"maxDreamFloor1", &GamePlayer::getMaxDreamFloor1, &GamePlayer::setMaxDreamFloor1},
    {"maxDreamFloor2", &GamePlayer::getMaxDreamFloor2, &GamePlayer::setMaxDreamFloor2},
    {"serverValue", &GamePlayer::getServerValue, &GamePlayer::setServerValue},
    {"maxDreamScore", &GamePlayer::getMaxDreamScore, &GamePlayer::setMaxDreamScore},
    {"achievementStat", &GamePlayer::getAchievementStat, &GamePlayer::setAchievementStat},
    {"diamond", &GamePlayer::getDiamond, &GamePlayer::setDiamond},
    {"purchasedGems", &GamePlayer::getPurchasedGems, &GamePlayer::setPurchasedGems},
};

// The pointer types must match the accessors exactly: a const getter returning a copy and a setter
// taking a const reference.
struct TextField {
  const char* name;
  std::string (GamePlayer::*get)() const;
  void (GamePlayer::*set)(const std::string&);
};

// The attached user id and the object id are left out because setting them does not mark the
// record; they have a test of their own below.
const TextField kMarkedTexts[] = {
    {"username", &GamePlayer::getUsername, &GamePlayer::setUsername},
    {"nickName", &GamePlayer::getNickName, &GamePlayer::setNickName},
    {"iconURL", &GamePlayer::getIconURL, &GamePlayer::setIconURL},
};

// A fresh record the test owns past the autorelease pool.
struct Record {
  // create returns an autoreleased object, so without the retain the pool could free it during the
  // test. The one release in the destructor balances it, so a Record must not be copied.
  Record() : player(GamePlayer::create()) { player->retain(); }
  ~Record() { player->release(); }
  GamePlayer* operator->() const { return player; }
  GamePlayer* player;
};

TEST(GamePlayer, ANewRecordIsEmptyUnchangedAndShowsItsHelmet)
{
  Record record;
  // The inner parentheses are needed because a call binds tighter than the .* operator.
  for (const IntField& field : kMarkedInts) EXPECT_EQ(((*record.player).*field.get)(), 0) << field.name;
  for (const TextField& field : kMarkedTexts) EXPECT_EQ(((*record.player).*field.get)(), "") << field.name;
  EXPECT_EQ(record->getPlayerId(), 0u);
  EXPECT_EQ(record->getAttachedUserId(), "");
  // The helmet flag is the one value checked here that starts as true.
  EXPECT_TRUE(record->isHelmetVisible());
  EXPECT_FALSE(record->getServerFlag());
  EXPECT_TRUE(record->getEquipments().empty());
  EXPECT_TRUE(record->getScores().empty());
  EXPECT_TRUE(record->getRankings().empty());
  EXPECT_FALSE(record->isDirty());
}

TEST(GamePlayer, MarkedSettersMarkOnlyADifferentValueAndNeverClearTheMark)
{
  // Each field gets its own record, so a mark set by one setter cannot pass for that of another.
  for (const IntField& field : kMarkedInts) {
    Record record;
    GamePlayer& player = *record.player;
    (player.*field.set)(0);
    // The steps are 0 to 0 (no mark), 0 to -7 (marked, and the negative value is kept as it is),
    // then -7 to 0 (still marked). A setter compares with the value held now, not with the one at
    // creation.
    EXPECT_FALSE(player.isDirty()) << field.name << ": the same value";
    (player.*field.set)(-7);
    EXPECT_EQ((player.*field.get)(), -7) << field.name;
    EXPECT_TRUE(player.isDirty()) << field.name << ": another value";
    (player.*field.set)(0);
    EXPECT_TRUE(player.isDirty()) << field.name << ": setting it back keeps the mark";
    // Only this explicit call takes the mark off; the repeated 0 after it must then leave the
    // record unmarked.
    player.setDirty(false);
    (player.*field.set)(0);
    EXPECT_FALSE(player.isDirty()) << field.name;
  }
  for (const TextField& field : kMarkedTexts) {
    Record record;
    GamePlayer& player = *record.player;
    (player.*field.set)("");
    EXPECT_FALSE(player.isDirty()) << field.name;
    (player.*field.set)("Ada");
    EXPECT_TRUE(player.isDirty()) << field.name;
    // Cleared so that the repeated "Ada" is judged alone; "ada" then has to set the mark again.
    player.setDirty(false);
    (player.*field.set)("Ada");
    EXPECT_FALSE(player.isDirty()) << field.name;
    (player.*field.set)("ada");
    EXPECT_TRUE(player.isDirty()) << field.name << ": letter case is a change";
    EXPECT_EQ((player.*field.get)(), "ada");
  }
  // The two flags are bool and do not fit the tables. Setting them to their starting values, true
  // for the helmet and false for the server flag, must not mark the record.
  Record flags;
  flags->setHelmetVisible(true);
  flags->setServerFlag(false);
  EXPECT_FALSE(flags->isDirty());
  flags->setServerFlag(true);
  EXPECT_TRUE(flags->isDirty());
  // Cleared first, so the next mark can come only from the helmet.
  flags->setDirty(false);
  flags->setHelmetVisible(false);
  EXPECT_TRUE(flags->isDirty());
  EXPECT_FALSE(flags->isHelmetVisible());
}

TEST(GamePlayer, IdentityEquipmentAndRankSettersLeaveTheMark)
{
  Record record;
  record->setPlayerId(42);
  record->setAttachedUserId("account");
  record->setObjectId("object");
  record->setEquipments(cocos2d::Vector<GoodsData*>());
  record->setRanking(GamePlayer::kBoardWealth, 3);
  // A second rank for the same board replaces the first, so 9 is read back and not 3.
  record->setRanking(GamePlayer::kBoardWealth, 9);
  EXPECT_FALSE(record->isDirty());
  EXPECT_EQ(record->getPlayerId(), 42u);
  EXPECT_EQ(record->getAttachedUserId(), "account");
  EXPECT_EQ(record->getRanking(GamePlayer::kBoardWealth), 9);
  // A board without a rank reads as 0.
  EXPECT_EQ(record->getRanking(GamePlayer::kBoardLevel), 0);
}

TEST(GamePlayer, ScoresAreAddedBySettingOnly)
{
  Record record;
  EXPECT_EQ(record->getScore(GamePlayer::kBoardDreamScore), 0);
  EXPECT_TRUE(record->getScores().empty()) << "reading adds no board";
  record->setScore(GamePlayer::kBoardDreamScore, 0);
  // Setting 0 adds the board although its score reads the same as before, so the number of boards
  // grows without a mark.
  EXPECT_EQ(record->getScores().size(), 1u);
  EXPECT_FALSE(record->isDirty()) << "a new board starts at 0";
  record->setScore(GamePlayer::kBoardDreamScore, 250);
  EXPECT_TRUE(record->isDirty());
  EXPECT_EQ(record->getScore(GamePlayer::kBoardDreamScore), 250);
  record->setDirty(false);
  // This board is new too, but 12 differs from the 0 it starts at, so adding it marks the record
  // at once.
  record->setScore(GamePlayer::kBoardLevel, 12);
  EXPECT_TRUE(record->isDirty());
  // A std::map is ordered by key, so neither the order of the setter calls nor that of this list
  // affects the comparison.
  EXPECT_EQ(record->getScores(), (std::map<int, int>{{GamePlayer::kBoardLevel, 12}, {GamePlayer::kBoardDreamScore, 250}}));
}

}  // namespace
