#pragma once

#include "cocos2d.h"

// One comic: its id and whether the player has collected it and not looked at it since.
class SubCartoonData : public cocos2d::Ref {
 public:
  static SubCartoonData* create()
  {
    auto* entry = new (std::nothrow) SubCartoonData();
    if (entry) entry->autorelease();
    return entry;
  }

  int getID() const { return _id; }
  void setID(int id) { _id = id; }
  bool isCollected() const { return _collected; }
  void setCollected(bool collected) { _collected = collected; }
  bool isNew() const { return _new; }
  void setNew(bool isNew) { _new = isNew; }

 private:
  SubCartoonData() = default;

  bool _collected = false;
  bool _new = false;
  int _id = 0;
};
