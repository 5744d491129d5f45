/*
 * Builds scenes in two steps: the factories allocate without throwing and pass the object to
 * autoreleaseIfInit together with its init call, while init() forwards the Director's window size
 * to initWithSize(), which sets the content size.
 */
#include "cocos2d/scene/Scene.h"

#include "cocos2d/base/Director.h"

NS_CC_BEGIN

Scene::Scene()
{
  _ignoreAnchorPointForPosition = true;
  setAnchorPoint(Vec2(0.5f, 0.5f));
}

Scene* Scene::create()
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) Scene(), [](Scene* object) { return object->init(); });
}

Scene* Scene::createWithSize(const Size& size)
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) Scene(), [&](Scene* object) { return object->initWithSize(size); });
}

bool Scene::init()
{
  return initWithSize(Director::getInstance()->getWinSize());
}

bool Scene::initWithSize(const Size& size)
{
  setContentSize(size);
  return true;
}

std::string Scene::getDescription() const
{
  return "<Scene | tag = " + std::to_string(_tag) + ">";
}

NS_CC_END
