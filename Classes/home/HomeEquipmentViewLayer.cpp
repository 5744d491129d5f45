/*
 * Supplies the equipment-specific parts of the rack screen built on HomeRackViewLayer: its ids and
 * texts, the card class, the lookup of displayed goods and the rows of the panel. Displayed goods
 * are looked up the same way here as in the cards, through EquipmentManager.
 */
#include "home/HomeEquipmentViewLayer.h"

#include "home/HomeEquipmentViewCell.h"
#include "home/HomeIds.h"
#include "home/HomeScreenKit.h"
#include "items/EquipmentData.h"
#include "items/EquipmentManager.h"

using namespace cocos2d;
namespace kit = HomeScreenKit;

const HomeRackViewLayer::Kind& HomeEquipmentViewLayer::kind()
{
  // Built on the first call and kept for the whole run, so the returned reference stays valid.
  static const Kind equipment{HomeIds::kEquipmentRack, 514003, 0.15f, 514005, 514007, 1000058, 1000059, 1000060, false};
  return equipment;
}

HomeEquipmentViewLayer* HomeEquipmentViewLayer::create()
{
  auto* view = new (std::nothrow) HomeEquipmentViewLayer();
  if (!view) return nullptr;
  view->setName("HomeEquipmentViewLayer");
  view->init(kind());
  view->autorelease();
  return view;
}

HomeRackViewCell* HomeEquipmentViewLayer::makeCard(HomeManager::RackPtr rack, HomeRackViewCell::Callback callback)
{
  return HomeEquipmentViewCell::create(std::move(rack), std::move(callback));
}

GoodsData* HomeEquipmentViewLayer::displayedGoods(int goodsId) const
{
  return EquipmentManager::getInstance()->findHomeDisplayGoods(goodsId);
}

// Adds one row per piece in ascending goods id, the map's order. title is filled from the first
// piece with a suit description, and only if it arrives empty.
void HomeEquipmentViewLayer::addPanelRows(Sprite* background, HomeEquipmentDisplayRackData& rack, std::string& title)
{
  // Indexed by part; the first two entries are null, so the range check from 2 to 6 below must
  // hold before a lookup.
  static const char* const kSilhouettes[] = {nullptr, nullptr, "ui_inside_helmet.png", "ui_inside_armor.png", "ui_inside_leg.png",
                                             "ui_inside_shoe.png", "ui_inside_gloves.png"};
  const Size bg = background->getContentSize();
  int row = 0;
  for (const auto& [goodsId, haveId] : rack.equipMap) {
    // The row is counted before goods can be skipped, so a skipped piece leaves a gap. On a
    // background 500 high the rows stand at 399, 323 and 247.
    const float y = bg.height - 101 - 76 * float(row++);
    GoodsData* displayed = displayedGoods(goodsId);
    // A piece that is not displayed still needs a name and a part for its row, so goods are
    // created from its id.
    GoodsData* goods = displayed ? displayed : EquipmentManager::getInstance()->createGoodsData(1, goodsId, true, true);
    if (!goods) continue;
    auto* equipment = dynamic_cast<EquipmentData*>(goods);
    if (title.empty() && equipment && !equipment->getSuitDes().empty()) title = kit::text(equipment->getSuitDes());
    const int part = goods->getPart();
    if (part >= 2 && part <= 6) {
      Sprite* silhouette = Sprite::createWithSpriteFrameName(kSilhouettes[part]);
      silhouette->setPosition(58, y);
      background->addChild(silhouette);
    }
    Label* name = kit::label(kit::kTextFont, goods->getName(), Color3B(57, 41, 10), 0.7f);
    name->setAnchorPoint(Vec2(0, 0.5f));
    name->setPosition(106, y);
    background->addChild(name);
    // Goes at the silhouette's own spot; a piece not on display shows the silhouette alone.
    if (displayed) addGoodsView(displayed, background, Vec2(58, y));
  }
}
