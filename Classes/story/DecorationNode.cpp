/*
 * Builds one piece of back-room decoration and runs its story paper. create() hands its arguments
 * to init, where setLook turns type, variant and style into a file name, footprint and flags,
 * place() turns the cell into a position, and a skeleton or sprite is loaded from that name. A
 * trigger then either opens the held paper, plays the "trigger" animation, or just calls back when
 * there is nothing to animate. Opening a paper puts a DramaContentLayer on the running scene and
 * marks the story as collected in DramaManager. _triggered blocks a second trigger only on pieces
 * that are not repeatable.
 */
#include "story/DecorationNode.h"

#include "actors/Hero.h"
#include "data/HeaderStringConstants.h"
#include "dungeon/model/MapConfig.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/views/DungeonNotesPanel.h"
#include "dungeon/views/GameLayer.h"
#include "state/GameController.h"
#include "story/DramaContentLayer.h"
#include "story/DramaManager.h"
#include "story/SkeletonUpdates.h"
#include "story/SubDramaData.h"

#include "cocos2d/spine/spine-cocos2dx.h"

#include <new>

USING_NS_CC;

namespace {
constexpr int kScreenZ = 999;
constexpr int kFurnitureOrder = 20;
constexpr int kCarpetOrder = 1;
constexpr int kTriggerTrack = 1;
const char* const kPaperFile = "fx_map_storypaper";

// A type without an entry gives an empty prefix; find() is used so that the lookup adds nothing to
// the table.
std::string prefixOf(int type)
{
  const auto found = DecorationSpritePrefixes.find(type);
  return found == DecorationSpritePrefixes.end() ? std::string() : found->second;
}

// The event carpet's second look goes with the floors whose table asks for it.
bool eventCarpetSecondLook(int style)
{
  // A floor without a config gets the first look, and style 1 keeps the first look even where the
  // table asks for the second.
  const MapConfig* config = MapManager::getInstance()->findFloorConfig(GameController::getInstance()->getCurrentFloor());
  return config && config->eventBackRoomAndCarpet == 1 && style != 1;
}
}  // namespace

DecorationNode* DecorationNode::create(int style, int type, int variant, int dramaId)
{
  auto* node = new (std::nothrow) DecorationNode();
  if (node && node->init(style, type, variant, dramaId)) {
    node->autorelease();
    return node;
  }
  delete node;
  return nullptr;
}

// The variant picks which type may hold the paper: with variant 2 a bed is the holder and a desk
// is not, with variant 3 it is the other way round.
bool DecorationNode::isPaperHolder(int type, int variant) { return type == (variant == 2 ? kBed : kDesk); }

Vec2 DecorationNode::paperPosition(int type, int variant)
{
  if (type == kBed) return variant == 5 ? Vec2(35, 80) : variant == 6 ? Vec2(35, 70) : Vec2(35, 50);
  if (type == kDesk) return Vec2(0, 70);
  return Vec2::ZERO;
}

// Must run before place() and before the drawing is loaded, since it sets the footprint and the
// name both depend on. A type outside the known ones leaves _name empty, so init adds no drawing
// but still succeeds.
void DecorationNode::setLook(int style)
{
  const std::string prefix = prefixOf(_type);
  const std::string variant = std::to_string(_variant);
  // Shared defaults for skeleton furniture. A case that needs its own name or skin sets it after
  // this call, as the event bookrack does, because the name is written here.
  auto furniture = [&](float width, float anchorY, bool repeatable) {
    _skeletal = true;
    _name = prefix + variant;
    _footprint = Size(width, 1);
    _footAnchor = Vec2(0.5f, anchorY);
    _repeatable = repeatable;
    _drawOrder = kFurnitureOrder;
  };
  switch (_type) {
    case kFireplace:
      furniture(2, 0.25f, true);
      // Style 3 selects the skin "map3"; the other furniture leaves _skin empty and keeps the
      // skeleton's default skin.
      _skin = "map" + std::to_string(style);
      break;
    case kBookrack: furniture(1, 0.25f, true); break;
    case kBed: furniture(2, 0, true); break;
    case kDesk: furniture(2, 0, false); break;
    case kEventBookrack:
      furniture(1, 0.25f, true);
      _name = "event_backroom_bookrack1_1";
      break;
    default:
      _skeletal = false;
      _drawOrder = kCarpetOrder;
      // Carpets are named by style and not by variant: any type from 200001 to 300000 with style 2
      // gives its prefix followed by "2".
      if (_type >= kCarpetFirst && _type <= kCarpetLast) {
        _name = prefix + std::to_string(style);
      } else if (_type == kEventCarpet) {
        _name = eventCarpetSecondLook(style) ? "event_backroom_carpet1_2" : "event_backroom_carpet1_1";
      }
      break;
  }
}

bool DecorationNode::init(int style, int type, int variant, int dramaId)
{
  if (!Node::init()) return false;
  setCascadeOpacityEnabled(true);
  _type = type;
  _variant = variant;
  setLook(style);
  place();
  if (_skeletal) {
    // A skeleton that fails to load does not fail init. The piece stays valid without a picture,
    // and loopIdle and trigger check for the null pointer.
    _skeleton = spine::SkeletonAnimation::createWithFile(_name + ".json", _name + ".atlas", 1);
    if (_skeleton) {
      addChild(_skeleton);
      if (!_skin.empty()) _skeleton->setSkin(_skin);
    }
    if (isPaperHolder(_type, _variant)) {
      loopIdle("idle2");
      setDramaId(dramaId);
    } else {
      loopIdle("idle");
    }
  } else if (!_name.empty()) {
    const std::string file = _name + ".png";
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(file);
    _sprite = frame ? Sprite::createWithSpriteFrame(frame) : Sprite::create(file);
    if (_sprite) {
      _sprite->setAnchorPoint(Vec2(0, 0.5f));
      addChild(_sprite);
    }
  }
  return true;
}

