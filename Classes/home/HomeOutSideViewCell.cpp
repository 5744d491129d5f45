/*
 * Draws one card of a decoration list, for one kind and level, with two looks side by side, and
 * handles taps on it. What the card allows is settled once in init from the home's levels and is
 * not updated afterwards; a change shows up when the owner rebuilds the list through the callback.
 * A tap on a reached card picks a look, a tap on an upgradable one asks to buy the level, and a
 * locked one does nothing.
 */
#include "home/HomeOutSideViewCell.h"

#include "home/HomeListRect.h"
#include "home/HomeManager.h"
#include "items/EquipmentManager.h"
#include "state/GameController.h"
#include "ui/SafeFormat.h"

using namespace cocos2d;
namespace kit = HomeScreenKit;

const Color3B HomeOutSideViewCell::kShortColour(255, 11, 11);
const Color3B HomeOutSideViewCell::kPriceColour(254, 209, 48);

namespace {
constexpr int kUpgradeQuestion = 514028;
}

HomeOutSideViewCell::HomeOutSideViewCell()
{
  // A provisional size: init replaces it with that of the background.
  setContentSize(Size(472, 150));
  setAnchorPoint(Vec2(0.5f, 0.5f));
  // Sprites made by frame name need their sheet in the cache first, so it is loaded before init
  // runs.
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("general_icon_item.plist");
}

HomeOutSideViewCell::~HomeOutSideViewCell() = default;

// The card is autoreleased, so the caller has to add it to a parent or retain it. A failed init
// deletes it and gives null.
HomeOutSideViewCell* HomeOutSideViewCell::create(int kind, int level, std::function<void()> callback)
{
  auto* cell = new (std::nothrow) HomeOutSideViewCell();
  if (!cell || !cell->init(kind, level, std::move(callback))) {
    delete cell;
    return nullptr;
  }
  cell->autorelease();
  return cell;
}

// With the decoration at 2 and the house at 3, level 2 is reached, 3 can be bought and 4 is
// locked. With the house at 2, level 3 is locked as well, matching the limit in upgradeDecoration.
HomeOutSideViewCell::State HomeOutSideViewCell::stateOf(int level, int current, int houseLevel)
{
  if (current >= level) return State::Reached;
  if (current + 1 == level && houseLevel >= level) return State::Upgradable;
  return State::Locked;
}

