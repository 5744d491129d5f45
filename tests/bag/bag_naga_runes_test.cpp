// The naga race's rune page: its skill strip and pages, the rune row, unlocking, fitting and
// raising runes with rune score, and closing.
#include "SkillPageSupport.h"

#include "../support/ArrowPointing.h"
#include "../support/KillChild.h"
#include "../support/RuneRaiseKill.h"

#include "bag/BagNagaRuneSkillCell.h"
#include "bag/BagNagaRunesLayer.h"
#include "bag/NagaRunesEntry.h"
#include "battle/RunesData.h"
#include "battle/SkillManager.h"
#include "data/DBUtil.h"
#include "data/DataController.h"
#include "data/SaveAction.h"
#include "hero/NagaSkillData.h"
#include "hero/NagaSkillManager.h"
#include "ui/FilterSprite.h"
#include "ui/SoundController.h"

#include <algorithm>
#include <tuple>

using namespace bagtest;
USING_NS_CC;

namespace {

constexpr int kFirstNagaSkill = 6101;  // pearls 1 and 2, level 1
constexpr int kLockedNagaSkill = 6104;  // pearls 2 and 3, level 3
constexpr int kRuneA = 4001;
constexpr int kRuneB = 4002;
constexpr int kRuneOfLocked = 4003;

// Counts the applies of the race skill state (each refreshes the buttons once), passing every
// call on to the game's services.
class CountingNagaServices : public NagaServices {
 public:
  std::optional<NagaRuneInUse> getRuneData(int skillId) const override { return inner().getRuneData(skillId); }
  void refreshNagaSkillBuffs(bool noSave) override { inner().refreshNagaSkillBuffs(noSave); }
  void refreshButtons() override
  {
    ++applies;
    inner().refreshButtons();
  }
  NagaServices& inner() const { return game ? *game : none; }
  NagaServices* game = nullptr;
  mutable NagaServices none;
  int applies = 0;
};

// A naga hero: race skills are active as the naga manager says.
class NagaHero : public SkillHeroSource {
 public:
  int heroLevel() const override { return HeroManager::getInstance()->nowLevel; }
  int raceInUse() const override { return 6; }
  bool isActiveNagaSkill(int skillId) const override
  {
    for (const auto& skill : NagaSkillManager::getInstance()->getSkills()) {
      if (skill->id == skillId) return skill->active;
    }
    return false;
  }
  void refreshNagaSkills() override { NagaSkillManager::getInstance()->refreshSkills(); }
};

class NagaRunes : public SkillPageTest {
 protected:
  void SetUp() override
  {
    SkillPageTest::SetUp();
    using cocos2d::Value;
    using cocos2d::ValueMap;
    ValueMap runes;
    auto rune = [&runes](int id, int skillId, int order) {
      ValueMap entry{{"skill_id", Value(std::to_string(skillId))}, {"order", Value(std::to_string(order))},
                     {"icon", Value("icon_rune_naga.png")}, {"name", Value("830201")}};
      // Reaching level n costs 100 n; a rune of level L pays the price of level L + 1.
      for (int level = 1; level <= 6; ++level) {
        entry[std::to_string(level)] = Value(ValueMap{{"des", Value("830301")}, {"unlock_price", Value(std::to_string(100 * level))}});
      }
      runes[std::to_string(id)] = entry;
    };
    rune(kRuneA, kFirstNagaSkill, 1);
    rune(kRuneB, kFirstNagaSkill, 2);
    rune(kRuneOfLocked, kLockedNagaSkill, 1);
    before = &skills()->hero();
    skills()->setHeroSource(&nagaHero);
    skills()->overridePlist("rune.plist", runes);
    skills()->reloadForMode(1, false);
    naga()->setUseTempTable(false);
    naga()->setWhriteToDb(true);
    naga()->dropTables();
    ASSERT_TRUE(naga()->createTables());
    HeroManager::getInstance()->nowLevel = 10;
    naga()->updateData(1, false);
    services.game = NagaSkillManager::installedServices();
    NagaSkillManager::setServices(&services);
    closed = 0;
    listener = Director::getInstance()->getEventDispatcher()->addCustomEventListener(BagNagaRunesLayer::kCloseEvent,
                                                                                    [this](EventCustom*) { ++closed; });
  }
  void TearDown() override
  {
    Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
    NagaSkillManager::setServices(services.game);
    SoundController::setRequestListener({});
    skills()->setHeroSource(before);
    SkillPageTest::TearDown();
  }

