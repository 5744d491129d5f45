/*
 * Draws the skill page for the battle pet and turns taps into redraws or paid raises. init places
 * _root and calls refreshView, which empties _root and rebuilds banner, slot column and detail
 * panel from the pet's record. A slot's button calls refreshView again with its own number; the
 * raise button calls upgradeSkill, which leaves the checks and the payment to petskill::raiseSkill
 * and redraws after success. _upgradeMenu points into the rebuilt tree, so it is valid only until
 * the next refresh. The pet figure hangs on the layer itself and outlives the rebuilds.
 */
#include "pets/PetSkillLayer.h"

#include "net/ScreenKind.h"
#include "pets/Pet.h"
#include "pets/PetManager.h"
#include "pets/PetSkillRules.h"
#include "state/GameController.h"
#include "ui/GuideHooks.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"

#include "cocos2d/spine/SkeletonAnimation.h"

USING_NS_CC;

namespace {

const Color3B kDark(57, 42, 0);
const Color3B kEffectText(83, 65, 25);
const Color3B kLockedLevel(200, 183, 140);
const Color3B kOpenLevel(248, 239, 205);
const Color3B kRefused(125, 26, 0);
const Color3B kGrey(127, 127, 127);
// Layout size of _root. The children are placed in these units, so the iPad scale set on _root
// shrinks the whole page except the figure, which is not its child.
constexpr float kRootWidth = 640.0f;
constexpr float kRootHeight = 960.0f;
constexpr float kSlotStep = 160.0f;
// Shown width of the effect texts.
constexpr float kLineWidth = 288.0f;
constexpr const char* kUnlockWord = "910000";
constexpr const char* kRaiseWord = "910001";
// The price is written from this far left of the button's middle; the word keeps to its right half.
constexpr float kPriceLeftOfMiddle = 44.0f;

Label* text(const std::string& words, float scale, const Color3B& colour)
{
  Label* label = Label::createWithBMFont("font_text_content.fnt", words);
  label->setScale(scale);
  label->setColor(colour);
  return label;
}

// Only ever shrinks: a label shown 240 wide with a limit of 190 has its scale multiplied by 190 /
// 240, a narrower one keeps its scale. The test for a width above 0 keeps an empty label from
// dividing by zero.
void fitWidth(Node* label, float width)
{
  const float shown = label->getContentSize().width * label->getScaleX();
  if (shown >= width && shown > 0) label->setScale(label->getScale() * width / shown);
}

// A long description shrinks to about 150 points and widens its lines to keep them readable.
void shrinkDescription(Label* label, float lineWidth)
{
  const float height = label->getContentSize().height * label->getScaleY();
  if (height <= 150.0f) return;
  // The cap of 0.8 means a text just over the limit keeps its usual scale: at a height of 160, 150
  // / 160 is 0.94 and 0.8 is taken.
  const float s = std::min(0.8f, 150.0f / height);
  label->setScale(s);
  // The widening starts at heights above 375, where s falls below 0.4. At 600, s is 0.25 and s2 is
  // 0.75, so a line width of 288 becomes 288 x 0.8 / 0.75 = 307.2; at 300, s2 is 0.83 and the
  // lines stay as they are.
  const float s2 = s + (1.0f - s) / 1.5f;
  if (s2 < 0.8f) label->setMaxLineWidth(lineWidth * 0.8f / s2);
}


// A button whose pressed picture is 1.1 times as large. The item places its pictures by their
// lower left corner, so the pressed one is moved back by half the difference to grow around the
// middle: 200 wide against 220 gives x = -10. The scale must be set before the bounding box is
// read.
MenuItemSprite* scaledButton(const std::string& frame, const ccMenuCallback& action)
{
  auto* pressed = Sprite::createWithSpriteFrameName(frame);
  pressed->setScale(1.1f);
  auto* item = MenuItemSprite::create(Sprite::createWithSpriteFrameName(frame), pressed, action);
  const Size normal = item->getContentSize();
  pressed->setPosition((normal.width - pressed->getBoundingBox().size.width) / 2,
                       (normal.height - pressed->getBoundingBox().size.height) / 2);
  return item;
}

}  // namespace

std::string PetSkillLayer::levelText(int level, int language)
{
  // The Chinese format is simplified Chinese's only.
  return (language == kSimplifiedChinese ? "等级." : "LV.") + std::to_string(level);
}

