/*
 * Runs the aiming step of an item skill, from showing the reachable square to reporting the
 * outcome. startUsage puts the highlight around the hero and stores the skill type; a released
 * touch becomes a map cell in onTargetTouch, and targetCell checks the reach and picks the effect.
 * An effect that succeeds leads to finish, while the cancel button and the back key lead to
 * cancel. Both take the callback out of the member before closing, so the result is reported once.
 * The highlight hangs on the map layer, not on this one, so close removes the two separately.
 */
#include "dungeon/dialogs/ItemSkillUsageLayer.h"

#include "data/RandomSource.h"
#include "dungeon/views/TreasureItem.h"
#include "dungeon/runtime/TreasureItemManager.h"
#include "dungeon/views/FloorPlaceholders.h"
#include "dungeon/views/GameLayer.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/views/HighlightGridLayer.h"
#include "dungeon/runtime/ItemBarHero.h"
#include "actors/Hero.h"
#include "dungeon/views/MapLayer.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/model/TileData.h"
#include "state/GameController.h"
#include "ui/BackKey.h"
#include "ui/FrameButton.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"
#include "actors/PetCompanion.h"

#include "cocos2d.h"
#include "cocos2d/spine/SkeletonAnimation.h"

#include <new>

USING_NS_CC;

// shortJump hands kShortJump to the hero and the pet unchanged, so the ids have to agree at build
// time.
static_assert(ItemSkillUsageLayer::kShortJump == Hero::kInstantMoveSkill && ItemSkillUsageLayer::kFreeMove == Hero::kFreeMoveSkill,
              "the hero knows the moving item skills by the same ids");

namespace {

constexpr const char* kSheet = "game_ui_item.plist";
constexpr const char* kFont = "font_text_content.fnt";
constexpr int kHighlightZ = 100;
constexpr int kWallFxZ = 1001;
constexpr int kWallTreasureSound = 148;
constexpr int kWallBreakSound = 102;
constexpr int kCancelSound = 140;
constexpr float kHintY = 225;
constexpr float kCancelY = 135;
constexpr float kTreasureDrop = 40;
constexpr float kTreasureShown = 1.0f;
const Color3B kHintColour(242, 229, 185);

// Null while no dungeon screen is up, so the result is tested before a child is added or a point
// converted.
Node* mapLayer()
{
  GameLayer* scene = GameLayer::getInstance();
  return scene ? scene->getMapLayer() : nullptr;
}

// Opens a floor treasure; its goods go to the bag, or wait with it while the bag is full.
bool openFloorTreasure(TreasureItem* treasure)
{
  // A paid box opens through its price question; the skill is used either way.
  treasure->openIt(nullptr);
  return true;
}

}  // namespace

ItemSkillUsageLayer* ItemSkillUsageLayer::create()
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) ItemSkillUsageLayer(), [](ItemSkillUsageLayer* object) { return object->init(); });
}

ItemSkillUsageLayer::~ItemSkillUsageLayer() = default;

bool ItemSkillUsageLayer::init()
{
  if (!Layer::init()) return false;
  setName("ItemSkillUsageLayer");
  if (FileUtils::getInstance()->isFileExist(kSheet)) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
  const Size win = Director::getInstance()->getVisibleSize();
  _highlightGrid = HighlightGridLayer::create(Size(kAreaSize, kAreaSize), Vec2(win.width / 2, win.height / 2));
  // As a child of the map the grid shares the coordinates that cellToPosition gives, and it does
  // not go away with this layer.
  if (Node* map = mapLayer(); map && _highlightGrid) map->addChild(_highlightGrid, kHighlightZ);
  _hintLabel = Label::createWithBMFont(kFont, LocalString::getLocalString(kHintText));
  _hintLabel->setAnchorPoint(Vec2(0.5f, 0));
  _hintLabel->setPosition(win.width / 2, kHintY);
  _hintLabel->setColor(kHintColour);
  addChild(_hintLabel);
  auto* cancelButton = FrameButton::create("ui_btn_gaming_itemcancel.png", [this](Ref*) { cancel(); });
  cancelButton->setAnchorPoint(Vec2(0.5f, 0));
  cancelButton->setPosition(win.width / 2, kCancelY);
  _cancelMenu = Menu::create(cancelButton, nullptr);
  // A menu does not start at the origin by itself; with zero here the button's position counts
  // from the layer's corner.
  _cancelMenu->setPosition(Vec2::ZERO);
  _cancelMenu->setAnchorPoint(Vec2::ZERO);
  addChild(_cancelMenu);
  // Claiming the touch in began is what makes ended arrive, so the target is chosen where the
  // finger lifts. Swallowing keeps listeners behind this layer from acting on the same tap.
  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [](Touch*, Event*) { return true; };
  listener->onTouchEnded = [this](Touch* touch, Event*) { onTargetTouch(touch->getLocation()); };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
  // The back key cancels the aiming as its cancel button does; the dungeon screen does not see it.
  BackKey::bind(this, [this] { cancel(); });
  return true;
}

