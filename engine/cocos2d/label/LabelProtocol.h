#pragma once

#include "cocos2d/base/Macros.h"

#include <string>

NS_CC_BEGIN

// Nodes that show a string (labels); MenuItemLabel talks to its label through it.
class LabelProtocol {
 public:
  virtual ~LabelProtocol() = default;
  virtual void setString(const std::string& label) = 0;
  virtual const std::string& getString() const = 0;
};

NS_CC_END
