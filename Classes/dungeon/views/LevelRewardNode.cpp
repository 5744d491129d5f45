/*
 * Shows the next milestone reward as an animated box with a caption and pays it out on a tap.
 * refreshReward asks LevelRewardSource for the reward and starts an animation; the completion
 * listener then carries the box from one stage to the next. receiveReward stores the claim first
 * and changes the view only after the commit. The end of the claim animation opens the dialog,
 * whose callback refreshes the box for the next reward.
 */
#include "dungeon/views/LevelRewardNode.h"

#include "data/SaveAction.h"
#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "state/GameController.h"
#include "ui/LocalString.h"
#include "ui/SafeFormat.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/event/EventDispatcher.h"
#include "cocos2d/event/EventListenerTouch.h"
#include "cocos2d/io/FileUtils.h"
#include "cocos2d/label/Label.h"
#include "cocos2d/spine/SkeletonAnimation.h"

#include <cstdlib>
#include <optional>
#include <utility>
#include <new>
#include <string>

namespace {

constexpr int kMainMode = 1;
constexpr float kWidth = 108;
constexpr float kHeight = 96;
const cocos2d::Color3B kCaptionColour(229, 221, 186);

// The track number doubles as the name of the stage: onTrackComplete gets only the number and
// decides from it what follows. Spine plays tracks on top of each other, so a stage clears the
// earlier tracks before it starts its own.
enum Track { kClosedTrack = 0, kReadyTrack = 1, kClaimTrack = 2, kDisappearTrack = 3, kAppearTrack = 4 };

}  // namespace

LevelRewardNode* LevelRewardNode::create()
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) LevelRewardNode(), [](LevelRewardNode* node) { return node->init(); });
}

bool LevelRewardNode::contains(const cocos2d::Vec2& worldPoint) const
{
  // The bounding box is in the parent's coordinates, so the point is converted to the parent's
  // space and not to this node's own.
  const cocos2d::Vec2 point = getParent() ? getParent()->convertToNodeSpace(worldPoint) : worldPoint;
  return getBoundingBox().containsPoint(point);
}

bool LevelRewardNode::init()
{
  if (!Node::init()) {
    return false;
  }
  setName("LevelRewardNode");
  auto* touch = cocos2d::EventListenerTouchOneByOne::create();
  // Returning true claims the touch, without which onTouchEnded would not come. The state of the
  // reward is looked at only when the finger lifts.
  touch->onTouchBegan = [this](cocos2d::Touch* t, cocos2d::Event*) { return contains(t->getLocation()); };
  touch->onTouchEnded = [this](cocos2d::Touch* t, cocos2d::Event*) {
    if (reward && reward->reached && ready && contains(t->getLocation())) receiveReward();
  };
  // Scene-graph priority ties the listener to this node, so it goes with the node and the captured
  // this does not outlive it.
  cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);
  setContentSize(cocos2d::Size(kWidth, kHeight));

  auto* files = cocos2d::FileUtils::getInstance();
  const std::string name = kSkeleton;
  if (files->isFileExist(name + ".json") && files->isFileExist(name + ".atlas")) {
    skeleton = spine::SkeletonAnimation::createWithFile(name + ".json", name + ".atlas", 1.0f);
  }
  if (skeleton) {
    skeleton->setPosition(kWidth / 2, kHeight / 2);
    addChild(skeleton);
    skeleton->setCompleteListener([this](int track, int) { onTrackComplete(track); });
  } else {
    cocos2d::log("level reward box: no skeleton %s", kSkeleton);
  }
  label = cocos2d::Label::createWithBMFont("font_title.fnt", "", cocos2d::TextHAlignment::CENTER);
  label->setName("LevelRewardCaption");
  label->setPosition(0.5f * kWidth, 0.75f * kHeight);
  label->setColor(kCaptionColour);
  label->setRotation(-8);
  label->setScale(0.7f);
  addChild(label);
  // Has to come last: it already uses the label and the skeleton created above.
  refreshReward(true);
  return true;
}

// With initial set, the box goes straight to its resting state. Otherwise "disappear" plays first
// and onTrackComplete brings in the new state, so ready is left alone here until that animation
// has run.
void LevelRewardNode::refreshReward(bool initial)
{
  reward = LevelRewardSource::get().getNextReward(GameController::getInstance()->getChooseDifficulty(kMainMode));
  const auto clear = [this] {
    if (skeleton) skeleton->clearTracks();
  };
  const auto play = [this](int track, const char* animation, bool loop) {
    if (skeleton) skeleton->setAnimation(track, animation, loop);
  };
  if (reward && reward->reached) {
    label->setVisible(false);
    clear();
    if (initial) {
      ready = true;
      play(kReadyTrack, "idle2", true);
    } else {
      play(kDisappearTrack, "disappear", false);
    }
  } else if (reward) {
    label->setString(SafeFormat::fill(LocalString::getLocalString(reward->descTextId), {std::to_string(reward->targetLevel)}));
    clear();
    if (initial) {
      ready = false;
      label->setVisible(true);
      play(kClosedTrack, "idle1", true);
    } else {
      label->setVisible(false);
      play(kDisappearTrack, "disappear", false);
    }
  } else if (initial) {
    label->setVisible(false);
    if (skeleton) skeleton->setVisible(false);
  } else {
    // Nothing follows this animation: with no reward, onTrackComplete starts no "appear", and the
    // box stays gone.
    clear();
    play(kDisappearTrack, "disappear", false);
  }
}

