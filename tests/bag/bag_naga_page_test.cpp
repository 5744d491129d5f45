// The naga race's skill tab: pearls, carried pair, the pearl chooser, the upgrade dialog, the
// illustrated book and the fight lock, over the game's own pearl and race skill tables.
#include "SkillPageSupport.h"

#include "../support/HostileTables.h"
#include "../support/LanguageFolder.h"
#include "../support/PlainApplication.h"
#include "../support/TestLanguages.h"

#include "bag/BagNagaRunesLayer.h"
#include "bag/BagNagaSelectBallLayer.h"
#include "bag/BagNagaSkillCell.h"
#include "bag/BagNagaSkillIllustratedBook.h"
#include "bag/BagNagaSkillLayer.h"
#include "bag/BagNagaSkillUpgradeLayer.h"
#include "bag/BagRootLayer.h"
#include "hero/NagaSkillData.h"
#include "hero/NagaSkillManager.h"

#include <memory>
#include "ui/TipsLayer.h"

using namespace bagtest;
USING_NS_CC;

namespace {

class NagaHero : public SkillHeroSource {
 public:
  int heroLevel() const override { return HeroManager::getInstance()->nowLevel; }
  int raceInUse() const override { return 6; }
};

class NagaPage : public SkillPageTest {
 protected:
  void SetUp() override
  {
    SkillPageTest::SetUp();
    naga()->setUseTempTable(false);
    naga()->setWhriteToDb(true);
    naga()->dropTables();
    ASSERT_TRUE(naga()->createTables());
    HeroManager::getInstance()->nowLevel = 10;
    naga()->updateData(1, false);
    ASSERT_EQ(naga()->getLeftCarryType(), 1);
    ASSERT_EQ(naga()->getRightCarryType(), 2);
  }

  static NagaSkillManager* naga() { return NagaSkillManager::getInstance(); }
  BagNagaSkillLayer* open()
  {
    page = BagNagaSkillLayer::create();
    scene->addChild(page);
    driver.step(1);
    return page;
  }
  template <typename T>
  T* overlay(const std::string& name)
  {
    return dynamic_cast<T*>(driver.findNode(name));
  }
  static std::string carried()
  {
    return query("select table_skill_naga_left_carry || table_skill_naga_right_carry from skill_naga");
  }
  std::vector<int> listedSkills() const
  {
    std::vector<int> ids;
    for (BagNagaSkillCell* cell : page->getCells()) ids.push_back(cell->getSkill()->id);
    return ids;
  }
  std::string pearlLevelText(int type) const
  {
    Node* cell = page->getPearlContainer()->getChildByName("NagaPearl_" + std::to_string(type));
    std::vector<std::string> texts;
    if (cell) collectTexts(cell, texts);
    return texts.empty() ? std::string() : texts.front();
  }

