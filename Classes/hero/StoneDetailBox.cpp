/*
 * Shows the details of one stone on a banner and closes itself when a touch begins outside it.
 * init sets up the banner once, and updateView then clears and refills it, so it can be called
 * again for another stone. Closing by touch works only after addTouchListener has been called.
 */
#include "hero/StoneDetailBox.h"

#include "battle/BuffData.h"
#include "battle/VornBuffManager.h"
#include "hero/AttributeStoneData.h"
#include "hero/StoneView.h"
#include "ui/LocalString.h"

#include <array>
#include <new>

USING_NS_CC;

namespace {

constexpr const char* kFont = "font_text_content.fnt";
const Color3B kLineColour(57, 41, 4);
// In the labels' own (unscaled) points.
constexpr float kLineWidth = 210.0f;

struct Rarity {
  int textId;
  Color3B colour;
};
// Indexed by rarity - 1, so a rarity must be checked against 1 to 6 before it is used here.
const std::array<Rarity, 6> kRarities{{{5193027, Color3B(40, 18, 0)},
                                       {5193028, Color3B(50, 126, 165)},
                                       {5193029, Color3B(255, 216, 33)},
                                       {5193030, Color3B(204, 101, 0)},
                                       {5193031, Color3B(126, 36, 139)},
                                       {5193032, Color3B(145, 36, 11)}}};

// Gives null both for a missing key and for a value that is not a list. The result points into row
// and lasts no longer than it.
const ValueVector* listOf(const ValueMap& row, const char* key)
{
  const auto found = row.find(key);
  return found != row.end() && found->second.getType() == Value::Type::VECTOR ? &found->second.asValueVector() : nullptr;
}

ValueVector valuesOf(const std::vector<int>& list)
{
  ValueVector values;
  for (int v : list) values.emplace_back(v);
  return values;
}

}  // namespace

StoneDetailBox::StoneDetailBox()
{
  setAnchorPoint(Vec2(0.5f, 0.5f));
  setContentSize(Size(306, 492));
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_racetrain.plist");
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("general_equip_detail.plist");
}

StoneDetailBox* StoneDetailBox::create(AttributeStoneData* stone)
{
  return autoreleaseIfInit(new (std::nothrow) StoneDetailBox(), [stone](StoneDetailBox* box) { return box->init(stone); });
}

// 0 stands for an unknown rarity: 2 gives 5193028, 7 gives 0.
int StoneDetailBox::rarityTextId(int rare) { return rare >= 1 && rare <= 6 ? kRarities[rare - 1].textId : 0; }

bool StoneDetailBox::init(AttributeStoneData* shown)
{
  if (!Node::init()) return false;
  banner = Sprite::createWithSpriteFrameName("ui_race_training_banner_iteminfo.png");
  if (!banner) return false;
  banner->setPosition(153, 246);
  addChild(banner);
  // onTouchBegan measures the box by this size, so it has to match the banner.
  setContentSize(banner->getContentSize());
  updateView(shown);
  return true;
}

