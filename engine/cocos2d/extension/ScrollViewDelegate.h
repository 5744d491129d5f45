#pragma once

#include "cocos2d/base/Macros.h"

NS_CC_BEGIN
namespace extension {

class ScrollView;

// Told when a scroll view's content moves or zooms.
class ScrollViewDelegate {
 public:
  virtual ~ScrollViewDelegate() = default;
  virtual void scrollViewDidScroll(ScrollView* view) { CC_UNUSED_PARAM(view); }
  virtual void scrollViewDidZoom(ScrollView* view) { CC_UNUSED_PARAM(view); }
};

}  // namespace extension
NS_CC_END