  BagNagaSkillLayer* page = nullptr;
};

TEST_F(NagaPage, ThePageShowsThePearlsTheirPointsAndTheSkillOfTheCarriedPair)
{
  open();
  for (int type = 1; type <= 4; ++type) {
    EXPECT_EQ(pearlLevelText(type), "Lv.1") << type;
    // Level 1 costs 2 of the 10 free points: every pearl can be raised.
    EXPECT_NE(page->getPearlContainer()->getChildByName("NagaPearl_" + std::to_string(type))->getChildByName("NagaPearlArrow"), nullptr);
  }
  auto* points = dynamic_cast<Label*>(page->getPearlContainer()->getChildByName("NagaSkillPoints"));
  ASSERT_NE(points, nullptr);
  EXPECT_NE(points->getString().find("10"), std::string::npos);
  // Pearls 1 and 2 make the pair of skill 6101, whose level limit 1 they reach.
  EXPECT_EQ(listedSkills(), std::vector<int>{6101});
  EXPECT_FALSE(page->getCells()[0]->getRequirementLabel()->isVisible());
  EXPECT_FALSE(page->getCells()[0]->getLock()->isVisible());
}

// A pearl's level is written in the player's language.
TEST_F(NagaPage, ThePearlLevelSpeaksThePlayersLanguage)
{
  test_support::PlainApplication app;  // the language is the application's
  const std::pair<const char*, const char*> cases[] = {
      {"en_US.UTF-8", "Lv.1"}, {"zh_CN.UTF-8", "等级.1"}, {"de_DE.UTF-8", "Stf.1"}, {"ru_RU.UTF-8", "Ур.1"}};
  for (const auto& [locale, text] : cases) {
    test_support::useLocale(locale);
    const test_support::LanguageFolder folder;
    open();
    EXPECT_EQ(pearlLevelText(1), text) << locale;
    page->removeFromParent();
  }
  test_support::useLocale("en_US.UTF-8");
}

TEST_F(NagaPage, SwappingTheCarriedPearlSavesItAndRebuildsThePage)
{
  open();
  page->openBallSelection(0);
  driver.step(1);
  auto* chooser = overlay<BagNagaSelectBallLayer>("BagNagaSelectBallLayer");
  ASSERT_NE(chooser, nullptr);
  const auto& items = chooser->getPearlItems();
  ASSERT_EQ(items.size(), 2u) << "the two pearls carried in neither slot";
  EXPECT_EQ(items[0]->getName(), "NagaPearlChoice_3");
  EXPECT_EQ(items[1]->getName(), "NagaPearlChoice_4");
  EXPECT_FLOAT_EQ(items[0]->getParent()->getPositionX(), 141.0f);
  EXPECT_FLOAT_EQ(items[1]->getParent()->getPositionX(), 280.0f);

  items[0]->activate();
  driver.step(1);
  EXPECT_EQ(overlay<BagNagaSelectBallLayer>("BagNagaSelectBallLayer"), nullptr);
  EXPECT_EQ(naga()->getLeftCarryType(), 3);
  EXPECT_EQ(naga()->getRightCarryType(), 2);
  EXPECT_EQ(carried(), "32");
  // Pearls 3 and 2 make skill 6104's pair; it needs level 3, so it is shown locked.
  ASSERT_EQ(listedSkills(), std::vector<int>{6104});
  EXPECT_TRUE(page->getCells()[0]->getRequirementLabel()->isVisible());
  EXPECT_TRUE(page->getCells()[0]->getLock()->isVisible());
  EXPECT_EQ(page->getCells()[0]->getSkillIcon()->getOpacity(), 127);

  // Any slot but 0 is the right one.
  page->openBallSelection(1);
  driver.step(1);
  chooser = overlay<BagNagaSelectBallLayer>("BagNagaSelectBallLayer");
  ASSERT_NE(chooser, nullptr);
  chooser->getPearlItems()[0]->activate();
  EXPECT_EQ(carried(), "31");
}

TEST_F(NagaPage, TheChooserClosesOnlyOnATapOutsideItsPanel)
{
  open();
  page->openBallSelection(0);
  driver.step(1);
  auto* chooser = overlay<BagNagaSelectBallLayer>("BagNagaSelectBallLayer");
  ASSERT_NE(chooser, nullptr);
  // The panel stands 145 above the tapped slot's place in the window.
  Node* slot = driver.findNode("NagaCarrySlot_0");
  ASSERT_NE(slot, nullptr);
  Node* slotMenu = slot->getParent();
  const Vec2 slotAt = slotMenu->getParent()->convertToWorldSpace(slotMenu->getPosition());
  EXPECT_EQ(chooser->getPanel()->getParent()->convertToWorldSpace(chooser->getPanel()->getPosition()), slotAt + Vec2(0, 145));
  const Vec2 inside = chooser->getPanel()->getPosition();
  const Vec2 outside(20.0f, 20.0f);
  chooser->touchBegan(inside);
  chooser->touchEnded(outside);
  // A closed chooser is gone: stop before touching it again.
  ASSERT_EQ(chooser->getParent(), scene) << "a drag from the panel keeps it";
  chooser->touchBegan(outside);
  chooser->touchMoved(outside + Vec2(0.0f, 10.0f));
  chooser->touchEnded(outside + Vec2(0.0f, 10.0f));
  ASSERT_EQ(chooser->getParent(), scene) << "a drag of 10 points is no tap";
  // Just under the slop a drag still counts as a tap.
  chooser->touchBegan(outside);
  chooser->touchMoved(outside + Vec2(0.0f, 9.5f));
  chooser->touchEnded(outside + Vec2(0.0f, 9.5f));
  EXPECT_EQ(overlay<BagNagaSelectBallLayer>("BagNagaSelectBallLayer"), nullptr);
  EXPECT_EQ(naga()->getLeftCarryType(), 1);
  EXPECT_EQ(naga()->getRightCarryType(), 2);
  EXPECT_EQ(carried(), "") << "nothing was saved";
}

TEST_F(NagaPage, UpgradingAPearlSpendsItsCostAndRedrawsThePageOnClosing)
{
  open();
  ASSERT_TRUE(press("NagaPearlButton_1"));
  auto* dialog = overlay<BagNagaSkillUpgradeLayer>("BagNagaSkillUpgradeLayer");
  ASSERT_NE(dialog, nullptr);
  // Level 1 -> 2 costs 2, level 2 -> 3 costs 3.
  dialog->clickUpgrade();
  dialog->clickUpgrade();
  EXPECT_EQ(naga()->getPearlLevel(1), 3);
  EXPECT_EQ(naga()->getSkillPoints(), 10 - 2 - 3);
  EXPECT_EQ(query("select table_skill_naga_magic_pearl_one from skill_naga"), "3");
  EXPECT_EQ(pearlLevelText(1), "Lv.1") << "the page is redrawn only on closing";
  // The point lines in the player's language, redrawn with each upgrade.
  const auto line = [dialog](const char* name) {
    auto* label = dynamic_cast<Label*>(dialog->getPanel()->getChildByName(name));
    return label ? label->getString() : std::string("missing");
  };
  EXPECT_EQ(line("NagaUpgradePoints"), "Skill points: 5");
  EXPECT_EQ(line("NagaUpgradeCost"), "Costs 4 skill points");
  // This level's and the next level's descriptions wrap at 312 of their own points.
  int descriptions = 0;
  for (Node* child : dialog->getPanel()->getChildren()) {
    auto* label = dynamic_cast<Label*>(child);
    if (!label || label->getScale() != 0.6f) continue;
    EXPECT_FLOAT_EQ(label->getMaxLineWidth(), 312) << label->getString();
    ++descriptions;
  }
  EXPECT_EQ(descriptions, 2);
  // 5 points, level 3 -> 4 costs 4, then 4 -> 5 costs 5: one point too few.
  dialog->clickUpgrade();
  EXPECT_EQ(naga()->getSkillPoints(), 1);
  dialog->clickUpgrade();
  EXPECT_EQ(naga()->getPearlLevel(1), 4);
  EXPECT_TRUE(sceneShowsText(LocalString::getLocalString("5192204")));

  // A touch whose previous point was on the panel keeps the dialog.
  const Vec2 panel = dialog->getPanel()->getParent()->convertToWorldSpace(dialog->getPanel()->getPosition());
  dialog->touchBegan(Vec2(5.0f, 5.0f));
  dialog->touchEnded(Vec2(5.0f, 5.0f), panel);
  ASSERT_EQ(overlay<BagNagaSkillUpgradeLayer>("BagNagaSkillUpgradeLayer"), dialog);
  dialog->touchBegan(Vec2(5.0f, 5.0f));
  dialog->touchEnded(Vec2(5.0f, 5.0f), Vec2(5.0f, 5.0f));
  EXPECT_EQ(overlay<BagNagaSkillUpgradeLayer>("BagNagaSkillUpgradeLayer"), nullptr);
  EXPECT_EQ(pearlLevelText(1), "Lv.4");
}

// Spare points exactly equal to the cost pay for the next level.
TEST_F(NagaPage, SparePointsEqualToTheCostRaiseThePearl)
{
  HeroManager::getInstance()->nowLevel = 2;
  naga()->updateData(1, false);
  ASSERT_EQ(naga()->getSkillPoints(), 2);
  open();
  ASSERT_TRUE(press("NagaPearlButton_1"));
  auto* dialog = overlay<BagNagaSkillUpgradeLayer>("BagNagaSkillUpgradeLayer");
  ASSERT_NE(dialog, nullptr);
  dialog->clickUpgrade();
  EXPECT_EQ(naga()->getPearlLevel(1), 2);
  EXPECT_EQ(naga()->getSkillPoints(), 0);
}

TEST_F(NagaPage, AtTheTopLevelTheDialogShowsNoCostAndRaisesNothing)
{
  HeroManager::getInstance()->nowLevel = 30;
  for (int i = 0; i < 4; ++i) naga()->upgradePearl(2);
  ASSERT_EQ(naga()->getPearlLevel(2), 5);
  open();
  Node* before = page->getPearlContainer()->getChildByName("NagaPearl_2");
  EXPECT_EQ(before->getChildByName("NagaPearlArrow"), nullptr) << "level 5 has no next level to pay for";
  EXPECT_NE(page->getPearlContainer()->getChildByName("NagaPearl_1")->getChildByName("NagaPearlArrow"), nullptr);
  ASSERT_TRUE(press("NagaPearlButton_2"));
  auto* dialog = overlay<BagNagaSkillUpgradeLayer>("BagNagaSkillUpgradeLayer");
  ASSERT_NE(dialog, nullptr);
  EXPECT_NE(dialog->getPanel()->getChildByName("NagaUpgradeTop"), nullptr);
  EXPECT_FALSE(dialog->getPanel()->getChildByName("NagaUpgradeCost")->isVisible());
  dialog->clickUpgrade();
  EXPECT_EQ(naga()->getPearlLevel(2), 5);
  EXPECT_FALSE(dialog->isUpgraded());
  dialog->touchBegan(Vec2(5.0f, 5.0f));
  dialog->touchEnded(Vec2(5.0f, 5.0f), Vec2(5.0f, 5.0f));
  EXPECT_EQ(page->getPearlContainer()->getChildByName("NagaPearl_2"), before) << "no upgrade, no redraw";
}

TEST_F(NagaPage, DuringAFightThePageOnlyShows)
{
  startFight(Hero::kEscaping);
  open();
  auto* slot = dynamic_cast<MenuItem*>(driver.findNode("NagaCarrySlot_0"));
  ASSERT_NE(slot, nullptr);
  EXPECT_FALSE(slot->isEnabled());
  ASSERT_TRUE(press("NagaPearlButton_1"));
  EXPECT_EQ(overlay<BagNagaSkillUpgradeLayer>("BagNagaSkillUpgradeLayer"), nullptr);
  ASSERT_TRUE(press("NagaRunesButton"));
  EXPECT_EQ(overlay<BagNagaRunesLayer>("BagNagaRunesLayer"), nullptr);
  // The book is only reading.
  ASSERT_TRUE(press("NagaBookButton"));
  EXPECT_NE(overlay<BagNagaSkillIllustratedBook>("BagNagaSkillIllustratedBook"), nullptr);
}

TEST_F(NagaPage, TheSkillEventRebuildsOnlyTheList)
{
  open();
  Node* pearl = page->getPearlContainer()->getChildByName("NagaPearl_1");
  page->getSkillList()->setTag(77);
  Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(BagNagaSkillLayer::kUpdateEvent);
  EXPECT_NE(page->getSkillList()->getTag(), 77) << "a new list";
  EXPECT_EQ(page->getPearlContainer()->getChildByName("NagaPearl_1"), pearl);
  EXPECT_EQ(listedSkills(), std::vector<int>{6101});
}

// Owned skills only, active ones first, each group by skill number, 130 points a row from the top.
TEST_F(NagaPage, TheListPutsActiveSkillsFirstAndEachGroupBySkillNumber)
{
  open();
  const auto& skills = naga()->getSkills();
  ASSERT_GE(skills.size(), 5u);
  struct Pick {
    int number;
    bool active;
    bool owned;
  };
  // In the manager's order, so that neither that order nor one key alone gives the list.
  const Pick picks[] = {{3, false, true}, {9, true, true}, {1, false, true}, {2, true, true}, {0, true, false}};
  for (const auto& skill : skills) skill->owned = skill->active = false;
  for (size_t i = 0; i < std::size(picks); ++i) {
    skills[i]->skillNumber = picks[i].number;
    skills[i]->active = picks[i].active;
    skills[i]->owned = picks[i].owned;
  }
  Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(BagNagaSkillLayer::kUpdateEvent);
  const std::vector<int> expected{skills[3]->id, skills[1]->id, skills[2]->id, skills[0]->id};
  ASSERT_EQ(listedSkills(), expected);
  for (size_t k = 0; k < page->getCells().size(); ++k) {
    EXPECT_EQ(page->getCells()[k]->getPosition(), Vec2(0.0f, -130.0f * static_cast<float>(k + 1))) << k;
  }
}

// A list cell on the skill page: an active skill hides its requirement, lock and overlay, an
// inactive one shows them over grey icons; the requirement takes the first piece of the limit
// list; type 1 shows its mana cost, any other type the passive text; no rune, no rune icon.
TEST_F(NagaPage, AListCellShowsTheStateCostAndFirstLimitOfItsSkill)
{
  struct Case {
    bool active;
    int type;
  };
  for (const Case c : {Case{true, 1}, Case{false, 2}, Case{false, 3}}) {
    SCOPED_TRACE(std::to_string(c.active) + " type " + std::to_string(c.type));
    NagaSkillData skill;
    skill.active = c.active;
    skill.skillType = c.type;
    skill.cost = 17;
    skill.name = "Tide";
    skill.icon = kNagaSkillIcon;
    skill.ballLevelLimit = ";3;5";
    BagNagaSkillCell* cell = BagNagaSkillCell::create(&skill, false);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->getRequirementLabel()->isVisible(), !c.active);
    EXPECT_EQ(cell->getLock()->isVisible(), !c.active);
    EXPECT_EQ(cell->getOverlay()->isVisible(), !c.active);
    EXPECT_EQ(cell->getSkillIcon()->getOpacity(), c.active ? 255 : 127);
    EXPECT_EQ(cell->getRuneIcon()->getOpacity(), c.active ? 255 : 127);
    EXPECT_FALSE(cell->getRuneIcon()->isVisible());
    EXPECT_EQ(cell->getRequirementLabel()->getString(), "Pearls Lv.3");
    std::vector<std::string> texts;
    collectTexts(cell, texts);
    const bool passive = std::find(texts.begin(), texts.end(), LocalString::getLocalString("5192197")) != texts.end();
    const bool cost = std::find(texts.begin(), texts.end(), "17") != texts.end();
    EXPECT_EQ(passive, c.type != 1);
    EXPECT_EQ(cost, c.type == 1);
    // On the name's line: the mana mark 3 points after the name and the cost 1 after the mark,
    // or the passive text 1 point after the name; the rune icon 22 right of and below the icon.
    Node* board = cell->getSkillIcon()->getParent();
    ASSERT_NE(board, nullptr);
    Label* nameLabel = nullptr;
    for (Node* child : board->getChildren()) {
      if (auto* label = dynamic_cast<Label*>(child); label && label->getString() == "Tide") nameLabel = label;
    }
    ASSERT_NE(nameLabel, nullptr);
    const float afterName = nameLabel->getPositionX() + nameLabel->getContentSize().width * 0.8f;
    if (c.type == 1) {
      Node* costLabel = board->getChildByName("NagaSkillCost");
      ASSERT_NE(costLabel, nullptr);
      const float markWidth = SpriteFrameCache::getInstance()->getSpriteFrameByName("symbol_gaming_mp.png")->getOriginalSize().width * 0.6f;
      EXPECT_FLOAT_EQ(costLabel->getPositionX(), afterName + 3 + markWidth + 1);
    } else {
      Node* passiveLabel = board->getChildByName("NagaSkillPassive");
      ASSERT_NE(passiveLabel, nullptr);
      EXPECT_FLOAT_EQ(passiveLabel->getPositionX(), afterName + 1);
    }
    EXPECT_EQ(cell->getRuneIcon()->getPosition(), cell->getSkillIcon()->getPosition() + Vec2(22, -22));
    EXPECT_FLOAT_EQ(cell->getRuneIcon()->getScale(), 0.6f);
  }
}

