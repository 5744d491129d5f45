#pragma once

#include "cocos2d/base/Ref.h"

// A Ref that records its destruction, to check who keeps it alive.
class Probe : public cocos2d::Ref {
 public:
  explicit Probe(bool* alive) : _alive(alive) { *_alive = true; }
  ~Probe() override { *_alive = false; }

  // Autoreleased, like a create() result.
  static Probe* create(bool* alive)
  {
    auto* probe = new Probe(alive);
    probe->autorelease();
    return probe;
  }

 private:
  bool* _alive;
};
