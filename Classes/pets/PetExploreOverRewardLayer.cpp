/*
 * Shows the chests of a finished expedition and opens each one at a tap. On creation it does a
 * trial roll of both rewards to decide which chests stand on the screen; with none, it closes the
 * site and removes itself. A tap is turned into layer space and matched against the chests' hit
 * areas, and a hit starts the opening animation and asks the manager for the real reward. The two
 * has-chest flags tie this together: opening clears a flag, and the closing of a reward view reads
 * them to decide whether the screen goes.
 */
#include "pets/PetExploreOverRewardLayer.h"

#include "items/MultifunctionControlManager.h"
#include "pets/PetExploreManager.h"

#include "cocos2d/spine/SkeletonAnimation.h"
#include "ui/BackKey.h"

USING_NS_CC;

namespace {

constexpr const char* kDefaultChest = "pet_expedition_hardwoodbox";
constexpr int kOpenTrack = 1;

}  // namespace

PetExploreOverRewardLayer* PetExploreOverRewardLayer::create(const PetExploreData& record)
{
  auto* layer = new (std::nothrow) PetExploreOverRewardLayer();
  if (layer && layer->init(record)) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

bool PetExploreOverRewardLayer::init(const PetExploreData& record)
{
  if (!Layer::init()) return false;
  setName("PetExploreOverRewardLayer");
  // Only the id is kept; the manager finds the site by it when a chest is opened.
  _siteId = record.id;
  auto* touches = EventListenerTouchOneByOne::create();
  touches->setSwallowTouches(true);
  touches->onTouchBegan = [](Touch*, Event*) { return true; };
  touches->onTouchEnded = [this](Touch* touch, Event*) { (void)openAt(convertToNodeSpace(touch->getLocation())); };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(touches, this);
  // The chests are opened before the screen goes: the back key does nothing here, nor beneath.
  BackKey::bind(this, nullptr);
  addChild(LayerColor::create(Color4B(0, 0, 0, 157)), -1);

  PetExploreManager* explore = PetExploreManager::getInstance();
  // These rolls only test for an empty reward and their text is dropped, because openChest rolls
  // again. The site chest also needs a team.
  PetExploreData copy = record;
  _hasBoxChest = !explore->getExploreReward(copy, true, 1).empty();
  _hasSiteChest = !copy.team_ids.empty() && !explore->getExploreReward(copy, false, PetExploreManager::siteMultiplier(copy.team_ids)).empty();
  const float width = getContentSize().width;
  if (_hasBoxChest) {
    // Two chests stand at the thirds of the width, a single one in the middle: at width 600 that
    // is 200 and 400, or 300.
    _boxChest = makeChest(record.box_id, _hasSiteChest ? width / 3 : width / 2);
    _boxChest->setName("BoxChest");
  }
  if (_hasSiteChest) {
    _siteChest = makeChest(record.id == 0 ? "" : std::to_string(record.id), _hasBoxChest ? width * 2 / 3 : width / 2);
    _siteChest->setName("SiteChest");
  }
  if (!_hasBoxChest && !_hasSiteChest) {
    // Nothing to open: the site closes and the screen goes.
    explore->finishExplore(_siteId);
    runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(), nullptr));
  }
  return true;
}

spine::SkeletonAnimation* PetExploreOverRewardLayer::makeChest(const std::string& key, float x)
{
  std::string files = kDefaultChest;
  if (const ValueMap* entry = key.empty() ? nullptr : PetExploreManager::getInstance()->expeditionEntry(key)) {
    const auto spine = entry->find("spine");
    if (spine != entry->end() && !spine->second.asString().empty()) files = spine->second.asString();
  }
  auto* chest = spine::SkeletonAnimation::createWithFile(files + ".json", files + ".atlas", 1);
  if (!chest) chest = spine::SkeletonAnimation::createWithFile(std::string(kDefaultChest) + ".json", std::string(kDefaultChest) + ".atlas", 1);
  chest->setScale(0.9f);
  chest->setPosition(x, getContentSize().height * 0.55f);
  chest->setCompleteListener([chest](int track, int) {
    // The looping idle on track 0 also reports completions, so without this test the chest would
    // vanish after its first idle round.
    if (track != kOpenTrack) return;
    chest->setCompleteListener(nullptr);
    chest->clearTracks();
    chest->runAction(RemoveSelf::create());
  });
  addChild(chest);
  chest->setAnimation(0, "idle", true);
  return chest;
}

Rect PetExploreOverRewardLayer::hitArea(spine::SkeletonAnimation* chest)
{
  // Only the size comes from the attachment; the corner is a fixed offset from the chest, so a
  // chest at (300, 500) is hit from (225, 475) on.
  const Rect box = chest->getAttachmentBoundingBox("bound_01");
  return Rect(chest->getPositionX() - 75, chest->getPositionY() - 25, box.size.width, box.size.height);
}

bool PetExploreOverRewardLayer::openAt(const Vec2& point)
{
  bool opened = false;
  // The flag is tested before the hit area because an opened chest removes itself, and its pointer
  // must not be followed after that.
  if (_boxChest && _hasBoxChest && hitArea(_boxChest).containsPoint(point)) {
    open(true);
    opened = true;
  }
  if (_siteChest && _hasSiteChest && hitArea(_siteChest).containsPoint(point)) {
    open(false);
    opened = true;
  }
  return opened;
}

void PetExploreOverRewardLayer::open(bool box)
{
  spine::SkeletonAnimation* chest = box ? _boxChest : _siteChest;
  chest->clearTracks();
  chest->setAnimation(kOpenTrack, "open", false);
  (box ? _hasBoxChest : _hasSiteChest) = false;
  MultifunctionControlManager* grants = MultifunctionControlManager::getInstance();
  // Each opening takes one reference, and the closed callback, passed on both paths below, gives
  // it back. It must release last, since that may destroy the layer.
  retain();  // until the reward view has closed
  const auto closed = [this](bool) {
    rewardViewClosed();
    release();
  };
  std::string reward;
  const std::optional<std::string> source = PetExploreManager::getInstance()->openChest(_siteId, box, &reward);
  if (source && !reward.empty()) {
    grants->grantDue(*source, closed, MultifunctionControlManager::kGrantAndView, false);
  } else {
    grants->getRewardAndView("", closed, false, MultifunctionControlManager::kGrantAndView, false);
  }
}

void PetExploreOverRewardLayer::rewardViewClosed()
{
  if (_hasSiteChest || _hasBoxChest) return;
  runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(), nullptr));
}
