/*
 * Builds three preview pages from fixed sample data with the game's own views. The battle page
 * swaps the global BattlePort for a sample one while it is on stage, and opens the battle view
 * from a timer so that the view finds the sample hero and pet. The buff page feeds the same buff
 * objects to two bars and a tips list, and the damage page repeats its numbers on timers. The
 * returned nodes have to be added to a running scene before their timers and actions advance.
 */
#include "actors/BattleGalleryPage.h"

#include "actors/DamageLayer.h"
#include "actors/MonsterBase.h"
#include "battle/BattleLayer.h"
#include "battle/BattlePort.h"
#include "battle/BuffData.h"
#include "battle/BuffLayer.h"
#include "battle/BuffTipsLayer.h"
#include "battle/SkillData.h"
#include "ui/LocalString.h"

USING_NS_CC;

namespace {

const int kSampleSkills[] = {2001, 2010, 2006};
const int kSampleBuffs[] = {5000101, 5000201, 5080027, 5090001, 5090002, 5090003};

// A hero with 20 mana (one skill too dear), and a pet with three skills and 2 of 5 beans.
class SamplePort : public BattlePort {
 public:
  SamplePort()
  {
    for (int id : kSampleSkills) {
      SkillData* skill = SkillData::create(id);
      // An id that yields no skill is skipped, so the list can hold fewer than three.
      if (!skill) continue;
      skill->setLevel(1);
      _skills.pushBack(skill);
    }
  }
  bool hasHero() const override { return true; }
  bool heroAlive() const override { return true; }
  int heroMp() const override { return 20; }
  int raceInUse() const override { return 0; }
  // The pointers are borrowed: _skills holds the references, so they are good for as long as this
  // port lives.
  std::vector<SkillData*> battleSkills() const override { return {_skills.begin(), _skills.end()}; }
  bool useSkill(int, bool, bool, bool) override { return true; }
  bool startEscape() override { return true; }
  bool finishEscape() override { return true; }
  int gameMode() const override { return 1; }
  std::optional<BattlePetInfo> battlePet() const override
  {
    BattlePetInfo pet;
    pet.petId = 101;
    pet.beans = 2;
    pet.maxBeans = 5;
    pet.skills = {{1, "icon_pet_skill_1.png", 1}, {2, "icon_pet_skill_2.png", 2}, {3, "icon_pet_skill_3.png", 3}};
    return pet;
  }
  void playSound(int) override {}

 private:
  Vector<SkillData*> _skills;
};

// Holds the sample port on stage only.
class PortHolder : public Node {
 public:
  CREATE_FUNC(PortHolder);
  void onEnter() override
  {
    _previous = BattlePort::installed();
    // Installed before Node::onEnter, so children entering with the page already meet the sample
    // port.
    BattlePort::install(&_port);
    Node::onEnter();
  }
  void onExit() override
  {
    Node::onExit();
    // The view goes while the sample port is still installed. Restoring the previous port first
    // would let the view be taken down against a port it was not opened with.
    BattleLayer::removeShown();
    BattlePort::install(_previous);
  }

 private:
  SamplePort _port;
  BattlePort* _previous = nullptr;
};

MonsterBase* sampleMonster()
{
  MonsterBase* monster = MonsterBase::create();
  monster->setMonsterName(__String::create(LocalString::getLocalString("740153")));
  monster->maxHp = 1000;
  monster->hp = 640;
  monster->atkMin = monster->fightAtkMin = 30;
  monster->atkMax = monster->fightAtkMax = 45;
  monster->defence = 12;
  monster->atk_fire = 20;
  monster->atk_dark = 8;
  monster->def_water = 15;
  monster->speed = 1.0f;
  monster->weakPoint = 2;
  monster->grade = 1;
  return monster;
}

}  // namespace

Node* BattleGalleryPage::createBattle()
{
  auto* page = PortHolder::create();
  // The timer starts to run once the page is on stage, and by then onEnter has installed the
  // sample port.
  page->scheduleOnce(
      [page](float) {
        BattleLayer* view = BattleLayer::showFor(page, sampleMonster());
        if (!view) return;
        for (int id : {5090001, 5090002}) view->getBuffBar()->addBuffIcon(makeBuff(id, true).get());
      },
      0.0f, "battle");
  return page;
}

Node* BattleGalleryPage::createBuffs()
{
  auto* page = Node::create();
  const Size win = Director::getInstance()->getWinSize();
  BuffTipsLayer::BuffList buffs;
  for (int id : kSampleBuffs) {
    BuffPtr buff = makeBuff(id, true);
    buff->stackCount = 2;
    buffs.push_back(buff);
  }
  buffs[1]->updown = 1;
  auto* left = BuffLayer::create(Size(200.0f, 0.0f), 1);
  left->setPosition(20.0f, win.height - 80.0f);
  auto* right = BuffLayer::create(Size(200.0f, 0.0f), 2);
  right->setPosition(win.width - 220.0f, win.height - 80.0f);
  for (const BuffPtr& buff : buffs) {
    left->addBuffIcon(buff.get());
    right->addBuffIcon(buff.get());
  }
  page->addChild(left);
  page->addChild(right);
  // Takes the first three of the six sample buffs; kSampleBuffs must keep at least three entries
  // or this range runs past the end.
  BuffTipsLayer::BuffList shown(buffs.begin(), buffs.begin() + 3);
  auto* tips = BuffTipsLayer::create(shown);
  tips->setPositionY(-60.0f);
  page->addChild(tips, 10);
  return page;
}

Node* BattleGalleryPage::createDamage()
{
  auto* page = Node::create();
  const Size win = Director::getInstance()->getWinSize();
  // One layer per type, each showing its number again every second.
  for (int type = 0; type <= 8; ++type) {
    DamageLayer* layer = DamageLayer::create();
    // The column is type % 3 and the row type / 3. Type 5 gets column 2 and row 1, which is 0.8 of
    // the width and 0.5 of the height.
    layer->setPosition(win.width * (0.2f + 0.3f * static_cast<float>(type % 3)),
                       win.height * (0.72f - 0.22f * static_cast<float>(type / 3)));
    page->addChild(layer);
    const int value = 100 + 37 * type;
    // The timer belongs to the layer it captures, so it cannot outlive it. Its first call comes
    // after the interval, hence the direct call below for the first number.
    layer->schedule([layer, type, value](float) { layer->showDamage(type, value); }, 0.8f, "sample");
    layer->showDamage(type, value);
  }
  return page;
}