  static NagaSkillManager* naga() { return NagaSkillManager::getInstance(); }
  static RunesData* rune(int id)
  {
    for (RunesData* each : skills()->getRunes()) {
      if (each->getRuneId() == id) return each;
    }
    return nullptr;
  }
  static int savedRuneLevel(int id) { return queryInt("select runes_level from runes where runes_id = " + std::to_string(id)); }
  static int score() { return GameController::getInstance()->getRunesScore(1); }
  BagNagaRunesLayer* open()
  {
    page = BagNagaRunesLayer::create();
    scene->addChild(page);
    driver.step(1);
    return page;
  }
  NagaRunesEntry* entry(int index) const { return page->getEntries().at(index); }
  void tapEntry(int index) { entry(index)->tapAt(middleOf(entry(index))); }

  SkillHeroSource* before = nullptr;
  NagaHero nagaHero;
  CountingNagaServices services;
  EventListenerCustom* listener = nullptr;
  int closed = 0;
  BagNagaRunesLayer* page = nullptr;
};

// A race stone marks levels from 2 on with "+" and the level less one; level 1 carries no mark.
TEST_F(NagaRunes, AStoneMarksItsLevelFromTwoOn)
{
  ASSERT_FALSE(SkillManager::getInstance()->getRunes().empty());
  RunesData* rune = SkillManager::getInstance()->getRunes().at(0);
  const int before = rune->getLevel();
  BagNagaRunesLayer::loadSheets();  // the stones live in the open rune page
  for (const auto& [level, mark] : {std::pair{1, ""}, std::pair{3, "+2"}}) {
    rune->setLevel(level);
    NagaRunesEntry* entry = NagaRunesEntry::create(rune);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->getLevelLabel()->getString(), mark) << level;
  }
  rune->setLevel(before);
  // A chosen stone takes the frame whose name has a blank before "_1".
  NagaRunesEntry* entry = NagaRunesEntry::create(rune);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->getStoneFrame(), "ui_rune_stone_bg.png");
  entry->setSelected(true);
  EXPECT_EQ(entry->getStoneFrame(), "ui_rune_stone_bg _1.png");
  entry->setSelected(false);
  EXPECT_EQ(entry->getStoneFrame(), "ui_rune_stone_bg.png");
}

TEST(NagaRuneStrip, ActiveSkillsComeFirstByNumberAndFourCellsFillAPage)
{
  struct Skill {
    int id, number;
    bool active;
  };
  std::vector<NagaSkillData> records;
  for (const Skill s : {Skill{1, 1, false}, Skill{2, 5, true}, Skill{3, 2, true}, Skill{4, 3, false}}) {
    NagaSkillData record;
    record.id = s.id;
    record.skillNumber = s.number;
    record.active = s.active;
    records.push_back(record);
  }
  std::vector<NagaSkillData*> strip;
  for (NagaSkillData& record : records) strip.push_back(&record);
  BagNagaRunesLayer::sortForStrip(strip);
  std::vector<int> ids;
  for (const NagaSkillData* skill : strip) ids.push_back(skill->id);
  EXPECT_EQ(ids, (std::vector<int>{3, 2, 1, 4})) << "an inactive skill of a lower number still comes after";

  for (const auto& [index, page] : std::vector<std::pair<int, int>>{{0, 0}, {3, 0}, {4, 1}, {7, 1}, {8, 2}, {11, 2}, {12, 2}}) {
    EXPECT_EQ(BagNagaRunesLayer::pageOfCell(index), page) << "cell " << index;
  }
}

