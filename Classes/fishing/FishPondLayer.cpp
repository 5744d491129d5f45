/*
 * Puts the fishing screen over the game and turns taps and button presses into steps of the
 * attempt kept by FishManager. Presses go from onFishButton through checkCanFish to setFishType,
 * and poses, splashes and rewards are chosen by the manager's state and award fields. Delayed
 * steps run as actions on the layer, so stopping the layer's actions also cancels them. show and
 * hide slide the panels, and the exit callback runs once after hide, whether the slide-out ends or
 * the layer is removed before that.
 */
#include "fishing/FishPondLayer.h"

#include "actors/Hero.h"
#include "data/DataController.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/model/TileData.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/views/GameItemLayer.h"
#include "dungeon/views/GameLayer.h"
#include "fishing/FishTipsLayer.h"
#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "shop/RedeemManageLayer.h"
#include "town/NPCNode.h"
#include "ui/AUtils.h"
#include "ui/GuideHooks.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"
#include "web/ActivityData.h"

#include "cocos2d.h"
#include "cocos2d/spine/SkeletonAnimation.h"

USING_NS_CC;

namespace {

constexpr const char* kSheets[] = {"ui_fish.plist", "ui_hero_fish.plist", "ui_explore.plist"};
constexpr int kButtonZ = 999;
constexpr int kCloudZ = 998;
constexpr float kStripFade = 0.5f;
constexpr float kTownDuration = 0.5f;
constexpr float kDungeonDuration = 0.3f;
constexpr float kPanelSwap = 0.5f;
constexpr float kLaterSound = 0.3f;
constexpr float kRemoveAfter = 0.01f;
const Color3B kTipColour(42, 28, 11);

Hero* hero() { return GameLogic::getInstance()->getHero(); }

FishManager* fish() { return FishManager::getInstance(); }

void playRandomSplashSound()
{
  SoundController::PlaySoundWithType(AUtils::getRandomInt(FishPondLayer::kFirstSplashSound, FishPondLayer::kLastSplashSound));
}

}  // namespace

float FishPondLayer::placeDuration() { return FishManager::inDungeon() ? kDungeonDuration : kTownDuration; }

FishPondLayer* FishPondLayer::create(std::function<void()> exitCallback)
{
  auto* layer = new (std::nothrow) FishPondLayer();
  if (layer && layer->init(std::move(exitCallback))) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

// The sheets must be loaded before init, which builds its sprites by frame name.
FishPondLayer::FishPondLayer()
{
  for (const char* sheet : kSheets) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
}

FishPondLayer::~FishPondLayer()
{
  for (EventListenerCustom* listener : fishListeners) {
    if (listener) _eventDispatcher->removeEventListener(listener);
  }
  SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("ui_hero_fish.plist");
  SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("ui_explore.plist");
}

bool FishPondLayer::init(std::function<void()> exit)
{
  if (!SlideInUILayer::init()) return false;
  exitCallback = std::move(exit);
  // A screen closed mid-attempt left its state behind; every screen starts with none.
  fish()->resetState();
  auto* touch = EventListenerTouchOneByOne::create();
  // onTouchBegan claims each touch, so with swallowing on, nodes below the screen get none. The
  // menu is a child drawn above the layer and is asked first.
  touch->setSwallowTouches(true);
  touch->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
  touch->onTouchMoved = [](Touch*, Event*) {};
  touch->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t); };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(touch, this);
  createFishMenu();
  initFishListener();
  const Size win = Director::getInstance()->getWinSize();
  blackBackground = Sprite::createWithSpriteFrameName("ui_fish_bg_black.png");
  blackBackground->setAnchorPoint(Vec2(0.5f, 1));
  blackBackground->setPosition(win.width / 2, win.height + 100);
  blackBackground->setOpacity(0);
  blackBackground->runAction(FadeTo::create(kStripFade, 255));
  addChild(blackBackground, -1);
  fish()->refreshFishNumber();
  createClouds();
  return true;
}

