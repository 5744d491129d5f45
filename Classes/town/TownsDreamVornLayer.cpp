/*
 * Runs the dream entrance: it shows the chosen difficulty on a sign and turns area hits into the
 * stage select, the mode select, the shop or the portal. Touches arrive through the base's
 * listener; tapAreas first lets the base play its triggers and then picks a single action. The
 * portal plays a transition on the hub, and its end switches the chosen mode and has the hub build
 * the normal entrance in this one's place. From that moment this object must not be used.
 */
#include "town/TownsDreamVornLayer.h"

#include "data/DataController.h"
#include "hero/HeroManager.h"
#include "shop/DLShopLayer.h"
#include "state/GameController.h"
#include "town/TownNamePlate.h"
#include "town/TownScreens.h"
#include "town/TownsRootLayer.h"
#include "ui/SoundController.h"

#include "cocos2d/spine/SkeletonAnimation.h"

USING_NS_CC;

namespace {

constexpr int kTransitionTrack = 1;

// Kept in function statics, the openers outlive each building, so one installation serves those
// created later.
std::function<void()>& stageSelectOpener()
{
  static std::function<void()> opener;
  return opener;
}

std::function<void(GameModeInfer*)>& modeSelectOpener()
{
  static std::function<void(GameModeInfer*)> opener;
  return opener;
}

}  // namespace

void TownsDreamVornLayer::setStageSelectOpener(std::function<void()> opener) { stageSelectOpener() = std::move(opener); }

void TownsDreamVornLayer::setModeSelectOpener(std::function<void(GameModeInfer*)> opener)
{
  modeSelectOpener() = std::move(opener);
}

// For a language not listed the result is null, and refreshDifficultySign then leaves the sign
// alone.
const char* TownsDreamVornLayer::levelSignFormat(int language)
{
  switch (language) {
    case 0: return "dreamvorn-level%d_en";
    case 1: return "dreamvorn-level%d_cn";
    case 2: return "dreamvorn-level%d_ft";
    case 5: return "dreamvorn-level%d_de";
    case 8: return "dreamvorn-level%d_ru";
    case 9: return "dreamvorn-level%d_kr";
    case 10: return "dreamvorn-level%d_jp";
    default: return nullptr;
  }
}

TownsDreamVornLayer::TownsDreamVornLayer(ClickHandler onClick) : TownsBuildingLayer(Kind::DreamVorn, std::move(onClick))
{
  // Replaces what the base constructor took from the DreamVorn table row. It has to happen here
  // because init already loads these files.
  _skeletonFile = "camp_dreamvorn.json";
  _atlasFile = "camp_dreamvorn.atlas";
  _defaultCount = 3;
  _beginCount = 3;
  _boundCount = 4;
  _onceBoundCount = 1;
  _layerName = "TownsDreamVornLayer";
}