// A strip cell: an inactive skill is grey (the grey's alpha row takes 0.59 of the green) at half
// opacity with the lock; a rune icon shows only once a rune is fitted; a tap counts only while it
// stays under 10 points and ends on the cell.
TEST_F(NagaRunes, AStripCellGreysAnInactiveSkillAndTakesOnlyTapsThatStayOnIt)
{
  const FilterSprite::Matrix grey{0.3f, 0.3f, 0.3f, 0.0f, 0.59f, 0.59f, 0.59f, 0.59f,
                                  0.11f, 0.11f, 0.11f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
  BagNagaRunesLayer::loadSheets();  // the strip lives in the open rune page
  for (const bool active : {true, false}) {
    SCOPED_TRACE(active ? "active" : "inactive");
    NagaSkillData skill;
    skill.active = active;
    skill.icon = kNagaSkillIcon;
    BagNagaRuneSkillCell* cell = BagNagaRuneSkillCell::create(&skill);
    EXPECT_EQ(cell->getLock()->isVisible(), !active);
    for (FilterSprite* icon : {cell->getSkillIcon(), cell->getRuneIcon()}) {
      EXPECT_EQ(icon->getFilterMat(), active ? FilterSprite::identityMatrix() : grey);
      EXPECT_EQ(icon->getOpacity(), active ? 255 : 127);
    }
    EXPECT_FALSE(cell->getRuneIcon()->isVisible()) << "no rune fitted";
    EXPECT_EQ(cell->getRuneIcon()->getPosition(), cell->getSkillIcon()->getPosition() + Vec2(22, -22));
    EXPECT_FLOAT_EQ(cell->getRuneIcon()->getScale(), 0.6f);
    EXPECT_FLOAT_EQ(cell->getSkillIcon()->getScale(), 0.96f);
    skill.setRuneIcon("icon_rune_naga.png");
    cell->setSkillData(&skill);
    EXPECT_TRUE(cell->getRuneIcon()->isVisible());
    // The check frame lies under the rune icon and the lock, which are added after it.
    const auto drawnAfter = [cell](Node* later, Node* earlier) {
      if (later->getLocalZOrder() != earlier->getLocalZOrder()) return later->getLocalZOrder() > earlier->getLocalZOrder();
      const auto& children = cell->getChildren();
      return children.getIndex(later) > children.getIndex(earlier);
    };
    ASSERT_NE(cell->getCheckFrame(), nullptr);
    EXPECT_TRUE(drawnAfter(cell->getRuneIcon(), cell->getCheckFrame()));
    EXPECT_TRUE(drawnAfter(cell->getLock(), cell->getCheckFrame()));
    EXPECT_TRUE(drawnAfter(cell->getCheckFrame(), cell->getSkillIcon()));
  }
  NagaSkillData skill;
  skill.active = true;
  skill.icon = kNagaSkillIcon;
  BagNagaRuneSkillCell* cell = BagNagaRuneSkillCell::create(&skill);
  cell->setPosition(100, 100);  // the cell covers x 100 to 188
  scene->addChild(cell);
  int taps = 0;
  cell->setSelectCallback([&taps] { ++taps; });
  struct Touch {
    Vec2 from, to;
    int taps;
    const char* why;
  };
  const Touch touches[] = {{{140, 140}, {149, 140}, 1, "9 points is a tap"},
                           {{140, 140}, {150, 140}, 1, "10 points is a swipe"},
                           {{185, 140}, {192, 140}, 1, "ending outside the cell"},
                           {{140, 140}, {140, 140}, 2, "a plain tap"}};
  for (const Touch& t : touches) {
    driver.touchDown(t.from);
    driver.touchMove(t.to);
    driver.touchUp(t.to);
    EXPECT_EQ(taps, t.taps) << t.why;
  }
}

TEST_F(NagaRunes, OpeningShowsTheFirstSkillItsRuneRowAndTheFirstPage)
{
  open();
  ASSERT_EQ(page->getCells().size(), 1u);
  EXPECT_EQ(page->getSelectedSkill()->id, kFirstNagaSkill);
  EXPECT_TRUE(page->getCells()[0]->isSelected());
  EXPECT_EQ(page->getPageView()->getPages().size(), 3u) << "three pages even when empty";
  EXPECT_EQ(page->getCurrentPage(), 0);
  EXPECT_FALSE(page->getLeftArrow()->isVisible());
  EXPECT_TRUE(page->getRightArrow()->isVisible());
  EXPECT_TRUE(showsFrame(page->getPageDots()[0], "ui_rune_point_up.png"));

  // The empty rune heads the row; 450 / 3 = 150 points apart.
  ASSERT_EQ(page->getEntries().size(), 3);
  EXPECT_TRUE(entry(0)->isSelected()) << "no rune in use";
  EXPECT_FLOAT_EQ(entry(2)->getPositionX() - entry(1)->getPositionX(), 150.0f);
  EXPECT_FLOAT_EQ(entry(1)->getPositionY(), 528.0f);
  EXPECT_TRUE(showsFrame(entry(1)->getIcon(), "icon_rune_naga_locked.png"));
  EXPECT_EQ(entry(1)->getLevelLabel()->getString(), "");
  EXPECT_FALSE(page->getUseItem()->isEnabled()) << "the empty rune with none in use";
  EXPECT_FALSE(page->getUpgradeItem()->isEnabled());
  const float w = page->getPaper()->getContentSize().width;
  EXPECT_EQ(page->getUseItem()->getParent()->getPosition(), Vec2(w * 0.5f, 183.0f));
  EXPECT_EQ(page->getUpgradeItem()->getParent()->getPosition(), Vec2(w * 0.82f, 304.0f));
}

// The strip is built sorted whatever the manager's order: active skills first, each group by
// skill number, so the list's reverse numbers and mixed states come out in that order.
TEST_F(NagaRunes, TheStripIsBuiltActiveFirstByNumber)
{
  const auto& all = naga()->getSkills();
  ASSERT_GE(all.size(), 4u);
  const int n = static_cast<int>(all.size());
  std::vector<std::tuple<bool, int, int>> expected;  // (inactive, number, id)
  for (int i = 0; i < n; ++i) {
    NagaSkillData* skill = all[static_cast<size_t>(i)].get();
    skill->owned = true;
    skill->active = i % 3 != 0;
    skill->skillNumber = n - i;
    expected.emplace_back(!skill->active, skill->skillNumber, skill->id);
  }
  std::sort(expected.begin(), expected.end());
  open();
  ASSERT_EQ(page->getCells().size(), all.size());
  for (size_t k = 0; k < expected.size(); ++k) {
    ASSERT_NE(page->getCells()[k]->getSkill(), nullptr);
    EXPECT_EQ(page->getCells()[k]->getSkill()->id, std::get<2>(expected[k])) << "cell " << k;
  }
}

// The points line's node is centred on the paper at 260 with anchor (0, 0.5) and 50 high: its
// parts stand on its origin, 25 lower, in line with the two ornaments at 234.
TEST_F(NagaRunes, ThePointsLineRunsThroughItsNodesLowerEdge)
{
  open();
  Node* line = page->getPointsLabel()->getParent();
  ASSERT_NE(line, nullptr);
  ASSERT_EQ(line->getChildrenCount(), 3);
  EXPECT_FLOAT_EQ(line->getPositionY(), 260.0f);
  EXPECT_FLOAT_EQ(line->getContentSize().height, 50.0f);
  for (Node* part : line->getChildren()) {
    const Vec2 onPaper = page->getPaper()->convertToNodeSpace(line->convertToWorldSpace(part->getPosition()));
    EXPECT_NEAR(onPaper.y, 260.0f - 50.0f / 2, 0.01f) << part->getName();
  }
  EXPECT_NEAR(line->getPositionX() + line->getContentSize().width / 2, page->getPaper()->getContentSize().width / 2, 0.01f);
}

// The skill's text wraps at 396 and the rune's at 404 before their 0.6: drawn, the skill's ends
// left of the fitted stone and the rune's inside its 410-wide scroll area.
TEST_F(NagaRunes, TheDescriptionsWrapAt396And404BeforeTheirScale)
{
  open();
  // A description of several lines, as the longer race skills have.
  page->getSelectedSkill()->description = page->getSelectedSkill()->description + " " +
                                          page->getSelectedSkill()->description + " " +
                                          page->getSelectedSkill()->description;
  page->refreshData(0, 1);
  for (auto [label, left, width] : {std::tuple{page->getSkillTextLabel(), 79.0f, 396.0f},
                                    std::tuple{page->getRuneTextLabel(), 0.0f, 404.0f}}) {
    SCOPED_TRACE(label->getString());
    ASSERT_FALSE(label->getString().empty());
    EXPECT_FLOAT_EQ(label->getScale(), 0.6f);
    EXPECT_FLOAT_EQ(label->getPositionX(), left);
    EXPECT_LE(label->getBoundingBox().getMaxX(), left + width * 0.6f + 0.5f);
    EXPECT_GT(label->getContentSize().height, 1.5f * label->getLineHeight()) << "a text wider than one line";
  }
}

// A lasting skill (type 2) shows the passive text in place of its cost line.
TEST_F(NagaRunes, ALastingSkillShowsThePassiveTextInPlaceOfItsCost)
{
  open();
  NagaSkillData* skill = page->getSelectedSkill();
  ASSERT_NE(skill, nullptr);
  const int kind = skill->skillType;
  for (const int type : {2, 1}) {
    skill->skillType = type;
    page->refreshData(0, 0);
    EXPECT_EQ(page->getPassiveLabel()->isVisible(), type == 2) << type;
    EXPECT_EQ(page->getCostNode()->isVisible(), type != 2) << type;
  }
  EXPECT_EQ(page->getCostLabel()->getString(), std::to_string(skill->cost));
  skill->skillType = kind;
}

// Opening with rune index 0 selects the rune in use; a tap on the selected cell keeps the
// selection and plays nothing, a tap on an entry plays the click.
TEST_F(NagaRunes, OpeningSelectsTheRuneInUseAndATapOnTheSelectedCellChangesNothing)
{
  rune(kRuneB)->setLevel(1);
  open();
  tapEntry(2);
  page->clickUse();
  ASSERT_TRUE(rune(kRuneB)->isInUse());
  page->close();
  open();
  EXPECT_TRUE(entry(2)->isSelected()) << "the rune in use";
  EXPECT_FALSE(entry(0)->isSelected());
  tapEntry(0);
  static std::vector<int> sounds;
  sounds.clear();
  SoundController::setRequestListener([](int sound) { sounds.push_back(sound); });
  BagNagaRuneSkillCell* cell = page->getCells()[0];
  const Vec2 at = middleOf(cell);
  ASSERT_TRUE(cell->touchBegan(at));
  cell->touchEnded(at);
  EXPECT_TRUE(entry(0)->isSelected()) << "a tap on the selected cell does nothing";
  EXPECT_TRUE(sounds.empty());
  tapEntry(1);
  EXPECT_TRUE(entry(1)->isSelected());
  EXPECT_EQ(sounds, std::vector<int>{140});
}

// The next level's text follows the rune's own for levels 1 to 5 only.
TEST_F(NagaRunes, TheNextLevelShowsForLevelsOneToFive)
{
  open();
  const std::string next = LocalString::getLocalString("513075");
  for (const int level : {0, 1, 5, 6}) {
    rune(kRuneA)->setLevel(level);
    page->refreshData(0, 1);
    ASSERT_TRUE(entry(1)->isSelected());
    EXPECT_EQ(page->getRuneTextLabel()->getString().find(next) != std::string::npos, level >= 1 && level <= 5) << level;
  }
}

// Unlocking, fitting and raising a rune each mark the page changed: closing then saves and applies
// the race skill state once; without a change (or a refused unlock) it applies nothing.
TEST_F(NagaRunes, EachChangeIsSavedAndAppliedOnceWhenThePageCloses)
{
  struct Change {
    const char* what;
    int score;
    bool upgrade;
    int applies;
  };
  const Change changes[] = {{"nothing", -1, false, 0},
                            {"too little score", 0, false, 0},
                            {"unlock", 100, false, 1},
                            {"use", 0, false, 1},
                            {"upgrade to level 2", 200, true, 1}};
  int closes = 0;
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    open();
    if (c.score >= 0) {
      GameController::getInstance()->addRunesScore(1, c.score);
      tapEntry(1);
      if (c.upgrade) page->clickUpgrade();
      else page->clickUse();
    }
    services.applies = 0;
    page->close();
    EXPECT_EQ(services.applies, c.applies);
    EXPECT_EQ(closed, ++closes);
  }
  EXPECT_EQ(rune(kRuneA)->getLevel(), 2);
  EXPECT_TRUE(rune(kRuneA)->isInUse());
}

