// The fight view: layout of the monster panel and the bars, slot usability, casts and
// cooldowns, free casts, the info toggle and the escape.
#include "ScreenFixture.h"

#include "actors/MonsterBase.h"
#include "battle/BattleLayer.h"
#include "battle/BuffData.h"
#include "battle/BuffLayer.h"
#include "battle/VornBuffManager.h"
#include "hero/NagaSkillData.h"
#include "ui/LocalString.h"

#include "cocos2d/sprite/SpriteFrameCache.h"

USING_NS_CC;

namespace {

MonsterBase* makeMonster(int hp, int maxHp)
{
  MonsterBase* monster = MonsterBase::create();
  monster->setMonsterName(__String::create("Bat"));
  monster->hp = hp;
  monster->maxHp = maxHp;
  monster->atkMin = monster->fightAtkMin = 3;
  monster->atkMax = monster->fightAtkMax = 5;
  monster->defence = 2;
  monster->speed = 1.0f;
  return monster;
}

class BattleScreenTest : public ScreenFixture {
 protected:
  BattleLayer* show(MonsterBase* monster)
  {
    BattleLayer* view = BattleLayer::showFor(scene, monster);
    driver.step(2);
    return view;
  }
  Vec2 slotPoint(BattleLayer* view, int i) const
  {
    return view->getSkillBar()->getPosition() + view->getSkillSlots().at(i)->getPosition();
  }
  void TearDown() override
  {
    BattleLayer::removeShown();
    ScreenFixture::TearDown();
  }
};

bool usable(Sprite* slot) { return slot->getTag() == -1 && slot->getColor() == Color3B(255, 255, 255); }
bool greyed(BattleLayer* view, Sprite* slot)
{
  return slot->getTag() == view->disabledTag() && slot->getColor() == Color3B(128, 128, 128);
}

TEST_F(BattleScreenTest, MonsterBannerHealthBarAndBarsStandWhereTheirRulesPutThem)
{
  learn({2001, 2010, 2006});
  // The view loads the skill icons' sheet itself.
  SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("general_icon_skill.plist");
  BattleLayer* view = show(makeMonster(640, 1000));
  ASSERT_NE(view, nullptr);
  for (int i = 0; i < 3; ++i) {
    auto* icon = dynamic_cast<Sprite*>(view->getSkillSlots().at(i)->getChildByTag(4));
    ASSERT_NE(icon, nullptr) << i;
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(port.skills.at(i)->getIcon());
    ASSERT_NE(frame, nullptr) << port.skills.at(i)->getIcon();
    // The picture the skill's frame names: the same texture and place (a reloaded sheet makes new
    // frame objects of the same pictures).
    EXPECT_EQ(icon->getTexture(), frame->getTexture()) << i;
    EXPECT_TRUE(icon->getSpriteFrame()->getRect().equals(frame->getRect())) << i;
  }
  EXPECT_EQ(BattleLayer::current(), view);
  EXPECT_EQ(view->getLocalZOrder(), BattleLayer::kZOrder);

  Sprite* back = view->getHpBarBack();
  EXPECT_FLOAT_EQ(view->getHpBarFill()->getPositionX(), back->getPositionX() - back->getContentSize().width / 2);
  EXPECT_FLOAT_EQ(view->getHpBarFill()->getBoundingBox().size.width, back->getContentSize().width * 0.64f);
  EXPECT_EQ(view->getHpLabel()->getString(), "640/1000");
  EXPECT_EQ(view->getBuffBar()->getPosition(),
            Vec2(back->getPositionX() + back->getContentSize().width / 2 + 4, back->getPositionY() + 30));
  EXPECT_EQ(view->getNameLabel()->getString(), "Bat");

  // Three 90-wide slots 3 apart: 276 wide, from W/2 - 138, at y 230.
  ASSERT_EQ(view->getSkillSlots().size(), 3);
  EXPECT_EQ(view->getSkillBar()->getPosition(), Vec2(win().width / 2 - 138, 230));
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(view->getSkillSlots().at(i)->getPositionX(), 45.0f + 93.0f * i);

  // No pet: the escape button 200 below the centre, no pet bars.
  EXPECT_EQ(view->getEscapeMenu()->getPosition(), Vec2(win().width / 2, win().height / 2 - 200));
  EXPECT_EQ(view->getPetSkillBar(), nullptr);
  EXPECT_EQ(view->getBeanBox(), nullptr);
  EXPECT_EQ(view->getEnergyBar(), nullptr);

  // Backgrounds: at least 210 wide, else the row plus 80.
  for (const auto& [row, expected] : std::vector<std::pair<float, float>>{{100, 210}, {130, 210}, {200, 280}}) {
    EXPECT_FLOAT_EQ(view->backgroundWidth(row), expected) << row;
  }

  dynamic_cast<MonsterBase*>(view->getMonster())->hp = 0;
  driver.step();
  EXPECT_FLOAT_EQ(view->getHpBarFill()->getScaleX(), 0.0f);
  EXPECT_EQ(view->getHpLabel()->getString(), "0/1000");
}

TEST_F(BattleScreenTest, PanelRowsFollowTheMonstersElementsAndWeakPoint)
{
  MonsterBase* plain = makeMonster(10, 10);
  BattleLayer* view = show(plain);
  // Nothing elemental: empty rows of height 0 without a background, and "--" for the weak point.
  EXPECT_EQ(view->getElementAttackRow()->getTag(), 0);
  EXPECT_EQ(view->getElementAttackRow()->getChildrenCount(), 0);
  EXPECT_EQ(view->getElementDefenceRow()->getTag(), 0);
  EXPECT_FLOAT_EQ(view->getElementDefenceRow()->getPositionY(), view->getStatsRow()->getPositionY() - view->getStatsRow()->getTag() / 2);
  ASSERT_EQ(view->getWeakPointRow()->getChildrenCount(), 1);
  auto* words = static_cast<Label*>(view->getWeakPointRow()->getChildren().at(0));
  EXPECT_EQ(words->getString(), LocalString::getLocalString("511004") + "--");

  MonsterBase* fiery = makeMonster(10, 10);
  fiery->atk_fire = 20;
  fiery->atk_dark = 8;
  fiery->def_water = 15;
  fiery->weakPoint = 2;
  view = show(fiery);
  // An icon and its number per element above 0, in fire .. dark order.
  Layer* attacks = view->getElementAttackRow();
  ASSERT_EQ(attacks->getChildrenCount(), 4);
  EXPECT_EQ(attacks->getChildren().at(0)->getTag(), 20);
  EXPECT_EQ(attacks->getChildren().at(2)->getTag(), 8);
  EXPECT_EQ(static_cast<Label*>(attacks->getChildren().at(1))->getString(), "20");
  EXPECT_GT(attacks->getTag(), 0);
  EXPECT_EQ(view->getElementDefenceRow()->getChildrenCount(), 2);
  EXPECT_EQ(view->getWeakPointRow()->getChildrenCount(), 2);
  EXPECT_EQ(static_cast<Label*>(view->getWeakPointRow()->getChildren().at(0))->getString(),
            LocalString::getLocalString("511004"));
}

TEST_F(BattleScreenTest, PetBarsDependOnThePetAndTheMode)
{
  learn({2001});
  struct Case {
    int petId;
    int mode;
    bool skillBar;
    bool tank;
    float escapeBelowCentre;
  };
  for (const Case& c : {Case{101, 1, true, false, 100}, Case{114, 1, false, true, 100}, Case{109, 1, false, false, 100},
                        Case{101, 2, false, false, 200}}) {
    BattlePetInfo pet;
    pet.petId = c.petId;
    pet.beans = 2;
    pet.maxBeans = 4;
    pet.energy = 30;
    pet.energyCap = 120;
    pet.skills = {{7, "icon_pet_skill_1.png", 1}, {8, "icon_pet_skill_2.png", 3}};
    port.pet = pet;
    port.mode = c.mode;
    BattleLayer* view = show(makeMonster(5, 5));
    SCOPED_TRACE(c.petId * 10 + c.mode);
    EXPECT_EQ(view->getPetSkillBar() != nullptr, c.skillBar);
    EXPECT_EQ(view->getBeanBox() != nullptr, c.skillBar);
    EXPECT_EQ(view->getEnergyBar() != nullptr, c.tank);
    EXPECT_EQ(view->getEscapeMenu()->getPositionY(), win().height / 2 - c.escapeBelowCentre);
    if (c.tank) {
      EXPECT_FLOAT_EQ(view->getEnergyTimer()->getPercentage(), 25.0f);
    }
    if (!c.skillBar) continue;
    EXPECT_FLOAT_EQ(view->getPetSkillBar()->getPositionY(), 340);
    EXPECT_FLOAT_EQ(view->getBeanBox()->getPositionY(), 405);
    ASSERT_EQ(view->getBeanIcons().size(), 4);
    EXPECT_EQ(view->getBeanIcons().at(1)->getColor(), Color3B(255, 255, 255));
    EXPECT_EQ(view->getBeanIcons().at(2)->getColor(), Color3B(128, 128, 128));
    // Two beans pay the first pet skill, not the second.
    EXPECT_TRUE(usable(view->getPetSkillSlots().at(0)));
    EXPECT_TRUE(greyed(view, view->getPetSkillSlots().at(1)));
    // A third bean lights the third icon and pays the second skill; the flora state greys all.
    port.pet->beans = 3;
    view->refreshPetBeans();
    view->refreshPetSkills();
    EXPECT_EQ(view->getBeanIcons().at(2)->getColor(), Color3B(255, 255, 255));
    EXPECT_EQ(view->getBeanIcons().at(3)->getColor(), Color3B(128, 128, 128));
    EXPECT_TRUE(usable(view->getPetSkillSlots().at(1)));
    port.pet->floraStateClear = false;
    view->refreshPetBeans();
    view->refreshPetSkills();
    EXPECT_EQ(view->getBeanIcons().at(0)->getColor(), Color3B(128, 128, 128));
    EXPECT_TRUE(greyed(view, view->getPetSkillSlots().at(0)));
  }
}

// A pet skill its pet may not use now (its status, the floor) stays grey with beans enough and
// takes no tap.
TEST_F(BattleScreenTest, APetSkillNotAllowedNowIsGreyWhateverTheBeans)
{
  learn({2001});
  BattlePetInfo pet;
  pet.petId = 101;
  pet.beans = 4;
  pet.maxBeans = 4;
  pet.skills = {{7, "icon_pet_skill_1.png", 1, false}, {8, "icon_pet_skill_2.png", 1, true}};
  port.pet = pet;
  port.mode = 1;
  BattleLayer* view = show(makeMonster(5, 5));
  ASSERT_NE(view->getPetSkillBar(), nullptr);
  ASSERT_EQ(view->getPetSkillSlots().size(), 2);
  EXPECT_TRUE(greyed(view, view->getPetSkillSlots().at(0)));
  EXPECT_TRUE(usable(view->getPetSkillSlots().at(1)));
  driver.tap(view->getPetSkillBar()->getPosition() + view->getPetSkillSlots().at(0)->getPosition());
  EXPECT_TRUE(port.petCasts.empty());
}

// A pet skill cools every pet slot down for 2 s, during which no pet slot takes a touch; the hero's
// escape leaves the pet slots as they are and still lets them cast.
TEST_F(BattleScreenTest, PetSkillsCoolDownForTwoSecondsAndStillCastDuringTheEscape)
{
  learn({2001});
  BattlePetInfo pet;
  pet.petId = 101;
  pet.beans = 4;
  pet.maxBeans = 4;
  pet.skills = {{7, "icon_pet_skill_1.png", 1}, {8, "icon_pet_skill_2.png", 3}};
  port.pet = pet;
  port.mode = 1;
  BattleLayer* view = show(makeMonster(5, 5));
  ASSERT_NE(view->getPetSkillBar(), nullptr);
  ASSERT_EQ(view->getPetSkillSlots().size(), 2);
  const auto petSlotPoint = [&](int i) {
    return view->getPetSkillBar()->getPosition() + view->getPetSkillSlots().at(i)->getPosition();
  };
  driver.tap(petSlotPoint(1));
  EXPECT_EQ(port.petCasts, std::vector<int>{8});
  EXPECT_TRUE(view->arePetSkillsLocked());
  for (Sprite* slot : view->getPetSkillSlots()) EXPECT_TRUE(greyed(view, slot));
  run(1.9f);
  driver.tap(petSlotPoint(0));
  EXPECT_EQ(port.petCasts, std::vector<int>{8}) << "still cooling down";
  EXPECT_TRUE(view->arePetSkillsLocked());
  run(0.2f);
  EXPECT_FALSE(view->arePetSkillsLocked());
  EXPECT_TRUE(usable(view->getPetSkillSlots().at(0)));

  driver.tap(view->getEscapeMenu()->getPosition());
  ASSERT_TRUE(view->isEscaping());
  EXPECT_TRUE(usable(view->getPetSkillSlots().at(0)));
  driver.tap(petSlotPoint(0));
  EXPECT_EQ(port.petCasts, (std::vector<int>{8, 7}));
}

TEST_F(BattleScreenTest, SlotsAreUsableByManaOrAFreeCast)
{
  learn({2001, 2010});
  const int cost = port.skills.at(0)->getCost();
  ASSERT_GT(cost, 0);
  BattleLayer* view = show(makeMonster(5, 5));
  Sprite* slot = view->getSkillSlots().at(0);
  for (const auto& [mana, open] : std::vector<std::pair<int, bool>>{{cost - 1, false}, {cost, true}, {0, false}}) {
    port.mp = mana;
    driver.step();
    EXPECT_EQ(usable(slot), open) << mana;
    EXPECT_EQ(greyed(view, slot), !open) << mana;
    EXPECT_EQ(slot->getChildByTag(4)->getColor(), open ? Color3B(255, 255, 255) : Color3B(128, 128, 128));
  }
  // A grey slot ignores touches; a free cast opens it on the next frame.
  driver.tap(slotPoint(view, 0));
  EXPECT_TRUE(port.casts.empty());
  view->showNotCostManaAnim();
  driver.step();
  EXPECT_TRUE(usable(slot));
  driver.tap(slotPoint(view, 0));
  ASSERT_EQ(port.casts.size(), 1u);
  EXPECT_EQ(port.casts[0], 2001);
  EXPECT_TRUE(port.freeAtCast[0]);
  EXPECT_FALSE(view->isFreeCast());
}

TEST_F(BattleScreenTest, ARefusedCastSpendsNoCooldownAndNoFreeCast)
{
  learn({2001, 2010});
  BattleLayer* view = show(makeMonster(5, 5));
  view->showNotCostManaAnim();
  port.acceptCasts = false;
  driver.tap(slotPoint(view, 1));
  ASSERT_EQ(port.casts.size(), 1u);
  EXPECT_FALSE(view->areSkillsLocked());
  EXPECT_TRUE(view->isFreeCast());
  EXPECT_TRUE(usable(view->getSkillSlots().at(1)));

  // Accepted: every slot cools down for 2 s and no second cast gets through meanwhile.
  port.acceptCasts = true;
  driver.tap(slotPoint(view, 1));
  EXPECT_TRUE(view->areSkillsLocked());
  EXPECT_FALSE(view->isFreeCast());
  run(1.0f);
  driver.tap(slotPoint(view, 0));
  EXPECT_EQ(port.casts.size(), 2u);
  EXPECT_TRUE(greyed(view, view->getSkillSlots().at(0)));
  run(1.1f);
  EXPECT_FALSE(view->areSkillsLocked());
  EXPECT_TRUE(usable(view->getSkillSlots().at(0)));
  driver.tap(slotPoint(view, 0));
  EXPECT_EQ(port.casts.size(), 3u);
}

TEST_F(BattleScreenTest, NagaCooldownsTakeTheSkillsOwnTimeAndAtLeastTwoSeconds)
{
  NagaSkillData slow;
  slow.id = 61;
  slow.icon = "icon_naga_skill_1.png";
  slow.cost = 10;
  slow.CD = 5.0f;
  NagaSkillData quick = slow;
  quick.id = 62;
  quick.icon = "icon_naga_skill_2.png";
  quick.CD = 1.0f;
  port.race = BattlePort::kNagaRace;
  port.naga = {&slow, &quick};
  port.mp = 15;
  BattleLayer* view = show(makeMonster(5, 5));
  ASSERT_EQ(view->getCostLabels().size(), 2);
  EXPECT_EQ(view->getCostLabels().at(0)->getString(), "10");

  driver.tap(slotPoint(view, 0));
  ASSERT_EQ(port.casts, std::vector<int>{61});
  EXPECT_FLOAT_EQ(slow.currentCD, 5.0f);
  EXPECT_FLOAT_EQ(quick.currentCD, 2.0f);
  // A naga slot still cooling down is skipped by touches.
  driver.tap(slotPoint(view, 0));
  EXPECT_EQ(port.casts.size(), 1u);
  run(2.1f);
  EXPECT_FLOAT_EQ(quick.currentCD, 0.0f);
  EXPECT_FLOAT_EQ(slow.currentCD, 5.0f);
  // The bar is free again, but a slot still cooling down stays grey though its mana is there.
  EXPECT_TRUE(greyed(view, view->getSkillSlots().at(0)));
  EXPECT_TRUE(usable(view->getSkillSlots().at(1)));
  driver.tap(slotPoint(view, 1));
  EXPECT_EQ(port.casts, (std::vector<int>{61, 62}));
  EXPECT_FLOAT_EQ(quick.currentCD, 2.0f) << "its own second is raised to two";
  // The slow one kept its own bar running: quick's use leaves it alone.
  EXPECT_FLOAT_EQ(slow.currentCD, 5.0f);
  run(3.1f);
  EXPECT_FLOAT_EQ(slow.currentCD, 0.0f);

  // Mana short: grey until the mana is there.
  port.mp = 9;
  run(2.1f);
  EXPECT_TRUE(greyed(view, view->getSkillSlots().at(0)));

  // The mana-loss reduction lowers the costs shown, truncated, and a full reduction shows 0.
  ValueMap table;
  for (const auto& [id, percent] : {std::pair{5000701, 25}, {5000702, 100}}) {
    ValueMap row;
    row["target_type"] = ValueVector{Value(335)};
    row["target_value"] = ValueVector{Value(0)};
    row["target_value2"] = ValueVector{Value(percent)};
    row["target_value3"] = ValueVector{Value(0)};
    table[std::to_string(id)] = row;
  }
  BuffTables::overrideTable(bufftables::tableForBuffId(5000701), table);
  VornBuffManager* buffs = VornBuffManager::getInstance();
  buffs->addBuff(5000701);
  view->refreshSkillCosts();
  EXPECT_EQ(view->getCostLabels().at(0)->getString(), "7") << "10 x 0.75";
  buffs->removeBuff(5000701, 0);
  buffs->addBuff(5000702);
  view->refreshSkillCosts();
  EXPECT_EQ(view->getCostLabels().at(0)->getString(), "0");
  buffs->resetForTests();
  BuffTables::clearOverrides();
}

TEST_F(BattleScreenTest, TouchingTheBannerTogglesThePanelAndTheChoiceIsKept)
{
  BattleLayer* view = show(makeMonster(5, 5));
  const Vec2 banner = view->getInfoBanner()->getPosition();
  driver.tap(banner);
  EXPECT_FALSE(DataController::getShowBattleInfo());
  run(0.3f);
  EXPECT_EQ(view->getInfoLayer()->getOpacity(), 0);
  view = show(makeMonster(5, 5));
  EXPECT_EQ(view->getInfoLayer()->getOpacity(), 0);
  driver.tap(view->getHpBarFrame()->getPosition());
  EXPECT_TRUE(DataController::getShowBattleInfo());
  run(0.3f);
  EXPECT_EQ(view->getInfoLayer()->getOpacity(), 255);
  // A touch on nothing does nothing.
  driver.tap(Vec2(5, win().height / 2));
  EXPECT_TRUE(DataController::getShowBattleInfo());
  EXPECT_TRUE(port.casts.empty());
}

TEST_F(BattleScreenTest, EscapeRunsItsGaugeOnceAndEndsTheView)
{
  learn({2001});
  BattleLayer* view = show(makeMonster(5, 5));
  const Vec2 button = view->getEscapeMenu()->getPosition();
  driver.tap(button);
  EXPECT_EQ(port.sounds, std::vector<int>{BattleLayer::kEscapeSound});
  EXPECT_EQ(port.escapesStarted, 1);
  EXPECT_TRUE(view->isEscaping());
  EXPECT_TRUE(view->getEscapeGauge()->isVisible());
  EXPECT_TRUE(greyed(view, view->getSkillSlots().at(0)));
  // Slots stay grey during the escape whatever the mana, and a second press does nothing.
  run(1.0f);
  EXPECT_TRUE(greyed(view, view->getSkillSlots().at(0)));
  driver.tap(button);
  EXPECT_EQ(port.escapesStarted, 1);
  EXPECT_EQ(port.sounds.size(), 1u);
  run(1.9f);
  EXPECT_EQ(port.escapesFinished, 0);
  EXPECT_EQ(BattleLayer::current(), view);
  run(0.2f);
  EXPECT_EQ(port.escapesFinished, 1);
  EXPECT_EQ(BattleLayer::current(), nullptr);
}

TEST_F(BattleScreenTest, AHeroThatDiesDuringTheGaugeDoesNotEscape)
{
  BattleLayer* view = show(makeMonster(5, 5));
  view->menuEscapeCallback();
  run(1.0f);
  port.alive = false;
  run(2.5f);
  EXPECT_EQ(port.escapesStarted, 1);
  EXPECT_EQ(port.escapesFinished, 0);
  EXPECT_EQ(view->getEscapeGauge()->getNumberOfRunningActions(), 0);
}

}  // namespace