bool HomeOutSideViewCell::init(int kind, int level, std::function<void()> callback)
{
  setName("HomeOutSideViewCell");
  _kind = kind;
  _callback = std::move(callback);
  _level = level;
  _background = Sprite::createWithSpriteFrameName("ui_home_bg_list.png");
  const Size size = _background->getContentSize();
  setContentSize(size);
  _background->setPosition(size.width / 2, size.height / 2);
  addChild(_background);

  HomeManager* home = HomeManager::getInstance();
  const ValueMap* row = nullptr;
  for (const auto& [key, value] : home->tables().villaDecoration) {
    if (value.getType() != Value::Type::MAP) continue;
    const ValueMap& values = value.asValueMap();
    const auto levelOf = values.find("level");
    const auto typeOf = values.find("type");
    if (levelOf != values.end() && typeOf != values.end() && levelOf->second.asInt() == level && typeOf->second.asInt() == kind) {
      row = &values;
      break;
    }
  }
  // Without a row the card is still created, but as a bare background: it has no frames and no
  // touch listener.
  if (!row) return true;
  const auto read = [row](const char* key) {
    const auto found = row->find(key);
    // A missing field gives an empty Value, which reads as 0 or as empty text, so the lines below
    // need no checks of their own.
    return found == row->end() ? Value() : found->second;
  };
  const std::string icons = read("icon").asString();
  _priceAmount = read("number").asInt();
  _priceItem = read("unlockItem").asInt();
  // The look on show is separate from the level reached: at level 3 the home may still display
  // level 1, and then only the card of level 1 gets the mark.
  const int shownLevel = home->getEntryValue1(kind);
  const int shownLook = home->getEntryValue2(kind);
  const int current = home->getDecorationLevel(kind);
  const State state = stateOf(level, current, home->state().level);
  _reached = state == State::Reached;
  _upgradable = state == State::Upgradable;

  const std::vector<std::string> names = GameController::split(icons, ";");
  if (!names.empty()) {
    _leftFrame = Sprite::createWithSpriteFrameName("ui_home_bg_rectangle_01.png");
    _rightFrame = Sprite::createWithSpriteFrameName("ui_home_bg_rectangle_01.png");
    _leftFrame->setName("LeftLook");
    _rightFrame->setName("RightLook");
    Sprite* marked = nullptr;
    if (_reached && shownLevel == level) {
      // Look 2 is the right frame; any other number marks the left one.
      marked = shownLook == 2 ? _rightFrame : _leftFrame;
      marked->setSpriteFrame("ui_home_bg_rectangle_01_selected.png");
    }
    if (!_reached) {
      Node* overlay = Node::create();
      overlay->setName("Overlay");
      // The frames are added to the background later on, so the overlay needs the higher order to
      // stay above them.
      _background->addChild(overlay, 10);
      if (_upgradable) {
        Sprite* occlude = Sprite::createWithSpriteFrameName("ui_home_occlude.png");
        occlude->setPosition(size.width / 2, size.height / 2);
        overlay->addChild(occlude);
        addPriceRow(overlay, size);
      } else {
        Sprite* locked = Sprite::createWithSpriteFrameName("ui_home_up_03.png");
        locked->setPosition(size.width / 2, size.height / 2);
        overlay->addChild(locked);
        std::string houseName;
        const ValueMap& villa = home->tables().villaLevel;
        // The house level needed equals the card's own level, so the note takes the name from that
        // row. If it is missing, the note is filled with an empty name.
        const auto houseRow = villa.find(std::to_string(level));
        if (houseRow != villa.end() && houseRow->second.getType() == Value::Type::MAP) {
          const auto name = houseRow->second.asValueMap().find("name");
          if (name != houseRow->second.asValueMap().end()) houseName = kit::text(name->second.asString());
        }
        Label* note = kit::label(kit::kTitleFont, SafeFormat::fill(kit::text(514027), {houseName}), kit::kLight, 0.75f);
        note->setName("LockNote");
        note->setPosition(size.width / 2, size.height / 2);
        overlay->addChild(note);
      }
      Sprite* lock = Sprite::createWithSpriteFrameName("ui_home_lock.png");
      lock->setPosition(size.width - 7, size.height - 13);
      overlay->addChild(lock);
    }
    _leftFrame->setPosition(128, size.height / 2);
    _rightFrame->setPosition(350, size.height / 2);
    // Two frames are always placed, whatever the number of icons: with one icon the right frame
    // stays empty, and icons after the second are ignored.
    for (size_t i = 0; i < 2; ++i) {
      Sprite* frame = i == 0 ? _leftFrame : _rightFrame;
      _background->addChild(frame);
      const Size box = frame->getContentSize();
      if (i < names.size()) {
        Sprite* look = Sprite::createWithSpriteFrameName(names[i]);
        look->setScale(0.8f);
        look->setPosition(box.width / 2, box.height / 2);
        frame->addChild(look);
      }
      // marked is null unless this level is the one on show, so the other cards get no hook.
      if (frame == marked) {
        Sprite* hook = Sprite::createWithSpriteFrameName("ui_home_hook.png");
        hook->setName("Hook");
        hook->setPosition(box.width - 30, box.height - 30);
        frame->addChild(hook);
      }
    }
  }
  auto* touches = EventListenerTouchOneByOne::create();
  touches->onTouchBegan = CC_CALLBACK_2(HomeOutSideViewCell::onTouchBegan, this);
  touches->onTouchMoved = CC_CALLBACK_2(HomeOutSideViewCell::onTouchMoved, this);
  touches->onTouchEnded = CC_CALLBACK_2(HomeOutSideViewCell::onTouchEnded, this);
  // Tied to the card in the scene graph, so the listener is removed with it and its callbacks do
  // not reach a deleted card.
  _eventDispatcher->addEventListenerWithSceneGraphPriority(touches, this);
  return true;
}

