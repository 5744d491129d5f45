/*
 * Builds one shop card from the row its key names in the manager's list, and turns a tap on it
 * into the purchase popup. The goods object made while building is shared: the card draws name and
 * count from it and later hands the same object, with the price, to the popup. Touch state passes
 * from began to moved to ended, and a tap counts only if it stays short and ends on the card.
 */
#include "chance/OneArmBanditShopCell.h"

#include "chance/OneArmBanditManager.h"
#include "chance/OneArmBanditShopProductDetailsLayer.h"
#include "data/ValueLookup.h"
#include "items/EquipmentManager.h"
#include "ui/SoundController.h"

USING_NS_CC;

namespace {
constexpr float kTapSlop = 10.0f;
constexpr int kClickSound = 140;
constexpr int kPopupZ = 999;
}  // namespace

OneArmBanditShopCell* OneArmBanditShopCell::create(const std::string& key)
{
  auto* cell = new (std::nothrow) OneArmBanditShopCell();
  if (cell && cell->init(key)) {
    cell->autorelease();
    return cell;
  }
  delete cell;
  return nullptr;
}

OneArmBanditShopCell::~OneArmBanditShopCell()
{
  if (_goods) _goods->release();
}

void OneArmBanditShopCell::addPrice(Node* parent, const Vec2& coinAt, int price)
{
  Sprite* coin = Sprite::createWithSpriteFrameName("symbol_gold.png");
  coin->setPosition(coinAt);
  parent->addChild(coin);
  Label* figure = Label::createWithBMFont("font_title.fnt", std::to_string(price));
  figure->setName("price");
  figure->setScale(0.7f);
  figure->setPosition(coinAt.x + 38, coinAt.y);
  parent->addChild(figure);
}

// Fails on an unknown key or on goods that can't be created, before anything is drawn. Then
// create() deletes the card and returns null, so callers must check.
bool OneArmBanditShopCell::init(const std::string& key)
{
  if (!Node::init()) return false;
  _key = key;
  const ValueMap& shop = OneArmBanditManager::getInstance()->getTreasureShopList();
  const ValueMap* row = ValueLookup::findMap(&shop, key);
  if (!row) return false;
  _itemId = ValueLookup::intAt(*row, "itemID");
  _amount = ValueLookup::intAt(*row, "amount");
  _price = ValueLookup::intAt(*row, "sellingPrice");
  const Value* icon = ValueLookup::find(row, "icon");
  _goods = EquipmentManager::getInstance()->createGoodsData(1, _itemId, false, false);
  if (!_goods) return false;
  _goods->changeHaveNum(_amount);
  _goods->setGoldPoint(true);
  // The card keeps a raw pointer past this frame, so it takes its own reference, and the
  // destructor gives it back. No failure return follows, so a set _goods is always a retained one.
  _goods->retain();

  setAnchorPoint(Vec2(0.5f, 0.5f));
  _background = Sprite::createWithSpriteFrameName("ui_iapshop_paper_1.png");
  const Size size = _background->getContentSize();
  setContentSize(size);
  _background->setPosition(size / 2);
  addChild(_background);
  Sprite* picture = Sprite::createWithSpriteFrameName(icon ? icon->asString() : std::string());
  picture->setPosition(size.width / 2, size.height / 2 + 5);
  _background->addChild(picture);
  Label* name = Label::createWithBMFont("font_text_content.fnt", _goods->getName(), TextHAlignment::CENTER);
  name->setColor(Color3B(12, 12, 10));
  name->setScale(0.7f);
  name->setPosition(size.width * 0.5f, 236);
  _background->addChild(name);
  if (_goods->getHaveNum() > 1) {
    Label* count = Label::createWithBMFont("font_title.fnt", StringUtils::format("x%d", _goods->getHaveNum()));
    count->setName("count");
    count->setScale(0.7f);
    // The count sits 5 points under the picture's lower edge, whatever the picture's height.
    count->setPosition(picture->getPositionX(),
                       picture->getPositionY() - picture->getContentSize().height * picture->getScale() / 2 - 5);
    _background->addChild(count);
  }
  addPrice(_background, Vec2(size.width / 2 - 20, 43), _price);

  auto* listener = EventListenerTouchOneByOne::create();
  // Touches pass on to the listeners below, so a drag that starts on a card can still scroll the
  // list.
  listener->setSwallowTouches(false);
  listener->onTouchBegan = CC_CALLBACK_2(OneArmBanditShopCell::onTouchBegan, this);
  listener->onTouchMoved = CC_CALLBACK_2(OneArmBanditShopCell::onTouchMoved, this);
  listener->onTouchEnded = CC_CALLBACK_2(OneArmBanditShopCell::onTouchEnded, this);
  _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
  return true;
}

bool OneArmBanditShopCell::contains(const Vec2& world) const
{
  // The bounding box is in the parent's coordinates, so the point is converted to that space and
  // not to the card's own. A card without a parent contains nothing.
  return getParent() && getBoundingBox().containsPoint(getParent()->convertToNodeSpace(world));
}

bool OneArmBanditShopCell::onTouchBegan(Touch* touch, Event*)
{
  _touchStart = touch->getLocation();
  _tapArmed = contains(touch->getLocation());
  return _tapArmed;
}

void OneArmBanditShopCell::onTouchMoved(Touch* touch, Event*)
{
  // Disarming is final for this touch: a finger that moves 12 points away and comes back to 3
  // opens nothing.
  if (touch->getLocation().distance(_touchStart) >= kTapSlop) _tapArmed = false;
}

void OneArmBanditShopCell::onTouchEnded(Touch* touch, Event*)
{
  if (!_tapArmed) return;
  _tapArmed = false;
  // A move under 10 points can still leave the card when it began near the edge.
  if (!contains(touch->getLocation())) return;
  SoundController::PlaySoundWithType(kClickSound);
  Scene* running = Director::getInstance()->getRunningScene();
  if (auto* popup = running ? OneArmBanditShopProductDetailsLayer::create(_goods, _price) : nullptr) running->addChild(popup, kPopupZ);
}
