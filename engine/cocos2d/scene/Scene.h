#pragma once

#include "cocos2d/scene/Node.h"

NS_CC_BEGIN

// The root of a scene graph run by the Director. Sized to the window, anchored at its centre
// but positioned by its bottom left corner.
class Scene : public Node {
 public:
  static Scene* create();
  static Scene* createWithSize(const Size& size);

  bool init() override;
  virtual bool initWithSize(const Size& size);

  std::string getDescription() const override;

 protected:
  Scene();
};

NS_CC_END
