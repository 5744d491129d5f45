#pragma once

#include "ui/BaseLayer.h"

#include <string>

// Character creation until races and recruits exist: a name (typed or drawn from a list) and start.
class CreateCharacter : public BaseLayer {
 public:
  CREATE_FUNC(CreateCharacter);

  bool init() override;
  void nextName();
  // Stores the name, marks the character as created and leads to the town.
  void confirm();
  std::string getHeroName() const { return _name; }
  void setHeroName(const std::string& name);

 private:
  cocos2d::Label* _nameLabel = nullptr;
  std::string _name;
  size_t _nameIndex = 0;
};
