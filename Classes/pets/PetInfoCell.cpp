/*
 * Builds one list row from a pet's entry and, for an owned pet, its record, then turns touches
 * into taps on the magnifier or the war/rest button. A touch start picks at most one of the two,
 * moving too far drops the choice, and the touch end acts on what is still chosen. The row's
 * contents are set once in init, so a change of war status is announced by an event for the list
 * to redraw.
 */
#include "pets/PetInfoCell.h"

#include "data/GameSettings.h"
#include "pets/Pet.h"
#include "pets/PetFigures.h"
#include "pets/PetManager.h"
#include "pets/PetScreens.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"

USING_NS_CC;

namespace {

const Color3B kDark(57, 42, 0);
constexpr const char* kExploringText = "731024";
constexpr const char* kRegionLockedText = "731013";

// Code 0 is English, while 1 and 2 are the Chinese ones.
bool inEnglishOrChinese(int language) { return language == 0 || language == 1 || language == 2; }
bool isGermanOrRussian(int language) { return language == 5 || language == 8; }

// A missing entry or key gives an empty string, so init can build a row for a pet without an
// entry.
std::string textOf(const ValueMap* entry, const char* key)
{
  if (!entry) return {};
  const auto found = entry->find(key);
  return found == entry->end() ? std::string() : found->second.asString();
}

}  // namespace

bool PetInfoCell::isAvailable(int petId, int language)
{
  if (petId == 107 || petId == 108) return false;
  return petId != 106 || inEnglishOrChinese(language);
}

bool PetInfoCell::hasWarButton(int petId) { return petId != 111 && petId != 115; }

PetInfoCell* PetInfoCell::create(int petId)
{
  auto* cell = new (std::nothrow) PetInfoCell();
  if (cell && cell->init(petId)) {
    cell->autorelease();
    return cell;
  }
  delete cell;
  return nullptr;
}

bool PetInfoCell::init(int petId)
{
  if (!Node::init()) return false;
  _petId = petId;
  setName("PetInfoCell_" + std::to_string(petId));
  setContentSize(Size(kWidth, kHeight));
  setAnchorPoint(Vec2(0.5f, 0.5f));
  PetManager* pets = PetManager::getInstance();
  const ValueMap* entry = pets->getPetEntry(petId);
  Pet* owned = pets->getPetById(petId);
  const int language = GameSettings::language();

  _strip = Sprite::createWithSpriteFrameName(owned ? "ui_prepare_strip.png" : "ui_prepare_lock.png");
  _strip->setPosition(kWidth / 2, kHeight / 2);
  addChild(_strip);
  auto* box = Sprite::createWithSpriteFrameName("ui_prepare_box.png");
  box->setPosition(58, kHeight / 2);
  addChild(box);
  const std::string icon = textOf(entry, "icon");
  // The frame is looked up first because creating a sprite from an unknown frame name can fail an
  // assertion; without the frame the box simply stays empty.
  if (!icon.empty() && SpriteFrameCache::getInstance()->getSpriteFrameByName(icon)) {
    auto* head = Sprite::createWithSpriteFrameName(icon);
    head->setPosition(box->getContentSize().width / 2, box->getContentSize().height / 2 + 5);
    box->addChild(head);
  }
  _magnifier = Sprite::createWithSpriteFrameName("ui_prepare_btn_magnifier.png");
  _magnifier->setName("PetInfoMagnifier");
  _magnifier->setPosition(box->getPositionX() + box->getContentSize().width / 2 - 5,
                          box->getPositionY() - box->getContentSize().height / 2 + 5);
  addChild(_magnifier, 1);

  if (owned && owned->getPetData()) {
    Label* name = Label::createWithBMFont("font_text_content.fnt", LocalString::getLocalString(textOf(entry, "name")));
    name->setAnchorPoint(Vec2::ZERO);
    name->setPosition(115, 55);
    name->setScale(isGermanOrRussian(language) ? 0.7f : 0.9f);
    name->setColor(kDark);
    name->setName("PetInfoName");
    addChild(name);
    auto* rank = Sprite::createWithSpriteFrameName("symbol_rank_equipmentlevel.png");
    rank->setPosition(127, 37);
    addChild(rank);
    Label* power = Label::createWithBMFont("font_text_content.fnt", std::to_string(petfigure::powerOf(petId)));
    power->setScale(0.75f);
    power->setAnchorPoint(Vec2::ZERO);
    power->setPosition(145, 22);
    power->setColor(kDark);
    power->setName("PetInfoPower");
    addChild(power);
    const int status = owned->getPetData()->actStatus;
    if (status == PetData::kExploring) {
      Label* away = Label::createWithBMFont("font_text_content.fnt", LocalString::getLocalString(kExploringText));
      away->setColor(kDark);
      away->setPosition(396, kHeight / 2);
      // The width is measured at scale 1. A text of 120 shrinks to 96, while one of 160 gets 0.625
      // and shows exactly 100.
      if (away->getContentSize().width <= 120.0f) {
        away->setScale(0.8f);
      } else {
        away->setScale(100.0f / away->getContentSize().width);
      }
      away->setName("PetInfoAway");
      addChild(away);
    } else if (hasWarButton(petId)) {
      _button = Sprite::createWithSpriteFrameName(status == PetData::kAtWar ? "ui_prepare_btn_rest.png" : "ui_prepare_btn_war.png");
      _button->setPosition(396, kHeight / 2);
      _button->setName(status == PetData::kAtWar ? "PetInfoRest" : "PetInfoWar");
      addChild(_button);
    }
  } else {
    std::string hint = LocalString::getLocalString(textOf(entry, "description_obtain"));
    // The regional note replaces the hint on how to obtain the pet. Hiding the magnifier also
    // disables it, since onTouchBegan ignores an invisible one.
    if (petId == 106 && !inEnglishOrChinese(language)) {
      hint = LocalString::getLocalString(kRegionLockedText);
      _magnifier->setVisible(false);
    }
    if (petId == 107) _magnifier->setVisible(false);
    const bool wide = isGermanOrRussian(language);
    // The wrap width applies before scaling: 320 at 0.8 covers 256 on the row, and 300 at 0.9
    // covers 270.
    Label* how = Label::createWithBMFont("font_text_content.fnt", hint, TextHAlignment::CENTER, wide ? 320 : 300);
    how->setScale(wide ? 0.8f : 0.9f);
    how->setColor(kDark);
    how->setPosition(275, kHeight / 2);
    how->setName("PetInfoObtain");
    addChild(how);
  }

  auto* touches = EventListenerTouchOneByOne::create();
  // Touches are not swallowed, so a drag that starts on a button can still reach the list
  // underneath.
  touches->setSwallowTouches(false);
  touches->onTouchBegan = [this](Touch* touch, Event*) { return onTouchBegan(touch); };
  touches->onTouchMoved = [this](Touch* touch, Event*) {
    // Ten units of travel turn the tap into a drag. The flags stay down even if the finger comes
    // back; the enlarged sprite returns to its size when the touch ends.
    if (touch->getLocation().distance(_touchStart) >= 10.0f) {
      _magnifierPressed = false;
      _buttonPressed = false;
    }
  };
  touches->onTouchEnded = [this](Touch*, Event*) { onTouchEnded(); };
  // The listener belongs to the strip, a child of this row, so it goes away with the row whose
  // pointer it captures.
  _eventDispatcher->addEventListenerWithSceneGraphPriority(touches, _strip);
  return true;
}

