/*
 * Turns an NPC id into an animated figure standing on the map grid. kindOf finds the kind in a
 * range table, lookOf adds the file name, footprint, anchor and name text, and initWithId loads
 * the skeleton, starts its idle and places the node. After that a finished animation reports to
 * onIdleComplete, which asks idleStepAfter what to play next. The position is derived from _cell
 * and _look by place, so the setters that change either one call it again.
 */
#include "town/NPCNode.h"

#include "dungeon/model/MapManager.h"
#include "dungeon/events/VornEventManager.h"
#include "shop/VornShopManager.h"
#include "state/GameController.h"
#include "ui/AUtils.h"

#include "cocos2d.h"
#include "cocos2d/spine/SkeletonAnimation.h"

USING_NS_CC;

namespace {

constexpr int kChineseLanguage = 1;

bool in(int id, int from, int to) { return id >= from && id <= to; }

struct Range {
  int from, to;
  NPCNode::Kind kind;
};

// Both ends of a range belong to it, and no two ranges overlap, so the order of rows does not
// matter. Ids in the gaps, such as 6000 or 2000000, have no kind.
const Range kRanges[] = {
    {6001, 6999, NPCNode::Kind::Shopkeeper},      {7000, 7999, NPCNode::Kind::AngelLight},
    {8000, 8499, NPCNode::Kind::MagicDesk},       {8500, 8999, NPCNode::Kind::Explorer},
    {9000, 9099, NPCNode::Kind::Smithy},          {9100, 9199, NPCNode::Kind::FishPond},
    {9200, 9299, NPCNode::Kind::RebirthPool},     {9300, 9399, NPCNode::Kind::Relic},
    {9400, 9499, NPCNode::Kind::Quiet},           {9500, 9599, NPCNode::Kind::TavernKeeper},
    {9600, 9699, NPCNode::Kind::GhostBoat},       {9700, 9799, NPCNode::Kind::PierSign},
    {9800, 9899, NPCNode::Kind::Ghost},           {9900, 9999, NPCNode::Kind::GhostDoor},
    {10000, 10099, NPCNode::Kind::RecordPlayer},  {10100, 10199, NPCNode::Kind::TrainingDummy},
    {10200, 10299, NPCNode::Kind::SecondTable},   {10300, 109999, NPCNode::Kind::RuinsDoor},
    {2000001, 2999999, NPCNode::Kind::EventNpc},
};

}  // namespace

NPCNode::Kind NPCNode::kindOf(int id)
{
  for (const Range& range : kRanges) {
    if (in(id, range.from, range.to)) return range.kind;
  }
  return Kind::None;
}

// Difficulties share a pond in pairs and floors in groups of twenty, both counted from 1.
// Difficulty 3 on floor 41 gives (3 - 1) / 2 + 1 = 2 and (41 - 1) / 20 + 1 = 3, so "fishpond_2_3".
std::string NPCNode::fishPondBase(int difficulty, int floor)
{
  return StringUtils::format("fishpond_%d_%d", (difficulty - 1) / 2 + 1, (floor - 1) / 20 + 1);
}

