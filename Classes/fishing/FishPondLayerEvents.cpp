// The fishing screen's listeners: one per fishing event, each doing the work of its state.
#include "fishing/FishPondLayer.h"

#include "actors/Hero.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/model/TileData.h"
#include "dungeon/runtime/GameLogic.h"
#include "town/NPCNode.h"
#include "ui/GuideHooks.h"
#include "ui/SoundController.h"

#include "cocos2d.h"
#include "cocos2d/spine/SkeletonAnimation.h"

// Carries an attempt from cast to result as a chain of states: a handler does its state's work
// and, in several cases, sets the next state itself. The zone the gauge left in swingZone goes to
// refreshFish at FISH_BEGIN, the wait then times the hero's tug and the swap to the reel board,
// and the bite starts the reel. Slip, break and victory clear the reel before the top panel is
// recharged, then lead back to FISH_NONE. In the dungeon, catches are counted on the pond's map
// tile.
USING_NS_CC;

namespace {

constexpr int kPerfectZone = 4;
constexpr float kBaitSplash = 0.05f;
constexpr float kWaitSoundAfter = 0.3f;
// This delay and the next count back from the bite; the others count forward from the step that
// queues them.
constexpr float kPullBeforeBite = 0.8f;
constexpr float kBoardBeforeBite = 1.1f;
constexpr float kBoardSwap = 0.5f;
constexpr float kTookSplash = 0.05f;
constexpr float kSecondGuide = 0.05f;
constexpr float kVictoryHold = 0.1f;
constexpr float kGuideDrop = 100;

FishManager* fish() { return FishManager::getInstance(); }
Hero* hero() { return GameLogic::getInstance()->getHero(); }

}  // namespace

// Slip and break go to FISH_NONE at once, a catch only after 0.1 s. The tag tells this action
// apart from the layer's others.
void FishPondLayer::holdVictory()
{
  Action* hold = Sequence::create(DelayTime::create(kVictoryHold),
                                  CallFunc::create([] { fish()->setFishType(FishManager::FISH_NONE); }), nullptr);
  hold->setTag(kVictoryHoldTag);
  runAction(hold);
}

