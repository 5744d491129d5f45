/*
 * Draws one cell of the item bar or item list and holds the goods or skill shown in it. The held
 * object is kept as a plain Ref beside a kind, and the getters use the kind to choose the cast, so
 * the two must change together, as create and setItem do. Changing the content rebuilds icon and
 * label through updateView, while setUseStatus decides whether it looks usable and passes that on
 * to updateState. Bar slots and list entries differ by the list flag, which selects their fixed
 * parts and limits saving and slot effects to the bar. Effects and cool-downs are child nodes that
 * run on their own actions.
 */
#include "dungeon/runtime/ItemGame.h"

#include "battle/SkillData.h"
#include "dungeon/runtime/ItemBarHero.h"
#include "items/EquipmentManager.h"
#include "items/ItemData.h"

#include "cocos2d.h"
#include "cocos2d/spine/SkeletonAnimation.h"

#include <new>

USING_NS_CC;

namespace {

constexpr const char* kSlotBaseFrame = "ui_btn_gaming_itemuse_0.png";
constexpr const char* kEquippedFrame = "icon_gaming_itemlist_equipped.png";
constexpr const char* kNumberFont = "font-gaming.fnt";
constexpr const char* kSlotFx = "fx_gaming_itemslot";
constexpr const char* kSelectFx = "fx_gaming_itemselect";
constexpr const char* kUseFx = "fx_gaming_itemuse";
const Vec2 kCentre(ItemGame::kWidth / 2, ItemGame::kHeight / 2);
constexpr float kCostWidth = 150;  // centred digits, wider than the slot
// The layers build on each other: the selection glow at 5 lies behind the icon, the cool-down
// shade at 10 covers the icon but not the labels at 20, and the use effect at 30 covers them all.
constexpr int kIconZ = 6;
constexpr int kLabelZ = 20;
constexpr int kSelectZ = 5;
constexpr int kUseZ = 30;
constexpr int kCoolDownZ = 10;

// Gives 0 for a missing animation, so the effects timed with it are removed without a wait.
float animationTime(spine::SkeletonAnimation* skeleton, const char* animation)
{
  const spine::spAnimation* found = skeleton ? skeleton->findAnimation(animation) : nullptr;
  return found ? found->duration : 0.0f;
}

}  // namespace

const Color3B ItemGame::kUsableColour(255, 255, 255);
const Color3B ItemGame::kGreyColour(150, 150, 150);
const Color3B ItemGame::kCostColour(73, 201, 255);

// The cell holds its own reference to the object, dropped in the destructor or when setItem
// replaces it.
ItemGame::ItemGame(Ref* thing, int kind, int listFlag) : _isListEntry(listFlag), _itemKind(kind), _heldData(thing)
{
  if (_heldData) _heldData->retain();
}

ItemGame::~ItemGame()
{
  if (_heldData) _heldData->release();
}

ItemGame* ItemGame::create(Ref* thing, int kind, int listFlag, int slotIndex)
{
  // A null thing forces the empty kind, so a goods or skill kind implies a held object; updateView
  // relies on that when it uses getItem() unchecked.
  auto* node = new (std::nothrow) ItemGame(thing, thing ? kind : kKindNone, listFlag);
  node->autorelease();
  node->init();
  // Set after init, so nothing called from init may depend on the slot index.
  node->_slotIndex = slotIndex;
  return node;
}

bool ItemGame::init()
{
  if (!Node::init()) return false;
  setContentSize(Size(kWidth, kHeight));
  setAnchorPoint(Vec2(0.5f, 0.5f));
  ignoreAnchorPointForPosition(false);
  if (_isListEntry == 0) {
    _slotBase = Sprite::createWithSpriteFrameName(kSlotBaseFrame);
    _slotBase->setPosition(kCentre);
    addChild(_slotBase);
    _slotEffect = addEffect(kSlotFx, kSlotFx, 1, true, 1);
    if (_slotEffect) _slotEffect->setVisible(false);
  } else {
    _equippedMark = Sprite::createWithSpriteFrameName(kEquippedFrame);
    _equippedMark->setPosition(kCentre);
    _equippedMark->setVisible(false);
    addChild(_equippedMark, 1);
  }
  updateView();
  return true;
}

spine::SkeletonAnimation* ItemGame::addEffect(const char* name, const char* animation, int track, bool loop, int z)
{
  auto* skeleton = spine::SkeletonAnimation::createWithFile(std::string(name) + ".json", std::string(name) + ".atlas", 1);
  if (!skeleton) return nullptr;
  skeleton->setPosition(kCentre);
  skeleton->setAnimation(track, animation, loop);
  addChild(skeleton, z);
  return skeleton;
}

ItemData* ItemGame::getItem() const
{
  // The kind alone vouches for this static cast: an object passed with the wrong kind would be
  // read as the wrong class.
  return (_itemKind == kKindGoods || _itemKind == kKindStoredGoods) ? static_cast<ItemData*>(_heldData) : nullptr;
}