TEST_F(NagaPage, TheBookListsEachPairsSkillsWhateverThePlayerCarries)
{
  open();
  ASSERT_TRUE(press("NagaBookButton"));
  auto* book = overlay<BagNagaSkillIllustratedBook>("BagNagaSkillIllustratedBook");
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(book->getCurrentPage(), 1);
  EXPECT_FALSE(book->getTab(1)->isEnabled());
  // The table names one pair per skill: pages in pair order 1-2, 1-3, 1-4, 2-3, 2-4, 3-4.
  const int expected[] = {6101, 6102, 6103, 6104, 6105, 6106};
  for (int page = 1; page <= 6; ++page) {
    book->getTab(page)->activate();
    EXPECT_EQ(book->getCurrentPage(), page);
    for (int other = 1; other <= 6; ++other) EXPECT_EQ(book->getTab(other)->isEnabled(), other != page);
    ASSERT_EQ(book->getCells().size(), 1u) << page;
    BagNagaSkillCell* cell = book->getCells()[0];
    EXPECT_EQ(cell->getSkill()->id, expected[page - 1]);
    EXPECT_EQ(cell->getRuneIcon(), nullptr);
    EXPECT_FALSE(cell->getLock()->isVisible()) << "the book shows every skill in colour";
    EXPECT_TRUE(cell->getRequirementLabel()->isVisible());
    EXPECT_FLOAT_EQ(book->getList()->getContentSize().height, BagNagaSkillIllustratedBook::kViewHeight);
  }
  // Skill 6103 lasts: the passive text in place of a cost; its limit 2 builds the requirement.
  book->selectPage(3);
  BagNagaSkillCell* lasting = book->getCells()[0];
  EXPECT_EQ(lasting->getRequirementLabel()->getString(), "Pearls Lv.2");
  std::vector<std::string> texts;
  collectTexts(lasting, texts);
  EXPECT_NE(std::find(texts.begin(), texts.end(), LocalString::getLocalString("5192197")), texts.end());

  // A tap on the panel's border stays; a tap outside the panel closes.
  const Rect panel = book->getPanel()->getBoundingBox();
  const Vec2 border(panel.getMinX() + 10.0f, panel.getMidY());
  book->touchBegan(border);
  book->touchEnded(border);
  EXPECT_EQ(book->getParent(), scene);
  book->touchBegan(Vec2(2.0f, 2.0f));
  book->touchEnded(Vec2(2.0f, 2.0f));
  EXPECT_EQ(overlay<BagNagaSkillIllustratedBook>("BagNagaSkillIllustratedBook"), nullptr);
}

