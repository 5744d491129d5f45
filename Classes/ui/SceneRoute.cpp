/*
 * Keeps the single scene maker and turns what it makes into a scene change; when it makes none,
 * the running scene stays.
 */
#include "ui/SceneRoute.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/base/Log.h"

namespace {

SceneRoute::Maker& installedMaker()
{
  // Built on first use, so install works even during another file's static initialisation.
  static SceneRoute::Maker maker;
  return maker;
}

}  // namespace

void SceneRoute::install(Maker maker) { installedMaker() = std::move(maker); }

cocos2d::Scene* SceneRoute::createLoadingScene(int loadingType)
{
  const Maker& maker = installedMaker();
  if (!maker) {
    cocos2d::log("scene route: no loading-screen maker is installed (type %d)", loadingType);
    return nullptr;
  }
  return maker(loadingType);
}

bool SceneRoute::goToLoading(int loadingType)
{
  cocos2d::Scene* scene = createLoadingScene(loadingType);
  if (!scene) {
    return false;
  }
  cocos2d::Director::getInstance()->replaceScene(scene);
  return true;
}
