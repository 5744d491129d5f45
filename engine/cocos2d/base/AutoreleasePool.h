#pragma once

#include "cocos2d/base/Ref.h"

#include <string>
#include <vector>

NS_CC_BEGIN

// Holds one reference of each object handed to it until clear().
class AutoreleasePool {
 public:
  explicit AutoreleasePool(std::string name = "");
  ~AutoreleasePool();

  void addObject(Ref* object);
  // Releases every held reference; objects added while clearing wait for the next clear.
  void clear();
  bool contains(Ref* object) const;
  size_t size() const { return _managedObjects.size(); }

 private:
  std::vector<Ref*> _managedObjects;
  std::string _name;
};

// The stack of pools; the Director drains the bottom one at the end of every frame.
class PoolManager {
 public:
  static PoolManager* getInstance();
  static void destroyInstance();

  AutoreleasePool* getCurrentPool() const;
  bool isObjectInPools(Ref* object) const;

 private:
  friend class AutoreleasePool;
  PoolManager();
  ~PoolManager();
  void push(AutoreleasePool* pool);
  void pop();

  std::vector<AutoreleasePool*> _pools;
};

NS_CC_END