// A touch outside the paper closes the page while it moves less than 10 points.
// Closing saves and applies the race skill state for the chosen mode as it is, without the rune
// pages' town adjustment: the dream mode (2) in town does not rewrite the mode-1 row.
TEST_F(NagaRunes, ClosingAfterAChangeSavesTheRaceSkillsOfTheChosenModeUnadjusted)
{
  rune(kRuneA)->setLevel(1);
  ASSERT_TRUE(skills()->saveRuneRows(1, false));
  for (const int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    GameController::getInstance()->setChooseVornMode(mode);
    open();
    tapEntry(1);
    page->clickUse();
    ASSERT_TRUE(page->isDirty());
    query("delete from skill_naga");
    services.applies = 0;
    page->close();
    EXPECT_EQ(services.applies, 1);
    EXPECT_EQ(queryInt("select count(*) from skill_naga"), mode == 1 ? 1 : 0);
  }
  GameController::getInstance()->setChooseVornMode(1);
}

TEST_F(NagaRunes, ATouchThatMovesTenPointsIsADrag)
{
  const Vec2 outside(5.0f, 5.0f);
  for (const auto& [moved, closes] : {std::pair{9.5f, true}, std::pair{10.0f, false}}) {
    open();
    const int before = closed;
    page->touchBegan(outside);
    page->touchMoved(outside + Vec2(moved, 0.0f));
    page->touchEnded(outside + Vec2(moved, 0.0f));
    EXPECT_EQ(closed - before, closes ? 1 : 0) << moved;
    if (driver.findNode("BagNagaRunesLayer")) page->close();
  }
}

