#include "dungeon/runtime/HeroRecords.h"

#include "dungeon/runtime/TreasureItemManager.h"
#include "hero/FashionManager.h"
#include "hero/PicturealbumManager.h"
#include "hero/AttributeStoneManager.h"
#include "hero/CompetenceManager.h"
#include "hero/EquipmentHeroSource.h"
#include "hero/HeroData.h"
#include "hero/HeroManager.h"
#include "hero/NagaSkillManager.h"
#include "hero/ZevuziDodOrazeru.h"
#include "monsters/MonsterManager.h"
#include "monsters/cards/MonsterCardManager.h"

#include "cocos2d/base/Log.h"

namespace HeroRecords {

void createTables()
{
  HeroManager::getInstance()->createTables();
  NagaSkillManager::getInstance()->createTables();
  ZevuziDodOrazeru::getInstance()->createRaceTable();
  MonsterManager::getInstance()->recreateMonsterTable();
  MonsterCardManager::getInstance()->createCardTable();
  FashionManager::createTable();
  (void)PicturealbumManager::createTable();
}

void installHooks()
{
  static const bool installed = [] {
    TreasureItemManager::getInstance()->setLuckSource([] {
      const HeroData* use = HeroManager::getInstance()->getUseData();
      return (use ? use->luck : 0) + HeroManager::getInstance()->getSources().buffs->getLuck();
    });
    AttributeStoneManager::installItemEffect();
    return true;
  }();
  (void)installed;
  // Every time: a caller may have replaced the hero's sources since.
  EquipmentHeroSource::install();
}

void loadForTown()
{
  installHooks();
  HeroManager* hero = HeroManager::getInstance();
  hero->setUseTempTable(false);
  hero->setWhriteToDb(true);
  NagaSkillManager* naga = NagaSkillManager::getInstance();
  naga->setUseTempTable(false);
  naga->setWhriteToDb(true);
  MonsterManager::getInstance()->loadMonsters();
  (void)MonsterCardManager::getInstance()->loadCardTable();
  ZevuziDodOrazeru::getInstance()->loadRaces();
  AttributeStoneManager::getInstance()->loadFromDb();
  hero->resetUseData(1, false);
  naga->updateData(1, false);
  CompetenceManager::getInstance()->refreshPrivileges();
  // Costumes and the album always live in their main tables, in town and in runs alike. The
  // costume list as the launch and a run's end build it, then the town's own step.
  (void)FashionManager::getInstance()->loadFashionData();
  (void)FashionManager::loadSavedRow(1);
  FashionManager::getInstance()->addOwnedEquipmentIds();
  (void)PicturealbumManager::loadSavedRow(1);
}


void leaveRun(int mode, bool keep)
{
  HeroManager* hero = HeroManager::getInstance();
  NagaSkillManager* naga = NagaSkillManager::getInstance();
  if (keep) {
    saveRun(mode);
  }
  hero->clearSkillAndRunes(mode);
  // A kept run's explorer is paid at its end: its hire stays in the copy until then, so a run
  // resumed after a kill on the way out still pays it.
  if (!keep) hero->resetHeroExplorer(mode);
  hero->setUseTempTable(false);
  hero->setWhriteToDb(true);
  naga->setUseTempTable(false);
  naga->setWhriteToDb(true);
  if (keep && (!hero->copyHeroTables(mode, true, false) || (mode != 2 && !naga->copyTables(mode, true, false)))) {
    cocos2d::log("hero records: the run copies could not be given back");
  }
}

void saveRun(int mode)
{
  HeroManager::getInstance()->saveInVornStatus(mode);
  if (!MonsterManager::getInstance()->saveMonsters(mode)) {
    cocos2d::log("monsters met: not saved");
  }
}

}  // namespace HeroRecords
