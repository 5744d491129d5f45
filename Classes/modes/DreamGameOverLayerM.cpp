/*
 * Settles a finished dream run while the layer is being built, then lets the player reveal the
 * result box by box. init books the floor record, score, goods and bonus before the first box
 * appears, so taps change what is shown and not what was earned. From there tapAt drives the
 * order: open the boxes, fade the icons into the survival bonus if the run came home, then finish.
 * Goods that were not added send finish to the full-bag dialog, and closeBagCallback tries again
 * after the bag was cleaned.
 */
#include "modes/DreamGameOverLayerM.h"

#include "actors/ActorDeeds.h"
#include "bag/BagRootLayer.h"
#include "data/SaveAction.h"
#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "items/GoodsView.h"
#include "hero/GamePlayer.h"
#include "modes/DreamRules.h"
#include "net/CloudStorageManager.h"
#include "services/RAVazuDedozav.h"
#include "state/GameController.h"
#include "town/TownsRootLayer.h"
#include "ui/AUtils.h"
#include "ui/BackKey.h"
#include "ui/TipsLayer.h"

#include "cocos2d/spine/SkeletonAnimation.h"

USING_NS_CC;

namespace {

// The track number tells onBoxTrackEnded which phase of a box has ended, so the three must stay
// distinct.
constexpr int kAppearTrack = 0;
constexpr int kIdleTrack = 1;
constexpr int kOpenTrack = 2;
constexpr float kIconRise = 50;
constexpr float kStepTime = 0.25f;

// Frames are looked up by name later on, so the sheets are loaded in the constructor, before init
// asks for the first sprite.
const char* const kSheets[] = {"general_icon_item.plist",          "general_icon_equipment.plist",
                               "general_icon_equipment_2.plist",   "pet_icon_equipment.plist",
                               "ui_settlement_specialeffects.plist", "box_quality_sheet.plist",
                               "ui_settlement_survivalbonus.plist"};

// Table ids may be stored as text or as numbers. Text that is no number gives 0, which addReward
// skips.
int idOf(const Value& value)
{
  if (value.getType() == Value::Type::STRING) return std::atoi(value.asString().c_str());
  return value.asInt();
}

// The result points into the given map and lives no longer than it does; a missing key and a value
// that is no map both give null.
const ValueMap* mapAt(const ValueMap& map, const std::string& key)
{
  auto found = map.find(key);
  return found != map.end() && found->second.getType() == Value::Type::MAP ? &found->second.asValueMap() : nullptr;
}

}  // namespace

DreamScoreIconNode* DreamScoreIconNode::create(int score)
{
  auto* node = new (std::nothrow) DreamScoreIconNode();
  if (node && node->initWithScore(score)) {
    node->autorelease();
    return node;
  }
  delete node;
  return nullptr;
}

// The frame sets the node's size, and the potion is centred on it. A score of 0 leaves the digits
// out, which the survival bonus row uses to show the bare icon.
bool DreamScoreIconNode::initWithScore(int score)
{
  if (!Node::init()) return false;
  // Fades run on this node alone; without the cascade the frame, potion and digits would stay
  // fully opaque.
  setCascadeOpacityEnabled(true);
  setAnchorPoint(Vec2(0.5f, 0.5f));
  if (auto* frame = Sprite::createWithSpriteFrameName("box_quality_3.png")) {
    setContentSize(frame->getContentSize());
    frame->setPosition(getContentSize() / 2);
    addChild(frame);
  }
  if (auto* potion = Sprite::createWithSpriteFrameName("icon_0001_refreshpotion.png")) {
    potion->setPosition(getContentSize() / 2);
    addChild(potion);
  }
  if (score > 0) {
    auto* label = Label::createWithBMFont("font_itemnumber.fnt", std::to_string(score));
    label->setName("DreamScoreDigits");
    label->setColor(Color3B::WHITE);
    label->setPosition(66, 24);
    addChild(label);
  }
  return true;
}