// Only a tap that both starts and ends outside the paper closes the page.
TEST_F(NagaRunes, OnlyATapStartingAndEndingOutsideThePaperCloses)
{
  struct Case {
    bool startInside, endInside, closes;
  };
  for (const Case c : {Case{true, false, false}, Case{false, true, false}, Case{false, false, true}}) {
    open();
    const Rect paper = page->getPaper()->getBoundingBox();
    const auto at = [&paper](bool inside) { return Vec2(paper.getMinX() + (inside ? 3.0f : -3.0f), paper.getMidY()); };
    const int before = closed;
    page->touchBegan(at(c.startInside));
    page->touchMoved(at(c.endInside));
    page->touchEnded(at(c.endInside));
    EXPECT_EQ(closed - before, c.closes ? 1 : 0) << c.startInside << " " << c.endInside;
    if (driver.findNode("BagNagaRunesLayer")) page->close();
  }
}

TEST_F(NagaRunes, UnlockingPaysTheScoreAndTooLittleScoreChangesNothing)
{
  open();
  tapEntry(1);
  EXPECT_TRUE(entry(1)->isSelected());
  EXPECT_FALSE(entry(0)->isSelected());
  EXPECT_TRUE(page->getUseItem()->isEnabled());
  page->clickUse();
  EXPECT_EQ(rune(kRuneA)->getLevel(), 0);
  EXPECT_TRUE(sceneShowsText(LocalString::getLocalString("513067")));
  EXPECT_FALSE(page->isDirty());

  GameController::getInstance()->addRunesScore(1, 100);
  page->clickUse();
  EXPECT_EQ(rune(kRuneA)->getLevel(), 1);
  EXPECT_EQ(savedRuneLevel(kRuneA), 1);
  EXPECT_EQ(score(), 0) << "a price equal to the score is affordable";
  EXPECT_EQ(page->getPointsLabel()->getString(), "0");
  EXPECT_TRUE(page->isDirty());
  // The score line is centred on 0.6 times the sum of its caption, symbol and score widths, plus 18.
  Node* line = page->getPointsLabel()->getParent();
  float parts = 0;
  for (Node* part : line->getChildren()) parts += part->getContentSize().width;
  ASSERT_EQ(line->getChildrenCount(), 3);
  const float width = 0.6f * parts + 18;
  EXPECT_FLOAT_EQ(line->getContentSize().width, width);
  EXPECT_FLOAT_EQ(line->getPositionX(), (page->getPaper()->getContentSize().width - width) / 2);
}