// Describes an NPC without creating any node. The fish pond, rebirth pool and event NPC also
// depend on the current game state or loaded event data, so the same id can give another look
// later.
NPCNode::Look NPCNode::lookOf(int id)
{
  Look look;
  look.kind = kindOf(id);
  const auto set = [&look](const char* base, Size footprint, Vec2 anchor) {
    look.base = base;
    look.footprint = footprint;
    look.anchor = anchor;
  };
  switch (look.kind) {
    case Kind::Shopkeeper: set("holeshop_man", Size(2, 1), Vec2(0.5f, 0.3f)); break;
    case Kind::AngelLight: set("map_angellight", Size(1, 1), Vec2(0.5f, 0.1f)); break;
    case Kind::MagicDesk:
      // Only the desk 8000 has its footprint; the others keep zero sizes.
      look.base = "map_magicdesk";
      if (id == 8000) set("map_magicdesk", Size(1, 1), Vec2(0.5f, 0.4f));
      break;
    case Kind::Explorer: set("role_npc_mysterious_explorer", Size(1, 1), Vec2(0.5f, 0.4f)); break;
    case Kind::Smithy: set("dreamvorn_smithy", Size(1, 1), Vec2(0.5f, 0.25f)); break;
    case Kind::FishPond: {
      GameController* game = GameController::getInstance();
      const std::string base = fishPondBase(game->getChooseDifficulty(game->getChooseVornMode()), game->getCurrentFloor());
      set("", Size(1, 1), Vec2(0.5f, 0.5f));
      // The base is assigned after set, because set overwrites it.
      look.base = base;
      break;
    }
    case Kind::RebirthPool:
      set(GameController::getLanguage() == kChineseLanguage ? "map_rebirthPool_cn" : "map_rebirthPool", Size(2, 1),
          Vec2(0.5f, 0.3f));
      break;
    case Kind::Relic: set("map_relic", Size(2, 1), Vec2(0.5f, 0.3f)); break;
    // The anchor may lie outside the footprint: -0.6 of three rows puts the node 1.8 tiles below
    // the lower edge.
    case Kind::TavernKeeper:
      set("pub-BOSS", Size(6, 3), Vec2(0.18f, -0.6f));
      look.offset = Vec2(10, 0);
      break;
    case Kind::GhostBoat: set("role_npc_ghostisland_boat", Size(3, 1), Vec2(0.5f, 0)); break;
    case Kind::PierSign: set("role_npc_ghostisland_piersign", Size(2, 1), Vec2(0.5f, 0)); break;
    case Kind::Ghost: set("role_npc_ghostisland_ghost", Size(2, 1), Vec2(0.5f, 0)); break;
    case Kind::GhostDoor: set("role_npc_ghostisland_door", Size(3, 1), Vec2(0.5f, 0)); break;
    // The name text belongs to the first id of the range; the other ids get 0, which means no name
    // label. The next three kinds work the same way.
    case Kind::RecordPlayer: set("pub_ecord_player", Size(1, 1), Vec2(0.5f, 0)); look.nameTextId = id == 10000 ? 5193026 : 0; break;
    case Kind::TrainingDummy: set("pub_train", Size(3, 2), Vec2(0.14f, 0.03f)); look.nameTextId = id == 10100 ? 5193025 : 0; break;
    case Kind::SecondTable: set("pub-tabletop2", Size(4, 2), Vec2(0.32f, -0.16f)); look.nameTextId = id == 10200 ? 5193135 : 0; break;
    case Kind::RuinsDoor:
      set("role_npc_ruins_exploration_door", Size(1, 1), Vec2(0.5f, -0.15f));
      look.nameTextId = id == 10300 ? 5193315 : 0;
      break;
    case Kind::EventNpc: {
      const ValueMap& events = VornEventManager::getInstance()->getEventMap();
      const auto row = events.find(std::to_string(id));
      set("", Size(1, 1), Vec2(0.5f, 0.5f));
      // An id without an event row, or a row without an object, keeps an empty base but still has
      // its kind, footprint and offset.
      if (row != events.end() && row->second.getType() == Value::Type::MAP) {
        const ValueMap& fields = row->second.asValueMap();
        const auto object = fields.find("object");
        if (object != fields.end()) look.base = object->second.asString();
      }
      look.offset = Vec2(0, 20);
      break;
    }
    case Kind::Quiet:
    case Kind::None: break;
  }
  return look;
}

// The cell is the lower left tile of the footprint. With tiles of 100 by 100, a cell centre at
// (150, 50), footprint 2 by 1 and anchor (0.5, 0.3), x is 150 - 50 + 200 * 0.5 = 200 and y is 50 -
// 50 + 100 * 0.3 = 30. The offset is subtracted, so (0, 20) lowers the figure by 20.
Vec2 NPCNode::placement(const Vec2& cellCentre, const Size& tile, const Size& footprint, const Vec2& anchor, const Vec2& offset)
{
  const Size points(footprint.width * tile.width, footprint.height * tile.height);
  return Vec2(cellCentre.x - tile.width * 0.5f + points.width * anchor.x,
              cellCentre.y - tile.height * 0.5f + points.height * anchor.y) -
         offset;
}

// Gives null for the quiet range and for ids without a kind, so callers have to check the result.
NPCNode* NPCNode::create(int id, const Vec2& cell)
{
  auto* node = new (std::nothrow) NPCNode();
  if (node && node->initWithId(id, cell)) {
    node->autorelease();
    return node;
  }
  delete node;
  return nullptr;
}

