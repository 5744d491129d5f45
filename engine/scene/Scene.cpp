/*
 * Builds scenes sized to the window or to a given size; both factories return an autoreleased
 * scene, so a caller that wants to keep it must retain it.
 */
#include "scene/Scene.h"

#include "base/Director.h"

NS_CC_BEGIN

Scene::Scene()
{
  // The position places the lower-left corner, while the centred anchor remains the pivot for
  // scaling.
  _ignoreAnchorPointForPosition = true;
  setAnchorPoint(Vec2(0.5f, 0.5f));
}

Scene* Scene::create()
{
  auto* scene = new (std::nothrow) Scene();
  if (scene && scene->init()) {
    scene->autorelease();
    return scene;
  }
  delete scene;
  return nullptr;
}

Scene* Scene::createWithSize(const Size& size)
{
  auto* scene = new (std::nothrow) Scene();
  if (scene && scene->initWithSize(size)) {
    scene->autorelease();
    return scene;
  }
  delete scene;
  return nullptr;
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
