/*
 * Trades a full set of suit stones for one random reward. The points of the stones in the slots
 * add up to a score, the score selects an entry of the recast table, and a weighted draw picks one
 * of that entry's rewards. spendStonesFor then records the reward as due and takes the stones
 * within one SaveAction, and grantDue is called with the key of that record. The steps rely on the
 * slots staying filled until the stones have been spent.
 */
#include "ghost/GhostIslandSuitRecastLayer.h"

#include "data/RandomSource.h"
#include "data/SaveAction.h"
#include "ghost/GhostWorkbenchRules.h"
#include "items/EquipmentManager.h"
#include "items/ItemData.h"
#include "items/MultifunctionControlManager.h"
#include "state/GameController.h"

#include <ctime>
#include <vector>

USING_NS_CC;

namespace {
constexpr float kSlotY = 155;
constexpr float kSlotStep = 95;
constexpr float kFirstSlotOffset = 190;
}  // namespace

GhostIslandSuitRecastLayer* GhostIslandSuitRecastLayer::create()
{
  auto* layer = new (std::nothrow) GhostIslandSuitRecastLayer();
  Look look;
  look.titleText = kTitleText;
  look.buttonFrame = "icon_btn_recast.png";
  look.buttonGreyFrame = "icon_btn_recast_gray.png";
  look.helpType = HELPER_GHOST_RECAST;
  look.guideStep = kGuideStep;
  // Recasting is paid in stones alone, so the look is set to have no cost.
  look.hasCost = false;
  if (layer && layer->initWithLook(look)) {
    layer->_LAYER_ID = "GhostIslandSuitRecastLayer";
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

void GhostIslandSuitRecastLayer::buildSlots(Sprite* banner)
{
  const float middle = banner->getContentSize().width / 2;
  for (int k = 0; k < GhostWorkbenchRules::kRecastStones; ++k) {
    Sprite* frame = Sprite::createWithSpriteFrameName("ui_ghostisland_banner_material.png");
    frame->setName("RecastSlot" + std::to_string(k));
    // Slot k stands 95 * k - 190 from the banner's middle, so slot 0 is 190 to the left and slot 2
    // is exactly in the middle.
    frame->setPosition(middle - kFirstSlotOffset + kSlotStep * static_cast<float>(k), kSlotY);
    banner->addChild(frame, 1);
    addSlot(frame);
  }
}

bool GhostIslandSuitRecastLayer::isEligible(const GoodsData* goods) const
{
  // The order matters: the lock is read only from goods that have passed the stone test.
  return GhostWorkbenchRules::isSuitStone(goods) && !goods->getLock();
}

// A drop on a frame goes to that frame, even if it already holds a stone. A drop elsewhere takes
// the first free slot, or gives -1 when there is none.
int GhostIslandSuitRecastLayer::slotForDrop(const GoodsData*, int onSlotFrame) const
{
  if (onSlotFrame >= 0) return onSlotFrame;
  for (int i = 0; i < getSlotCount(); ++i) {
    if (!getSlotGoods(i)) return i;
  }
  return -1;
}

bool GhostIslandSuitRecastLayer::actionReady() const
{
  for (int i = 0; i < getSlotCount(); ++i) {
    if (!getSlotGoods(i)) return false;
  }
  // Without any slots the loop finds nothing missing, so this keeps an empty bench from counting
  // as ready.
  return getSlotCount() > 0;
}

int GhostIslandSuitRecastLayer::score() const
{
  // An unfilled bench scores 0. The check also protects the sum below, which uses each slot's
  // goods without a null test.
  if (!actionReady()) return 0;
  int sum = 0;
  for (int i = 0; i < getSlotCount(); ++i) sum += GhostWorkbenchRules::stonePoints(getSlotGoods(i)->getRare());
  return sum;
}

void GhostIslandSuitRecastLayer::onActionPressed()
{
  doAction();
  actionDone();
}

void GhostIslandSuitRecastLayer::doAction()
{
  if (!actionReady()) return;
  const ValueMap table = FileUtils::getInstance()->getValueMapFromFile(kTable);
  const std::optional<GhostWorkbenchRules::RecastEntry> entry = GhostWorkbenchRules::recastEntry(table, score());
  if (!entry) {
    showTip(kUnknownMistake);
    return;
  }
  const int total = entry->total();
  // With a total of 1 or less there is nothing to draw, so 1 is used without asking the random
  // source.
  const int r = total <= 1 ? 1 : RandomSource::getInstance()->getRandomNum(1, total);
  const int picked = GhostWorkbenchRules::pickWeighted(entry->weights, r);
  // No pick, or a weight with no reward at its place: nothing is spent.
  if (picked < 0 || picked >= static_cast<int>(entry->rewards.size())) return;
  const std::string source = spendStonesFor(entry->rewards[static_cast<size_t>(picked)]);
  // An empty key means the exchange did not go through, so no reward is granted and the stones
  // stay in their slots.
  if (source.empty()) return;
  // The callback uses this layer, so the layer holds a reference to itself until the callback has
  // refreshed the bag.
  retain();
  MultifunctionControlManager::getInstance()->grantDue(
      source,
      [this](bool) {
        refreshBagGoods();
        release();
      },
      MultifunctionControlManager::kGrantAndView, false);
  takeGoodsFromSlot(-1);
}

std::string GhostIslandSuitRecastLayer::spendStonesFor(const std::string& reward)
{
  // The serial tells apart recasts made within the same second, as in 1000:1 and 1000:2. It starts
  // over with each run of the program, where the time part makes the difference.
  static int serial = 0;
  const std::string source =
      kDuePrefix + std::to_string(static_cast<long long>(std::time(nullptr))) + ":" + std::to_string(++serial);
  EquipmentManager* bag = EquipmentManager::getInstance();
  std::vector<ItemData*> stones;
  // All stones are looked up before the SaveAction begins, so a missing one ends the exchange with
  // nothing changed.
  for (int i = 0; i < getSlotCount(); ++i) {
    ItemData* stone = bag->findItemByHaveId(getSlotGoods(i)->getHaveId());
    if (!stone || stone->getHaveNum() < 1) return {};
    stones.push_back(stone);
  }
  SaveAction action;
  bool spent = MultifunctionControlManager::getInstance()->addDueReward(source, reward);
  // reduceItem stands on the left of the && so that it is called for every stone, even after an
  // earlier step has failed.
  for (ItemData* stone : stones) spent = bag->reduceItem(stone, 1) && spent;
  if (!action.commit() || !spent) {
    cocos2d::log("suit recast: the stones and the reward could not be saved");
    return {};
  }
  return source;
}