// The used rune slot is the refresh's first step: its icon stands unscaled in the slot's middle,
// and it follows the rune in use even when no entry is selected, where the refresh then stops
// before the score line.
TEST_F(NagaRunes, TheUsedRuneSlotIsRefreshedBeforeTheStopForNoSelection)
{
  rune(kRuneA)->setLevel(1);
  open();
  auto slotIcon = [this]() -> Sprite* {
    Sprite* stone = page->getFittedRuneStone();
    return stone && stone->getChildrenCount() > 0 ? dynamic_cast<Sprite*>(stone->getChildren().at(0)) : nullptr;
  };
  ASSERT_NE(slotIcon(), nullptr);
  EXPECT_TRUE(showsFrame(slotIcon(), "icon_rune_none.png"));
  EXPECT_FLOAT_EQ(slotIcon()->getScale(), 1.0f);
  const Size stone = page->getFittedRuneStone()->getContentSize();
  EXPECT_EQ(slotIcon()->getPosition(), Vec2(stone.width / 2, stone.height / 2));

  const std::string shownScore = page->getPointsLabel()->getString();
  const float lineWidth = page->getPointsLabel()->getParent()->getContentSize().width;
  rune(kRuneA)->setInUse(true);
  GameController::getInstance()->addRunesScore(1, 12345);
  for (NagaRunesEntry* each : page->getEntries()) each->setSelected(false);
  page->refreshView();
  ASSERT_NE(slotIcon(), nullptr);
  EXPECT_TRUE(showsFrame(slotIcon(), "icon_rune_naga.png")) << "the slot shows the rune in use";
  EXPECT_FLOAT_EQ(slotIcon()->getScale(), 1.0f);
  EXPECT_EQ(page->getPointsLabel()->getString(), shownScore) << "no entry selected: the refresh stops before the score";
  EXPECT_FLOAT_EQ(page->getPointsLabel()->getParent()->getContentSize().width, lineWidth);
}