// A repeated call replaces the old menu. The new one stays disabled until it is fully visible: it
// waits d seconds and fades in for another d, so 1 second in town and 0.6 in the dungeon.
void FishPondLayer::createFishMenu()
{
  if (fishMenu) {
    fishMenu->removeFromParent();
    fishMenu = nullptr;
  }
  const Size win = Director::getInstance()->getWinSize();
  Sprite* normal = Sprite::createWithSpriteFrameName("ui_fish_btn_box.png");
  Sprite* selected = Sprite::createWithSpriteFrameName("ui_fish_btn_box.png");
  normal->setCascadeOpacityEnabled(true);
  selected->setCascadeOpacityEnabled(true);
  selected->setScale(1.1f);
  const Size size = normal->getContentSize();
  const Size big = selected->getBoundingBox().size;
  // Shifts the enlarged image by half the difference in size so that it grows around the button's
  // centre: 100 wide becomes 110, which gives x = -5.
  selected->setPosition((size.width - big.width) / 2, (size.height - big.height) / 2);
  selected->setAnchorPoint(Vec2::ZERO);
  fishButton = MenuItemSprite::create(normal, selected, [this](Ref*) { onFishButton(); });
  fishButton->setName("FishPondButton");
  for (Sprite* image : {normal, selected}) {
    Sprite* bait = Sprite::createWithSpriteFrameName("ui_fish_btn_bait.png");
    bait->setPosition(size.width / 2, size.height / 2);
    image->addChild(bait);
  }
  fishButton->setCascadeOpacityEnabled(true);
  fishMenu = Menu::createWithItem(fishButton);
  fishMenu->setName(kMenuName);
  fishMenu->setCascadeOpacityEnabled(true);
  // The safe area's bottom is added to keep the button clear of the screen parts the device
  // reserves.
  fishMenu->setPosition(win.width / 2, size.height / 2 + 33 + Director::getInstance()->getSafeAreaRect().origin.y);
  fishMenu->setOpacity(0);
  addChild(fishMenu, kButtonZ);
  fishMenu->setEnabled(false);
  fishButton->setEnabled(false);
  const float d = placeDuration();
  fishMenu->runAction(Sequence::create(DelayTime::create(d), FadeTo::create(d, 255), CallFunc::create([this] {
                                         fishMenu->setEnabled(true);
                                         fishButton->setEnabled(true);
                                         GuideHooks::showNoviceGuide(kButtonGuide, fishMenu->getPosition(), [] {});
                                       }),
                                       nullptr));
}

// The clouds start transparent outside the lower corners and move in. One that fails to load stays
// null, which cloudMoveIn, cloudMoveOut and hide allow for.
void FishPondLayer::createClouds()
{
  const Size win = Director::getInstance()->getWinSize();
  leftCloud = spine::SkeletonAnimation::createWithFile("fish_cloud1.json", "fish_cloud1.atlas", 1);
  rightCloud = spine::SkeletonAnimation::createWithFile("fish_cloud2.json", "fish_cloud2.atlas", 1);
  if (leftCloud) {
    leftCloud->setAnimation(0, "idle", true);
    leftCloud->setOpacity(0);
    leftCloud->setAnchorPoint(Vec2::ZERO);
    leftCloud->setPosition(-100, -100);
    addChild(leftCloud, kCloudZ);
    cloudMoveIn(leftCloud, Vec2(80, 150));
  }
  if (rightCloud) {
    rightCloud->setAnimation(0, "idle", true);
    rightCloud->setOpacity(0);
    rightCloud->setAnchorPoint(Vec2(1, 0));
    rightCloud->setPosition(win.width + 100, -100);
    addChild(rightCloud, kCloudZ);
    cloudMoveIn(rightCloud, Vec2(win.width - 80, 185));
  }
}

void FishPondLayer::cloudMoveIn(Node* cloud, const Vec2& target)
{
  if (!cloud) return;
  const float d = placeDuration();
  // EaseIn's second argument is an exponent, not a time. With the town's 0.5, a quarter of the
  // time covers 0.25^0.5 = half the way, so the cloud slows as it arrives.
  cloud->runAction(Spawn::create(EaseIn::create(MoveTo::create(d, target), d), FadeTo::create(d, 255), nullptr));
}

void FishPondLayer::cloudMoveOut(Node* cloud, const Vec2& target)
{
  if (!cloud) return;
  const float d = placeDuration();
  cloud->runAction(Spawn::create(EaseOut::create(MoveTo::create(d, target), d), FadeTo::create(d, 0), nullptr));
}

// Only the top has a panel; the other directions give null.
Node* FishPondLayer::createNodeAtDirection(UIDirection direction)
{
  if (direction != UIDirection::TOP) return nullptr;
  const Size win = Director::getInstance()->getWinSize();
  Node* panel = Node::create();
  panel->setAnchorPoint(Vec2(0.5f, 1));
  panel->setPosition(win.width / 2, win.height);
  Node* dialogue = createTipDialogue();
  panel->addChild(dialogue);
  panel->setContentSize(dialogue->getContentSize());
  return panel;
}