bool NPCNode::initWithId(int id, const Vec2& cell)
{
  if (!Node::init()) return false;
  _npcId = id;
  _look = lookOf(id);
  // Ids that are no NPC, and the quiet range that has no figure at all.
  if (_look.kind == Kind::None || _look.kind == Kind::Quiet) return false;
  _cell = cell;
  _skeleton = spine::SkeletonAnimation::createWithFile(_look.base + ".json", _look.base + ".atlas", 1);
  if (_skeleton) {
    addChild(_skeleton, 0);
    // Works out the bones' world positions once, before the name label below reads worldX and
    // worldY. The skeleton stays at the node's origin, so these values also fit the label, which
    // is a child of the node.
    _skeleton->update(0);
  } else {
    log("npc: no skeleton %s for NPC %d", _look.base.c_str(), id);
  }
  if (_look.nameTextId && _skeleton) {
    if (spine::spBone* bone = _skeleton->findBone("npc_name")) {
      Node* label = GameController::createTownsNameBar("", std::to_string(_look.nameTextId), false);
      label->setName("NpcNameLabel");
      label->setPosition(bone->worldX, bone->worldY);
      addChild(label, 1);
    }
  }
  const auto loop = [this](int track, const char* name) {
    if (_skeleton) _skeleton->setAnimation(track, name, true);
  };
  switch (_look.kind) {
    case Kind::Shopkeeper:
      setOriginalDirection(kShopkeeperDirection);
      loop(0, "idle");
      // The desk has its own skeleton data but draws from the keeper's atlas. It is added after
      // the keeper at the same z-order, which puts it in front.
      if (auto* desk = spine::SkeletonAnimation::createWithFile("holeshop_desk.json", "holeshop_man.atlas", 1)) {
        desk->setName("ShopDesk");
        desk->setPosition(0, -35);
        desk->setAnimation(0, "idle", true);
        addChild(desk);
      }
      // The floor's stock for this keeper, drawn once and kept for the floor.
      VornShopManager::getInstance()->loadShop(id);
      break;
    case Kind::MagicDesk:
      // Played once, not looped, so that its end lets idleStepAfter draw the next idle. The other
      // desks start no animation.
      if (id == 8000 && _skeleton) _skeleton->setAnimation(0, "idle1", false);
      break;
    case Kind::Explorer:
      loop(0, "begin");
      if (_skeleton) _skeleton->setScale(0.75f);
      break;
    case Kind::FishPond: loop(0, "idle_1"); break;
    case Kind::TavernKeeper:
      // Two tracks run together: the looping idle3 on track 0, and on track 1 a single idle whose
      // end leads to a random next one for id 9500.
      if (_skeleton) _skeleton->setAnimation(1, "idle", false);
      loop(0, "idle3");
      break;
    case Kind::GhostBoat:
    case Kind::PierSign:
    case Kind::Ghost:
    case Kind::GhostDoor:
    case Kind::RuinsDoor: loop(0, "idle1"); break;
    case Kind::EventNpc:
      loop(0, "event_idle1");
      // The scale goes on the whole node, and only when the skeleton has a skin named "normal".
      if (_skeleton && _skeleton->setSkin("normal")) setScale(kEventNpcScale);
      break;
    default: loop(0, "idle"); break;
  }
  // The listener also fires at the end of each pass of a loop. That is how the explorer 8500
  // leaves its looping "begin" after the first pass.
  if (_skeleton) _skeleton->setCompleteListener([this](int track, int) { onIdleComplete(track); });
  setVec(cell);
  return true;
}

// Decides from the id, the finished track and a roll r from 0 to 99; an empty name means nothing
// follows. For 8500 the rolls split into four equal parts: 0 to 24 idle2, 25 to 49 idle3, 50 to 74
// begin, 75 to 99 idle1. For 8000, rolls below 30 give idle2.
NPCNode::IdleStep NPCNode::idleStepAfter(int id, int finishedTrack, int r)
{
  // The trigger animation runs on track 1 after track 0 was cleared, so its end has to start the
  // idle loop on track 0 again.
  if (in(id, 6001, 6999) && finishedTrack == 1) return {0, "idle", true};
  if (in(id, 7000, 7999) && finishedTrack == 1) return {2, "end", false};
  if (id == 8000 && finishedTrack == 0) return {0, r < 30 ? "idle2" : "idle1", false};
  if (id == 8500 && finishedTrack == 0) return {0, r <= 24 ? "idle2" : r < 50 ? "idle3" : r < 75 ? "begin" : "idle1", false};
  if (id == 9000 && finishedTrack == 1) return {0, "idle", true};
  if (id == 9500 && finishedTrack == 1) return {1, r < 20 ? "idle2" : "idle", false};
  if (in(id, 2000001, 2999999) && finishedTrack == 1) return {0, "event_idle1", true};
  return {};
}