// A skill table with five skills on the pair 1-2 and one skill of the two pairs 1-3 and 2-4: the
// book lists a page's skills by skill number alone, a skill on each of its pairs' pages, and five
// rows (650 points) open at the top row (offset 556 - 650).
TEST_F(NagaPage, TheBookOrdersAPagesSkillsByNumberAndListsATwoPairSkillOnBothPages)
{
  auto table = std::make_unique<test_support::HostileTables>("naga_book");
  naga()->reloadTables();
  open();
  ASSERT_TRUE(press("NagaBookButton"));
  auto* book = overlay<BagNagaSkillIllustratedBook>("BagNagaSkillIllustratedBook");
  ASSERT_NE(book, nullptr);
  const auto listed = [book] {
    std::vector<int> ids;
    for (BagNagaSkillCell* cell : book->getCells()) ids.push_back(cell->getSkill()->id);
    return ids;
  };
  // Skill numbers 3, 1, 5, 4, 6 for 6101, 6102, 6104, 6105, 6106.
  EXPECT_EQ(listed(), (std::vector<int>{6102, 6101, 6105, 6104, 6106}));
  EXPECT_FLOAT_EQ(book->getList()->getContentSize().height, 5 * BagNagaSkillIllustratedBook::kRowHeight);
  EXPECT_FLOAT_EQ(book->getList()->getContentOffset().y, BagNagaSkillIllustratedBook::kViewHeight - 650.0f);
  for (const int page : {2, 5}) {
    book->selectPage(page);
    EXPECT_EQ(listed(), std::vector<int>{6103}) << "page " << page;
  }
  for (const int page : {3, 4, 6}) {
    book->selectPage(page);
    EXPECT_TRUE(listed().empty()) << "page " << page;
  }
  book->removeFromParent();
  table.reset();
  naga()->reloadTables();
}

TEST_F(NagaPage, TheBagsSkillTabIsTheRacePageForTheNaga)
{
  SkillHeroSource* before = &skills()->hero();
  NagaHero nagaHero;
  skills()->setHeroSource(&nagaHero);
  BagRootLayer* bag = BagRootLayer::openOn(scene, nullptr, BagRootLayer::kTownZOrder);
  driver.step(2);
  bag->clickSkillTab();
  driver.step(1);
  EXPECT_NE(dynamic_cast<BagNagaSkillLayer*>(bag->getPage()), nullptr);
  bag->removeFromParent();
  driver.step(1);
  skills()->setHeroSource(before);
}

}  // namespace