Node* FishPondLayer::createTipDialogue()
{
  Sprite* dialogue = Sprite::createWithSpriteFrameName("ui_explore_dialogue.png");
  const Size size = dialogue->getContentSize();
  dialogue->setAnchorPoint(Vec2(0.5f, 0.5f));
  dialogue->setPosition(size.width * 0.5f, size.height * 0.5f - 10);
  Label* text = Label::createWithBMFont("font_text_content.fnt", getFishTipText(), TextHAlignment::CENTER, size.width - 100);
  if (text) {
    text->setName("FishTipText");
    text->setAnchorPoint(Vec2(0.5f, 0.5f));
    text->setPosition(size.width / 2, size.height / 2);
    text->setColor(kTipColour);
    dialogue->addChild(text);
  }
  return dialogue;
}

// A festival's signs each look up a tip id in their group of fishTips.plist, and one of the ids
// found is drawn. An id found under two signs is in the list twice and so comes up more often.
// Without signs or matches a general tip is drawn.
std::string FishPondLayer::getFishTipText()
{
  const auto randomTip = [] { return LocalString::getLocalString(std::to_string(AUtils::getRandomInt(kFirstTip, kLastTip))); };
  const ActivityData* festival = fish()->festival();
  if (!festival || (festival->weightSign.empty() && festival->duplicateSign.empty() && festival->festivalSign.empty())) {
    return randomTip();
  }
  const ValueMap tips = FileUtils::getInstance()->getValueMapFromFile("fishTips.plist");
  std::vector<int> ids;
  const auto gather = [&](const char* group, int sign) {
    const auto found = tips.find(group);
    if (found == tips.end() || found->second.getType() != Value::Type::MAP) return;
    const ValueMap& map = found->second.asValueMap();
    const auto entry = map.find(std::to_string(sign));
    const int id = entry == map.end() ? 0 : entry->second.asInt();
    if (id != 0) ids.push_back(id);
  };
  for (const auto& [sign, percent] : festival->weightSign) gather("weight_sign", sign);
  for (const auto& [sign, percent] : festival->duplicateSign) gather("duplicate_sign", sign);
  for (int sign : festival->festivalSign) gather("festival_sign", sign);
  if (ids.empty()) return randomTip();
  return LocalString::getLocalString(std::to_string(ids[static_cast<size_t>(AUtils::getRandomInt(0, static_cast<int>(ids.size()) - 1))]));
}

// Swaps the content inside the panel but keeps the panel node, which the map of panels still
// refers to. Without a top panel or content nothing changes.
void FishPondLayer::replaceTopPanel(Node* content)
{
  const auto found = getNodesMap().find(UIDirection::TOP);
  if (found == getNodesMap().end() || !content) return;
  Node* panel = found->second;
  panel->removeAllChildren();
  topPanelContent = content;
  panel->addChild(content);
  panel->setContentSize(content->getContentSize());
  if (FiniteTimeAction* in = createUIActionAtDirection(UIDirection::TOP, true)) runAction(in);
}

void FishPondLayer::rechargeTopPanel()
{
  // This comes first because the slide and the swap below are actions on the same layer and would
  // be stopped too. It also cancels steps still waiting from the round before.
  stopAllActions();
  if (fishMenu) fishMenu->stopAllActions();
  unschedule(CC_SCHEDULE_SELECTOR(FishPondLayer::updateFishing));
  if (FiniteTimeAction* out = createUIActionAtDirection(UIDirection::TOP, false)) runAction(out);
  runLater(kPanelSwap, [this] { replaceTopPanel(createTipDialogue()); });
}

// The offset is worked out again on each call, before the base class builds the action. With a
// window 1280 high and a safe area from 60 to 1240, the strip is 40 and the offset 10 - 40 = -30;
// a safe area without height counts as no strip.
FiniteTimeAction* FishPondLayer::createUIActionAtDirection(UIDirection direction, bool isShow)
{
  if (direction == UIDirection::TOP) {
    // The top panel rests below the strip the safe area leaves at the top of the window.
    const Size win = Director::getInstance()->getWinSize();
    const Rect safe = Director::getInstance()->getSafeAreaRect();
    const float strip = safe.size.height > 0 ? win.height - (safe.origin.y + safe.size.height) : 0;
    _panelOffset[UIDirection::TOP] = Vec2(0, 10 - strip);
  }
  return SlideInUILayer::createUIActionAtDirection(direction, isShow);
}