void StoneDetailBox::updateView(AttributeStoneData* shown)
{
  // Without this, a second call would draw the new texts over the old ones.
  banner->removeAllChildren();
  // Null keeps the current stone and just redraws it.
  if (shown) stone = shown;
  if (!stone) return;
  const Size size = banner->getContentSize();
  const float W = size.width;
  const float H = size.height;
  Label* name = Label::createWithBMFont(kFont, LocalString::getLocalString(stone->name));
  name->setScale(0.75f);
  name->setColor(Color3B(86, 22, 29));
  name->setPosition(W / 2, H - 39);
  banner->addChild(name);
  if (StoneView* icon = StoneView::create(stone, nullptr, nullptr)) {
    // The level has a label of its own below, so the icon's is hidden.
    icon->setLabelVisible(false);
    icon->setPosition(126, H - 56);
    banner->addChild(icon);
  }
  const int rare = rarityTextId(stone->rare);
  Label* rarity = Label::createWithBMFont(kFont, rare ? LocalString::getLocalString(std::to_string(rare)) : "");
  rarity->setScale(0.6f);
  // A nonzero text id proves that the rarity is in range for the array; an unknown one gets an
  // empty text and the plain colour.
  rarity->setColor(rare ? kRarities[stone->rare - 1].colour : Color3B(40, 18, 0));
  rarity->setAnchorPoint(Vec2(0, 0));
  rarity->setPosition(130, H - 135);
  banner->addChild(rarity);
  Label* level = Label::createWithBMFont(kFont, StoneView::levelText(stone->level));
  level->setScale(0.6f);
  level->setColor(Color3B(40, 18, 0));
  level->setAnchorPoint(Vec2(1, 0));
  level->setPosition(W - 30, H - 135);
  banner->addChild(level);

  // The depth used so far by the lines below; each call of addLine moves it on.
  float y = 0;
  const auto addLine = [&](const std::string& text) {
    Sprite* point = Sprite::createWithSpriteFrameName("ui_iteminfo_icon_point.png");
    point->setPosition(40, H - 173 - y);
    banner->addChild(point);
    // The text wraps at 210 points before scaling, which is about 141 on the banner at 0.67.
    Label* line = Label::createWithBMFont(kFont, text, TextHAlignment::LEFT, static_cast<int>(kLineWidth));
    line->setScale(0.67f);
    line->setColor(kLineColour);
    line->setAnchorPoint(Vec2(0, 1));
    line->setPosition(48, H - 161 - y);
    banner->addChild(line);
    // Counts the scaled height, so wrapped text pushes the next line down by what it really takes:
    // 40 points add 26.8.
    y += line->getContentSize().height * line->getScaleY();
  };
  if (stone->buff) {
    if (const ValueMap* row = BuffTables::findRow(stone->buff->id)) {
      const ValueVector* descriptions = listOf(*row, "target_des");
      const ValueVector* kinds = listOf(*row, "des_type");
      // Both lists are needed to format a line; if one is missing, the buff adds no lines.
      if (descriptions && kinds) {
        const ValueVector values = valuesOf(stone->buff->target_value);
        const ValueVector values2 = valuesOf(stone->buff->target_value2);
        // Each line is formatted with the values of its own position.
        for (size_t i = 0; i < descriptions->size(); ++i) {
          addLine(VornBuffManager::getInstance()->makeAttributeText(*stone->buff, (*descriptions)[i].asString(), values,
                                                                    values2, *kinds, i));
        }
      }
    }
  }
  if (!stone->materialDescription.empty()) addLine(LocalString::getLocalString(stone->materialDescription));
  Label* description = Label::createWithBMFont(kFont, LocalString::getLocalString(stone->description), TextHAlignment::LEFT,
                                               static_cast<int>(kLineWidth));
  description->setColor(Color3B(137, 0, 0));
  description->setScale(0.7f);
  description->setLineHeight(32);
  description->setName("StoneDescription");
  description->setAnchorPoint(Vec2(0, 0.5f));
  // Fixed near the bottom edge, whatever number of lines stands above.
  description->setPosition(48, 68);
  banner->addChild(description);
}

void StoneDetailBox::addTouchListener()
{
  // A second call must not add another listener, or each touch would be handled twice.
  if (touchListener) return;
  touchListener = EventListenerTouchOneByOne::create();
  touchListener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
  touchListener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
  touchListener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener, this);
}

bool StoneDetailBox::onTouchBegan(Touch* touch, Event*)
{
  touchStart = touch->getLocation();
  const Size size = getContentSize();
  // The touch is in world points, so the box's centre is converted through its parent before the
  // two are compared.
  const Vec2 world = getParent() ? getParent()->convertToWorldSpace(getPosition()) : getPosition();
  const Rect area(world.x - size.width / 2, world.y - size.height / 2, size.width, size.height);
  if (area.containsPoint(touchStart)) {
    // The flag stays on the listener between touches, so both branches have to set it.
    touchListener->setSwallowTouches(true);
    return true;
  }
  // Outside: the box goes and the touch reaches what lies below.
  outsideTouch = true;
  touchListener->setSwallowTouches(false);
  // Removing the box may drop the last reference while this method is still running. The extra
  // one, given to the autorelease pool, keeps the box alive until the pool is next cleared.
  retain();
  removeFromParent();
  autorelease();
  return true;
}

void StoneDetailBox::onTouchMoved(Touch*, Event*) {}

void StoneDetailBox::onTouchEnded(Touch*, Event*) { outsideTouch = false; }
