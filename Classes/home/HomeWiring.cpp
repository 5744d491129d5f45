#include "home/HomeWiring.h"

#include "battle/ForwardingFeatureSource.h"
#include "battle/VornBuffManager.h"
#include "home/HeroHomeLayer.h"
#include "home/HeroHomeInTheRoomRootLayer.h"
#include "home/HeroHomeOutSideRoomRootLayer.h"
#include "home/RecordLayer.h"
#include "home/HomeScreenKit.h"
#include "home/HomeBuildLayer.h"
#include "home/HomeFurnitureViewLayer.h"
#include "home/HomeManager.h"
#include "home/HomeOutSideViewLayer.h"
#include "home/UnlockHeroHomeLayer.h"
#include "town/TownScreens.h"
#include "town/TownsBaseLayer.h"
#include "town/TownsRootLayer.h"

namespace {

// The buffs of the complete racks; every other feature is answered by the source it wraps.
class HomeBuffSource : public ForwardingFeatureSource {
 public:
  explicit HomeBuffSource(FeatureBuffSource* others) : ForwardingFeatureSource(others) {}
  std::vector<int> homeBuffIds() const override { return HomeManager::getInstance()->getShowAttributeIds(); }
};

// The outside frame's bodies; the decoration pages fall back to their first tab.
void installOutsideScreens()
{
  HeroHomeOutSideRoomRootLayer::Screens screens;
  screens.unlock = [](int view) -> cocos2d::Node* { return UnlockHeroHomeLayer::create(view); };
  screens.build = [](int kind) -> cocos2d::Node* { return HomeBuildLayer::create(kind); };
  screens.decoration = [](int item) -> cocos2d::Node* {
    return HomeOutSideViewLayer::create(item >= HomeIds::kHouseNumber && item <= HomeIds::kFence ? item : HomeIds::kHouseNumber);
  };
  screens.furniture = [](int item) -> cocos2d::Node* {
    return HomeFurnitureViewLayer::create(item >= HomeIds::kSofa && item <= HomeIds::kBed ? item : HomeIds::kSofa);
  };
  HeroHomeOutSideRoomRootLayer::setScreens(std::move(screens));
  // The room's racks and the record player open over the home scene.
  HeroHomeLayer::setScreens({[](int tab) { HomeScreenKit::addToScene(HeroHomeInTheRoomRootLayer::create(tab)); },
                             [] { HomeScreenKit::addToScene(RecordLayer::create()); }});
}

void installBuffSource()
{
  static HomeBuffSource* installed = nullptr;
  VornBuffManager* buffs = VornBuffManager::getInstance();
  if (installed != nullptr && &buffs->features() == installed) return;
  installed = new HomeBuffSource(&buffs->features());
  buffs->setSources(BuffSourceSet{&buffs->equipment(), &buffs->heroData(), installed});
}

TownsBaseLayer::HomeLooks looks()
{
  const HomeManager* home = HomeManager::getInstance();
  TownsBaseLayer::HomeLooks looks;
  looks.level = home->state().level;
  looks.dockHouseUnlocked = home->isUnlockDockHouse();
  for (int type = HomeIds::kHouseNumber; type <= HomeIds::kFence; ++type) {
    looks.entryLevel[type] = home->getEntryValue1(type);
    looks.entryStyle[type] = home->getEntryValue2(type);
  }
  return looks;
}

}  // namespace

namespace HomeWiring {

void install()
{
  installBuffSource();
  installOutsideScreens();
  TownsBaseLayer::setHomeSource(looks);
  // The pier's walk ends at the home's outside frame while the dock house is still to be built;
  // closing it walks the hero back.
  TownScreens::setOpener(TownScreen::HeroHome, [] {
    TownsRootLayer* town = TownsRootLayer::getInstance();
    if (!town) return;
    auto* frame = HeroHomeOutSideRoomRootLayer::create(TownsRootLayer::kPierHomeView, TownsRootLayer::kPierHomeItem, [] {
      if (TownsRootLayer* live = TownsRootLayer::getInstance()) live->exitPier();
    });
    if (frame) town->addChild(frame, TownsRootLayer::kHudZ);
  });
  TownsShopLayer::setHouseSource([] { return HomeManager::getInstance()->isUnlockHouse(); });
}

}  // namespace HomeWiring

void HomeWiring::addStreetScreens(TownsShopLayer::Screens& street)
{
  constexpr int kHomeZ = 999;
  const auto onRunningScene = [](cocos2d::Node* node) {
    cocos2d::Scene* scene = cocos2d::Director::getInstance()->getRunningScene();
    if (node && scene) scene->addChild(node, kHomeZ);
  };
  // The outside frames belong to the town; the home inside covers the whole scene.
  street.homeOutside = [](int part, int item) {
    TownsRootLayer* town = TownsRootLayer::getInstance();
    if (!town) return;
    if (auto* frame = HeroHomeOutSideRoomRootLayer::create(part, item, {})) town->addChild(frame, kHomeZ);
  };
  street.homeInside = [onRunningScene](TownsShopLayer::CloseCallback onClose) {
    // The racks are rebuilt from the goods owned now, weapons first.
    HomeManager* home = HomeManager::getInstance();
    home->refreshRackData(HomeIds::kWeaponRack);
    home->refreshRackData(HomeIds::kEquipmentRack);
    onRunningScene(HeroHomeLayer::create(std::move(onClose)));
  };
}