void DecorationNode::loopIdle(const char* animation)
{
  if (_skeleton) _skeleton->setAnimation(0, animation, true);
}

// Until the first call the node stands at cell (0, 0), where init placed it.
void DecorationNode::setCell(const Vec2& cell)
{
  _cell = cell;
  place();
}

void DecorationNode::place()
{
  MapManager* map = MapManager::getInstance();
  const Size tile = map->getTileSize();
  const Vec2 centre = map->cellToPosition(_cell);
  // Steps back half a tile from the cell's centre to its lower left corner, then forward to the
  // foot anchor inside the footprint. With 100 by 100 tiles and a centre of (150, 150), a bed of
  // footprint 2 by 1 and anchor (0.5, 0) lands at x = 150 - 50 + 200 * 0.5 = 200 and y = 150 - 50
  // + 0 = 100.
  setPosition(centre.x - 0.5f * tile.width + _footprint.width * tile.width * _footAnchor.x,
              centre.y - 0.5f * tile.height + _footprint.height * tile.height * _footAnchor.y);
}

void DecorationNode::setDramaId(int id)
{
  // The id is stored before the early returns, so a paper that is already collected shows no
  // effect here but still opens on a trigger.
  _dramaId = id;
  if (id <= kNoStoryAbove) return;
  SubDramaData* entry = DramaManager::getInstance()->getSubDramaData(id);
  if (!entry || entry->isCollected()) return;
  if (_paperEffect) {
    _paperEffect->removeFromParent();
    _paperEffect = nullptr;
  }
  _paperEffect = spine::SkeletonAnimation::createWithFile(std::string(kPaperFile) + ".json", std::string(kPaperFile) + ".atlas", 1);
  if (!_paperEffect) return;
  addChild(_paperEffect);
  _paperEffect->setAnimation(0, "idle", true);
  _paperEffect->setPosition(paperPosition(_type, _variant));
}

void DecorationNode::setTriggered(bool triggered)
{
  // Without a change nothing is restarted, so the idle loop does not jump back to its first frame.
  // Repeatable furniture only records the flag, since it has a single idle animation.
  if (triggered == _triggered) return;
  _triggered = triggered;
  if (!_repeatable) loopIdle(triggered ? "idle2" : "idle");
}

void DecorationNode::trigger(std::function<void()> callback)
{
  if (!_repeatable && _triggered) return;
  if (!_skeletal) {
    if (callback) callback();
    return;
  }
  // With a paper the callback runs as soon as the screen is opened, not when the player closes it.
  if (_dramaId > kNoStoryAbove) {
    _triggered = true;
    showDrama();
    if (callback) callback();
    return;
  }
  if (!_skeleton) {
    // A piece without its skeleton files still ends its trigger.
    if (!_repeatable) _triggered = true;
    if (callback) callback();
    return;
  }
  // The idle loop on track 0 is stopped first so that it does not play together with the trigger
  // on track 1.
  _skeleton->clearTrack(0);
  _skeleton->setAnimation(kTriggerTrack, "trigger", false);
  _skeleton->setCompleteListener([this, callback](int track, int) {
    // The listener hears every track, and the idle loop on track 0 also completes once per round,
    // so without this test the callback would run again and again.
    if (track != kTriggerTrack) return;
    if (_repeatable) {
      _skeleton->clearTrack(kTriggerTrack);
      loopIdle("idle");
    } else {
      _triggered = true;
      loopIdle("idle2");
    }
    if (callback) callback();
  });
}

void DecorationNode::showDrama()
{
  if (_paperEffect) _paperEffect->setVisible(false);
  SubDramaData* entry = DramaManager::getInstance()->getSubDramaData(_dramaId);
  Scene* scene = Director::getInstance()->getRunningScene();
  if (!entry || !scene) return;
  DramaContentLayer* screen = DramaContentLayer::create(entry->getTitle(), entry->getContent());
  if (!screen) return;
  scene->addChild(screen, kScreenZ);
  // The handler captures nothing from this node, so it still works if the decoration is gone when
  // the paper is closed.
  screen->setDismissHandler([] {
    if (Hero* hero = GameLogic::getInstance()->getHero()) hero->resumeAfterEvent();
    GameLayer* dungeon = GameLayer::getInstance();
    if (dungeon && dungeon->getNotesPanel()) dungeon->getNotesPanel()->unfoldPanel();
  });
  // A paper already collected when the piece was built has no effect: it flies from the piece.
  const Vec2 start = _paperEffect ? _paperEffect->getParent()->convertToWorldSpace(_paperEffect->getPosition())
                                  : (getParent() ? getParent()->convertToWorldSpace(getPosition()) : getPosition());
  screen->setStart(start);
  screen->setEnd(Director::getInstance()->getWinSize() * 0.5f);
  // Collected only once the screen exists: the earlier returns leave the paper uncollected.
  DramaManager::getInstance()->collectSubDrama(entry->getID());
}

void DecorationNode::setVisible(bool visible)
{
  Node::setVisible(visible);
  setSkeletonUpdating(_skeleton, visible);
  setSkeletonUpdating(_paperEffect, visible);
}

// Entering the scene also enters the children and resumes their updates, so a piece hidden
// beforehand has to stop its skeletons again after Node::onEnter.
void DecorationNode::onEnter()
{
  Node::onEnter();
  if (isVisible()) return;
  setSkeletonUpdating(_skeleton, false);
  setSkeletonUpdating(_paperEffect, false);
}
