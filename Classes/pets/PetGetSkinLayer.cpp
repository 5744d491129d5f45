/*
 * Builds a popup that holds every touch it receives, then removes itself on a tap once a timed
 * flag is set. The pet's entry gives the skeleton's base name and the skin table gives the skin's
 * name text and skeleton skin. The glow and the pet are optional: when either skeleton can't be
 * created, the layer still opens with its title and name.
 */
#include "pets/PetGetSkinLayer.h"

#include "pets/PetFigures.h"
#include "pets/PetManager.h"
#include "pets/PetSkinRules.h"
#include "ui/LocalString.h"

#include "cocos2d/spine/SkeletonAnimation.h"

USING_NS_CC;

namespace {

const Color3B kTitleColour(189, 172, 142);
constexpr const char* kTitleText = "731020";

}  // namespace

PetGetSkinLayer::PetGetSkinLayer()
{
  auto* frames = SpriteFrameCache::getInstance();
  for (const char* sheet : {"game_ui_event.plist", "pet_obtain_bg.plist", "ui_pets_title_get.plist"}) {
    frames->addSpriteFramesWithFile(sheet);
  }
}

// Only this sheet leaves the shared cache with the layer; the other two that the constructor adds
// are not removed here.
PetGetSkinLayer::~PetGetSkinLayer() { SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("pet_obtain_bg.plist"); }

PetGetSkinLayer* PetGetSkinLayer::create(int petId, const std::string& skinId)
{
  auto* layer = new (std::nothrow) PetGetSkinLayer();
  if (layer && layer->init(petId, skinId)) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

bool PetGetSkinLayer::init(int petId, const std::string& skinId)
{
  if (!Node::init()) return false;
  setName("PetGetSkinLayer");
  auto* touches = EventListenerTouchOneByOne::create();
  touches->setSwallowTouches(true);
  touches->onTouchBegan = [](Touch*, Event*) { return true; };
  // A touch that ends too early is still swallowed but closes nothing, so the player has to tap
  // again.
  touches->onTouchEnded = [this](Touch*, Event*) {
    if (_closable) removeFromParent();
  };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(touches, this);

  const Size size = Director::getInstance()->getWinSize();
  auto* dark = LayerColor::create(Color4B(0, 0, 0, 157));
  dark->setOpacity(0);
  dark->runAction(FadeTo::create(0.5f, 157));
  addChild(dark);

  const ValueMap* entry = PetManager::getInstance()->getPetEntry(petId);
  // Without an entry this iterator is only a placeholder; the next line tests the entry first and
  // so never compares it.
  const auto spine = entry ? entry->find("spine") : ValueMap::const_iterator();
  const std::string base = entry && spine != entry->end() ? spine->second.asString() : std::string();
  const petskin::Skin skin = petskin::skinOf(FileUtils::getInstance()->getValueMapFromFile(petskin::kTable), skinId);
  // The delay is an action of this layer, so it counts only while the layer is running and ends
  // with it, and the captured pointer is not used after removal.
  runAction(Sequence::create(DelayTime::create(kClosableAfter), CallFunc::create([this] { _closable = true; }), nullptr));

  if (auto* glow = spine::SkeletonAnimation::createWithFile("pet_huode.json", "pet_huode.atlas", 1.0f)) {
    glow->setPosition(size.width * 0.5f, size.height * 0.38f);
    glow->setAnimation(0, "after_idle", true);
    addChild(glow);
  }
  Label* name = Label::createWithBMFont("font_title.fnt", LocalString::getLocalString(skin.nameId));
  name->setAnchorPoint(Vec2(0.5f, 0.0f));
  name->setColor(kTitleColour);
  name->setPosition(size.width / 2, size.height * 0.38f - 50);
  name->setName("PetGetSkinName");
  petfigure::fitWidth(name, 140.0f);
  addChild(name);
  Label* title = Label::createWithBMFont("font_title.fnt", LocalString::getLocalString(kTitleText));
  title->setColor(kTitleColour);
  title->setPosition(size.width / 2, size.height * 0.75f);
  addChild(title);
  if (auto* pet = petfigure::createSide(base, petId, skin.skin)) {
    pet->setPosition(size.width / 2, size.height * 0.38f + 60);
    pet->setName("PetGetSkinPet");
    addChild(pet);
  }
  return true;
}
