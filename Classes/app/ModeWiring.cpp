#include "app/ModeWiring.h"

#include "modes/EndlessGameOverLayer.h"
#include "modes/EndlessLoginInformLayer.h"
#include "modes/SelectModeLayer.h"
#include "state/GameController.h"
#include "town/TownScreens.h"
#include "town/TownsRootLayer.h"
#include "town/TownsVornLayer.h"

#include "cocos2d.h"

namespace ModeWiring {

void install()
{
  TownsVornLayer::setModeSelectOpener([](GameModeInfer* infer) {
    TownsRootLayer* hub = TownsRootLayer::getInstance();
    if (!hub) return;
    if (SelectModeLayer* panel = SelectModeLayer::create(infer)) hub->addChild(panel, SelectModeLayer::kZOrder);
  });
  TownScreens::setOpener(TownScreen::GameOver, openGameOver);
}

void openGameOver()
{
  GameController* game = GameController::getInstance();
  if (game->getChooseVornMode() != 3 || !game->getNeedShowEndlessModeGameOver()) {
    TownScreens::notAvailable("dream settlement");
    return;
  }
  // The town opens it while it is built, before its scene runs.
  cocos2d::Node* host = TownsRootLayer::getInstance();
  if (!host) host = cocos2d::Director::getInstance()->getRunningScene();
  if (!host || host->getChildByName(EndlessGameOverLayer::kName)) return;
  if (EndlessGameOverLayer* over = EndlessGameOverLayer::create()) host->addChild(over, EndlessGameOverLayer::kZOrder);
}

void openEndlessEntry()
{
  cocos2d::Scene* scene = cocos2d::Director::getInstance()->getRunningScene();
  if (!scene) return;
  if (EndlessLoginInformLayer* entry = EndlessLoginInformLayer::create()) {
    scene->addChild(entry, EndlessLoginInformLayer::kZOrder);
  }
}

}  // namespace ModeWiring