// The sheets are loaded here because init already builds the page, and its sprites are looked up
// by frame name.
PetSkillLayer::PetSkillLayer()
{
  auto* frames = SpriteFrameCache::getInstance();
  for (const char* sheet : {"ui_pets_skill.plist", "ui_pets_skill_btn.plist", "general_ui_symbol.plist", "general_icon_skill.plist", "game_ui_battle.plist",
                            "pet_icon.plist"}) {
    frames->addSpriteFramesWithFile(sheet);
  }
  // Read once for the life of the page; the price on the button and the price paid in upgradeSkill
  // come from this same copy.
  _upgradeTable = petskill::readUpgradeTable();
}

// Only the page's first two sheets are dropped from the cache; the other four loaded by the
// constructor stay in it.
PetSkillLayer::~PetSkillLayer()
{
  auto* frames = SpriteFrameCache::getInstance();
  frames->removeSpriteFramesFromFile("ui_pets_skill.plist");
  frames->removeSpriteFramesFromFile("ui_pets_skill_btn.plist");
}

PetSkillLayer* PetSkillLayer::create()
{
  auto* page = new (std::nothrow) PetSkillLayer();
  if (page && page->init()) {
    page->autorelease();
    return page;
  }
  delete page;
  return nullptr;
}

bool PetSkillLayer::init()
{
  if (!Layer::init()) return false;
  setName("PetSkillLayer");
  const Size size = Director::getInstance()->getWinSize();
  const Rect safe = Director::getInstance()->getSafeAreaRect();
  const float topInset = size.height - (safe.origin.y + safe.size.height);
  _root = Node::create();
  _root->setContentSize(Size(kRootWidth, kRootHeight));
  _root->setAnchorPoint(Vec2(0.5f, 0.0f));
  float y = 120.0f;
  // On a tall screen the page moves up from 120 by half of the spare height. With a height of 1280
  // and no top inset, 1160 is above 1136 and y = 120 + (1280 - 1136 + 60) / 2 = 222; up to a
  // usable height of 1256 it stays at 120.
  if (size.height - topInset - 120.0f > 1136.0f) y = 120.0f + (size.height - topInset - 1136.0f + 60.0f) / 2;
  _root->setPosition(size.width / 2, y);
  if (isIPadScreen()) _root->setScale(0.9f);
  addChild(_root);
  // Comes last because refreshView measures _root and takes the figure's place from its position.
  refreshView(_selectedSlot);
  return true;
}

// Null without a pet, without its record or for a slot that a short list leaves empty, so callers
// must test the result. The skill stays the record's own; the page keeps no pointer to it.
PetSkillData* PetSkillLayer::skillOfSlot(Pet* pet, int slot) const
{
  PetData* record = pet ? pet->getPetData() : nullptr;
  if (!record) return nullptr;
  const int index = petskill::skillIndexOfSlot(slot, static_cast<int>(record->skills.size()));
  return index < 0 ? nullptr : record->skills.at(static_cast<size_t>(index));
}

void PetSkillLayer::refreshView(int slot)
{
  // Stored before the slots are built, since buildSlot compares its number with this field to
  // place the glow.
  _selectedSlot = slot;
  _root->removeAllChildrenWithCleanup(true);
  // The menu was a child of the tree just removed. Cleared here, it stays null on each path that
  // draws no button: no pet, an empty slot, the max level or a pet level that is too low.
  _upgradeMenu = nullptr;
  Pet* pet = PetManager::getInstance()->getBattlePet();
  const Size root = _root->getContentSize();
  auto* banner = Sprite::createWithSpriteFrameName("ui_skill_bg_01.png");
  banner->setAnchorPoint(Vec2(0.5f, 1.0f));
  banner->setPosition(root.width / 2, root.height + 9);
  _root->addChild(banner);
  if (!pet || !pet->getPetData()) {
    auto* none = text(LocalString::getLocalString("910010"), 0.9f, kDark);
    none->setPosition(root.width / 2, root.height / 2);
    none->setName("PetSkillNoPet");
    _root->addChild(none);
    return;
  }
  // The figure stays on the page across refreshes; the root is rebuilt.
  if (!_figure) {
    Node* figure = PetManager::getInstance()->createPetFigure(pet->getPetId(), pet->getPetData());
    // An empty node stands in when no figure could be made, so _figure is set and later refreshes
    // do not try again.
    if (!figure) figure = Node::create();
    figure->setName("PetSkillFigure");
    // An iPad's smaller root leaves the figure lower under the banner.
    const float below = isIPadScreen() ? -44.0f : 35.0f;
    figure->setPosition(_root->getPositionX(), _root->getPositionY() + root.height - banner->getContentSize().height + below);
    addChild(figure, 1);
    _figure = figure;
  }

  auto* column = Sprite::createWithSpriteFrameName("ui_skill_bg_03.png");
  column->setAnchorPoint(Vec2(0.5f, 0.0f));
  column->setPosition(root.width / 2 - 194, 65);
  _root->addChild(column);
  auto* panel = Sprite::createWithSpriteFrameName("ui_skill_bg_02.png");
  panel->setAnchorPoint(Vec2(0.5f, 0.0f));
  panel->setPosition(root.width / 2 + 86, 2);
  panel->setName("PetSkillDetail");
  _root->addChild(panel);
  auto* glow = Sprite::createWithSpriteFrameName("ui_skill_effect.png");
  glow->setName("PetSkillGlow");
  // Order 1 puts the glow over the slot frames and icons but under the level strips, which have
  // order 2.
  column->addChild(glow, 1);
  // The one glow is handed to each slot, and the chosen slot moves it to itself.
  for (int k = 0; k < petskill::kSlots; ++k) buildSlot(pet, k, column, glow);
  buildDetail(pet, skillOfSlot(pet, slot), slot, panel);
}