SkillData* ItemGame::getSkill() const { return _itemKind == kKindSkill ? static_cast<SkillData*>(_heldData) : nullptr; }

int ItemGame::getItemId() const
{
  if (const ItemData* item = getItem()) return item->getGoodsId();
  if (const SkillData* skill = getSkill()) return skill->getSkillId();
  return 0;
}

int ItemGame::getEffectiveCost() const
{
  const SkillData* skill = getSkill();
  return skill ? skill->getCost() : 0;
}

std::string ItemGame::getIconName() const
{
  if (const ItemData* item = getItem()) return item->getIcon();
  if (const SkillData* skill = getSkill()) return skill->getIcon();
  return {};
}

Sprite* ItemGame::createIconSprite() const
{
  const std::string name = getIconName();
  // The frame is looked up first, so a missing picture gives null here instead of reaching
  // createWithSpriteFrameName with an unknown name.
  if (name.empty() || !SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) return nullptr;
  return Sprite::createWithSpriteFrameName(name);
}

std::string ItemGame::getNameText() const
{
  if (const ItemData* item = getItem()) return item->getName();
  if (const SkillData* skill = getSkill()) return skill->getSkillName();
  return {};
}

std::string ItemGame::getDescriptionText() const
{
  if (const ItemData* item = getItem()) return item->getDes1();
  if (const SkillData* skill = getSkill()) return skill->getSkillDescription();
  return {};
}

void ItemGame::updateView()
{
  // Takes each pointer by reference, so the member is nulled along with the removal and the early
  // returns below leave no pointer to a removed child.
  const auto drop = [](auto*& part) {
    if (part) part->removeFromParentAndCleanup(true);
    part = nullptr;
  };
  drop(_icon);
  drop(_countLabel);
  drop(_costLabel);
  // Stored goods end here too: they keep their item, name and description but show neither icon
  // nor count.
  if (_itemKind != kKindGoods && _itemKind != kKindSkill) return;
  _icon = createIconSprite();
  if (!_icon) return;
  _icon->setPosition(kCentre);
  addChild(_icon, kIconZ);
  const Size icon = _icon->getContentSize();
  if (_itemKind == kKindGoods) {
    _countLabel = Label::createWithBMFont(kNumberFont, std::to_string(getItem()->getHaveNum()), TextHAlignment::RIGHT);
    _countLabel->setAdditionalKerning(1);
    _countLabel->setScale(0.7f);
    _countLabel->setWidth(50);
    // Offsets follow the icon's size: a 90 by 90 icon puts the count 30 - 10 = 20 right of the
    // centre and 30 below it.
    _countLabel->setPosition(kCentre.x + icon.width / 3 - 10, kCentre.y - icon.height / 3);
    addChild(_countLabel, kLabelZ);
  } else {
    _costLabel = Label::createWithBMFont(kNumberFont, std::to_string(getEffectiveCost()), TextHAlignment::CENTER);
    _costLabel->setAdditionalKerning(1);
    _costLabel->setColor(kCostColour);
    _costLabel->setScale(0.7f);
    _costLabel->setWidth(kCostWidth);
    _costLabel->setPosition(kCentre.x, kCentre.y - icon.height / 3 - 2);
    addChild(_costLabel, kLabelZ);
  }
}

void ItemGame::setItem(Ref* thing, int kind)
{
  // Retaining before releasing matters when the same object is set again; in the other order its
  // last reference could go in between.
  if (thing) thing->retain();
  if (_heldData) _heldData->release();
  _heldData = thing;
  _itemKind = thing ? kind : kKindNone;
  // Runs after the new content is in place, because getItemId reads it. Clearing a slot thus
  // stores goods id 0, which itembar::offerSkill takes as free.
  if (_isListEntry == 0 && _storesRow) {
    EquipmentManager::getInstance()->setItemChoice(_slotIndex, getItemId(), _itemKind);
  }
  updateView();
  if (_icon) {
    _icon->runAction(Sequence::create(ScaleTo::create(0.1f, 1.3f), ScaleTo::create(0.1f, 1.0f), nullptr));
  }
}

void ItemGame::updateCount()
{
  if (_countLabel && getItem()) {
    const int total = EquipmentManager::getInstance()->getItemCount(getItemId());
    _countLabel->setString(std::to_string(total));
    // Only the change to grey is made here; the usable colours come back through updateState.
    if (total == 0) {
      if (_icon) _icon->setColor(kGreyColour);
      _countLabel->setColor(kGreyColour);
    }
  }
  if (_costLabel) _costLabel->setString(getSkill() ? std::to_string(getEffectiveCost()) : std::string());
}

// The cost label is left out, so a skill's cost keeps its own colour when the icon turns grey.
void ItemGame::applyLook(bool usable)
{
  for (Node* part : {static_cast<Node*>(_icon), static_cast<Node*>(_countLabel)}) {
    if (!part) continue;
    part->setColor(usable ? kUsableColour : kGreyColour);
    part->setOpacity(usable ? 255 : kGreyOpacity);
  }
}

