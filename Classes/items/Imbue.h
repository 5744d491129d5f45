#pragma once

#include "cocos2d/base/Value.h"
#include "cocos2d/scene/Node.h"

#include <string>

// One imbue of an item: an attribute key with a level, a rate and a description. Potions keep the
// hit points and mana they restore in theirs.
class Imbue : public cocos2d::Node {
 public:
  // Null for an entry whose "im" is "-1".
  static Imbue* create(const cocos2d::ValueMap& entry);
  bool initWithDictionary(const cocos2d::ValueMap& entry);

  bool hasIm() const { return _hasIm; }
  const std::string& getIm() const { return _im; }
  const std::string& getDes() const { return _des; }
  int level = 0;
  int rate = 0;

 private:
  bool _hasIm = false;
  std::string _im;
  std::string _des;
};