void HomeOutSideViewCell::addPriceRow(Node* overlay, const Size& size)
{
  // The fallback when the item has no row or names no small icon; the sprite below needs a frame
  // name in any case.
  std::string icon = "icon_9033_construction.png";
  const ValueMap& items = EquipmentManager::getInstance()->getItemsAttributeDict(1);
  const auto item = items.find(std::to_string(_priceItem));
  if (item != items.end() && item->second.getType() == Value::Type::MAP) {
    const auto small = item->second.asValueMap().find("smallicon");
    if (small != item->second.asValueMap().end() && !small->second.asString().empty()) icon = small->second.asString();
  }
  // Decides only the colour, from the amount held when the card is built. offerUpgrade counts
  // again when tapped.
  const bool tooLittle = HomeManager::getInstance()->getResourceCount(_priceItem) < _priceAmount;
  Label* first = kit::label(kit::kTitleFont, kit::text(513073), kit::kLight, 0.75f);
  Sprite* iconSprite = Sprite::createWithSpriteFrameName(icon);
  iconSprite->setName("PriceIcon");
  Label* amount = kit::label(kit::kTitleFont, StringUtils::format("x%d", _priceAmount), tooLittle ? kShortColour : kPriceColour, 0.75f);
  amount->setName("PriceAmount");
  Label* last = kit::label(kit::kTitleFont, kit::text(514029), kit::kLight, 0.75f);
  const Node* pieces[] = {first, iconSprite, amount, last};
  // The 12 is three gaps of 4 between the four pieces. Pieces 40, 30, 50 and 40 wide make 172, so
  // the row starts 86 left of the centre.
  float width = 12;
  // The content size leaves out a node's own scale, so it is multiplied in, here and when x moves
  // on.
  for (const Node* piece : pieces) width += piece->getContentSize().width * piece->getScale();
  float x = size.width / 2 - width / 2;
  for (Node* piece : {static_cast<Node*>(first), static_cast<Node*>(iconSprite), static_cast<Node*>(amount), static_cast<Node*>(last)}) {
    // Anchored at the left edge, so x is where each piece begins.
    piece->setAnchorPoint(Vec2(0, 0.5f));
    piece->setPosition(x, size.height / 2);
    overlay->addChild(piece);
    x += piece->getContentSize().width * piece->getScale() + 4;
  }
}

bool HomeOutSideViewCell::onTouchBegan(Touch* touch, Event*) { return _tap.beginOn(this, touch->getLocation()); }

void HomeOutSideViewCell::onTouchMoved(Touch* touch, Event*) { _tap.move(touch->getLocation()); }

void HomeOutSideViewCell::onTouchEnded(Touch* touch, Event*)
{
  // The frames are missing when the row lists no icons; such a card ignores taps even though it
  // listens.
  if (!_leftFrame || !_rightFrame || !_tap.end()) return;
  if (!HomeListRect::inListWindow(this, touch->getLocation())) return;
  // The frames are children of the background and their boxes are in its space, so the touch is
  // converted to that space before the tests.
  const Vec2 at = _background->convertToNodeSpace(touch->getLocation());
  if (_reached) {
    if (_leftFrame->getBoundingBox().containsPoint(at)) {
      chooseLook(1);
    } else if (_rightFrame->getBoundingBox().containsPoint(at)) {
      chooseLook(2);
    }
    // A tap beside both frames ends here, so a reached card never gets to the upgrade question.
    return;
  }
  // Here the whole background acts as the button, since neither look can be chosen yet.
  if (_upgradable && Rect(Vec2::ZERO, _background->getContentSize()).containsPoint(at)) {
    kit::playButtonSound();
    offerUpgrade();
  }
}

void HomeOutSideViewCell::chooseLook(int look)
{
  kit::playButtonSound();
  // The card's level goes along with the look, so tapping a lower reached level switches the
  // display back to it. The callback below runs even if the save failed.
  if (!HomeManager::getInstance()->changeDecoration(_kind, _level, look)) cocos2d::log("home: the look was not kept");
  // The callback rebuilds the list, this card with it.
  if (_callback) {
    // Called through a local copy: the member is destroyed with the card while the call is still
    // running. No member may be used after it.
    const auto callback = _callback;
    callback();
  }
}

void HomeOutSideViewCell::offerUpgrade()
{
  // Spares the player a question that could only fail. Nothing is reserved, and the payment inside
  // upgradeDecoration decides in the end.
  if (HomeManager::getInstance()->getResourceCount(_priceItem) < _priceAmount) {
    kit::tip(kTooLittleTip);
    return;
  }
  // The confirmation outlives a rebuild of the list: it keeps what it needs, not the card.
  const int kind = _kind;
  // Copied by value, like the kind, so that the closure holds no pointer to the card.
  const auto callback = _callback;
  kit::confirm(kUpgradeQuestion, [kind, callback] {
    // The manager is fetched anew when the player confirms, since the one in use when the question
    // opened may have been reset. The list is rebuilt only if the upgrade went through.
    if (HomeManager::getInstance()->upgradeDecoration(kind) && callback) callback();
  });
}