TEST_F(NagaRunes, FittingARuneShowsOnItsCellAndClosingAppliesItOnce)
{
  rune(kRuneA)->setLevel(1);
  open();
  EXPECT_FALSE(page->getCells()[0]->getRuneIcon()->isVisible());
  tapEntry(1);
  page->clickUse();
  EXPECT_TRUE(rune(kRuneA)->isInUse());
  EXPECT_EQ(queryInt("select runes_judge_use from runes where runes_id = 4001"), 1);
  EXPECT_TRUE(page->getCells()[0]->getRuneIcon()->isVisible()) << "the cell shows the fitted rune at once";
  EXPECT_FALSE(page->getUseItem()->isEnabled()) << "already in use";
  // The empty rune takes it off again.
  tapEntry(0);
  EXPECT_TRUE(page->getUseItem()->isEnabled());
  page->clickUse();
  EXPECT_FALSE(rune(kRuneA)->isInUse());
  EXPECT_EQ(queryInt("select runes_judge_use from runes where runes_id = 4001"), 0);

  // A drag that ends outside the paper keeps the page; a short tap outside closes it.
  const Vec2 outside(5.0f, 5.0f);
  page->touchBegan(outside);
  page->touchMoved(outside + Vec2(12.0f, 0.0f));
  page->touchEnded(outside + Vec2(12.0f, 0.0f));
  EXPECT_EQ(page->getParent(), scene);
  page->touchBegan(middleOf(page->getPaper()));
  page->touchEnded(outside);
  EXPECT_EQ(page->getParent(), scene) << "a touch that began on the paper";
  page->touchBegan(outside);
  page->touchEnded(outside);
  EXPECT_EQ(driver.findNode("BagNagaRunesLayer"), nullptr);
  EXPECT_EQ(closed, 1);
}

TEST_F(NagaRunes, ClosingWithoutAChangeOnlyTellsTheSkillPage)
{
  open();
  EXPECT_FALSE(page->isDirty());
  page->close();
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(driver.findNode("BagNagaRunesLayer"), nullptr);
}