void FishPondLayer::initFishListener()
{
  using F = FishManager;
  // The entries must match kListenerCount: one too many does not compile, one too few leaves a
  // null event name and an empty handler for the loop below.
  const std::array<std::pair<const char*, std::function<void()>>, kListenerCount> handlers = {{
      {F::eventOf(F::FISH_NONE),
       [this] {
         buttonLocked = true;
         runLater(kButtonLockSeconds, [this] { buttonLocked = false; });
       }},
      {F::eventOf(F::FISH_SWING_ROD),
       [this] {
         createHeroFishBox();
         setHeroFishAnimation(F::FISH_SWING_ROD);
       }},
      {F::eventOf(F::FISH_BEGIN),
       [this] {
         Node* gauge = getChildByName(kGaugeName);
         if (swingZone == kPerfectZone) {
           if (auto* line = spine::SkeletonAnimation::createWithFile("effect_ui_hero_fish_line.json", "effect_ui_hero_fish_line.atlas", 1)) {
             line->setName("FishPerfectLine");
             line->setPosition(gauge ? gauge->getPosition() : Vec2::ZERO);
             line->setRotation(-60);
             addChild(line);
             // Removal waits 0.01 s so that the skeleton is not destroyed inside its own
             // completion callback.
             line->setCompleteListener([line](int, int) {
               line->runAction(Sequence::create(DelayTime::create(0.01f), RemoveSelf::create(), nullptr));
             });
             line->setAnimation(0, "trigger", false);
           }
           SoundController::PlaySoundWithType(kCatchSound);
         }
         (void)fish()->refreshFish(swingZone);
         if (NPCNode* npc = pondNpc()) fish()->fishPoint = npc->getVec();
         setHeroFishAnimation(F::FISH_BEGIN);
         // Removing the gauge also ends its endless sweep, so this comes after its position and
         // swingZone have been read.
         if (gauge) gauge->removeFromParent();
         fish()->setFishType(F::FISH_WAIT);
       }},
      {F::eventOf(F::FISH_WAIT),
       [this] {
         // The bite needs the board in place: a wait under 1.1 s is stretched to it.
         const float w = std::max(fish()->waitTime / 1000.0f, kBoardBeforeBite);
         // Drops actions left on the layer by earlier steps before this wait queues its own.
         stopAllActions();
         const bool dungeon = FishManager::inDungeon();
         if (!dungeon) runLater(kBaitSplash, [this] { createSplash("splash_float_into_water"); });
         runLater(kWaitSoundAfter, [] { SoundController::PlaySoundWithType(kWaitSound); });
         // With a waitTime of 3000, w is 3 s: the tip starts sliding out at 1.9 s, the hero tugs
         // at 2.2 s, the board is put in at 2.4 s and the bite comes at 3 s. With 500, w is 1.1 s
         // and the slide starts at once.
         runLater(w, [this] {
           // The state is set first because perTimeFishHookMove returns without moving the marker
           // in any other state.
           fish()->setFishType(F::FISH_FISHING);
           startFishing();
           Node* clip = topPanelContent ? topPanelContent->getChildByName(kClipName) : nullptr;
           if (clip && topPanelContent) {
             const Vec2 at = topPanelContent->getParent()->convertToWorldSpace(topPanelContent->getPosition()) - Vec2(0, kGuideDrop);
             clip->setVisible(false);
             // The tube is hidden while the guide is up and shown again by its callback, or right
             // here when the call returns false.
             if (!GuideHooks::showNoviceGuide(kBoardGuide, at, [clip] { clip->setVisible(true); })) clip->setVisible(true);
           }
           runLater(kSecondGuide, [this] {
             Node* tube = topPanelContent ? topPanelContent->getChildByName(kClipName) : nullptr;
             if (!tube || !fishMenu) return;
             tube->setVisible(false);
             if (!GuideHooks::showNoviceGuide(kReelGuide, fishMenu->getPosition(), [tube] { tube->setVisible(true); })) tube->setVisible(true);
           });
         });
         runLater(w - kPullBeforeBite, [this, dungeon] {
           Hero* h = hero();
           if (!h) return;
           if (dungeon) {
             h->runVornFishTook();
           } else {
             h->runTownFishTook();
             runLater(kTookSplash, [this] { createSplash("splash_fishing_took"); });
           }
         });
         runLater(w - kBoardBeforeBite, [this] {
           if (FiniteTimeAction* out = createUIActionAtDirection(UIDirection::TOP, false)) runAction(out);
           runLater(kBoardSwap, [this] { replaceTopPanel(createFishBoard()); });
         });
       }},
      {F::eventOf(F::FISH_FISHING), [this] { setHeroFishAnimation(F::FISH_FISHING); }},
      {F::eventOf(F::FISH_SLIP),
       [this] {
         setHeroFishAnimation(F::FISH_SLIP);
         // Stops the marker and clears the pointers into the board before the top panel changes.
         resetFishing();
         rechargeTopPanel();
         fish()->setFishType(F::FISH_NONE);
         showTip(kGotAwayText);
         if (Hero* h = hero(); h && FishManager::inDungeon()) h->runVornCastIdle();
       }},
      {F::eventOf(F::FISH_BROKEN),
       [this] {
         setHeroFishAnimation(F::FISH_BROKEN);
         resetFishing();
         rechargeTopPanel();
         fish()->setFishType(F::FISH_NONE);
         showTip(kLineBrokeText);
         if (Hero* h = hero(); h && FishManager::inDungeon()) h->runVornCastIdle();
       }},
      {F::kVictoryEvent,
       [this] {
         NPCNode* npc = FishManager::inDungeon() ? pondNpc() : nullptr;
         if (npc) {
           if (TileData* tile = MapManager::getInstance()->getTileData(npc->getVec())) {
             // Only catches count towards the limit of 5, slips and broken lines do not. The fifth
             // raises the pond event, whose handler below switches the NPC's animation.
             ++tile->fishingNumber;
             if (tile->fishingNumber >= kPondCasts) _eventDispatcher->dispatchCustomEvent(kPondNpcEvent);
           }
         }
         setHeroFishAnimation(F::FISH_VICTORY);
         resetFishing();
         rechargeTopPanel();
         giveVictoryReward();
         holdVictory();
       }},
      {F::eventOf(F::FISH_CANNOT),
       [this] {
         (void)checkCanFish();
         fish()->setFishType(F::FISH_NONE);
       }},
      {kPondNpcEvent,
       [this] {
         NPCNode* npc = FishManager::inDungeon() ? pondNpc() : nullptr;
         TileData* tile = npc ? MapManager::getInstance()->getTileData(npc->getVec()) : nullptr;
         if (!tile) return;
         // Counts 0 to 4 play the idle animation, 5 and up the trigger one.
         tile->fishingNumber < kPondCasts ? npc->playIdle() : npc->playTrigger();
       }},
      {F::kCloseWinEvent, [this] { closeFromDungeon(true); }},
      {F::kCloseWinDontHandleEvent, [this] { closeFromDungeon(false); }},
  }};
  for (size_t i = 0; i < handlers.size(); ++i) {
    // Copied into the listener because the table is local and gone once this method returns. The
    // handlers hold this, so the listeners must not outlive the layer; the array keeps them within
    // reach.
    std::function<void()> handler = handlers[i].second;
    fishListeners[i] = _eventDispatcher->addCustomEventListener(handlers[i].first, [handler](EventCustom*) { handler(); });
  }
}
