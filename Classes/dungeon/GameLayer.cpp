/*
 * Shows the current floor's depth with buttons to descend or return to town. descend() starts a
 * transition and sets _switching; enterNextFloor() then stores and shows the new floor, and
 * heroEnterFloor() clears the flag so that another descent can begin. _leaving is set once by
 * backToTown() and blocks both actions from then on.
 */
#include "dungeon/GameLayer.h"

#include "dungeon/GameControllerFloorState.h"
#include "dungeon/MapManager.h"

#include "app/LoadingLayer.h"
#include "app/SceneSwitchNode.h"
#include "dungeon/MapManager.h"
#include "state/GameController.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"

USING_NS_CC;

Scene* GameLayer::createScene()
{
  Scene* scene = Scene::create();
  // If the layer cannot be created, the scene is still returned, but empty.
  if (auto* layer = GameLayer::create()) {
    layer->setName("GameLayer");
    scene->addChild(layer);
  }
  return scene;
}

bool GameLayer::init()
{
  if (!BaseLayer::init()) {
    return false;
  }
  _LAYER_ID = "GameLayer";
  GameController::getInstance()->setLocation(2);
  // Floors of this run read the real game state and the developer configuration.
  MapManager::getInstance()->setGameState(GameControllerFloorState::shared());
  const Size size = Director::getInstance()->getWinSize();
  addChild(LayerColor::create(Color4B(28, 24, 36, 255)));

  _floorLabel = Label::createWithBMFont("font_title.fnt", "", TextHAlignment::CENTER);
  _floorLabel->setName("FloorLabel");
  _floorLabel->setPosition(size.width / 2, size.height * 0.7f);
  addChild(_floorLabel);
  // Needs the label created above, as it writes the text straight into it.
  refreshFloor();

  auto* down = MenuItemLabel::create(Label::createWithBMFont("font_title.fnt", LocalString::getLocalString("730004")),
                                     [this](Ref*) { descend(); });
  down->setName("DescendButton");
  auto* back = MenuItemLabel::create(Label::createWithBMFont("font_title.fnt", LocalString::getLocalString("730005")),
                                     [this](Ref*) { backToTown(); });
  back->setName("BackToTownButton");
  auto* menu = Menu::create(down, back, nullptr);
  menu->alignItemsVerticallyWithPadding(60);
  menu->setPosition(size.width / 2, size.height * 0.4f);
  addChild(menu);
  return true;
}

void GameLayer::refreshFloor()
{
  // The stored floor is a floor code; the player sees how deep it is.
  const int floor = MapManager::getFloorDepth(GameController::getInstance()->getCurrentFloor());
  // The localized text serves as a printf-style format, so each translation must take exactly one
  // int.
  _floorLabel->setString(StringUtils::format(LocalString::getLocalString("730003").c_str(), floor));
}

void GameLayer::descend()
{
  if (_leaving || _switching) {
    return;
  }
  SoundController::PlaySoundWithType(140);
  // The previous transition is looked up by name and dropped, so transitions do not pile up under
  // the layer.
  removeChildByName("SceneSwitchNode");
  auto* transition = SceneSwitchNode::create();
  // _switching is still false here, so a failed creation leaves the button usable.
  if (!transition) {
    return;
  }
  _switching = true;
  transition->setName("SceneSwitchNode");
  transition->setPosition(Director::getInstance()->getWinSize() / 2);
  addChild(transition, 998);
  transition->start();
  if (transition->getChildrenCount() == 0) {
    // No animation to play: change the floor at once.
    enterNextFloor();
    heroEnterFloor();
  }
}

void GameLayer::enterNextFloor()
{
  GameController* game = GameController::getInstance();
  game->setCurrentFloor(game->getCurrentFloor() + 1);
  // The label is filled from the stored floor, so the new floor has to be stored first.
  refreshFloor();
}

void GameLayer::heroEnterFloor()
{
  _switching = false;
}

void GameLayer::backToTown()
{
  // Only _leaving is checked: the player can go back to town even while a descent is under way.
  if (_leaving) {
    return;
  }
  _leaving = true;
  SoundController::PlaySoundWithType(140);
  Director::getInstance()->replaceScene(LoadingLayer::createScene(2));
}

void GameLayer::onKeyReleased(EventKeyboard::KeyCode keyCode, Event* /*event*/)
{
  if (keyCode == EventKeyboard::KeyCode::KEY_BACK) {
    backToTown();
  }
}