TEST_F(NagaRunes, ARuneRaisedToItsTopLevelCannotBeRaisedFurther)
{
  rune(kRuneA)->setLevel(5);
  GameController::getInstance()->addRunesScore(1, 1000);
  open();
  tapEntry(1);
  EXPECT_NE(page->getRuneTextLabel()->getString().find(LocalString::getLocalString("513075")), std::string::npos)
      << "level 5 still shows the next level";
  ASSERT_TRUE(page->getUpgradeItem()->isEnabled());
  page->clickUpgrade();
  EXPECT_EQ(rune(kRuneA)->getLevel(), 6);
  EXPECT_EQ(savedRuneLevel(kRuneA), 6);
  EXPECT_EQ(score(), 1000 - 600) << "level 6 costs 600";
  EXPECT_TRUE(entry(1)->isSelected()) << "the rebuilt row keeps the selection";
  EXPECT_EQ(entry(1)->getLevelLabel()->getString(), "+5");
  EXPECT_FALSE(page->getUpgradeItem()->isEnabled());
  page->clickUpgrade();
  EXPECT_EQ(rune(kRuneA)->getLevel(), 6);
  EXPECT_EQ(score(), 400);
}

// The score paid for raising rune A from level 1 to a level: reaching level n costs 100 n.
int paidUpTo(int level)
{
  int paid = 0;
  for (int n = 2; n <= level; ++n) paid += 100 * n;
  return paid;
}

TEST_F(NagaRunes, AKilledRaiseLeavesTheScorePaidForExactlyTheLevelsSaved)
{
  constexpr int kStartScore = 100000;
  rune(kRuneA)->setLevel(1);
  ASSERT_TRUE(skills()->saveRuneRows(1, false));
  GameController::getInstance()->addRunesScore(1, kStartScore - score());
  open();
  tapEntry(1);
  ASSERT_TRUE(entry(1)->isSelected());
  RuneRaiseKill test;
  test.rune = rune(kRuneA);
  test.topLevel = 6;
  test.startScore = kStartScore;
  test.raiseOnce = [this] { page->clickUpgrade(); };
  test.savedLevel = [] { return savedRuneLevel(kRuneA); };
  test.score = score;
  test.paidUpTo = paidUpTo;
  test.query = query;
  expectKilledRaisesPayForTheirLevels(test);
}

TEST_F(NagaRunes, ASkillThatIsOwnedButNotActiveOffersNoButton)
{
  naga()->setCarryPearl(true, 3);  // pearls 3 and 2: skill 6104, which needs level 3
  rune(kRuneOfLocked)->setLevel(1);
  open();
  ASSERT_EQ(page->getSelectedSkill()->id, kLockedNagaSkill);
  EXPECT_FALSE(page->getSelectedSkill()->active);
  EXPECT_TRUE(page->getCells()[0]->getLock()->isVisible());
  for (int index = 0; index < 2; ++index) {
    if (index) tapEntry(1);
    EXPECT_FALSE(page->getUseItem()->isEnabled()) << index;
    EXPECT_FALSE(page->getUpgradeItem()->isEnabled()) << index;
  }
}

TEST_F(NagaRunes, TheArrowsTurnThePagesAndStopAtTheLast)
{
  open();
  page->turnPage(-1);
  driver.step(30);
  EXPECT_EQ(page->getCurrentPage(), 0);
  for (int expected : {1, 2, 2}) {
    page->turnPage(1);
    driver.step(30);
    EXPECT_EQ(page->getCurrentPage(), expected);
  }
  EXPECT_FALSE(page->getRightArrow()->isVisible());
  EXPECT_TRUE(page->getLeftArrow()->isVisible());
  EXPECT_TRUE(showsFrame(page->getPageDots()[2], "ui_rune_point_up.png"));
}

// Each page arrow points the way it turns the pages.
TEST_F(NagaRunes, EachPageArrowPointsTheWayItTurns)
{
  open();
  page->turnPage(1);
  driver.step(30);
  ASSERT_EQ(page->getCurrentPage(), 1);
  const auto face = [](Menu* menu) { return dynamic_cast<MenuItemSprite*>(menu->getChildren().at(0))->getNormalImage(); };
  EXPECT_EQ(test_support::arrowPointing(driver, face(page->getLeftArrow())), -1);
  EXPECT_EQ(test_support::arrowPointing(driver, face(page->getRightArrow())), 1);
}

}  // namespace
