/*
 * Adds worn-costume and picture-album buffs by wrapping the buff manager's features source and
 * putting the wrapper in its place.
 */
#include "hero/CollectionBuffSource.h"

#include "battle/VornBuffManager.h"
#include "hero/FashionManager.h"
#include "hero/PicturealbumManager.h"

void CollectionBuffSource::install()
{
  static CollectionBuffSource* installed = nullptr;
  VornBuffManager* buffs = VornBuffManager::getInstance();
  // Without this test a second call would wrap the wrapper itself.
  if (installed != nullptr && &buffs->features() == installed) return;
  installed = new CollectionBuffSource(&buffs->features());
  buffs->setSources(BuffSourceSet{&buffs->equipment(), &buffs->heroData(), installed});
}

std::vector<int> CollectionBuffSource::ownedFashionBuffIds() const { return FashionManager::getInstance()->wornBuffIds(); }

std::vector<int> CollectionBuffSource::albumBuffIds() const
{
  std::vector<int> ids;
  for (const PictureAlbumData* record : PicturealbumManager::getInstance()->albumList) {
    // A record with buffId 0 carries no buff and adds no entry.
    if (record->buffId != 0) ids.push_back(record->buffId);
  }
  return ids;
}