// Builds one slot of the column; slot 0 is at the bottom and slot 2 sits at y = 2 x 160 = 320.
// Positions are in the column's own coordinates.
void PetSkillLayer::buildSlot(Pet* pet, int slot, Sprite* column, Sprite* glow)
{
  PetSkillData* skill = skillOfSlot(pet, slot);
  const float x = column->getContentSize().width / 2 + 2;
  const float y = slot * kSlotStep;
  // Done before the return for an empty slot, so the glow marks the chosen place even when no
  // skill is there.
  if (slot == _selectedSlot) glow->setPosition(column->getContentSize().width / 2, y);
  if (!skill) return;
  // The lock is read from the record's level, which is 0 until the unlock. The skill object cannot
  // tell by its values, because level 0 carries those of level 1.
  const bool locked = pet->getPetData()->skillLevels[petskill::levelIndexOfSlot(slot)] == 0;
  const char* frame = locked ? "ui_skill_lock_01.png" : "ui_skill_blue_01.png";
  auto* item = MenuItemSprite::create(Sprite::createWithSpriteFrameName(frame), Sprite::createWithSpriteFrameName(frame),
                                      [this, slot](Ref*) { refreshView(slot); });
  item->setName("PetSkillSlot" + std::to_string(slot));
  auto* menu = Menu::create(item, nullptr);
  menu->setPosition(x, y);
  column->addChild(menu);
  auto* icon = Sprite::createWithSpriteFrameName(skill->getIconName());
  icon->setPosition(x, y);
  if (locked) icon->setColor(kGrey);
  column->addChild(icon);
  if (locked) {
    for (const char* cover : {"ui_skill_lock_03.png", "ui_skill_lock_04.png"}) {
      auto* sprite = Sprite::createWithSpriteFrameName(cover);
      sprite->setPosition(x, y);
      column->addChild(sprite);
    }
  }
  auto* strip = Sprite::createWithSpriteFrameName(locked ? "ui_skill_lock_02.png" : "ui_skill_blue_02.png");
  strip->setPosition(x, y - icon->getContentSize().height / 2);
  column->addChild(strip, 2);
  auto* level = text(levelText(skill->getLevel(), GameController::getLanguage()), 0.8f, locked ? kLockedLevel : kOpenLevel);
  level->setPosition(strip->getContentSize() / 2);
  strip->addChild(level);
}