void ItemSkillUsageLayer::startUsage(ItemSkillUsageType type)
{
  Vec2 hero;
  if (_highlightGrid && itembar::heroCell(hero)) {
    const Size half = getContentSize() / 2;
    // The grid was created around the middle of the visible area. Half the layer's size is taken
    // off so that this middle point, not the node's origin, lands on the hero's cell.
    _highlightGrid->setPosition(MapManager::getInstance()->cellToPosition(hero) - Vec2(half.width, half.height));
  }
  setType(type);
}

bool ItemSkillUsageLayer::isInTargetArea(const Vec2& heroCell, const Vec2& cell)
{
  // With an area of 7 the reach is 3, so a hero on (10, 10) gets a square that starts at (7, 7)
  // and is 7 wide and high.
  const float reach = (kAreaSize - 1) / 2.0f;
  const Rect square(heroCell.x - reach, heroCell.y - reach, kAreaSize, kAreaSize);
  return MapManager::isCellInRect(cell, square, false, 0);
}

void ItemSkillUsageLayer::onTargetTouch(const Vec2& location)
{
  Node* map = mapLayer();
  if (!map) return;
  // The touch comes in screen coordinates; converting it to the map's own space accounts for how
  // far the map is scrolled.
  const Vec2 cell = MapManager::getInstance()->positionToCell(map->convertToNodeSpace(location));
  (void)targetCell(cell, location);
}

bool ItemSkillUsageLayer::targetCell(const Vec2& cell, const Vec2& touchPoint)
{
  Vec2 hero;
  // A touch outside the area is ignored without the blink that a refused cell inside it gets.
  if (!itembar::heroCell(hero) || !isInTargetArea(hero, cell)) return false;
  bool done = false;
  switch (_usageType) {
    case kBreakWall: done = breakWall(cell); break;
    case kOpenTreasure: done = openTreasure(cell); break;
    case kShortJump: done = shortJump(cell); break;
    // Types without a target effect here, such as kFreeMove, leave the layer open and report
    // nothing.
    default: return false;
  }
  if (!done) {
    // The layer stays open after a refusal, so the player can pick another cell or cancel.
    if (_highlightGrid) _highlightGrid->blinkDisableAt(touchPoint);
    return false;
  }
  finish();
  return true;
}

