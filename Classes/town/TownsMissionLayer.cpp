/*
 * Places two name plates on the mission building, hides them while they are off the screen and
 * opens a screen for each of its tap areas. init fixes the plates to the posed skeleton and starts
 * the per-frame update that decides their visibility. A release that was not a drag goes through
 * onTouchEnded to tapBuildingAt, which lets firstAreaAt choose the area and then acts on it. The
 * plates are found again by their bone names, so addNamePlate, init and update must use the same
 * names.
 */
#include "town/TownsMissionLayer.h"

#include "state/GameController.h"
#include "town/TownScreens.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"

#include "cocos2d/spine/SkeletonAnimation.h"

USING_NS_CC;

TownsMissionLayer::TownsMissionLayer(ClickHandler onClick) : TownsBuildingLayer(Kind::Mission, std::move(onClick))
{
  _skeletonFile = "camp_mission.json";
  _atlasFile = "camp_mission.atlas";
  _defaultCount = 3;
  _beginCount = 0;
  _boundCount = 3;
  _onceBoundCount = 0;
  _levelPartCount = 0;
  _levelBeginCount = 0;
}

TownsMissionLayer* TownsMissionLayer::create(ClickHandler onClick)
{
  auto* layer = new (std::nothrow) TownsMissionLayer(std::move(onClick));
  if (layer && layer->init()) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

// Registers create with the base class as the maker for Kind::Mission, so code that builds by kind
// needs no knowledge of this class.
void TownsMissionLayer::install()
{
  TownsBuildingLayer::setMaker(Kind::Mission,
                               [](ClickHandler onClick) -> TownsBuildingLayer* { return create(std::move(onClick)); });
}

bool TownsMissionLayer::init()
{
  // The plain building's init: skeleton, default animations, name and touch listener.
  if (!TownsBuildingLayer::init()) return false;
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("mission_sheet.plist");
  // Without a skeleton the building still counts as made; it just has no plates and no per-frame
  // update.
  if (!_skeleton) return true;
  _skeleton->setTag(kSkeletonTag);
  // Computes the bone positions that addNamePlate reads; it has to run before the plates are
  // added.
  _skeleton->update(0);
  // The plates are placed once; they do not follow the bones afterwards.
  if (!_firstNpcNameId.empty()) addNamePlate(_firstNpcNameId, "299807", "npc_name_node_1", 0);
  if (!_secondNpcNameId.empty()) addNamePlate(_secondNpcNameId, "299806", "npc_name_node_2", kSecondPlateRotation);
  // Drawn wherever any part of them is on the screen, however far the ring turns the building;
  // hidden until the first frame finds them there (the layer is not placed yet).
  for (const char* bone : {"npc_name_node_1", "npc_name_node_2"}) {
    if (Node* plate = getChildByName(bone)) plate->setVisible(false);
  }
  scheduleUpdate();
  return true;
}

// Joins the boxes of the plate's direct children and tests the result in world space. A plate
// without children is judged by its origin alone.
bool TownsMissionLayer::isOnScreen(Node* plate)
{
  Rect box;
  bool first = true;
  for (Node* part : plate->getChildren()) {
    const Rect own = part->getBoundingBox();
    // The first box replaces the empty start value, because a union with that would stretch to the
    // origin: a part at x 100 to 150 would become 0 to 150.
    box = first ? own : box.unionWithRect(own);
    first = false;
  }
  // For a rotated plate this gives the upright rectangle around it, so the test can pass slightly
  // before the plate itself shows.
  const Rect world = RectApplyTransform(box, plate->getNodeToWorldTransform());
  const Director* director = Director::getInstance();
  return world.intersectsRect(Rect(director->getVisibleOrigin(), director->getVisibleSize()));
}

void TownsMissionLayer::update(float /*delta*/)
{
  for (const char* bone : {"npc_name_node_1", "npc_name_node_2"}) {
    if (Node* plate = getChildByName(bone)) plate->setVisible(isOnScreen(plate));
  }
}

void TownsMissionLayer::addNamePlate(const std::string& nameId, const char* titleId, const char* bone, float rotation)
{
  spine::spBone* found = _skeleton->findBone(bone);
  // A missing bone costs only its plate; the building goes on without it.
  if (!found) {
    log("town: name-plate bone %s not found in the mission building", bone);
    return;
  }
  Node* plate = GameController::createTownsNameBar(nameId, titleId, false);
  // The bone's name becomes the node's name, by which init and update find the plate.
  plate->setName(bone);
  plate->setRotation(rotation);
  addChild(plate, 1);
  // The skeleton sits at the layer's origin unscaled: its coordinates are the layer's.
  plate->setPosition(found->worldX, found->worldY);
}

// Only the bell sound of bound_1 is handled here; the areas that open screens are handled in
// tapBuildingAt.
void TownsMissionLayer::onBoundClick(const std::string& name)
{
  if (name == "bound_1") SoundController::PlaySoundWithType(kBellSound);
}

void TownsMissionLayer::onTouchEnded(Touch* touch, Event* event)
{
  TownsBaseLayer::onTouchEnded(touch, event);
  // The end of a drag is not a tap.
  if (_moved) return;
  tapBuildingAt(convertToNodeSpace(touch->getLocation()));
}

// Boxes come from the caller, so the choice itself needs no skeleton. They are asked for one at a
// time, and a point in both bound_2 and bound_05 gives "bound_2".
std::string TownsMissionLayer::firstAreaAt(const std::function<Rect(const std::string&)>& boxOf, const Vec2& point)
{
  for (const char* area : {"bound_2", "bound_05", "bound_06"}) {
    const Rect box = boxOf(area);
    if (box.size.width > 0 && box.containsPoint(point)) return area;
  }
  return {};
}

// Returns the area that was hit, also when the gacha is locked and only a tip is shown; an empty
// name means nothing was hit.
std::string TownsMissionLayer::tapBuildingAt(const Vec2& point)
{
  if (!_skeleton) return {};
  const std::string name = firstAreaAt(
      [this](const std::string& area) {
        Rect box = _skeleton->getAttachmentBoundingBox(area);
        box.origin += getPosition();
        return box;
      },
      point);
  if (!name.empty()) {
    if (name == "bound_2") {
      TownScreens::open(TownScreen::Tasks);
    } else if (name == "bound_05") {
      TownScreens::open(TownScreen::BingoSpinner);
      // The last area, bound_06, is the only one left here, and it depends on pets being unlocked.
      SoundController::PlaySoundWithType(kClickSound);
    } else if (GameController::getInstance()->getUnlockPet()) {
      TownScreens::open(TownScreen::CapsuleGacha);
      SoundController::PlaySoundWithType(kClickSound);
    } else if (TipsLayer* tip = TipsLayer::createSingle(LocalString::getLocalString(std::to_string(kLockedGachaText)), "",
                                                        nullptr, "CENTER")) {
      tip->show();
    }
  }
  return name;
}