void NPCNode::onIdleComplete(int track)
{
  if (!_skeleton) return;
  const IdleStep step = idleStepAfter(_npcId, track, AUtils::getRandomInt(0, 99));
  if (!step.name.empty()) _skeleton->setAnimation(step.track, step.name, step.loop);
}

void NPCNode::place()
{
  MapManager* map = MapManager::getInstance();
  // Without a floor there is no grid to stand on: the node keeps its position.
  if (!map->getMapData()) return;
  setPosition(placement(map->cellToPosition(_cell), map->getTileSize(), _look.footprint, _look.anchor, _look.offset));
}

void NPCNode::setVec(const Vec2& cell)
{
  _cell = cell;
  place();
}

// Changes this node's own copy of the look, so other NPCs of the same kind keep theirs.
void NPCNode::setCellSize(const Size& footprint)
{
  _look.footprint = footprint;
  place();
}

void NPCNode::setCellAnchor(const Vec2& anchor)
{
  _look.anchor = anchor;
  place();
}

// Records which way the unmirrored drawing faces. setDirection compares with it, so it has to be
// set first; the scale is not touched here.
void NPCNode::setOriginalDirection(int direction)
{
  _originalDirection = direction;
  _direction = direction;
}

// -1 leaves everything as it is. Only directions 2 and 3 mirror the figure: with an original
// direction of 2, direction 3 gives scale -1 and direction 2 gives 1. Other directions are stored
// but keep the last mirroring.
void NPCNode::setDirection(int direction)
{
  if (direction == -1) return;
  _direction = direction;
  if ((direction == 2 || direction == 3) && _skeleton) _skeleton->setScaleX(direction == _originalDirection ? 1 : -1);
}

// Mirrors without changing _direction, so a later setDirection to 2 or 3 overrides it.
void NPCNode::setFlip(bool facing)
{
  if (_skeleton) _skeleton->setScaleX(facing ? 1 : -1);
}

void NPCNode::setTriggered(bool triggered)
{
  // Repeated calls with the same value do not restart the animation. Setting false plays nothing;
  // it just lets the next true play the trigger again.
  if (triggered == _triggered) return;
  _triggered = triggered;
  if (triggered && _skeleton) {
    _skeleton->clearTrack(0);
    _skeleton->setAnimation(1, "trigger", false);
  }
}

void NPCNode::playIdle()
{
  if (!_skeleton) return;
  _skeleton->clearTrack(0);
  _skeleton->setAnimation(1, "idle_1", true);
}

// Unlike setTriggered, this loops the trigger and leaves _triggered alone.
void NPCNode::playTrigger()
{
  if (!_skeleton) return;
  _skeleton->clearTrack(0);
  _skeleton->setAnimation(1, "trigger", true);
}

// Track 2 is separate from the idle and trigger tracks, so this plays on top of them.
// playTouchableEnd uses the same track and so replaces it.
void NPCNode::playTouchable()
{
  if (!_skeleton) return;
  _skeleton->clearTrack(2);
  _skeleton->setAnimation(2, "touchable", true);
}

void NPCNode::playTouchableEnd()
{
  if (!_skeleton) return;
  _skeleton->clearTrack(2);
  _skeleton->setAnimation(2, "touchable_end", true);
}

void NPCNode::actEventTrigger(std::function<void()> done)
{
  if (!_skeleton) return;
  _skeleton->clearTracks();
  _skeleton->setAnimation(1, "event_trigger", false);
  // This replaces the listener set in initWithId, so from here on idleStepAfter no longer picks
  // what follows. The track test ignores the end of animations on other tracks.
  _skeleton->setCompleteListener([this, done](int track, int) {
    if (track != 1) return;
    _skeleton->setAnimation(1, "idle1", true);
    if (done) done();
  });
}

void NPCNode::setVisible(bool visible)
{
  Node::setVisible(visible);
  // Hidden NPCs do not advance their skeletons.
  if (!_skeleton) return;
  if (visible) {
    _skeleton->scheduleUpdate();
  } else {
    _skeleton->unscheduleUpdate();
  }
}

void NPCNode::onEnter()
{
  Node::onEnter();
  // Entering the scene also enters the children, where the skeleton can schedule its updates
  // again. The stop therefore comes after Node::onEnter, or an NPC hidden beforehand would keep
  // animating.
  if (!isVisible() && _skeleton) _skeleton->unscheduleUpdate();
}
