/*
 * Feeds the buffs of slotted stones to the buff manager by wrapping its current features source.
 */
#include "hero/StoneBuffSource.h"

#include "battle/VornBuffManager.h"
#include "hero/AttributeStoneManager.h"

void StoneBuffSource::install()
{
  static StoneBuffSource* installed = nullptr;
  VornBuffManager* buffs = VornBuffManager::getInstance();
  // Without this test, each further call would wrap the source once more.
  if (installed != nullptr && &buffs->features() == installed) return;
  installed = new StoneBuffSource(&buffs->features());
  buffs->setSources(BuffSourceSet{&buffs->equipment(), &buffs->heroData(), installed});
}

std::vector<BuffPtr> StoneBuffSource::attributeStoneBuffs() const
{
  std::vector<BuffPtr> list;
  for (const AttributeStoneData* stone : AttributeStoneManager::getInstance()->getSlottedStones()) {
    if (stone->buff) list.push_back(stone->buff);
  }
  return list;
}
