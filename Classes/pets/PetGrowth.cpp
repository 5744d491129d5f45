// The pet's experience and levels, its worn suits, pet 110's share of the hero's attack and the
// equipment preview.
#include "pets/Pet.h"

#include "actors/FightScene.h"
#include "actors/HeroStatusBar.h"
#include "actors/Hero.h"
#include "hero/HeroManager.h"
#include "hero/ZevuziDodOrazeru.h"
#include "items/EquipmentData.h"
#include "items/EquipmentManager.h"
#include "pets/PetManager.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"

#include "cocos2d/action/DelayTime.h"
#include "cocos2d/action/RemoveSelf.h"
#include "cocos2d/action/Sequence.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/spine/SkeletonAnimation.h"

#include <climits>

namespace {

// Bounds the loop in checkLevelUp, which would otherwise not end if a level's cost came back as
// zero.
constexpr int kMaxLevelsPerGain = 101;
constexpr int kSharingPet = 110;
constexpr int kShareSkill = 1105;
constexpr int kWerewolfRace = 4;
constexpr int kLevelUpSound = 110;

}  // namespace

// Returns false and changes nothing for a gain of zero or less, a missing record or hero, or a pet
// already at the hero's level or above. Otherwise the gain counts and the result is true even if
// saving fails, which is only logged.
bool Pet::addExp(int amount)
{
  if (amount <= 0 || !_petData || !FightScene::hero()) return false;
  if (_petData->nowLevel >= HeroManager::getInstance()->nowLevel) return false;
  // The sum is made in 64 bits and capped: 2,000,000,000 plus 500,000,000 is stored as
  // 2,147,483,647 instead of overflowing.
  _petData->nowExp = static_cast<int>(std::min<long long>(INT_MAX, static_cast<long long>(_petData->nowExp) + amount));
  if (_petData->nowExp >= PetData::getLevelUpExp(_petData->nowLevel + 1)) checkLevelUp();
  if (!PetManager::getInstance()->savePetById(getPetId(), false)) cocos2d::log("pets: pet %d not saved", getPetId());
  HeroStatusBar::get().refreshXp();
  return true;
}

// Experience is kept as progress within the current level, so each step pays its cost and carries
// the rest over. If the next two levels cost 100 and 120, a pet holding 250 rises two levels and
// keeps 30, provided the third costs more than that.
void Pet::checkLevelUp()
{
  if (!_petData) return;
  const int start = _petData->nowLevel;
  int level = start;
  for (int steps = 0; steps < kMaxLevelsPerGain; ++steps) {
    const int need = PetData::getLevelUpExp(level + 1);
    if (_petData->nowExp < need) break;
    _petData->nowExp -= need;
    ++level;
  }
  // Applied even when no level was gained; the sound, the effect and the refresh follow only a
  // real rise.
  PetData::applyLevel(_petData, level);
  if (level <= start) return;
  (void)SoundController::PlaySoundWithType(kLevelUpSound);
  runLevelUpBuff();
  refreshData();
}

void Pet::runLevelUpBuff()
{
  spine::SkeletonAnimation* effect =
      spine::SkeletonAnimation::createWithFile("fx_buff_levelup.json", "fx_hero_buff_leveup.atlas", _baseScale);
  if (!effect) return;
  spine::spTrackEntry* entry = effect->setAnimation(1, "fx_buff_levelup", false);
  (void)effect->setSkin(LocalString::getSuffixPath() == "zh" ? "2" : "1");
  addChild(effect, 2);
  // The effect removes itself: the pet stops its own actions when it dies or revives.
  const float end = entry ? entry->endTime : 0.0f;
  effect->runAction(cocos2d::Sequence::create(cocos2d::DelayTime::create(end), cocos2d::RemoveSelf::create(), nullptr));
}

cocos2d::Vector<EquipmentSuitData*> Pet::collectSuits() const
{
  // Each suit counts once, from its first worn piece.
  return EquipmentManager::getInstance()->getActiveSuitRecords(getPetId());
}

void Pet::refreshSuits() { setSuits(collectSuits()); }

void Pet::applyHeroAttackShare()
{
  Hero* hero = FightScene::hero();
  if (!_petData || _petData->id != kSharingPet || !hero) return;
  const RaceData* race = ZevuziDodOrazeru::getInstance()->getSetOffRace();
  for (PetSkillData* skill : _petData->skills) {
    if (skill->getSkillId() != kShareSkill || skill->getLevel() <= 0) continue;
    // Having no race record counts as any other race and takes the first value. The value is a
    // percentage, cut to a whole number below: 25 with a hero attack of 90 gives 22.
    const int v = race && race->race == kWerewolfRace ? skill->value(2) : skill->value(1);
    const float r = static_cast<float>(v) / 100.0f;
    BaseData* share = BaseData::create();
    share->atk_min = static_cast<int>(static_cast<float>(hero->useDataValue(&BaseData::atk_min)) * r);
    share->atk_max = static_cast<int>(static_cast<float>(hero->useDataValue(&BaseData::atk_max)) * r);
    _petData->addOneData(share, 1.0f);
  }
}

// Builds a separate record that shares only the id with the pet's own, so trying on a piece leaves
// the real record out of it. Null means that the goods are not pet equipment or that the pet has
// no record.
PetData* Pet::createPreviewData(GoodsData* goods) const
{
  auto* equipment = dynamic_cast<EquipmentData*>(goods);
  if (!equipment || !equipment->isPetEquipment() || !_petData) return nullptr;
  PetData* preview = PetData::create();
  preview->id = _petData->id;
  PetManager::getInstance()->buildPetAttributes(_petData->id, preview, equipment, false);
  return preview;
}
