#include "monsters/cards/TownCardEntry.h"

#include "monsters/cards/CardUi.h"
#include "monsters/cards/MonsterCardManager.h"
#include "monsters/cards/MonsterCardRootLayer.h"

#include "cocos2d.h"

USING_NS_CC;

namespace TownCardEntry {

void add(Node* town)
{
  const Size size = Director::getInstance()->getWinSize();
  auto* item = MenuItemLabel::create(Label::createWithBMFont("font_title.fnt", cardui::text("560001")),
                                     [](Ref*) { open(); });
  item->setName("CardBookButton");
  auto* menu = Menu::createWithItem(item);
  menu->setPosition(size.width / 2, size.height * 0.22f);
  town->addChild(menu);
}

void open()
{
  cardui::playTap();
  if (!MonsterCardManager::getInstance()->isUnlockCard()) {
    cardui::showMessage("560112");
    return;
  }
  cardui::addToRunningScene(MonsterCardRootLayer::create());
}

}  // namespace TownCardEntry