// Fills the panel from top to bottom for the chosen slot, with heights measured down from h. An
// empty slot leaves the panel bare. The caller must pass a pet with a record whenever skill is
// set, as neither is tested again here.
void PetSkillLayer::buildDetail(Pet* pet, PetSkillData* skill, int slot, Sprite* panel)
{
  if (!skill) return;
  PetData* record = pet->getPetData();
  const Size size = panel->getContentSize();
  const float w = size.width;
  const float h = size.height;
  const int level = record->skillLevels[petskill::levelIndexOfSlot(slot)];
  const bool locked = level == 0;

  auto* name = text(skill->getSkillName(), 1.0f, kDark);
  name->setPosition(w / 2, h - 25);
  name->setName("PetSkillName");
  fitWidth(name, 190);
  panel->addChild(name);

  auto* frame = Sprite::createWithSpriteFrameName(locked ? "ui_skill_lock_01.png" : "ui_skill_blue_01.png");
  frame->setPosition(w / 2, h - 106);
  panel->addChild(frame);
  auto* icon = Sprite::createWithSpriteFrameName(skill->getIconName());
  icon->setPosition(w / 2, h - 106);
  if (locked) icon->setColor(kGrey);
  panel->addChild(icon);
  if (_playEffect) {
    // Cleared on first use, so the effect plays once after a raise and not again when the player
    // picks another slot.
    _playEffect = false;
    if (auto* effect = spine::SkeletonAnimation::createWithFile("fx_pet_cooldown.json", "fx_pet_cooldown.atlas", 1.0f)) {
      effect->setAnimation(0, "animation", false);
      effect->setPosition(w / 2, h - 106);
      effect->setName("PetSkillUpgradeEffect");
      // Order 3 keeps the effect above the level strip, which has order 2.
      panel->addChild(effect, 3);
    }
  }
  if (locked) {
    auto* cover = Sprite::createWithSpriteFrameName("ui_skill_lock_03.png");
    cover->setPosition(w / 2, h - 106);
    panel->addChild(cover);
  }
  auto* strip = Sprite::createWithSpriteFrameName(locked ? "ui_skill_lock_02.png" : "ui_skill_blue_02.png");
  strip->setPosition(w / 2, h - 106 - icon->getContentSize().height / 2);
  panel->addChild(strip, 2);
  auto* levelLabel = text(levelText(skill->getLevel(), GameController::getLanguage()), 0.7f, locked ? kLockedLevel : kOpenLevel);
  levelLabel->setPosition(strip->getContentSize() / 2);
  strip->addChild(levelLabel);

  const int cost = skill->getValues().skillCost;
  // A cost of 0 replaces the bean and its number with a text.
  if (cost != 0) {
    auto* bean = Sprite::createWithSpriteFrameName("ui_pets_bean_01.png");
    bean->setPosition(w - 87, h - 150);
    panel->addChild(bean);
    auto* number = text(std::to_string(cost), 0.7f, kDark);
    number->setAnchorPoint(Vec2(0.0f, 0.5f));
    number->setPosition(bean->getPositionX() + bean->getContentSize().width / 2 + 5, h - 150);
    panel->addChild(number);
  } else {
    auto* free = text(LocalString::getLocalString("513044"), 0.7f, kDark);
    free->setPosition(w - 75, h - 150);
    panel->addChild(free);
  }

  auto* nowTitle = text(LocalString::getLocalString("731003"), 1.1f, kEffectText);
  nowTitle->setPosition(w / 2, h - 214);
  fitWidth(nowTitle, 120);
  panel->addChild(nowTitle);
  auto* now = text(getSkillDescription(skill), 0.8f, kEffectText);
  // The line width has to be set before shrinkDescription, which judges the height of the wrapped
  // text.
  now->setMaxLineWidth(kLineWidth);
  now->setAnchorPoint(Vec2(0.0f, 1.0f));
  now->setPosition(46, h - 242);
  now->setName("PetSkillNow");
  shrinkDescription(now, kLineWidth);
  panel->addChild(now);

  const bool belowMax = level < skill->getMaxLevel();
  if (belowMax) {
    auto* nextTitle = text(LocalString::getLocalString("731004"), 1.1f, kEffectText);
    nextTitle->setPosition(w / 2, h - 435);
    fitWidth(nextTitle, 120);
    panel->addChild(nextTitle);
    // A second skill object of the same id carries the next level's values, so the pet's live
    // skill keeps its level while the page is drawn.
    PetSkillData* preview = PetSkillData::create(skill->getSkillId());
    if (preview) {
      // A locked skill already shows the level-1 values as its current effect.
      preview->setLevel(locked ? 2 : level + 1);
      auto* next = text(getSkillDescription(preview), 0.8f, kEffectText);
      next->setMaxLineWidth(kLineWidth);
      next->setAnchorPoint(Vec2(0.0f, 1.0f));
      next->setPosition(46, h - 462);
      next->setName("PetSkillNext");
      shrinkDescription(next, kLineWidth);
      panel->addChild(next);
    }
  }

  GameController* game = GameController::getInstance();
  auto* books = text(LocalString::getLocalString("513072"), 0.9f, kDark);
  books->setPosition(138, 100);
  panel->addChild(books);
  auto* bookIcon = Sprite::createWithSpriteFrameName("symbol_gaming_upgrade.png");
  bookIcon->setPosition(212, 100);
  panel->addChild(bookIcon);
  auto* amount = text(std::to_string(game->getPetBook(game->getChooseVornMode())), 1.0f, kDark);
  amount->setAnchorPoint(Vec2(0.0f, 0.5f));
  amount->setPosition(235, 100);
  amount->setName("PetSkillBooks");
  panel->addChild(amount);

  if (!belowMax) return;
  // The pet's level counts for the unlock alone. With an unlock level of 20, a pet of level 15
  // sees the refusal while the skill is at 0, but a skill already at 1 can be raised. raiseSkill
  // applies the same rule when the button is pressed.
  if (level >= 1 || record->nowLevel >= skill->getValues().unlockLevel) {
    auto* item = scaledButton(locked ? "ui_btn_unlock.png" : "ui_btn_upgrade.png", [this](Ref*) { upgradeSkill(); });
    item->setName(locked ? "PetSkillUnlock" : "PetSkillUpgrade");
    const Size face = item->getContentSize();
    Label* word = text(LocalString::getLocalString(locked ? kUnlockWord : kRaiseWord), 1.0f, kOpenLevel);
    // The word is centred in the right half of the face and the price goes to the left: on a face
    // 200 wide the word sits at 150 and may take 84.
    word->setPosition(face.width * 3 / 4, face.height / 2);
    fitWidth(word, face.width / 2 - 16);
    word->setName("PetSkillButtonWord");
    item->addChild(word, 1);
    _upgradeMenu = Menu::create(item, nullptr);
    _upgradeMenu->setPosition(w / 2, 58);
    panel->addChild(_upgradeMenu);
    const int price = petskill::priceOf(_upgradeTable, level + 1);
    Label* priceLabel = Label::createWithBMFont("font_title.fnt", std::to_string(std::max(price, 0)));
    priceLabel->setAnchorPoint(Vec2(0.0f, 0.5f));
    priceLabel->setColor(kOpenLevel);
    // The button is centred on its menu, so the menu's position is the button's middle in panel
    // coordinates.
    priceLabel->setPosition(_upgradeMenu->getPositionX() - kPriceLeftOfMiddle, _upgradeMenu->getPositionY());
    priceLabel->setName("PetSkillPrice");
    panel->addChild(priceLabel, 1);
  } else {
    std::string format = LocalString::getLocalString("731006");
    LocalString::string_replace(format, "%d", std::to_string(skill->getValues().unlockLevel));
    auto* needs = text(format, 1.0f, kRefused);
    needs->setPosition(w / 2, 58);
    needs->setName("PetSkillNeedsLevel");
    fitWidth(needs, 290);
    panel->addChild(needs);
  }
}