DreamGameOverLayerM::DreamGameOverLayerM()
{
  for (const char* sheet : kSheets) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
  itemRewardTable = FileUtils::getInstance()->getValueMapFromFile(kItemTable);
  equipmentRewardTable = FileUtils::getInstance()->getValueMapFromFile(kEquipmentTable);
}

DreamGameOverLayerM::~DreamGameOverLayerM()
{
  SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("ui_settlement_specialeffects.plist");
  SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("ui_settlement_survivalbonus.plist");
}

// Creating the layer already pays the run out, because init does the settlement. Create it once
// per finished run.
DreamGameOverLayerM* DreamGameOverLayerM::create()
{
  auto* layer = new (std::nothrow) DreamGameOverLayerM();
  if (layer && layer->init()) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

// Walks the table level by level: band 3 with zone "zone2" reads table["3"]["zone2"]["rewardID"],
// while a null zone skips the middle level. Any level that is absent or of another type ends in 0,
// meaning no reward.
int DreamGameOverLayerM::pickReward(const ValueMap& table, int band, const char* zone,
                                    const std::function<int(int, int)>& draw)
{
  const ValueMap* entry = mapAt(table, std::to_string(band));
  if (entry && zone) entry = mapAt(*entry, zone);
  if (!entry) return 0;
  auto list = entry->find("rewardID");
  if (list == entry->end() || list->second.getType() != Value::Type::VECTOR) return 0;
  const ValueVector& ids = list->second.asValueVector();
  if (ids.empty()) return 0;
  const int index = draw(0, static_cast<int>(ids.size()) - 1);
  // The index comes from a function passed in, so it is checked against the list before use.
  return index >= 0 && index < static_cast<int>(ids.size()) ? idOf(ids[static_cast<size_t>(index)]) : 0;
}

bool DreamGameOverLayerM::init()
{
  if (!Layer::init()) return false;
  setName(kName);
  const Size size = getContentSize();
  backdrop = LayerColor::create(Color4B(0, 0, 0, 125));
  addChild(backdrop);
  auto* board = spine::SkeletonAnimation::createWithFile("dreamvorn_accountboard.json", "dreamvorn_accountboard.atlas", 1);
  if (board) {
    board->setName("DreamAccountBoard");
    board->setAnimation(0, "animation1", true);
    board->setPosition(size.width * 0.5f, size.height * 0.835f);
    board->setTimeScale(0.3f);
    addChild(board);
  }

  GameController* game = GameController::getInstance();
  const int floor = game->getReachDreamLandFloor();
  const int difficulty = game->getChooseDifficulty(kDreamMode);
  const bool cleared = game->getCompleteDreamLand();
  // The floor record, the score, the goods and the settled flag: one commit.
  SaveAction settlement;
  // The record only rises: a run to floor 30 leaves a record of 45 as it is.
  if (game->getMaxFloor(kDreamMode, difficulty) < floor) game->setMaxFloor(kDreamMode, floor, difficulty);
  Node* depth = nullptr;
  if (cleared) {
    depth = Sprite::createWithSpriteFrameName("ui_settlement_clear.png");
    if (difficulty == DreamRules::kNormal || difficulty == DreamRules::kNightmare) {
      ActorDeeds::get().dreamLandCleared(difficulty);
    }
  } else {
    depth = Label::createWithBMFont("font_number.fnt", std::to_string(floor));
  }
  if (depth) {
    depth->setName("DreamDepth");
    // The board stands at half the width and 0.835 of the height, so the offset (0, -25) inside it
    // and the layer position without it name the same spot.
    depth->setPosition(board ? Vec2(0, -25) : Vec2(size.width * 0.5f, size.height * 0.835f - 25));
    if (board) {
      board->addChild(depth);
    } else {
      addChild(depth);
    }
  }

  score = DreamRules::score(floor, difficulty, cleared);
  // Floor 50 without a clear earns an item alone, floor 70 an item and an equipment, floor 10
  // neither; the score box is there in every case.
  const DreamRules::RewardPlan plan = DreamRules::rewardPlan(floor, cleared);
  if (plan.item) createItemReward(floor, cleared);
  if (plan.equipment) createEquipmentReward();
  // The goods go in together or wait together. With no rewards addRewards has nothing to add and
  // reports just its commit, so finish can close without the dialog.
  if (rewards.empty() || EquipmentManager::getInstance()->hasBagSpaceFor(rewards)) {
    goodsAdded = addRewards();
  }
  // The bonus stays 0 unless the run came home. A score of 350 then brings 35, and 385 goes to
  // both the balance and the total.
  if (game->getDreamModeIsSuccessToTown()) bonus = DreamRules::survivalBonus(score);
  game->addDreamScore(score + bonus);
  game->addMaxDreamScore(score + bonus);
  // Cleared before the commit, so the payout and the mark that it is still to be shown are saved
  // together.
  game->setNeedShowDreamModeGameOver(false);
  if (!settlement.commit()) cocos2d::log("dream: the settlement could not be saved");
  // Read after the update above, so a new record is included. The floor board takes the normal
  // difficulty's record even after a nightmare run.
  RAVazuDedozav::getInstance()->reportScore(GamePlayer::kBoardDreamFloor1, game->getMaxFloor(kDreamMode, DreamRules::kNormal));
  RAVazuDedozav::getInstance()->reportScore(GamePlayer::kBoardDreamScore, game->getMaxDreamScore());

  // One box for the score plus one per reward gives 1 to 3, the range that boxFraction and the
  // opened array are made for.
  const int count = static_cast<int>(rewards.size()) + 1;
  for (int i = 0; i < count; ++i) {
    const Vec2 fraction = DreamRules::boxFraction(count, i);
    // With three boxes on a 640 by 960 layer the places are (320, 480), (160, 336) and (480, 336).
    // They are kept because the icons are placed from them later.
    boxPlaces.emplace_back(size.width * fraction.x, size.height * fraction.y);
    auto* box = spine::SkeletonAnimation::createWithFile("dreamvorn_rewardbox.json", "dreamvorn_rewardbox.atlas", 1);
    if (!box) continue;
    box->setName(StringUtils::format("DreamRewardBox%d", i));
    box->setPosition(boxPlaces.back());
    box->setAnimation(kAppearTrack, "appear", false);
    box->setCompleteListener([this, box](int track, int) { onBoxTrackEnded(box, track); });
    addChild(box);
    boxes.push_back(box);
  }

  auto* touches = EventListenerTouchOneByOne::create();
  // Each touch is claimed and swallowed, so nothing beneath the layer reacts while the settlement
  // is open.
  touches->setSwallowTouches(true);
  touches->onTouchBegan = [](Touch*, Event*) { return true; };
  touches->onTouchEnded = [this](Touch* touch, Event*) { tapAt(convertToNodeSpace(touch->getLocation())); };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(touches, this);
  // The rewards are taken before it closes: the back key goes no further.
  BackKey::bind(this, nullptr);
  return true;
}

// The appear animation leads into the idle one. Idles are played once rather than looped, so that
// each end comes back here and draws the next of the two at random.
void DreamGameOverLayerM::onBoxTrackEnded(spine::SkeletonAnimation* box, int track)
{
  if (track == kAppearTrack) {
    box->clearTrack(kAppearTrack);
    box->setAnimation(kIdleTrack, "idle1", false);
  } else if (track == kIdleTrack) {
    const char* next = AUtils::getRandomInt(0, 1) == 1 ? "idle1" : "idle2";
    box->clearTrack(kIdleTrack);
    box->setAnimation(kIdleTrack, next, false);
  } else if (track == kOpenTrack) {
    // An opened box is gone; its icon stays.
    box->setVisible(false);
  }
}

void DreamGameOverLayerM::addReward(int goodsId)
{
  // Catches the 0 with which pickReward reports an empty or missing band.
  if (goodsId <= 0) return;
  // A band id that names no goods is skipped; the rest of the settlement stands.
  GoodsData* goods = EquipmentManager::getInstance()->createGoodsData(kNormalMode, goodsId, true, false);
  if (!goods) return;
  goods->setGoldPoint(true);
  // The vector retains the goods, which keeps them alive for the icons, the dialog and a later
  // second try at the bag.
  rewards.pushBack(goods);
}

void DreamGameOverLayerM::createItemReward(int floor, bool cleared)
{
  addReward(pickReward(itemRewardTable, DreamRules::itemBand(floor, cleared), nullptr, AUtils::getRandomInt));
}

// The band follows the progress in the normal mode, not the depth of this dream run; the zone is a
// separate draw, and the id a third one within that zone's list.
void DreamGameOverLayerM::createEquipmentReward()
{
  GameController* game = GameController::getInstance();
  const int unlocked = game->getUnlockDifficulty(kNormalMode);
  const int band = DreamRules::equipmentBand(unlocked, game->getMaxFloor(kNormalMode, unlocked));
  const char* zone = DreamRules::zoneOf(AUtils::getRandomInt(0, 99));
  addReward(pickReward(equipmentRewardTable, band, zone, AUtils::getRandomInt));
}

// Runs within the settlement in init and again on its own from closeBagCallback, so it carries its
// own SaveAction.
bool DreamGameOverLayerM::addRewards()
{
  SaveAction goods;
  for (GoodsData* reward : rewards) {
    if (!EquipmentManager::getInstance()->addGoods(kNormalMode, reward, true)) return false;
  }
  return goods.commit();
}

// The size comes from the "bound_01" attachment and the corner from the box's position: a box at
// (320, 384) has its area start at (245, 359). A bad index gives an empty rectangle.
Rect DreamGameOverLayerM::boxRect(int index) const
{
  if (index < 0 || index >= static_cast<int>(boxes.size())) return Rect::ZERO;
  spine::SkeletonAnimation* box = boxes[static_cast<size_t>(index)];
  const Rect bound = box->getAttachmentBoundingBox("bound_01");
  const Vec2 at = box->getPosition();
  return Rect(at.x - 75, at.y - 25, bound.size.width * box->getScaleX(), bound.size.height * box->getScaleY());
}

// The checks go from the latest stage back to the earliest: closing ignores the tap, finished
// leaves, all boxes open moves on to the bonus or the end, and otherwise the tap may open a box.
void DreamGameOverLayerM::tapAt(const Vec2& location)
{
  if (closing) return;
  if (finished) {
    finish();
    return;
  }
  // opened has three slots whatever the number of boxes, so just the slots in use are tested; an
  // unused one would stay false and block the end.
  const bool allOpened = std::all_of(opened.begin(), opened.begin() + static_cast<long>(boxes.size()),
                                     [](bool flag) { return flag; });
  if (allOpened) {
    if (GameController::getInstance()->getDreamModeIsSuccessToTown()) {
      if (bonusShown) return;
      // Set before the fades start, so further taps during them cannot start the bonus a second
      // time.
      bonusShown = true;
      for (size_t i = 0; i < icons.size(); ++i) fadeOutIcon(icons[i], i + 1 == icons.size());
      // Without icons there is no last fade whose callback would bring the bonus, so it is shown
      // at once.
      if (icons.empty()) showSurvivalBonus();
    } else if (ready) {
      finish();
    }
    return;
  }
  for (size_t j = 0; j < boxes.size(); ++j) {
    if (opened[j] || !boxRect(static_cast<int>(j)).containsPoint(location)) continue;
    Node* icon = nullptr;
    if (j == 0) {
      icon = DreamScoreIconNode::create(score);
    } else if (GoodsView* view = GoodsView::create(rewards.at(static_cast<ssize_t>(j - 1)), nullptr)) {
      // popInIcon and fadeOutIcon change the opacity of the view alone, so the view, its icon and
      // its second child must all pass it on.
      view->setCascadeOpacityEnabled(true);
      if (Node* sprite = view->getIcon()) sprite->setCascadeOpacityEnabled(true);
      if (view->getChildrenCount() > 1) view->getChildren().at(1)->setCascadeOpacityEnabled(true);
      icon = view;
    }
    if (icon) {
      icon->setName(StringUtils::format("DreamRewardIcon%zu", j));
      icon->setCascadeOpacityEnabled(true);
      icon->setPosition(boxPlaces[j] + Vec2(0, kIconRise));
      addChild(icon, 2);
      icons.push_back(icon);
      popInIcon(icon, j + 1 == boxes.size());
    } else if (j + 1 == boxes.size()) {
      // With no icon for the last box there is no pop-in to set ready, so it is set here;
      // otherwise a run without a bonus could not be left.
      ready = true;
    }
    opened[j] = true;
    // Stops the appear or idle track first, so that it does not play on beneath the opening
    // animation.
    boxes[j]->clearTracks();
    boxes[j]->setAnimation(kOpenTrack, "disappear", false);
  }
}

// The wait of 0.25 s lets the box begin to vanish first. For the last box in the row, which need
// not be the last one opened, ready follows after 0.25 + 0.25 + 1 = 1.5 s; tapAt still wants all
// boxes open besides.
void DreamGameOverLayerM::popInIcon(Node* icon, bool last)
{
  icon->setScale(0.01f);
  icon->setOpacity(0);
  auto* grow = Spawn::create(FadeIn::create(kStepTime), ScaleTo::create(kStepTime, 1), nullptr);
  if (last) {
    icon->runAction(Sequence::create(DelayTime::create(kStepTime), grow, DelayTime::create(1),
                                     CallFunc::create([this] { ready = true; }), nullptr));
  } else {
    icon->runAction(Sequence::create(DelayTime::create(kStepTime), grow, nullptr));
  }
}

// All icons fade for the same time, so one callback, on the last of them, is enough to start the
// bonus when they are all gone.
void DreamGameOverLayerM::fadeOutIcon(Node* icon, bool last)
{
  if (last) {
    icon->runAction(Sequence::create(DelayTime::create(kStepTime), FadeOut::create(kStepTime),
                                     CallFunc::create([this] { showSurvivalBonus(); }), nullptr));
  } else {
    icon->runAction(Sequence::create(DelayTime::create(kStepTime), FadeOut::create(kStepTime), nullptr));
  }
}

void DreamGameOverLayerM::showSurvivalBonus()
{
  bonusShown = true;
  for (Node* icon : icons) icon->removeFromParent();
  // Removal may free the icons, so the plain pointers to them must go as well.
  icons.clear();
  const Size size = getContentSize();
  bonusNode = Node::create();
  bonusNode->setName("DreamSurvivalBonus");
  bonusNode->setCascadeOpacityEnabled(true);
  // right is the running right edge of the row. With a caption 200 wide and an icon 80 wide, the
  // icon starts at 300 and the label at 380; a label of 100 scaled by 0.9 ends the row at 470.
  float right = 0;
  float height = 0;
  std::vector<Node*> parts;
  if (auto* caption = Sprite::createWithSpriteFrameName("ui_settlement_survivalbonus.png")) {
    caption->setAnchorPoint(Vec2(0, 0.5f));
    caption->setPosition(0, 0);
    right = caption->getContentSize().width;
    parts.push_back(caption);
  }
  if (auto* icon = DreamScoreIconNode::create(0)) {
    icon->setAnchorPoint(Vec2(0, 0.5f));
    icon->setPosition(right + 100, 0);
    right += 100 + icon->getContentSize().width;
    height = icon->getContentSize().height;
    parts.push_back(icon);
  }
  auto* label = Label::createWithBMFont("font_title.fnt", " + " + std::to_string(bonus));
  label->setName("DreamBonusLabel");
  label->setAnchorPoint(Vec2(0, 0.5f));
  label->setScale(0.9f);
  label->setPosition(right, 0);
  right += label->getContentSize().width * 0.9f;
  parts.push_back(label);
  bonusNode->setAnchorPoint(Vec2(0.5f, 0.5f));
  bonusNode->setContentSize(Size(right, height));
  // The vertical middle is known only after the icon has given the height, so the parts are lined
  // up and attached here.
  for (Node* part : parts) {
    part->setPositionY(height / 2);
    bonusNode->addChild(part);
  }
  bonusNode->setPosition(size.width * 0.5f, size.height * 0.4f);
  bonusNode->setOpacity(0);
  addChild(bonusNode, 2);
  // finished is set after 0.25 + 0.05 + 1 = 1.3 s; taps before that are ignored, and the next one
  // calls finish.
  bonusNode->runAction(Spawn::create(
      FadeIn::create(0.3f),
      Sequence::create(ScaleTo::create(0.25f, 1.1f), ScaleTo::create(0.05f, 1), DelayTime::create(1),
                       CallFunc::create([this] { finished = true; }), nullptr),
      nullptr));
}

void DreamGameOverLayerM::finish()
{
  if (goodsAdded) {
    CloudStorageManager::getInstance()->saveCurrentPlayer(nullptr);
    close();
    return;
  }
  // Hidden rather than removed, because the layer still holds the rewards and listens for the bag
  // to close.
  setVisible(false);
  showClearBagTips();
}

// Reached from finish, the dialog's discard action and the bag's closing; the flag lets the first
// call win. The fade runs on a hidden layer too, so the removal at its end also happens after
// finish has hidden it.
void DreamGameOverLayerM::close()
{
  if (closing) return;
  closing = true;
  if (!backdrop) {
    removeFromParent();
    return;
  }
  backdrop->runAction(Sequence::create(FadeOut::create(0.5f), CallFunc::create([this] { removeFromParent(); }), nullptr));
}

void DreamGameOverLayerM::showClearBagTips()
{
  std::vector<int> ids;
  for (GoodsData* goods : rewards) ids.push_back(goods->getGoodsId());
  // With a discard action the goods dialog offers clean and discard under its full-bag title.
  TipsLayer* dialog = TipsLayer::createProductShotFull(
      ids, 0, 0,
      [this] {
        // The bag opens over the town with this layer as its listener, so closing it leads to
        // closeBagCallback.
        if (TownsRootLayer* town = TownsRootLayer::getInstance()) {
          if (BagRootLayer* bag = BagRootLayer::create(this)) town->addChild(bag, kBagZ);
        }
      },
      [this] { close(); });
  if (!dialog) return;
  // The dialog shows the reward objects themselves, so an equipment keeps its rolled quality.
  dialog->goodsContent.goodsViewAt = [shown = rewards](size_t index) {
    // The lambda holds its own copy of the vector, which retains the goods for as long as the
    // dialog keeps the function. An index past the end gives an empty piece.
    GoodsDialogPiece piece;
    if (index >= static_cast<size_t>(shown.size())) return piece;
    GoodsView* view = GoodsView::create(shown.at(static_cast<ssize_t>(index)), nullptr);
    piece.view = view;
    // The icon's bounding box is measured inside the view, so the view's own scale is applied on
    // top: 100 at a scale of 0.8 gives 80.
    if (view && view->getIcon()) piece.frameWidth = view->getIcon()->getBoundingBox().size.width * view->getScaleX();
    return piece;
  };
  dialog->setName("DreamClearBagDialog");
  dialog->show();
}

// Space is checked afresh each time the bag closes. If the goods still do not fit, the dialog
// returns, and this goes on until they fit or are discarded.
void DreamGameOverLayerM::closeBagCallback()
{
  if (EquipmentManager::getInstance()->hasBagSpaceFor(rewards)) {
    if (!addRewards()) cocos2d::log("dream: the settlement's goods could not be saved");
    close();
    return;
  }
  showClearBagTips();
}
