/*
 * Compares the view's frame with two portrait sizes; without a view the answer is false.
 */
#include "ui/SharedApi.h"

#include "cocos2d.h"

USING_NS_CC;

bool SharedApi::IsIPad()
{
  GLView* view = Director::getInstance()->getOpenGLView();
  if (!view) return false;
  const Size frame = view->getFrameSize();
  return frame.equals(Size(768, 1024)) || frame.equals(Size(1536, 2048));
}
