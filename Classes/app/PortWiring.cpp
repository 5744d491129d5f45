#include "app/PortWiring.h"

#include "actors/FightScene.h"
#include "actors/Hero.h"
#include "app/LoadingLayer.h"
#include "bag/HeroPanel.h"
#include "battle/BattlePort.h"
#include "battle/Skill.h"
#include "battle/SkillData.h"
#include "battle/VornBuffManager.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/model/TriggerObjectData.h"
#include "dungeon/runtime/ItemBarHero.h"
#include "dungeon/views/GameLayer.h"
#include "dungeon/views/GameUiLayer.h"
#include "hero/CreateCharacter.h"
#include "hero/HeroUserNode.h"
#include "hero/NagaSkillManager.h"
#include "items/EquipmentManager.h"
#include "items/EquipmentSuitData.h"
#include "monsters/cards/CardDrops.h"
#include "pets/PetManager.h"
#include "town/TownsRootLayer.h"
#include "ui/TipsLayer.h"

namespace {

constexpr int kTownLoading = 4;
constexpr int kHeroWaitsForPopup = 5;
constexpr int kHeroFree = 0;

// The battle screen's view of the dungeon hero and the battle pet on the floor.
class DungeonBattlePort : public BattlePort {
 public:
  bool hasHero() const override { return FightScene::hero() != nullptr; }
  bool heroAlive() const override { return FightScene::hero() && FightScene::hero()->isAlive(); }
  int heroMp() const override { return FightScene::hero() ? FightScene::hero()->getMp() : 0; }
  std::vector<SkillData*> battleSkills() const override
  {
    if (!FightScene::hero()) return BattlePort::battleSkills();
    const cocos2d::Vector<SkillData*> skills = FightScene::hero()->getBattleSkillArray();
    return {skills.begin(), skills.end()};
  }
  std::vector<BattleRaceSkill*> nagaSkills() const override
  {
    const std::vector<NagaSkillData*> active = NagaSkillManager::getInstance()->getActiveSkillArray();
    return {active.begin(), active.end()};
  }

  // The hero casts: true only when the skill really started (a refused cast spends nothing). The
  // bar's own free-cast mark is only shown: the hero's running suit decides whether a cast is free.
  bool useSkill(int skillId, bool fromBar, bool freeCast, bool /*barShowsFreeCast*/) override
  {
    Hero* hero = FightScene::hero();
    return hero && hero->useSkill(skillId, fromBar, freeCast);
  }
  bool startEscape() override { return FightScene::hero() && FightScene::hero()->startEscape(); }
  bool finishEscape() override { return FightScene::hero() && FightScene::hero()->finishEscape(); }
  void closeBattleView() override { FightScene::get().removeBattleLayer(); }

  // The battle pet with the hero on the floor, as the pet bar shows it.
  std::optional<BattlePetInfo> battlePet() const override
  {
    Pet* pet = PetManager::getInstance()->getBattlePet();
    if (!pet || !pet->getParent() || !pet->getPetData()) return std::nullopt;
    const PetData* data = pet->getPetData();
    BattlePetInfo info;
    info.petId = data->id;
    info.beans = data->skillBeans;
    info.maxBeans = data->beanLimit;
    info.energy = static_cast<float>(data->energy);
    info.energyCap = static_cast<float>(pet->getEnergyLimit());
    info.floraStateClear = pet->isFloraStateClear();
    for (PetSkillData* skill : pet->getActiveSkills()) {
      info.skills.push_back({skill->getSkillId(), skill->getIconName(), skill->getValues().skillCost, skill->isAllowedInFight()});
    }
    return info;
  }

  void usePetSkill(int skillId) override
  {
    Pet* pet = PetManager::getInstance()->getBattlePet();
    if (pet && pet->getParent()) (void)pet->useSkill(skillId, false);
  }
};

}  // namespace

namespace PortWiring {

void install()
{
  static DungeonBattlePort battle;
  BattlePort::install(&battle);
  VornBuffManager::getInstance()->setBuffBarHost([]() -> cocos2d::Node* { return GameLayer::getInstance(); });
  VornBuffManager::getInstance()->setTownBuffBarHost([]() -> BuffLayer* {
    TownsRootLayer* town = TownsRootLayer::getInstance();
    return town ? town->getHeroBuffBar() : nullptr;
  });
  // Goods dialogs take the dungeon's touch controls away; closing a dialog gives them back.
  TipsLayer::setControlSwitch([](bool enable) {
    GameLayer* dungeon = GameLayer::getInstance();
    GameUiLayer* hud = dungeon ? dungeon->getUiLayer() : nullptr;
    if (!hud) return;
    if (enable) hud->enableControl();
    else hud->disableControl();
  });

  // Saved running skills find their trigger objects and suits again.
  Skill::setSourceKind(Skill::kTriggerObjectSource,
                       {[](int id) -> cocos2d::Ref* { return MapManager::getInstance()->getTriggerObjectData(id); },
                        [](cocos2d::Ref* record) { return static_cast<TriggerObjectData*>(record)->id; }});
  Skill::setSourceKind(Skill::kSuitSource,
                       {[](int suitId) -> cocos2d::Ref* { return EquipmentManager::getInstance()->getEquipmentSuitData(suitId); },
                        [](cocos2d::Ref* suit) {
                          const auto* record = dynamic_cast<EquipmentSuitData*>(suit);
                          return record ? record->suitId : 0;
                        }});

  // A monster card's popup holds the hero; the item bar reads the floor again after it.
  CardDrops::setHeroHold([](bool waiting) {
    Hero* hero = FightScene::hero();
    if (waiting) {
      if (hero) hero->setStatus(kHeroWaitsForPopup);
      return;
    }
    if (hero) {
      hero->setStatus(kHeroFree);
      hero->runIdle();
    }
    itembar::refreshItems();
  });

  // The hero's screens: display heroes, the way from creation to the town, the town players'
  // details.
  Hero::installAsDisplayFigures();
  HeroPanel::installAsGoodsPanel();
  CreateCharacter::setTownLoading([] { return LoadingLayer::createScene(kTownLoading); });
  HeroUserNode::setDetailsHost([]() -> cocos2d::Node* {
    TownsRootLayer* town = TownsRootLayer::getInstance();
    if (town) town->lockTownTouches();
    return town;
  });
}

}  // namespace PortWiring
