/*
 * Specialises the rack list for weapons. create passes the fixed settings of kind() to the
 * inherited init, makeCard supplies the weapon cards, and addPanelRows fills the panel with the
 * slot and goods of the rack's first weapon.
 */
#include "home/HomeWeaponRackViewLayer.h"

#include "home/HomeIds.h"
#include "home/HomeWeaponRackViewCell.h"
#include "items/EquipmentManager.h"
#include "items/GoodsData.h"

using namespace cocos2d;

const HomeRackViewLayer::Kind& HomeWeaponRackViewLayer::kind()
{
  // Built once and kept for the whole run, so the returned reference stays valid.
  static const Kind weapons{HomeIds::kWeaponRack, 514004, 0.05f, 514006, 514008, 1000062, 1000063, 1000064, true};
  return weapons;
}

HomeWeaponRackViewLayer* HomeWeaponRackViewLayer::create()
{
  auto* view = new (std::nothrow) HomeWeaponRackViewLayer();
  if (!view) return nullptr;
  view->setName("HomeWeaponRackViewLayer");
  view->init(kind());
  view->autorelease();
  return view;
}

HomeRackViewCell* HomeWeaponRackViewLayer::makeCard(HomeManager::RackPtr rack, HomeRackViewCell::Callback callback)
{
  return HomeWeaponRackViewCell::create(std::move(rack), std::move(callback));
}

GoodsData* HomeWeaponRackViewLayer::displayedGoods(int goodsId) const
{
  return EquipmentManager::getInstance()->findRackEquipment(goodsId);
}

void HomeWeaponRackViewLayer::addPanelRows(Sprite* background, HomeEquipmentDisplayRackData& rack, std::string& title)
{
  // Both early returns leave title as the caller set it.
  if (rack.equipMap.empty()) return;
  const Size bg = background->getContentSize();
  const int goodsId = rack.equipMap.begin()->first;
  GoodsData* displayed = displayedGoods(goodsId);
  // A weapon not on display still needs goods for its name, so one is created from the id; the
  // slot below is then shown without a goods view.
  GoodsData* goods = displayed ? displayed : EquipmentManager::getInstance()->createGoodsData(1, goodsId, true, true);
  if (!goods) return;
  title = goods->getName();
  Sprite* slot = Sprite::createWithSpriteFrameName("ui_inside_weapon.png");
  slot->setPosition(bg.width / 2, bg.height - 133);
  background->addChild(slot);
  // Uses the same centre as the slot sprite, so the two positions must be changed together.
  if (displayed) addGoodsView(displayed, background, Vec2(bg.width / 2, bg.height - 133));
}
