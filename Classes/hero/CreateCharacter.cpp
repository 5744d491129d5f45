#include "hero/CreateCharacter.h"

#include "actors/Hero.h"
#include "app/LoadingLayer.h"
#include "data/DataController.h"
#include "state/GameController.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"

USING_NS_CC;

namespace {
const char* const kNames[] = {"Aldric", "Brenna", "Corvin", "Dalia", "Edric", "Freya"};
}

bool CreateCharacter::init()
{
  if (!BaseLayer::init()) {
    return false;
  }
  _LAYER_ID = "CreateCharacter";
  setName("CreateCharacter");
  const Size size = Director::getInstance()->getWinSize();
  auto* title = Label::createWithBMFont("font_title.fnt", LocalString::getLocalString("730006"), TextHAlignment::CENTER);
  title->setPosition(size.width / 2, size.height * 0.75f);
  addChild(title);

  _nameLabel = Label::createWithBMFont("font_text_content.fnt", "", TextHAlignment::CENTER);
  _nameLabel->setName("HeroName");
  _nameLabel->setPosition(size.width / 2, size.height * 0.6f);
  addChild(_nameLabel);
  setHeroName(kNames[0]);
  // The new hero as it will look, above its name.
  if (Hero* look = Hero::createForDisplay()) {
    look->setName("CreationHero");
    look->setPosition(size.width / 2, size.height * 0.6f + 36);
    look->setScale(0.8f);
    addChild(look);
  }

  auto* another = MenuItemLabel::create(
      Label::createWithBMFont("font_text_content.fnt", LocalString::getLocalString("730007")),
      [this](Ref*) { nextName(); });
  another->setName("NextNameButton");
  auto* start = MenuItemLabel::create(Label::createWithBMFont("font_title.fnt", LocalString::getLocalString("730008")),
                                      [this](Ref*) { confirm(); });
  start->setName("ConfirmButton");
  auto* menu = Menu::create(another, start, nullptr);
  menu->alignItemsVerticallyWithPadding(40);
  // Between the start screen's notices, which show through the veil, and a tip rising from the centre.
  menu->setPosition(size.width / 2, size.height * 0.42f);
  addChild(menu);
  return true;
}

void CreateCharacter::setHeroName(const std::string& name)
{
  _name = name;
  _nameLabel->setString(name);
}

void CreateCharacter::nextName()
{
  _nameIndex = (_nameIndex + 1) % (sizeof(kNames) / sizeof(kNames[0]));
  setHeroName(kNames[_nameIndex]);
}

void CreateCharacter::confirm()
{
  if (_name.empty()) {
    return;
  }
  SoundController::PlaySoundWithType(140);
  DataController::setKTPlayUserNickName(_name);
  GameController::getInstance()->setIsCreateCharacter(true);
  Director::getInstance()->replaceScene(LoadingLayer::createScene(4));
}