bool FishPondLayer::isInReelArea(const Vec2& point)
{
  return Rect(0, 0, Director::getInstance()->getWinSize().width, kReelAreaHeight).containsPoint(point);
}

// Claims touches even before the screen is shown, so nothing below reacts during the slide-in. The
// panel flag is kept for onTouchEnded, which drops a tap that began on a panel.
bool FishPondLayer::onTouchBegan(Touch* touch)
{
  if (_isShown) _touchBeganInPanel = isPointInUIs(touch->getLocation());
  return true;
}

// What a tap outside the panels does depends on the state: while reeling, the reel area acts as
// the button; with no attempt, a tap elsewhere closes the screen; during the swing, a tap
// elsewhere cancels the cast. In the other states taps are ignored.
void FishPondLayer::onTouchEnded(Touch* touch)
{
  const Vec2 point = touch->getLocation();
  if (!_isShown || _touchBeganInPanel || isPointInUIs(point)) return;
  const bool reel = isInReelArea(point);
  switch (fish()->fishType) {
    case FishManager::FISH_FISHING:
      if (reel) onFishButton();
      break;
    case FishManager::FISH_NONE:
      if (reel) break;
      hide();
      if (_closeCallback) _closeCallback();
      break;
    case FishManager::FISH_SWING_ROD:
      if (reel) break;
      // Cancelling the swing posts nothing, so the button is not locked.
      fish()->fishType = FishManager::FISH_NONE;
      // As no event goes out, the gauge and the hero's pose are put back here by hand.
      if (getChildByName(kGaugeName)) removeChildByName(kGaugeName);
      if (Hero* h = hero()) FishManager::inDungeon() ? h->runVornCastIdle() : h->runTownCastIdle();
      break;
    default:
      break;
  }
}

// The first press starts the swing, the second casts, and during FISH_FISHING each press pulls.
// checkCanFish runs before the lock is tested, so a locked button still refreshes the daily count
// and can open a tip.
void FishPondLayer::onFishButton()
{
  SoundController::PlaySoundWithType(kButtonSound);
  if (!checkCanFish() || buttonLocked) return;
  switch (fish()->fishType) {
    case FishManager::FISH_NONE: fish()->setFishType(FishManager::FISH_SWING_ROD); break;
    case FishManager::FISH_SWING_ROD: fish()->setFishType(FishManager::FISH_BEGIN); break;
    case FishManager::FISH_FISHING:
      // The state does not change, but setting it again posts its event once more for each pull.
      fish()->setFishType(FishManager::FISH_FISHING);
      perTimePullFishHookMove();
      break;
    default: break;
  }
}

NPCNode* FishPondLayer::pondNpc() { return dynamic_cast<NPCNode*>(getNpcNode()); }

// An attempt under way may always go on, so the limits count only before the swing. The dungeon
// goes by the pond's cell: fewer than kPondCasts casts may go on, and a missing NPC or tile sets
// no limit. The town goes by the day's remaining catches. A refusal brings up its own tip, so the
// caller just stops.
bool FishPondLayer::checkCanFish()
{
  FishManager* manager = fish();
  manager->refreshFishNumber();
  if (manager->fishType != FishManager::FISH_NONE) return true;
  if (FishManager::inDungeon()) {
    NPCNode* npc = pondNpc();
    if (!npc) return true;
    TileData* tile = MapManager::getInstance()->getTileData(npc->getVec());
    // A pond NPC off the floor's cells has nothing to count.
    if (!tile || tile->fishingNumber < kPondCasts) return true;
    // A used-up pond with fishPondRefreshNumber above 0 gets a text only; otherwise FishTipsLayer
    // opens and is given the pond's cell.
    if (tile->fishPondRefreshNumber > 0) {
      showTip(kPondEmptyText);
      return false;
    }
    if (FishTipsLayer* tips = FishTipsLayer::create()) {
      tips->setFishPoint(npc->getVec());
      if (Scene* scene = Director::getInstance()->getRunningScene()) scene->addChild(tips, FishTipsLayer::kZOrder);
    }
    return false;
  }
  if (manager->remainingFishNumber > 0) return true;
  if (FishTipsLayer* tips = FishTipsLayer::create()) {
    if (Scene* scene = Director::getInstance()->getRunningScene()) scene->addChild(tips, FishTipsLayer::kZOrder);
  }
  return false;
}

