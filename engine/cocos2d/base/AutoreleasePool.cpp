/*
 * Delays the release of objects until their pool is cleared, and keeps the pools on a stack. A
 * pool pushes itself when constructed and pops the top entry when destroyed, so pools must be
 * destroyed in reverse order of creation.
 */
#include "cocos2d/base/AutoreleasePool.h"

#include <algorithm>

NS_CC_BEGIN

AutoreleasePool::AutoreleasePool(std::string name) : _name(std::move(name))
{
  _managedObjects.reserve(150);
  PoolManager::getInstance()->push(this);
}

AutoreleasePool::~AutoreleasePool()
{
  clear();
  PoolManager::getInstance()->pop();
}

void AutoreleasePool::addObject(Ref* object)
{
  // No retain: the pool takes over an existing reference, and an object added twice is released
  // twice.
  _managedObjects.push_back(object);
}

void AutoreleasePool::clear()
{
  std::vector<Ref*> releasing;
  releasing.swap(_managedObjects);
  for (Ref* object : releasing) {
    object->release();
  }
}

bool AutoreleasePool::contains(Ref* object) const
{
  return std::find(_managedObjects.begin(), _managedObjects.end(), object) != _managedObjects.end();
}

namespace {
PoolManager* s_poolManager = nullptr;
}

PoolManager* PoolManager::getInstance()
{
  if (!s_poolManager) {
    // Set before the pool is built, because the pool's constructor calls getInstance() again and
    // would otherwise recurse without end.
    s_poolManager = new PoolManager();
    new AutoreleasePool("cocos2d autorelease pool");
  }
  return s_poolManager;
}

void PoolManager::destroyInstance()
{
  PoolManager* manager = s_poolManager;
  if (!manager) {
    return;
  }
  while (!manager->_pools.empty()) {
    // The destructor pops the pool, which ends the loop; it needs the instance pointer still set.
    delete manager->_pools.back();
  }
  s_poolManager = nullptr;
  delete manager;
}

PoolManager::PoolManager() = default;
PoolManager::~PoolManager() = default;

AutoreleasePool* PoolManager::getCurrentPool() const
{
  return _pools.back();
}

bool PoolManager::isObjectInPools(Ref* object) const
{
  return std::any_of(_pools.begin(), _pools.end(), [object](AutoreleasePool* pool) { return pool->contains(object); });
}

void PoolManager::push(AutoreleasePool* pool)
{
  _pools.push_back(pool);
}

void PoolManager::pop()
{
  _pools.pop_back();
}

NS_CC_END
