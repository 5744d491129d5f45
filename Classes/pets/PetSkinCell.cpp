/*
 * Builds one card of the skin grid and carries out what a tap on it does. init gathers the table
 * row, the owned pet's record, the battle pet's worn skin, the item count and the achievement, has
 * petskin::stateOf turn them into one state, and lays the card out from it. That state is worked
 * out once, so a change shows when the grid is built anew. A tap passes through the touch listener
 * to onTouchEnded, which wears an owned skin and announces the skin name by event. The unlock
 * button takes a separate path through the static unlockSkin, which announces a refresh instead.
 */
#include "pets/PetSkinCell.h"

#include "actors/ActorDeeds.h"
#include "items/EquipmentManager.h"
#include "items/ItemData.h"
#include "pets/Pet.h"
#include "pets/PetFigures.h"
#include "pets/PetGetSkinLayer.h"
#include "pets/PetManager.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"

#include "cocos2d/spine/SkeletonAnimation.h"

USING_NS_CC;

namespace {

const Color3B kDark(57, 42, 0);
constexpr float kTextWidth = 130.0f;

// Gives the id of a localized text, not the text itself. Unlockable and OutOfReach give nullptr,
// which leaves the status label empty; an unlockable card shows its button there instead.
const char* statusTextOf(petskin::State state)
{
  switch (state) {
    case petskin::State::Worn: return "731018";
    case petskin::State::Owned: return "731017";
    case petskin::State::NeedsItem: return "731016";
    case petskin::State::NeedsItemOrAchievement: return "731046";
    default: return nullptr;
  }
}

void fitCardText(Label* label)
{
  // The content size leaves out the label's own scale, so it is multiplied in first. At scale 0.85
  // a label 150 wide measures 127.5 and stays as it is, while one 160 wide measures 136 and is
  // fitted to 110.5.
  if (label->getContentSize().width * label->getScaleX() > kTextWidth) petfigure::fitWidth(label, kTextWidth * 0.85f);
}

}  // namespace

PetSkinCell* PetSkinCell::create(int petId, const std::string& skinId)
{
  auto* cell = new (std::nothrow) PetSkinCell();
  if (cell && cell->init(petId, skinId)) {
    cell->autorelease();
    return cell;
  }
  delete cell;
  return nullptr;
}