// Rows scrolled out of sight still exist and would take touches outside the list. The search
// climbs to the named host node and tests the point in that node's space, where the visible
// rectangle is defined. If no such ancestor exists, the touch is let through and the problem is
// logged.
bool PetInfoCell::inListArea(const Vec2& world) const
{
  for (const Node* node = getParent(); node; node = node->getParent()) {
    if (node->getName() == kListHostName) return visibleListArea().containsPoint(node->convertToNodeSpace(world));
  }
  cocos2d::log("PetInfoCell: the pet list's content node of row %d not found", _petId);
  return true;
}

bool PetInfoCell::onTouchBegan(Touch* touch)
{
  _touchStart = touch->getLocation();
  _magnifierPressed = false;
  _buttonPressed = false;
  // Both sprites are direct children of the row, so their bounding boxes are in the row's space.
  // The magnifier is tested first and wins where the two overlap.
  const Vec2 local = convertToNodeSpace(touch->getLocation());
  if (!inListArea(touch->getLocation())) return false;
  if (_magnifier->isVisible() && _magnifier->getBoundingBox().containsPoint(local)) {
    _magnifier->setScale(1.1f);
    _magnifierPressed = true;
    return true;
  }
  if (_button && _button->getBoundingBox().containsPoint(local)) {
    _button->setScale(1.1f);
    _buttonPressed = true;
    return true;
  }
  return false;
}

void PetInfoCell::onTouchEnded()
{
  _magnifier->setScale(1.0f);
  if (_button) _button->setScale(1.0f);
  const int petId = _petId;
  if (_magnifierPressed) {
    SoundController::PlaySoundWithType(kClickSound);
    PetScreens::get().openPetDetails(petId);
    return;
  }
  if (!_buttonPressed) return;
  SoundController::PlaySoundWithType(kClickSound);
  PetManager* pets = PetManager::getInstance();
  // The pet is looked up again at tap time instead of being kept from init; if it is gone, nothing
  // is toggled but the list is still told to refresh.
  if (Pet* pet = pets->getPetById(petId)) pets->toggleBattlePet(pet, true);
  // The redraw during the notice may drop this row: nothing of it is used after.
  Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kRefreshEvent);
}
