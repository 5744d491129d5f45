/*
 * Plays a timed presentation chosen by a table row: story lines over a dark backdrop, then a
 * reveal, then a touch to close. init sets up the touch listener, the backdrop and the lines, and
 * schedules startReveal for when the last line has faded in. Type 1 plays a flash and goes on to
 * showViewOne for the pet, while type 2 shows a picture itself. Both paths set _closable after a
 * delay, and until then onTouchEnded ignores touches. The delays run as actions on the layer
 * itself, so they survive the removal of its children and end with the layer.
 */
#include "pets/PetPerformLayer.h"

#include "data/TableRange.h"
#include "pets/PetManager.h"
#include "state/GameController.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"

#include "cocos2d/spine/SkeletonAnimation.h"

USING_NS_CC;

namespace {

const Color3B kStoryColour(246, 238, 225);
const Color3B kNameColour(189, 172, 142);
constexpr float kNameWidth = 140.0f;

// A missing key reads as 0, so a row without text_num shows no story lines.
int intOf(const ValueMap& row, const char* key)
{
  const auto found = row.find(key);
  return found == row.end() ? 0 : found->second.asInt();
}

std::string textOf(const ValueMap& row, const char* key)
{
  const auto found = row.find(key);
  return found == row.end() ? std::string() : found->second.asString();
}

}  // namespace

PetPerformLayer::PetPerformLayer()
{
  auto* frames = SpriteFrameCache::getInstance();
  for (const char* sheet : {"game_ui_event.plist", "pet_obtain_bg.plist", "ui_pets_title_get.plist"}) {
    frames->addSpriteFramesWithFile(sheet);
  }
}

// Just this one sheet leaves the cache with the layer; the other sheets it loaded stay there.
PetPerformLayer::~PetPerformLayer() { SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("pet_obtain_bg.plist"); }

PetPerformLayer* PetPerformLayer::create(int petId, int performId, std::function<void()> onClose)
{
  auto* layer = new (std::nothrow) PetPerformLayer();
  if (layer && layer->init(petId, performId, std::move(onClose))) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

bool PetPerformLayer::init(int petId, int performId, std::function<void()> onClose)
{
  if (!Node::init()) return false;
  const ValueMap table = GameController::getInstance()->getPlistDictionary(kTable);
  const auto found = table.find(std::to_string(performId));
  // A perform id without a row makes create return null, so the caller gets no layer and onClose
  // is not run.
  if (found == table.end() || found->second.getType() != Value::Type::MAP) return false;
  // This is a copy, since the range checks work on the row and the delayed reveal needs it after
  // the table is gone.
  ValueMap row = found->second.asValueMap();
  // A shade of 0 to 100 percent and at most 20 story lines; a line count out of range shows none.
  constexpr TableRange kShadeRange{0, 100, 100};
  constexpr TableRange kLinesRange{0, 20, 0};
  (void)kShadeRange.keepCell(row, "bg_color", kTable, found->first);
  (void)kLinesRange.keepCell(row, "text_num", kTable, found->first);
  setName("PetPerformLayer");
  _onClose = std::move(onClose);
  _type = intOf(row, "type");
  // A row of another type still gives a layer, but one without listener, backdrop or reveal.
  if (_type != 1 && _type != 2) return true;

  auto* touches = EventListenerTouchOneByOne::create();
  // Claiming and swallowing each touch keeps it from the nodes below, even while the layer cannot
  // be closed yet.
  touches->setSwallowTouches(true);
  touches->onTouchBegan = [](Touch*, Event*) { return true; };
  touches->onTouchEnded = [this](Touch*, Event*) { onTouchEnded(); };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(touches, this);
  if (_type == 2) SpriteFrameCache::getInstance()->addSpriteFramesWithFile("home_global_ui.plist");

  const Size size = Director::getInstance()->getWinSize();
  _backdrop = LayerColor::create(Color4B(0, 0, 0, _type == 2 ? 255 : 157));
  _backdrop->setOpacity(0);
  // For type 1 the percentage scales an alpha of 157: a bg_color of 60 gives 94.2, floored to 94.
  // The 0 to 100 range keeps the result within a byte. Type 2 has a fixed 210.
  const auto target = static_cast<uint8_t>(_type == 1 ? std::floor(157.0 * intOf(row, "bg_color") / 100.0) : 210);
  _backdrop->runAction(FadeTo::create(0.5f, target));
  _backdrop->setName("PetPerformBackdrop");
  addChild(_backdrop);

  const int lines = intOf(row, "text_num");
  const auto texts = row.find("text");
  float top = 0.86f * size.height;
  for (int i = 0; i < lines; ++i) {
    // An index past the end of the text list leaves the words empty, so the label is still made
    // and the later lines keep their delays.
    std::string words;
    if (texts != row.end() && texts->second.getType() == Value::Type::VECTOR &&
        static_cast<size_t>(i) < texts->second.asValueVector().size()) {
      words = LocalString::getLocalString(texts->second.asValueVector()[static_cast<size_t>(i)].asString());
    }
    Label* line = Label::createWithBMFont("font_text_content.fnt", words, TextHAlignment::CENTER, static_cast<int>(0.7f * size.width));
    line->setAnchorPoint(Vec2(0.5f, 1.0f));
    line->setColor(kStoryColour);
    line->setPosition(size.width / 2, top);
    line->setOpacity(0);
    line->setName("PetPerformLine" + std::to_string(i));
    // Line i begins to fade in after 1.5 + i seconds and takes one second. With three lines the
    // last starts at 3.5 and is full at 4.5, which is what revealDelay(3) returns.
    line->runAction(Sequence::create(DelayTime::create(kTextDelay + 1.0f + static_cast<float>(i)), FadeIn::create(1.0f), nullptr));
    _backdrop->addChild(line);
    top -= line->getContentSize().height + 10.0f;
  }
  // The row is captured by value because the local one is gone by the time the action runs.
  runAction(Sequence::create(DelayTime::create(revealDelay(lines)), CallFunc::create([this, petId, row] { startReveal(petId, row); }),
                             nullptr));
  return true;
}

void PetPerformLayer::startReveal(int petId, const ValueMap& row)
{
  SoundController::PlaySoundWithType(kRevealSound);
  const Size size = Director::getInstance()->getWinSize();
  if (_type == 1) {
    auto* flash = spine::SkeletonAnimation::createWithFile("pet_huode.json", "pet_huode.atlas", 1.0f);
    // Without the flash animation the pet is shown straight away, so the layer can still reach its
    // closable state.
    if (!flash) {
      showViewOne(petId);
      return;
    }
    flash->setPosition(size.width / 2, 0.38f * size.height);
    flash->setAnimation(0, "before", false);
    flash->setName("PetPerformFlash");
    flash->setCompleteListener([this, flash, petId](int track, int) {
      if (track != 0) return;
      flash->clearTracks();
      // Clearing the children destroys the flash, whose own callback is running here, so that is
      // left to a later action. The action belongs to the layer and is not lost with the children.
      runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([this, petId] {
                                   removeAllChildren();
                                   // The backdrop was one of the children just removed, so its
                                   // pointer must not be kept.
                                   _backdrop = nullptr;
                                   showViewOne(petId);
                                 }),
                                 nullptr));
    });
    addChild(flash);
    return;
  }
  const std::string image = textOf(row, "image");
  runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([this, image, size] {
                               _closable = true;
                               // The story lines are the backdrop's children: they go, while the
                               // dark backdrop stays behind the picture.
                               if (_backdrop) _backdrop->removeAllChildren();
                               if (auto* glow = spine::SkeletonAnimation::createWithFile("home_upgrade.json", "home_upgrade.atlas", 1.0f)) {
                                 glow->setPosition(size.width / 2, 0.38f * size.height);
                                 glow->setAnimation(0, "idle", true);
                                 addChild(glow);
                               }
                               // An image name that is not in the sprite frame cache leaves just
                               // the glow.
                               if (SpriteFrameCache::getInstance()->getSpriteFrameByName(image)) {
                                 auto* picture = Sprite::createWithSpriteFrameName(image);
                                 picture->setScale(1.8f);
                                 picture->setPosition(size.width / 2, 0.38f * size.height + picture->getContentSize().height / 2 + 80);
                                 picture->setName("PetPerformImage");
                                 addChild(picture);
                               }
                             }),
                             nullptr));
}