// Static, and an empty text for null, so it can be used for a skill without a page.
std::string PetSkillLayer::getSkillDescription(PetSkillData* skill)
{
  return skill ? petskill::fillDescription(skill->getDis(), *skill) : std::string();
}

// Acts on the slot chosen at the time of the tap. Only a completed raise changes the page; with
// too few books a tip is shown, and the other two results leave it as it is.
void PetSkillLayer::upgradeSkill()
{
  switch (petskill::raiseSkill(PetManager::getInstance()->getBattlePet(), _selectedSlot, _upgradeTable)) {
    case petskill::Raise::NotEnoughBooks:
      TipsLayer::createSingle(LocalString::getLocalString(std::to_string(petskill::kNotEnoughText)), "", nullptr, "CENTER")->show();
      return;
    case petskill::Raise::Raised:
      SoundController::PlaySoundWithType(kUpgradeSound);
      // Set before the redraw, because buildDetail reads the flag while it builds the new panel.
      _playEffect = true;
      refreshView(_selectedSlot);
      return;
    case petskill::Raise::NotSaved: cocos2d::log("pet skill: the raise was not saved; nothing changed"); return;
    case petskill::Raise::NotAllowed: return;
  }
}

// Waits for the end of the scene transition, so the button's point on the screen is taken from a
// page at rest. Without a button there is nothing to point at and no guide is asked for.
void PetSkillLayer::onEnterTransitionDidFinish()
{
  Layer::onEnterTransitionDidFinish();
  if (!_upgradeMenu) return;
  // The menu's position is in panel coordinates and is therefore converted through its parent. The
  // finished point is captured by value, so the delayed call does not touch a menu that a refresh
  // may have removed.
  const Vec2 point = _upgradeMenu->getParent()->convertToWorldSpace(_upgradeMenu->getPosition()) + Vec2(-2, 21);
  scheduleOnce([point](float) { GuideHooks::showNoviceGuide(kGuideId, point); }, 0.01f, "guideSchedule");
}