void ItemGame::updateState()
{
  if (!_heldData) return;
  // Skills have no count, so they start at 1 and turn grey through _useStatus alone.
  int owned = 1;
  if (getItem()) owned = EquipmentManager::getInstance()->getItemCount(getItemId());
  applyLook(true);
  if (_costLabel) _costLabel->setString(std::to_string(getEffectiveCost()));
  if (owned < 1 || !_useStatus) applyLook(false);
}

void ItemGame::setUseStatus(bool usable)
{
  _useStatus = usable;
  // Mana can only withdraw the permission, not grant it. A skill costing 30 is refused at 20 mana
  // and allowed at exactly 30.
  if (_useStatus && getSkill() && getEffectiveCost() > itembar::heroMana()) _useStatus = false;
  updateState();
}

void ItemGame::showClickEffect()
{
  if (auto* fx = addEffect(kSelectFx, "fx_itemuse", 1, false, kSelectZ)) {
    fx->runAction(Sequence::create(DelayTime::create(animationTime(fx, "fx_itemuse")), RemoveSelf::create(), nullptr));
  }
}

void ItemGame::showUseEffect()
{
  if (auto* fx = addEffect(kUseFx, "animation", 1, false, kUseZ)) {
    fx->runAction(Sequence::create(DelayTime::create(animationTime(fx, "animation")), RemoveSelf::create(), nullptr));
  }
}

void ItemGame::setSelected(bool selected)
{
  _isSelected = selected;
  // The old glow is removed first, so repeated selection does not stack effects.
  if (_selectedEffect) {
    _selectedEffect->removeFromParentAndCleanup(true);
    _selectedEffect = nullptr;
  }
  if (selected) _selectedEffect = addEffect(kSelectFx, "animation", 1, false, kSelectZ);
}

void ItemGame::showSelectEffect(bool show)
{
  if (!_icon) return;
  // Undoes the hiding done at the end of an earlier call, so ending a drag brings the slot's icon
  // back.
  _icon->setVisible(true);
  if (_selectEffect) {
    _selectEffect->removeFromParentAndCleanup(true);
    _selectEffect = nullptr;
  }
  if (!show) return;
  _selectEffect = addEffect(kSelectFx, "animation", 1, false, kSelectZ);
  // The dragged icon seems to leave its bar slot.
  if (_isListEntry == 0) _icon->setVisible(false);
}

void ItemGame::showSlotEffect(bool show)
{
  if (_isListEntry != 0) return;
  // The plain slot picture and the slot effect take turns: the base is hidden while the effect is
  // asked for.
  if (_slotBase) _slotBase->setVisible(!show);
  if (!_slotEffect) return;
  _slotEffect->setVisible(show);
  if (show) _slotEffect->setAnimation(1, kSlotFx, false);
}

void ItemGame::setEquippedMarkVisible(bool visible)
{
  if (_equippedMark) _equippedMark->setVisible(visible);
}

void ItemGame::startCoolDown(float seconds)
{
  if (_itemKind != kKindGoods && _itemKind != kKindSkill) return;
  Sprite* copy = createIconSprite();
  // Stays false until the wait is over; both paths end by setting the use status again, which
  // checks the mana at that moment.
  _isReady = false;
  if (!copy) {
    // Without a picture there is nothing to shade, so the cell itself runs the wait.
    runAction(Sequence::create(DelayTime::create(seconds), CallFunc::create([this] {
                                 setUseStatus(true);
                                 _isReady = true;
                               }),
                               nullptr));
    return;
  }
  // Removing the earlier timer also stops its actions, so its callback cannot end the new
  // cool-down early.
  if (_coolDown) _coolDown->removeFromParentAndCleanup(true);
  auto* timer = ProgressTimer::create(copy);
  timer->setType(ProgressTimer::Type::BAR);
  // The bar changes in height only and is anchored at the bottom, so the grey copy shrinks
  // downwards as it runs from 100 to 0 and uncovers the icon from the top.
  timer->setBarChangeRate(Vec2(0, 1));
  timer->setMidpoint(Vec2(0, 0));
  timer->setPercentage(100);
  timer->setPosition(kCentre);
  timer->setColor(kGreyColour);
  timer->setName("ItemCoolDown");
  timer->runAction(Sequence::create(ProgressFromTo::create(seconds, 100, 0), CallFunc::create([this, timer] {
                                      timer->removeFromParent();
                                      // The member is cleared only if it still points to this
                                      // timer, not to a later one.
                                      if (_coolDown == timer) _coolDown = nullptr;
                                      setUseStatus(true);
                                      _isReady = true;
                                    }),
                                    nullptr));
  // For a skill the hero cannot pay, the shade is invisible but still counts down, so its callback
  // comes at the usual time.
  if (getSkill() && getEffectiveCost() > itembar::heroMana()) timer->setOpacity(0);
  addChild(timer, kCoolDownZ);
  _coolDown = timer;
}
