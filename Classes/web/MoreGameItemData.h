#pragma once

#include "cocos2d/base/String.h"
#include "cocos2d/scene/Node.h"

#include <string>

// One entry of the recommended-games list.
class MoreGameItemData : public cocos2d::Node {
 public:
  static MoreGameItemData* create();
  ~MoreGameItemData() override;

  // Retains each text that is set; call once after setting them.
  void retainAllString();
  // The picture's file in the download folder. Downloaded pictures get a name of our own (a
  // digest of their address); built-in entries keep their bundle picture. Empty when a
  // downloaded picture is neither PNG nor JPEG.
  std::string getPictureFileName() const;

  static std::string textOf(const cocos2d::__String* text) { return text ? text->getCString() : std::string(); }

  int id = 0;
  int version = 0;
  int value = 0;
  cocos2d::__String* picname = nullptr;
  cocos2d::__String* downloadURL = nullptr;
  cocos2d::__String* picURL = nullptr;
  cocos2d::__String* identify = nullptr;
};