bool ItemSkillUsageLayer::breakWall(const Vec2& cell)
{
  MapManager* model = MapManager::getInstance();
  // The model decides first: if it does not break the wall, there is no effect, no sound and no
  // treasure roll.
  if (!model->breakWall(cell)) return false;
  Node* map = mapLayer();
  const Vec2 p = model->cellToPosition(cell);
  auto* fx = spine::SkeletonAnimation::createWithFile("fx_wallbreak.json", "fx_wallbreak.atlas", 1);
  // The effect is only decoration. When its skeleton cannot be made, the wall is still broken and
  // the treasure is still rolled.
  if (fx && map) {
    fx->setPosition(p);
    map->addChild(fx, kWallFxZ);
  }
  GameController* game = GameController::getInstance();
  const int floor = game->getCurrentFloor();
  bool hidden = false;
  if (model->getMapKind(floor) == 0) {
    // The roll runs from 0 to 99, so 0 to 7 hide a treasure and 8 to 99 do not. Floors of another
    // map kind skip the roll.
    hidden = RandomSource::getInstance()->getRandomNum(0, 99) < kWallTreasureChance;
    if (hidden) {
      const int mode = game->getChooseVornMode();
      TreasureItem* treasure =
          TreasureItemManager::getInstance()->createTreasureItem(mode, game->getChooseDifficulty(mode), floor, 0, TreasureItem::WALL, false);
      if (treasure && treasure->getType() == TreasureItem::WALL && map) {
        treasure->setName("WallTreasure");
        treasure->setPosition(p.x, p.y - kTreasureDrop);
        if (Sprite* look = FloorPlaceholders::makeLook(FloorPlaceholders::kTreasureFrame)) treasure->addChild(look);
        // A lower position on the map gets a higher order: y 300 gives 99700 and y 200 gives
        // 99800, so the nearer object is drawn in front.
        map->addChild(treasure, static_cast<int>(100000 - p.y));
        treasure->openIt(nullptr);
        // Goods fly to the hero and take the treasure along; an empty one goes by itself.
        if (!treasure->getFlyIcon() && !treasure->hasPendingGoods()) {
          treasure->runAction(Sequence::create(DelayTime::create(kTreasureShown), RemoveSelf::create(), nullptr));
        }
      }
      SoundController::PlaySoundWithType(kWallTreasureSound);
    }
  }
  SoundController::PlaySoundWithType(kWallBreakSound);
  if (fx) {
    spine::spTrackEntry* entry = fx->setAnimation(0, hidden ? "fx_wallbreak_item" : "fx_wallbreak", false);
    // The listener belongs to the track entry that setAnimation returns, so it can only be set
    // afterwards. The animation does not loop, and its end takes the effect off the map.
    fx->setTrackCompleteListener(entry, [fx](int, int) { fx->removeFromParent(); });
  }
  return true;
}

bool ItemSkillUsageLayer::openTreasure(const Vec2& cell)
{
  const TileData* tile = MapManager::getInstance()->getTileData(cell);
  TreasureItem* treasure = GameLogic::getInstance()->getTreasureAtCell(cell);
  // A tile already triggered is refused like one without a treasure, so the skill is not used up
  // on it.
  if (!tile || !treasure || tile->isTriggered) return false;
  return openFloorTreasure(treasure);
}

bool ItemSkillUsageLayer::shortJump(const Vec2& cell)
{
  const TileData* tile = MapManager::getInstance()->getTileData(cell);
  // The landing cell must be reachable and free of both kinds of monster; otherwise neither the
  // hero nor the pet moves.
  if (!tile || !tile->reachable() || tile->occupyType == OCCUPY_MONSTER || tile->occupyType == OCCUPY_EVENT_MONSTER) return false;
  Hero* hero = GameLogic::getInstance()->getHero();
  if (!hero) return false;
  hero->handleSkillEffect(tile->getCell(), kShortJump);
  PetCompanion::get().heroSkillMove(tile->getCell(), kShortJump);
  return true;
}

void ItemSkillUsageLayer::finish()
{
  // The layer goes first, so a callback that aims again finds none open.
  retain();
  auto callback = std::move(_resultCallback);
  // A moved-from function is not guaranteed to be empty. Clearing it makes a later finish or
  // cancel find nothing to report.
  _resultCallback = nullptr;
  close();
  if (callback) callback(true);
  release();
}

void ItemSkillUsageLayer::cancel()
{
  // close may drop the last reference to this layer, yet the method still has to reach its own
  // release.
  retain();
  auto callback = std::move(_resultCallback);
  _resultCallback = nullptr;
  close();
  if (callback) callback(false);
  SoundController::PlaySoundWithType(kCancelSound);
  release();
}

void ItemSkillUsageLayer::close()
{
  if (_highlightGrid) {
    // Clearing the pointer afterwards lets close run again without touching a grid that may be
    // gone.
    _highlightGrid->removeFromParent();
    _highlightGrid = nullptr;
  }
  // The screen is told to forget the layer before the removal that may destroy it.
  if (GameLayer* scene = GameLayer::getInstance()) scene->forgetItemSkillUsageLayer(this);
  removeFromParent();
}
