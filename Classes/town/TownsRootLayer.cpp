#include "town/TownsRootLayer.h"

#include "app/HealthNotices.h"
#include "app/LoadingLayer.h"
#include "app/UpdatePrompt.h"
#include "data/DataController.h"
#include "dungeon/MapManager.h"
#include "monsters/cards/TownCardEntry.h"
#include "state/GameController.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"

USING_NS_CC;

Scene* TownsRootLayer::createScene()
{
  Scene* scene = Scene::create();
  if (auto* layer = TownsRootLayer::create()) {
    layer->setTag(kTag);
    layer->setName("TownsRootLayer");
    scene->addChild(layer);
  }
  return scene;
}

bool TownsRootLayer::init()
{
  if (!BaseLayer::init()) {
    return false;
  }
  _LAYER_ID = "TownsRootLayer";
  GameController* game = GameController::getInstance();
  game->setLocation(1);
  const Size size = Director::getInstance()->getWinSize();
  addChild(LayerColor::create(Color4B(46, 64, 38, 255)));

  auto* title = Label::createWithBMFont("font_title.fnt", LocalString::getLocalString("730001"), TextHAlignment::CENTER);
  title->setPosition(size.width / 2, size.height * 0.8f);
  addChild(title);

  const std::string name = DataController::getKTPlayUserNickName();
  const std::string status = name + "\n" +
                             StringUtils::format(LocalString::getLocalString("730009").c_str(), game->getGold(1)) +
                             "\n" +
                             StringUtils::format(LocalString::getLocalString("730003").c_str(),
                                                 MapManager::getFloorDepth(game->getCurrentFloor()));
  auto* info = Label::createWithBMFont("font_text_content.fnt", status, TextHAlignment::CENTER);
  info->setName("TownStatus");
  info->setPosition(size.width / 2, size.height * 0.62f);
  addChild(info);

  auto* enter = MenuItemLabel::create(
      Label::createWithBMFont("font_title.fnt", LocalString::getLocalString("730002")), [this](Ref*) { enterDungeon(); });
  enter->setName("EnterDungeonButton");
  auto* menu = Menu::createWithItem(enter);
  menu->setPosition(size.width / 2, size.height * 0.35f);
  addChild(menu);
  TownCardEntry::add(this);
  return true;
}

void TownsRootLayer::onEnterTransitionDidFinish()
{
  BaseLayer::onEnterTransitionDidFinish();
  UpdatePrompt::getInstance()->judgeUpdateVersion(false);
  HealthNotices::getInstance()->showViolationTips();
}

void TownsRootLayer::showPage(int page)
{
  _page = page;
}

void TownsRootLayer::enterDungeon()
{
  SoundController::PlaySoundWithType(140);
  Director::getInstance()->replaceScene(LoadingLayer::createScene(1));
}

void TownsRootLayer::onKeyReleased(EventKeyboard::KeyCode keyCode, Event* /*event*/)
{
  if (keyCode == EventKeyboard::KeyCode::KEY_BACK) {
    Director::getInstance()->replaceScene(LoadingLayer::createScene(5));
  }
}