void FishPondLayer::showTip(int textId)
{
  if (TipsLayer* tip = TipsLayer::createSingle(LocalString::getLocalString(std::to_string(textId)), "", nullptr, "CENTER")) {
    tip->setName("FishPondTip");
    // Closing the tip leaves the fishing screen in charge: the dungeon's controls stay off.
    tip->restoreControlOnClose = false;
    tip->show();
  }
}

// The delay is an action on this layer, so stopAllActions in hide or rechargeTopPanel drops the
// call.
void FishPondLayer::runLater(float seconds, std::function<void()> call)
{
  runAction(Sequence::create(DelayTime::create(seconds), CallFunc::create(std::move(call)), nullptr));
}

// Town and dungeon have separate poses. In town createSplash brings its own delayed sound, so
// soundLater is called just for the dungeon; using both would play two sounds. Without a hero
// nothing is shown or heard.
void FishPondLayer::setHeroFishAnimation(FishManager::FishType type)
{
  Hero* h = hero();
  if (!h) return;
  const bool dungeon = FishManager::inDungeon();
  const auto soundLater = [this] { runLater(kLaterSound, playRandomSplashSound); };
  switch (type) {
    case FishManager::FISH_SWING_ROD: dungeon ? h->vornHeroCastBack() : h->townHeroCastBack(); break;
    case FishManager::FISH_BEGIN: dungeon ? h->vornHeroForwardCast() : h->townHeroForwardCast(); break;
    case FishManager::FISH_FISHING:
      if (dungeon) {
        h->vornHeroFishing();
        soundLater();
      } else {
        // The hero method returns the name of the animation it played, and the splash must match
        // it; an empty name means no splash.
        const std::string played = h->townHeroFishing();
        if (played == "fish_took_1") {
          createSplash("splash_fishing_took_1");
        } else if (!played.empty()) {
          createSplash("splash_fishing_took_2");
        }
      }
      break;
    case FishManager::FISH_SLIP:
    case FishManager::FISH_BROKEN:
      if (dungeon) {
        h->vornHeroLoseFish();
        soundLater();
      } else {
        createSplash("splash_fish_lost");
        h->townHeroLoseFish();
      }
      break;
    case FishManager::FISH_VICTORY:
      if (dungeon) {
        h->vornHeroFishCatch();
        soundLater();
      } else {
        createSplash("splash_fishing_catch");
        h->townHeroFishCatch();
      }
      break;
    default: break;
  }
}

// The position comes in world coordinates and is converted, as the splash becomes a child of this
// layer. The sound follows 0.3 seconds later even if the splash fails to load.
void FishPondLayer::createSplash(const std::string& animation)
{
  Hero* h = hero();
  const Vec2 world = h ? h->getSplashPosition() : Vec2::ZERO;
  if (auto* splash = spine::SkeletonAnimation::createWithFile("splash.json", "splash.atlas", 1)) {
    splash->setName("FishSplash");
    splash->setPosition(convertToNodeSpace(world));
    addChild(splash);
    splash->setCompleteListener([splash](int, int) {
      // Removal is put off to an action because this callback runs inside the skeleton's own
      // update, which still uses the node.
      splash->runAction(Sequence::create(DelayTime::create(kRemoveAfter), RemoveSelf::create(), nullptr));
    });
    splash->setAnimation(0, animation, false);
  }
  runLater(kLaterSound, playRandomSplashSound);
}

// Reads the award fields that giveAward filled, so it has to run after that and test the same
// types. An event award pays nothing here, goods that cannot be created are skipped, and a type
// other than goods or event pays awardCoins.
void FishPondLayer::giveVictoryReward()
{
  FishManager* manager = fish();
  if (manager->awardType == FishManager::kAwardEvent) return;
  auto* reward = new Struct_ZembraReward();
  reward->autorelease();
  if (manager->awardType == FishManager::kAwardGoods) {
    for (int id : manager->awardGoodsIds) {
      GoodsData* goods = EquipmentManager::getInstance()->createGoodsData(1, id, true, false);
      if (!goods) continue;
      goods->changeHaveNum(manager->awardGoodsNum);
      if (!FishManager::inDungeon()) goods->setGoldPoint(true);
      reward->goods.pushBack(goods);
    }
  } else {
    reward->gold = manager->awardCoins;
  }
  RedeemManageLayer::getInstance()->grantRewards(reward);
  SoundController::PlaySoundWithType(kCatchSound);
}

