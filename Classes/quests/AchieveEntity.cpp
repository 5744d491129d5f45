/*
 * Allocates an achievement without throwing and returns it autoreleased, or null.
 */
#include "quests/AchieveEntity.h"

#include <new>

AchieveEntity* AchieveEntity::create()
{
  auto* entity = new (std::nothrow) AchieveEntity();
  if (entity) entity->autorelease();
  return entity;
}