void PetPerformLayer::showViewOne(int petId)
{
  const Size size = Director::getInstance()->getWinSize();
  // The layer can be closed one second after the pet appears, whether or not the animations could
  // be loaded.
  runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([this] { _closable = true; }), nullptr));
  auto* dark = LayerColor::create(Color4B(0, 0, 0, 157));
  addChild(dark);
  if (auto* glow = spine::SkeletonAnimation::createWithFile("pet_huode.json", "pet_huode.atlas", 1.0f)) {
    glow->setPosition(size.width / 2, 0.38f * size.height);
    glow->setAnimation(0, "after", true);
    // The flag is shared because the listener may be copied and its captures are read-only; every
    // copy sees the same value.
    auto done = std::make_shared<bool>(false);
    // The opening animation loops, so its completion could be reported repeatedly. The flag lets
    // the first one through, which swaps to the idle loop on track 1 and plays the sound;
    // completions on track 1 are ignored.
    glow->setCompleteListener([glow, done](int track, int) {
      if (track != 0 || *done) return;
      *done = true;
      glow->clearTracks();
      glow->setAnimation(1, "after_idle", true);
      SoundController::PlaySoundWithType(kShownSound);
    });
    addChild(glow);
  }
  // An unknown pet id gives an empty name and no figure, and the rest of the show runs as usual.
  const ValueMap* entry = PetManager::getInstance()->getPetEntry(petId);
  const std::string spine = entry ? textOf(*entry, "spine") : std::string();
  Label* name = Label::createWithBMFont("font_title.fnt", entry ? LocalString::getLocalString(textOf(*entry, "name")) : "");
  name->setAnchorPoint(Vec2(0.5f, 0.0f));
  name->setPosition(size.width / 2, 0.38f * size.height - 50);
  name->setColor(kNameColour);
  // Wide names shrink to fit: one 200 wide is scaled by 140 / 200 = 0.7. Narrower names keep their
  // size.
  if (name->getContentSize().width >= kNameWidth) name->setScale(kNameWidth / name->getContentSize().width);
  name->setName("PetPerformName");
  addChild(name);
  if (!spine.empty()) {
    // The table holds the base name, and the side view's skeleton and atlas are found by adding
    // the suffix.
    if (auto* pet = spine::SkeletonAnimation::createWithFile(spine + "_side.json", spine + "_side.atlas", 1.0f)) {
      pet->setSkin("normal");
      pet->setPosition(size.width / 2, 0.38f * size.height + 60);
      pet->setAnimation(0, "idle1", true);
      pet->setName("PetPerformPet");
      addChild(pet);
    }
  }
}

void PetPerformLayer::onTouchEnded()
{
  if (!_closable) return;
  // The callback or the removal may drop the last reference to the layer, so it holds itself until
  // this method is done.
  retain();
  // The event is sent when exactly one pet is owned, and it goes out before the close callback and
  // while the layer is still in the scene.
  if (_type == 1 && PetManager::getInstance()->getPetCount() == 1) {
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kFirstPetEvent);
  }
  if (_onClose) _onClose();
  removeFromParent();
  release();
}
