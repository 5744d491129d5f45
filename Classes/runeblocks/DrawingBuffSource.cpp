/*
 * Turns the drawings in effect into grants for the buff manager: install puts this source in front
 * of its features source, and activeDrawings builds the grants anew from DrawingManager at each
 * call.
 */
#include "runeblocks/DrawingBuffSource.h"

#include "battle/VornBuffManager.h"
#include "runeblocks/DrawingManager.h"

void DrawingBuffSource::install()
{
  static DrawingBuffSource* installed = nullptr;
  VornBuffManager* buffs = VornBuffManager::getInstance();
  // Without this comparison a repeated call would wrap the installed source in another one.
  if (installed != nullptr && &buffs->features() == installed) return;
  installed = new DrawingBuffSource(&buffs->features());
  buffs->setSources(BuffSourceSet{&buffs->equipment(), &buffs->heroData(), installed});
}

std::vector<DrawingGrant> DrawingBuffSource::activeDrawings() const
{
  std::vector<DrawingGrant> grants;
  for (const DrawingData* drawing : DrawingManager::getInstance()->getActiveDrawings()) {
    DrawingGrant grant;
    grant.buffs = drawing->blockBuffMap;
    grant.level = drawing->talentLevel;
    grant.levelBuffs = drawing->talentBuffMap;
    grant.effect423Ids = drawing->blockBuffIds;
    grants.push_back(std::move(grant));
  }
  return grants;
}