// Works in a fixed order: sort the content, check the bag, build the statements, store, commit,
// and only then update memory and view. The early returns leave ready as it was, so the box can be
// tapped again. Whether the reward is reached is tested by the touch handler, not here.
void LevelRewardNode::receiveReward()
{
  if (!reward) {
    return;
  }
  // The goods, the currencies and the received mark are one commit: a kill never pays twice.
  SaveAction claim;
  int gold = 0;
  int diamonds = 0;
  cocos2d::Vector<GoodsData*> list;
  EquipmentManager* bag = EquipmentManager::getInstance();
  for (const auto& entry : reward->content) {
    for (const auto& [key, number] : entry) {
      // Keys are numbers written as text: "101" with 500 sets gold to 500, "102" sets the
      // diamonds, and other ids become goods. An id that yields no goods object is left out.
      const int id = std::atoi(key.c_str());
      if (id == kGoldKey) {
        gold = number;
      } else if (id == kDiamondKey) {
        diamonds = number;
      } else if (GoodsData* goods = bag->createGoodsData(kMainMode, id, true, false)) {
        goods->changeHaveNum(number);
        goods->setGoldPoint(true);
        list.pushBack(goods);
      }
    }
  }
  // A reward of currencies alone has an empty list and is not held up by a full bag. The check
  // stands before the first write, so a refusal has nothing to undo.
  if (!list.empty() && !bag->hasBagSpaceFor(list)) {
    TipsLayer* dialog = TipsLayer::createSingle("", LocalString::getLocalString(kBagFullTitle), nullptr, "CENTER");
    if (dialog) {
      dialog->layoutKind = 2;
      for (GoodsData* goods : list) dialog->goodsContent.goods.push_back(goods->getGoodsId());
      dialog->goodsContent.amounts[0] = gold;
      dialog->goodsContent.amounts[1] = diamonds;
      dialog->setName("LevelRewardBagFull");
      dialog->show();
    }
    return;
  }
  // The received mark and the currencies ride in the goods' batch: a failed mark grants nothing.
  GameController* game = GameController::getInstance();
  const std::optional<SqlStatement> mark = LevelRewardSource::get().receiveSql(*reward);
  if (!mark) {
    cocos2d::log("level reward box: reward %d cannot be marked received; the reward stays", reward->id);
    return;
  }
  SqlBatch writes;
  const std::pair<GameController::GrantKind, int> currencies[] = {{GameController::GrantKind::Gold, gold},
                                                                  {GameController::GrantKind::Diamond, diamonds}};
  for (const auto& [kind, amount] : currencies) {
    // A zero amount needs no statement. With database writing off none is made either, and the
    // amount reaches the game only through noteGranted below.
    if (amount <= 0 || !game->getWhriteToDb()) continue;
    const std::optional<SqlStatement> grant = game->grantSql(kind, amount);
    // One missing grant ends the whole claim; the mark has not been stored yet, so the reward can
    // still be claimed later.
    if (!grant) {
      cocos2d::log("level reward box: a currency cannot be written now; the reward stays");
      return;
    }
    writes.push_back(*grant);
  }
  writes.push_back(*mark);
  // Called even with an empty list, because this call also carries the currency grants and the
  // mark.
  if (!bag->addGoodsListWith(kMainMode, list, true, writes)) {
    cocos2d::log("level reward box: the claim of reward %d was not stored; the reward stays", reward->id);
    return;
  }
  if (!claim.commit()) {
    cocos2d::log("level reward box: the claim of reward %d was not saved", reward->id);
    return;
  }
  // The game and the reward source are told only after the commit, so they do not count a claim
  // that failed to save.
  for (const auto& [kind, amount] : currencies) {
    if (amount > 0) game->noteGranted(kind, amount);
  }
  LevelRewardSource::get().noteReceived(*reward);
  // Kept in members because the dialog opens later, when the claim animation completes and the
  // locals are gone.
  rewardGold = gold;
  rewardDiamonds = diamonds;
  rewardGoods = list;
  if (skeleton) {
    skeleton->clearTracks();
    skeleton->setAnimation(kClaimTrack, "trigger1", false);
  }
  label->setVisible(false);
  // Blocks a second tap until the "appear2" animation of a reached reward has completed.
  ready = false;
  SoundController::PlaySoundWithType(kClaimSound);
}

void LevelRewardNode::showRewardDialog()
{
  if (rewardGold <= 0 && rewardDiamonds <= 0 && rewardGoods.empty()) {
    return;
  }
  // The callback passes false, so the claimed box plays "disappear" before the next one appears.
  TipsLayer* dialog = TipsLayer::createSingle("", "", [this] { refreshReward(false); }, "CENTER");
  if (!dialog) {
    return;
  }
  dialog->layoutKind = 2;
  for (GoodsData* goods : rewardGoods) dialog->goodsContent.goods.push_back(goods->getGoodsId());
  dialog->goodsContent.amounts[0] = rewardGold;
  dialog->goodsContent.amounts[1] = rewardDiamonds;
  dialog->setName("LevelRewardDialog");
  dialog->show();
}

// The step from one stage to the next: claim opens the dialog, disappear leads to appear, and
// appear leads to an idle. The idle tracks complete too, but match no branch. The skeleton needs
// no null test, since its own listener makes the call.
void LevelRewardNode::onTrackComplete(int track)
{
  if (track == kClaimTrack) {
    showRewardDialog();
  } else if (track == kDisappearTrack && reward) {
    skeleton->clearTracks();
    skeleton->setAnimation(kAppearTrack, reward->reached ? "appear2" : "appear1", false);
  } else if (track == kAppearTrack && reward) {
    label->setVisible(true);
    skeleton->clearTracks();
    if (reward->reached) {
      ready = true;
      skeleton->setAnimation(kReadyTrack, "idle2", true);
    } else {
      ready = false;
      skeleton->setAnimation(kClosedTrack, "idle1", false);
    }
  }
}