// _isShown turns true only when the slide-in has ended, and until then onTouchEnded ignores taps.
void FishPondLayer::show()
{
  if (_isShown) return;
  nodeWillShow();
  if (_backdrop) _backdrop->runAction(FadeIn::create(0.3f));
  Vector<FiniteTimeAction*> moves;
  for (UIDirection direction : DIRECTIONS) {
    if (FiniteTimeAction* move = createUIActionAtDirection(direction, true)) moves.pushBack(move);
  }
  // Spawn cannot be built from an empty list, so a zero delay stands in and the callback still
  // runs.
  if (moves.empty()) moves.pushBack(DelayTime::create(0));
  runAction(Sequence::create(Spawn::create(moves), CallFunc::create([this] {
                               _isShown = true;
                               if (_showCallback) _showCallback();
                               nodeDidShow();
                             }),
                             nullptr));
}

// Closes the screen once; later calls return at _hiding. Pending actions are stopped before the
// closing ones start, as both run on the same nodes and would be stopped together.
void FishPondLayer::hide()
{
  if (_hiding) return;
  _hiding = true;
  const float d = placeDuration();
  // The attempt's timers and reel end with the screen, all but a catch's return to none (a
  // dungeon-event catch closes the screen inside the catch); the next screen starts from none.
  const bool victoryPending = getActionByTag(kVictoryHoldTag) != nullptr;
  stopAllActions();
  if (victoryPending) holdVictory();
  unschedule(CC_SCHEDULE_SELECTOR(FishPondLayer::updateFishing));
  if (fishMarker) fishMarker->stopAllActions();
  // The dungeon's item bar comes back however the screen closes (the back key too).
  showItemBar();
  if (fishMenu && fishButton) {
    for (Node* node : {fishButton->getNormalImage(), fishButton->getSelectedImage(), static_cast<Node*>(fishMenu)}) {
      if (!node) continue;
      node->stopAllActions();
      node->runAction(FadeTo::create(d, 0));
    }
    fishMenu->setEnabled(false);
  }
  if (blackBackground) blackBackground->runAction(FadeTo::create(kStripFade, 0));
  const Size win = Director::getInstance()->getWinSize();
  cloudMoveOut(leftCloud, Vec2(-100, -100));
  if (rightCloud) cloudMoveOut(rightCloud, Vec2(win.width + rightCloud->getContentSize().width + 100, -100));
  _eventDispatcher->dispatchCustomEvent(kExitEvent);
  if (_backdrop) _backdrop->runAction(FadeOut::create(0.3f));
  clearIndicatorNodes();
  _isShown = false;
  if (_hideCallback) _hideCallback();
  nodeWillHide();
  Vector<FiniteTimeAction*> moves;
  for (UIDirection direction : DIRECTIONS) {
    if (FiniteTimeAction* move = createUIActionAtDirection(direction, false)) moves.pushBack(move);
  }
  if (moves.empty()) moves.pushBack(DelayTime::create(0));
  runAction(Sequence::create(Spawn::create(moves), CallFunc::create([this] {
                               nodeDidHide();
                               // removeFromParent may drop the last reference, so the layer holds
                               // itself until finishExit has run. Removing a running layer also
                               // triggers onExit, which calls finishExit first; the call here then
                               // returns at _exited.
                               retain();
                               removeFromParent();
                               finishExit();
                               release();
                             }),
                             nullptr));
}

// The flag is set before the callback, so a callback that leads back here does not run twice.
void FishPondLayer::finishExit()
{
  if (_exited) return;
  _exited = true;
  if (exitCallback) exitCallback();
}

void FishPondLayer::onExit()
{
  SlideInUILayer::onExit();
  // Taken away while sliding out (the dungeon's camera removes its screens): still exited once.
  if (_hiding) finishExit();
}

void FishPondLayer::showItemBar()
{
  if (!FishManager::inDungeon()) return;
  GameLayer* layer = GameLayer::getInstance();
  if (layer && layer->getGameItemLayer()) layer->getGameItemLayer()->setVisible(true);
}

void FishPondLayer::closeFromDungeon(bool withCallback)
{
  if (!FishManager::inDungeon()) return;
  // Copied first because hide() runs callbacks and listeners that could replace _closeCallback.
  Callback close = _closeCallback;
  hide();
  if (withCallback && close) close();
}