TownsDreamVornLayer* TownsDreamVornLayer::create(ClickHandler onClick)
{
  auto* layer = new (std::nothrow) TownsDreamVornLayer(std::move(onClick));
  if (layer && layer->init()) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

bool TownsDreamVornLayer::init()
{
  // The table-made base registers the touch listener that reaches the handlers below.
  if (!TownsBuildingLayer::init()) return false;
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("dreamvorn_sheet.plist");
  // Without a skeleton the layer still counts as created, but gets no sign, edge or name plates.
  if (!_skeleton) return true;
  _skeleton->setTag(0);
  // Sets a sign without a language suffix first, which remains when the language has no format.
  // For difficulty 3 this is "dreamvorn-level3", and language 1 then turns it into
  // "dreamvorn-level3_cn" if the chosen mode's difficulty is also 3.
  setSign(StringUtils::format("dreamvorn-level%d", GameController::getInstance()->getChooseDifficulty(kDreamMode)));
  _edge = spine::SkeletonAnimation::createWithFile("camp_dreamvorn_edge.json", "camp_dreamvorn_edge.atlas", 1);
  if (_edge) {
    _edge->setName("DreamVornEdge");
    if (_edge->findAnimation("idle")) _edge->setAnimation(0, "idle", true);
    // The edge becomes a sibling of the skeleton, one z-order higher, so it draws over the
    // building.
    _skeleton->getParent()->addChild(_edge, _skeleton->getLocalZOrder() + 1);
  }
  refreshDifficultySign();
  _skeleton->update(0);
  if (!npcNameId1.empty()) TownNamePlate::addAtBone(this, _skeleton, "npc_name_node_1", npcNameId1, "299810");
  if (!npcNameId2.empty()) TownNamePlate::addAtBone(this, _skeleton, "npc_name_node_2", npcNameId2, "299803");
  return true;
}

void TownsDreamVornLayer::setSign(const std::string& attachment)
{
  if (!_skeleton) return;
  _skeleton->setAttachment(kSignSlot, attachment);
  // Remembered only when a skeleton took the sign, so getSignAttachment stays empty without one.
  _signAttachment = attachment;
}

void TownsDreamVornLayer::refreshDifficultySign()
{
  GameController* game = GameController::getInstance();
  const int difficulty = game->getChooseDifficulty(game->getChooseVornMode());
  const char* format = levelSignFormat(GameController::getLanguage());
  if (!format) return;
  setSign(StringUtils::format(format, difficulty));
}

void TownsDreamVornLayer::onTouchEnded(Touch* touch, Event* /*event*/)
{
  if (isMoved()) return;
  tapAreas(convertToNodeSpace(touch->getLocation()));
}

void TownsDreamVornLayer::tapAreas(const Vec2& point)
{
  // Here onBoundClick is empty, so tapAt merely plays triggers and spends the one-shot area; the
  // actions are chosen below.
  tapAt(point);
  if (isMoved() || !_skeleton) return;
  if (DataController::getIsCrash()) return;
  const auto hit = [&](const char* name) {
    const Rect box = boundBox(name);
    return box.size.width > 0 && box.containsPoint(point);
  };
  TownsRootLayer* hub = TownsRootLayer::getInstance();
  // Unlike tapAt, this chain acts on one area at most. Where boxes overlap the earlier test wins:
  // a point in both bound_4 and bound_3 does not open the shop.
  if (hit("bound_1")) {
    if (stageSelectOpener()) {
      stageSelectOpener()();
    } else {
      TownScreens::notAvailable("dream stage select");
    }
  } else if (hit("bound_2")) {
    if (modeSelectOpener()) {
      // The building passes itself as GameModeInfer, through which the select can call
      // refreshDifficultySign after a change.
      modeSelectOpener()(this);
    } else {
      TownScreens::notAvailable("mode select");
    }
  } else if (hit("bound_01")) {
    startPortal();
  } else if (hit("bound_4")) {
    // Only the building's trigger animation.
  } else if (hit("bound_3")) {
    if (!hub) return;
    if (DLShopLayer* shop = DLShopLayer::create()) {
      hub->addChild(shop, kScreenZ);
      shop->setRemoveOnHide(true);
    }
  }
}

void TownsDreamVornLayer::startPortal()
{
  TownsRootLayer* hub = TownsRootLayer::getInstance();
  if (!hub) return;
  SoundController::PlaySoundWithType(kPortalSound);
  auto* effect = spine::SkeletonAnimation::createWithFile("fx_translate.json", "fx_translate.atlas", 1);
  if (!effect) return;
  effect->setName("PortalTransition");
  effect->setPosition(Director::getInstance()->getWinSize().width / 2, -450);
  // The blocker is tied to the effect node, so it swallows touches during the transition and goes
  // away with the effect.
  auto* blocker = EventListenerTouchOneByOne::create();
  blocker->setSwallowTouches(true);
  blocker->onTouchBegan = [](Touch*, Event*) { return true; };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(blocker, effect);
  // The listener hears completions from any track, hence the test. It captures the effect and not
  // this, since the building is replaced before the callback ends.
  effect->setCompleteListener([effect](int track, int) {
    if (track != kTransitionTrack) return;
    effect->setCompleteListener(nullptr);
    TownsRootLayer* root = TownsRootLayer::getInstance();
    if (root) {
      if (Node* fish = root->getChildByName("TownFishMenu")) {
        // Below level 2 the fish menu keeps its present visibility, while the task arrow is shown
        // regardless of level.
        if (HeroManager::getInstance()->nowLevel >= kFishingLevel) fish->setVisible(true);
      }
      if (Node* arrow = root->getChildByName("TaskArrow")) arrow->setVisible(true);
    }
    // The mode is stored before the hub rebuilds, so whatever reads it during the rebuild already
    // finds the normal one.
    GameController::getInstance()->setChooseVornMode(kNormalMode);
    // Removal runs as an action on a later tick, so the effect is not destroyed inside its own
    // callback.
    effect->runAction(RemoveSelf::create());
    // The hub replaces this building: nothing of it is touched after this call.
    if (root) root->createVornScene(kNormalMode, true);
    // The event carries a pointer to this value; being static, it stays valid even if a listener
    // keeps the pointer.
    static int kTownsTask = 1;
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("CHANGE_TOWNS_TASK_EVENT", &kTownsTask);
  });
  effect->setAnimation(kTransitionTrack, "appear_1", false);
  hub->addChild(effect, kScreenZ);
}

void TownsDreamVornLayer::animBeginDuring() { TownsBaseLayer::animBeginDuring(); }

void TownsDreamVornLayer::animStop()
{
  // Detaches just the Spine event callback; the animations go on playing.
  if (_skeleton) _skeleton->setEventListener(nullptr);
}