bool PetSkinCell::init(int petId, const std::string& skinId)
{
  if (!Node::init()) return false;
  _petId = petId;
  setContentSize(Size(kWidth, kHeight));
  setCascadeOpacityEnabled(true);
  const petskin::Skin skin = petskin::skinOf(FileUtils::getInstance()->getValueMapFromFile(petskin::kTable), skinId);
  _skinName = skin.skin;
  setName("PetSkinCell_" + (skinId.empty() ? std::string("normal") : skinId));
  PetManager* pets = PetManager::getInstance();
  Pet* owned = pets->getPetById(petId);
  const PetData* record = owned ? owned->getPetData() : nullptr;
  const ValueMap* entry = pets->getPetEntry(petId);
  // This iterator means something only when entry is set, so the code below tests entry before
  // comparing it with end().
  const auto spine = entry ? entry->find("spine") : ValueMap::const_iterator();

  _background = Sprite::createWithSpriteFrameName("ui_prepare_background.png");
  _background->setAnchorPoint(Vec2(0.5f, 1.0f));
  _background->setPosition(kWidth / 2, kHeight);
  _background->setCascadeOpacityEnabled(true);
  addChild(_background);
  const Size back = _background->getContentSize();
  _base = Sprite::createWithSpriteFrameName("ui_prepare_base_1.png");
  _base->setAnchorPoint(Vec2(0.5f, 0.0f));
  _base->setPosition(back.width / 2, 17);
  _background->addChild(_base);
  // An unusable row still carries the default skin name, so without this test the card would show
  // the normal look for a skin that cannot be read.
  if (skin.complete) {
    const std::string base = entry && spine != entry->end() ? spine->second.asString() : std::string();
    if (auto* preview = petfigure::createSide(base, petId, _skinName)) {
      preview->setPosition(back.width / 2, 23);
      preview->setScale(petId == 106 ? 0.5f : 0.65f);
      _background->addChild(preview);
    }
  }
  Label* name = Label::createWithBMFont("font_text_content.fnt", skin.complete ? LocalString::getLocalString(skin.nameId) : "");
  name->setScale(0.85f);
  name->setColor(kDark);
  name->setPosition(back.width / 2, back.height - 28);
  fitCardText(name);
  _background->addChild(name);
  _status = Label::createWithBMFont("font_text_content.fnt", "");
  _status->setScale(0.85f);
  _status->setColor(kDark);
  _status->setPosition(back.width / 2, -18);
  _status->setName("PetSkinStatus");
  _background->addChild(_status);
  _hook = Sprite::createWithSpriteFrameName("ui_prepare_hook.png");
  _hook->setPosition(back.width - 18, 20);
  _background->addChild(_hook);

  Pet* battle = pets->getBattlePet();
  // The worn skin comes from the battle pet, not from petId. The warehouse creates its cards for
  // the battle pet, so there the two are the same pet.
  const std::string worn = battle && battle->getPetData() ? battle->getPetData()->usingSkin : std::string();
  // A goodsId of 0 means the default skin or an unusable row; no item is looked up and the count
  // passed on is 0.
  ItemData* item = skin.goodsId ? EquipmentManager::getInstance()->findItemData(EquipmentManager::getInstance()->getCurrentMode(), skin.goodsId, false)
                                : nullptr;
  _state = petskin::stateOf(skin, skinId, record ? record->skinIds : std::string(), worn, item ? item->getHaveNum() : 0,
                            ActorDeeds::get().isAchievementGot(petskin::kAchievement));
  _owned = _state == petskin::State::Worn || _state == petskin::State::Owned;
  _hook->setVisible(_state == petskin::State::Worn);
  if (const char* status = statusTextOf(_state)) _status->setString(LocalString::getLocalString(status));
  fitCardText(_status);
  if (_state == petskin::State::Unlockable) {
    auto* pressed = Sprite::createWithSpriteFrameName("ui_prepare_btn_lock.png");
    pressed->setScale(1.1f);
    auto* button = MenuItemSprite::create(Sprite::createWithSpriteFrameName("ui_prepare_btn_lock.png"), pressed,
                                          [petId, skinId](Ref*) { unlockSkin(petId, skinId); });
    const Size normal = button->getContentSize();
    // The menu item sets the pressed picture by its lower left corner, so the larger picture is
    // moved back by half the difference to grow around the centre.
    pressed->setPosition((normal.width - pressed->getBoundingBox().size.width) / 2,
                         (normal.height - pressed->getBoundingBox().size.height) / 2);
    button->setName("PetSkinUnlock");
    _unlockMenu = Menu::create(button, nullptr);
    _unlockMenu->setPosition(back.width / 2, -25);
    _background->addChild(_unlockMenu, 2);
  }
  if (!_owned) {
    auto* lock = Sprite::createWithSpriteFrameName("ui_prepare_lock1.png");
    lock->setAnchorPoint(Vec2::ZERO);
    _background->addChild(lock, 1);
  }

  auto* touches = EventListenerTouchOneByOne::create();
  touches->setSwallowTouches(false);
  // Returning false for a touch outside the background keeps the moved and ended callbacks from
  // running for it. The bounding box is in the cell's coordinates, hence the conversion of the
  // touch point.
  touches->onTouchBegan = [this](Touch* touch, Event*) {
    _touchStart = touch->getLocation();
    _tapped = _background->getBoundingBox().containsPoint(convertToNodeSpace(touch->getLocation()));
    return _tapped;
  };
  touches->onTouchMoved = [this](Touch* touch, Event*) {
    // A drag is no tap: moving from (100, 100) to (106, 108) is a distance of 10 and drops the
    // mark, and returning to the start does not restore it.
    if (touch->getLocation().distance(_touchStart) >= 10.0f) _tapped = false;
  };
  touches->onTouchEnded = [this](Touch*, Event*) { onTouchEnded(); };
  // Bound to the background, the listener goes when that node is destroyed, so its callbacks do
  // not outlive the cell they capture.
  _eventDispatcher->addEventListenerWithSceneGraphPriority(touches, _background);
  return true;
}

void PetSkinCell::onTouchEnded()
{
  if (!_tapped) return;
  // The screen redraws during the notice and may drop this card: nothing of it is used after.
  std::string skin = _skinName;
  // A locked card skips this block and sends just the event, which makes its tap a preview without
  // touching the record.
  if (_owned) {
    PetManager* pets = PetManager::getInstance();
    if (Pet* pet = pets->getPetById(_petId)) {
      pet->changeSkin(skin);
      if (!pets->savePet(pet)) cocos2d::log("pets: the worn skin of %d was not saved", _petId);
      pet->refreshData();
    }
  }
  // Listeners run inside this call and receive the address of a local string, so one that needs
  // the name later has to copy it.
  Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kPreviewEvent, &skin);
  SoundController::PlaySoundWithType(kClickSound);
}

void PetSkinCell::unlockSkin(int petId, std::string skinId)
{
  Pet* pet = PetManager::getInstance()->getPetById(petId);
  const petskin::Skin skin = petskin::skinOf(FileUtils::getInstance()->getValueMapFromFile(petskin::kTable), skinId);
  // A refused or failed unlock ends here, with no refresh, notice or sound.
  if (!pet || !petskin::unlock(pet, skinId, skin)) return;
  Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kRefreshEvent);
  // The notice is added to the running scene rather than to the grid, so a rebuild of the grid
  // does not remove it.
  if (Scene* scene = Director::getInstance()->getRunningScene()) {
    if (PetGetSkinLayer* shown = PetGetSkinLayer::create(petId, skinId)) scene->addChild(shown, PetGetSkinLayer::kZOrder);
  }
  SoundController::PlaySoundWithType(kUnlockSound);
}
