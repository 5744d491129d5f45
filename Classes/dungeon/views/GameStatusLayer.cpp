/*
 * Draws rows of icon, tinted bar and number for the hero or the shown pet, reading the values from
 * the managers at each refresh instead of storing them. setDisplayMode builds everything: it
 * stores the mode and bar length, loads the sprite sheets, replaces the rows for the panel's kind
 * and ends with refreshAll. The refresh methods write through the node members and skip the rows
 * that the panel's kind lacks. Actors and pets reach the hero panel through the HeroStatusBar
 * adapter that getInstance installs. showRoleStatus writes preview numbers over the same rows, and
 * they stand until those rows are refreshed.
 */
#include "dungeon/views/GameStatusLayer.h"

#include "actors/HeroStatusBar.h"
#include "dungeon/views/GameLayer.h"
#include "hero/HeroData.h"
#include "hero/HeroManager.h"
#include "state/GameController.h"
#include "ui/MyUtil.h"
#include "ui/SoundController.h"
#include "pets/PetManager.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/event/EventDispatcher.h"
#include "cocos2d/event/EventListenerCustom.h"
#include "cocos2d/event/EventListenerTouchOneByOne.h"
#include "cocos2d/label/Label.h"
#include "cocos2d/menu/Menu.h"
#include "cocos2d/menu/MenuItemSprite.h"
#include "cocos2d/sprite/Sprite.h"
#include "cocos2d/sprite/SpriteFrameCache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

namespace {

constexpr int kSwitchSound = 140;
// addLabel applies this scale, and layoutValueLabels reads it back from the label because a
// content size is unscaled.
constexpr float kLabelScale = 0.7f;
// The current and maximum labels of a pair overlap by this much: the font's clear letter sides
// keep the ink apart.
constexpr float kPairOverlap = 4.0f;
// Text tints for a candidate whose maximum is lower or higher than the present one; an equal
// maximum keeps the look's own text colour.
const cocos2d::Color3B kLowerColour(125, 26, 0);
const cocos2d::Color3B kHigherColour(84, 132, 0);

// The numbers of one display mode.
struct Look {
  cocos2d::Color3B text;
  // Length of a full fill, and also the width of the area that takes touches.
  float barLength;
  float iconX;
  float barX;
  // Centre of the back and frame, while fillX is the left edge of the fill, so fillX must stay
  // barX - barLength / 2: 137 - 104 = 33 in the dungeon look and 102 - 79 = 23 in the bag look.
  float fillX;
  float heroRowStep;
  float petRowStep;
  // Added to the row's centre height for the labels alone; the bag look sets its text 2 lower than
  // its bars.
  float labelOffset;
  const char* back;
  const char* frame;
  const char* hpFill;
  const char* hpIcon;
  const char* mpFill;
  const char* mpIcon;
  const char* xpFill;
  const char* xpIcon;
  const char* xpIconChinese;
  const char* goldIcon;
};

const Look kDungeonLook{{255, 255, 255}, 208, 13, 137, 33, 38, 46, 0,
                        "ui_gaming_playerstate_1.png", "ui_gaming_playerstate_3.png",
                        "ui_gaming_playerstate_hp_2.png", "ui_icon_playerstate_hp.png",
                        "ui_gaming_playerstate_mp_2.png", "ui_icon_playerstate_mp.png",
                        "ui_gaming_playerstate_xp_2.png", "ui_icon_playerstate_xp.png", "ui_icon_playerstate_xp_cn.png",
                        "ui_icon_playerstate_money.png"};
const Look kBagLook{{248, 239, 205}, 158, 10, 102, 102 - 158 / 2.0f, 30, 46, -2,
                    "ui_equipment_playerstate_1.png", "ui_equipment_playerstate_3.png",
                    "ui_equipment_playerstate_hp_2.png", "ui_icon_equipment_state_hp.png",
                    "ui_equipment_playerstate_mp_2.png", "ui_icon_equipment_state_mp.png",
                    "ui_equipment_playerstate_xp_2.png", "ui_icon_equipment_state_xp.png", "ui_icon_equipment_state_xp_cn.png",
                    "ui_icon_equipment_state_gold.png"};

// A mode other than kDungeonLook, including the initial 0, gives the bag look.
const Look& lookOf(int mode) { return mode == GameStatusLayer::kDungeonLook ? kDungeonLook : kBagLook; }

bool isChinese() { return GameController::getLanguage() == 1; }

// Returns the slot by reference so that kept() can fill it. Reading it creates nothing, which is
// how existingInstance can report that there is no panel yet.
GameStatusLayer*& heroPanel()
{
  static GameStatusLayer* panel = nullptr;
  return panel;
}

// The hero panel as the actors and pets refresh it (installed once the panel exists).
class HeroPanelBar : public HeroStatusBar {
 public:
  // The plain refreshes go to the slot directly, so frequent calls don't register the listeners
  // again. They count on the slot being filled, which getInstance does before it installs this
  // bar.
  void refreshHp() override { GameStatusLayer::existingInstance()->refreshHp(); }
  void refreshMp() override { GameStatusLayer::existingInstance()->refreshMp(); }
  void refreshXp() override { GameStatusLayer::existingInstance()->refreshXp(); }
  void refreshMoney() override { GameStatusLayer::existingInstance()->refreshMoney(); }
  void refreshAll() override { GameStatusLayer::existingInstance()->refreshAll(); }
  // Unlike the other refreshes this one goes through getInstance, so the panel's listeners are
  // also registered again after a fight.
  void refreshAfterFight() override { GameStatusLayer::getInstance()->refreshAll(); }
  cocos2d::Vec2 guidePoint() const override
  {
    const GameStatusLayer* panel = GameStatusLayer::existingInstance();
    // The hint position is in the panel's own space, so it is converted before being handed out as
    // a world point.
    return panel ? panel->convertToWorldSpace(panel->getHintPosition()) : cocos2d::Vec2::ZERO;
  }
};

GameStatusLayer*& petPanel()
{
  static GameStatusLayer* panel = nullptr;
  return panel;
}

// The slash belongs to the current value's label: 57 with a slash gives "57/", and the maximum's
// label beside it completes "57/80".
std::string valueText(int value, bool withSlash)
{
  return std::to_string(value) + (withSlash ? "/" : "");
}

}  // namespace

GameStatusLayer* GameStatusLayer::kept(GameStatusLayer*& panel, int kind)
{
  if (!panel) {
    panel = create(kind);
    // create returns an autoreleased panel. This extra reference keeps it alive while no screen
    // has it as a child.
    panel->retain();
  }
  // For a new panel this replaces the listeners that init has just made; for a kept one it
  // replaces those a screen change may have dropped.
  panel->registerEvent();
  return panel;
}

GameStatusLayer* GameStatusLayer::getInstance()
{
  // Static, so the pointer given to install stays valid for the life of the process.
  static HeroPanelBar bar;
  GameStatusLayer* panel = kept(heroPanel(), kHeroPanel);
  HeroStatusBar::install(&bar);
  return panel;
}

GameStatusLayer* GameStatusLayer::existingInstance() { return heroPanel(); }

GameStatusLayer* GameStatusLayer::getPetInstance() { return kept(petPanel(), kPetPanel); }

GameStatusLayer* GameStatusLayer::create(int kind)
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) GameStatusLayer(kind), [](GameStatusLayer* object) { return object->init(); });
}

GameStatusLayer::~GameStatusLayer()
{
  cocos2d::EventDispatcher* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
  // The casts bring both listeners to their common base, so that one loop can remove each and give
  // back the reference taken in registerEvent. Their callbacks capture this, so they must not stay
  // registered beyond the panel.
  for (cocos2d::EventListener* listener : {static_cast<cocos2d::EventListener*>(_goldListener), static_cast<cocos2d::EventListener*>(_touchListener)}) {
    if (!listener) continue;
    dispatcher->removeEventListener(listener);
    listener->release();
  }
}

bool GameStatusLayer::init()
{
  if (!cocos2d::Layer::init()) return false;
  // Rows are built and filled before the listeners exist. Another look can be chosen later, as
  // each call rebuilds the rows from nothing.
  setDisplayMode(kDungeonLook);
  _xpDisplay = 1;
  registerEvent();
  return true;
}

void GameStatusLayer::registerEvent()
{
  cocos2d::EventDispatcher* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
  // Held: the panel outlives a director reset that drops every listener.
  if (_goldListener) {
    // The held reference keeps this pointer valid even if the dispatcher has already dropped the
    // listener, so removal comes first and the release second. Removing the old one also keeps
    // repeated calls from stacking up listeners that would each refresh the gold.
    dispatcher->removeEventListener(_goldListener);
    _goldListener->release();
  }
  _goldListener = dispatcher->addCustomEventListener("SET_GOLD_EVENT", [this](cocos2d::EventCustom*) { refreshMoney(); });
  _goldListener->retain();
  // The touch listener is made again with it, so a screen change that dropped it loses nothing.
  if (_touchListener) {
    dispatcher->removeEventListener(_touchListener);
    _touchListener->release();
  }
  _touchListener = cocos2d::EventListenerTouchOneByOne::create();
  // A touch that onTouchBegan accepts goes no further to the listeners behind the panel.
  _touchListener->setSwallowTouches(true);
  _touchListener->onTouchBegan = [this](cocos2d::Touch* touch, cocos2d::Event* event) { return onTouchBegan(touch, event); };
  dispatcher->addEventListenerWithSceneGraphPriority(_touchListener, this);
  _touchListener->retain();
}

void GameStatusLayer::setDisplayMode(int mode)
{
  _displayMode = mode;
  // The dungeon look returns the panel to the origin; in the bag look the position set by the
  // caller is kept.
  if (mode == kDungeonLook) setPosition(cocos2d::Vec2::ZERO);
  // Must be set before refreshAll below, because showFill scales the fills by it.
  _barLength = lookOf(mode).barLength;
  // The panel outlives screens that may have dropped its sheets.
  auto* cache = cocos2d::SpriteFrameCache::getInstance();
  cache->addSpriteFramesWithFile("game_ui_playerstate.plist");
  cache->addSpriteFramesWithFile("general_ui_symbol.plist");
  if (_kind == kHeroPanel) initHeroPanel();
  else initPetPanel();
  // Last, since the new rows start with empty labels and unscaled fills.
  refreshAll();
}

// Rows are counted downwards from the top of the visible area. Row 2 of the hero panel in the
// dungeon look lies at top - 28 - 2 * 38 = top - 104, and row 1 of the pet panel at top - 28 - 46
// = top - 74.
float GameStatusLayer::rowY(int row) const
{
  const cocos2d::Director* director = cocos2d::Director::getInstance();
  const float top = director->getVisibleOrigin().y + director->getVisibleSize().height;
  const Look& look = lookOf(_displayMode);
  return top - 28.0f - static_cast<float>(row) * (_kind == kHeroPanel ? look.heroRowStep : look.petRowStep);
}

// Children are added from back to front, so the fill lies over the tinted back and under the
// frame. The fill is returned for later scaling, and is null for a row without one.
cocos2d::Sprite* GameStatusLayer::addRow(int row, const char* icon, const cocos2d::Color3B& tint, const char* fill, bool xpButton)
{
  const Look& look = lookOf(_displayMode);
  const float y = rowY(row);
  auto* iconSprite = cocos2d::Sprite::createWithSpriteFrameName(icon);
  iconSprite->setPosition(look.iconX, y);
  addChild(iconSprite);
  auto* back = cocos2d::Sprite::createWithSpriteFrameName(look.back);
  back->setPosition(look.barX, y);
  back->setColor(tint);
  addChild(back);
  cocos2d::Sprite* fillSprite = nullptr;
  if (fill) {
    fillSprite = cocos2d::Sprite::createWithSpriteFrameName(fill);
    // Anchored at its left middle, so scaling in x makes the fill grow to the right from fillX.
    fillSprite->setAnchorPoint(cocos2d::Vec2(0.0f, 0.5f));
    fillSprite->setPosition(look.fillX, y);
    addChild(fillSprite);
  }
  if (xpButton) {
    auto* item = cocos2d::MenuItemSprite::create(cocos2d::Sprite::createWithSpriteFrameName(look.frame),
                                                 cocos2d::Sprite::createWithSpriteFrameName(look.frame),
                                                 [this](cocos2d::Ref*) { switchXpDisplay(); });
    item->setPosition(look.barX, y);
    auto* menu = cocos2d::Menu::create(item, nullptr);
    // A Menu places itself at the window's centre by default; at zero, the item's position is read
    // in the panel's coordinates like the other sprites.
    menu->setPosition(cocos2d::Vec2::ZERO);
    addChild(menu);
  } else {
    auto* frame = cocos2d::Sprite::createWithSpriteFrameName(look.frame);
    frame->setPosition(look.barX, y);
    addChild(frame);
  }
  return fillSprite;
}

cocos2d::Label* GameStatusLayer::addLabel(int row)
{
  auto* label = cocos2d::Label::createWithBMFont("font-gaming.fnt", "");
  label->setAdditionalKerning(1.0f);
  label->setColor(_textColor);
  label->setScale(kLabelScale);
  // Each label starts centred on the shared x. The single experience and gold labels stay there,
  // while layoutValueLabels moves the paired ones apart.
  label->setPosition(_labelOrigin.x, rowY(row) + lookOf(_displayMode).labelOffset);
  addChild(label);
  return label;
}

void GameStatusLayer::initHeroPanel()
{
  // This destroys the nodes that the members still point to, so each of those members is assigned
  // anew below before a refresh reads it.
  removeAllChildrenWithCleanup(true);
  const Look& look = lookOf(_displayMode);
  // Text colour and label origin come before the rows because addLabel reads both.
  _textColor = look.text;
  _labelOrigin = cocos2d::Vec2(look.barX + 2.0f, rowY(0));
  _hpFill = addRow(0, look.hpIcon, {61, 0, 0}, look.hpFill, false);
  _hpLabel = addLabel(0);
  _hpMaxLabel = addLabel(0);
  _mpFill = addRow(1, look.mpIcon, {0, 33, 49}, look.mpFill, false);
  _mpLabel = addLabel(1);
  _mpMaxLabel = addLabel(1);
  _xpFill = addRow(2, isChinese() ? look.xpIconChinese : look.xpIcon, {55, 34, 0}, look.xpFill, true);
  _xpLabel = addLabel(2);
  (void)addRow(3, look.goldIcon, {26, 16, 0}, nullptr, false);
  _goldLabel = addLabel(3);
  layoutValueLabels();
}

// Leaves the mana and gold members null. The kind is fixed at construction and a pet panel runs
// just this builder, so the null checks elsewhere are what skip those rows.
void GameStatusLayer::initPetPanel()
{
  removeAllChildrenWithCleanup(true);
  const Look& look = lookOf(_displayMode);
  _textColor = look.text;
  _labelOrigin = cocos2d::Vec2(look.barX + 2.0f, rowY(0));
  _hpFill = addRow(0, look.hpIcon, {61, 0, 0}, look.hpFill, false);
  _hpLabel = addLabel(0);
  _hpMaxLabel = addLabel(0);
  _xpFill = addRow(1, isChinese() ? look.xpIconChinese : look.xpIcon, {55, 34, 0}, look.xpFill, true);
  _xpLabel = addLabel(1);
  layoutValueLabels();
}

// Each label is shifted by half the other's drawn width, which centres the pair whatever the
// digits. With origin 139, scale 0.7 and widths 40 and 30, the current label is centred at 139 -
// 10.5 + 2 = 130.5 and the maximum at 139 + 14 - 2 = 151. They span 116.5 to 144.5 and 140.5 to
// 161.5, which overlaps by 4 and is centred on 139.
void GameStatusLayer::layoutValueLabels()
{
  const std::pair<cocos2d::Label*, cocos2d::Label*> pairs[] = {{_hpLabel, _hpMaxLabel}, {_mpLabel, _mpMaxLabel}};
  for (const auto& [current, maximum] : pairs) {
    if (!current || !maximum) continue;
    // The pair reads as current/maximum, centred on the origin.
    const float s = current->getScale();
    current->setPositionX(_labelOrigin.x - s * maximum->getContentSize().width / 2 + kPairOverlap / 2);
    maximum->setPositionX(_labelOrigin.x + s * current->getContentSize().width / 2 - kPairOverlap / 2);
  }
}

// The length is cut to a whole number: 50 of 80 on a bar of 208 gives 130, while 1 of 300 gives 0.
// The negated comparisons also send a NaN to the empty bar.
int GameStatusLayer::fillLength(float barLength, double value, double maximum)
{
  // A bar of nothing (a zero or negative maximum) is drawn empty.
  if (!(maximum > 0.0) || !(value > 0.0)) return 0;
  const double length = std::trunc(static_cast<double>(barLength) * value / maximum);
  // A value above its maximum stops at the full bar, and capping before the cast keeps a huge
  // ratio out of the int conversion.
  return static_cast<int>(std::min(length, static_cast<double>(barLength)));
}

void GameStatusLayer::showFill(cocos2d::Sprite* fill, double value, double maximum) const
{
  // The length serves directly as the x scale, so it equals the drawn length for a fill frame one
  // unit wide.
  if (fill) fill->setScaleX(static_cast<float>(fillLength(_barLength, value, maximum)));
}

void GameStatusLayer::refreshAll()
{
  refreshHp();
  refreshMp();
  refreshXp();
  refreshMoney();
}

void GameStatusLayer::refreshHp()
{
  const HeroManager* heroes = HeroManager::getInstance();
  int v = heroes->nowHp;
  // Without hero data the maximum is 0, which empties the bar and caps the number below at 0.
  int m = heroes->getUseData() ? heroes->getMaxHp() : 0;
  if (_kind == kPetPanel) {
    // The shown pet's health of its own maximum; nothing without a pet.
    const PetData* data = PetManager::getInstance()->getShowPetData();
    v = data ? static_cast<int>(data->nowHp) : 0;
    m = data ? data->hp : 0;
    if (!data) {
      // Clears the bar and both texts, so that the numbers of a pet shown earlier don't stay
      // behind.
      showFill(_hpFill, 0, 0);
      if (_hpLabel) _hpLabel->setString("");
      if (_hpMaxLabel) _hpMaxLabel->setString("");
      return;
    }
  }
  showFill(_hpFill, v, m);
  if (_hpLabel) {
    // Caps the text alone, as fillLength caps the bar itself: 90 of 80 reads "80/80".
    v = std::min(v, m);
    _hpLabel->setString(valueText(v, true));
    if (_hpMaxLabel) _hpMaxLabel->setString(valueText(m, false));
    // New digits change the label widths, so the pair is centred again after both texts are set.
    layoutValueLabels();
  }
}

void GameStatusLayer::refreshMp()
{
  if (_kind == kPetPanel) return;
  const HeroManager* heroes = HeroManager::getInstance();
  int v = heroes->nowMp;
  const int m = heroes->getUseData() ? heroes->getMaxMp() : 0;
  if (_mpLabel) {
    v = std::min(v, m);
    _mpLabel->setString(valueText(v, true));
    if (_mpMaxLabel) _mpMaxLabel->setString(valueText(m, false));
  }
  showFill(_mpFill, v, m);
  layoutValueLabels();
}

void GameStatusLayer::refreshXp()
{
  HeroManager* heroes = HeroManager::getInstance();
  const HeroData* level = heroes->getBaseData();
  // Tested before the pet branch too, so without base data either panel keeps the experience row
  // it had.
  if (!level) {
    cocos2d::log("GameStatusLayer::refreshXp  null ");
    return;
  }
  // Experience is counted from the start of the level: with levelStartExp 200, nowExp 250 and a
  // level exp of 300, the row shows 50 of 100.
  const int start = heroes->levelStartExp;
  int v = heroes->nowExp - start;
  int need = level->exp - start;
  const PetData* pet = _kind == kPetPanel ? PetManager::getInstance()->getShowPetData() : nullptr;
  if (_kind == kPetPanel) {
    // The shown pet's experience towards its next level.
    v = pet ? pet->nowExp : 0;
    need = pet ? PetData::getLevelUpExp(pet->nowLevel + 1) : 0;
    // The marker for an unreachable level is turned into 0, which reads as "MAX" below and draws
    // an empty bar.
    if (need == PetData::kUnreachableExp) need = 0;
  }
  if (need < 1) need = 0;
  if (_xpLabel) {
    if (_kind == kPetPanel && !pet) {
      _xpLabel->setString("");
    } else if (_xpDisplay == 2) {
      if (need == 0) {
        _xpLabel->setString("MAX");
      } else {
        v = std::min(v, need);
        _xpLabel->setString(MyUtil::getAdjustedNumberStringMB(v) + "/" + MyUtil::getAdjustedNumberStringMB(need));
      }
    } else {
      char text[32];
      // The longer wording takes 7 bytes in UTF-8 and an int at most 11 characters, so 32 bytes
      // hold the text with its terminator.
      std::snprintf(text, sizeof text, isChinese() ? "等级 %d" : "LV %d", pet ? pet->nowLevel : level->level);
      _xpLabel->setString(text);
    }
  }
  // Drawn in both display modes; the switch changes the text and not the bar.
  showFill(_xpFill, v, need);
}

void GameStatusLayer::refreshMoney()
{
  // Both kinds of panel listen for the gold event, and a pet panel, having no gold row, stops
  // here.
  if (!_goldLabel) return;
  GameController* game = GameController::getInstance();
  int mode = game->getChooseVornMode();
  // The gold of mode 2 is shown while a GameLayer exists; elsewhere that of mode 1 takes its
  // place.
  if (mode == 2 && !GameLayer::getInstance()) mode = 1;
  _goldLabel->setString(MyUtil::getAdjustedNumberStringB(game->getGold(mode)));
}

void GameStatusLayer::showRoleStatus(HeroData* hero, PetData* pet)
{
  if (!hero && !pet) {
    if (_hpMaxLabel) _hpMaxLabel->setColor(_textColor);
    if (_mpMaxLabel) _mpMaxLabel->setColor(_textColor);
    return;
  }
  // The pet is used when no hero is given; if both are passed, the hero is previewed.
  if (!hero) {
    showPetPreview(*pet);
    return;
  }
  HeroManager* heroes = HeroManager::getInstance();
  const HeroData* own = heroes->getUseData();
  if (!own) return;
  // Outside a dungeon the current value moves with the maximum. With 50 now, an own maximum of 80
  // and a candidate's 100, the preview shows 70 there, but stays at 50 while a GameLayer exists.
  const bool adjust = GameLayer::getInstance() == nullptr;
  const auto preview = [&](int current, int candidateMax, int ownMax, int shownMax, cocos2d::Sprite* fill, cocos2d::Label* label,
                           cocos2d::Label* maxLabel) {
    int v = current;
    cocos2d::Color3B colour = _textColor;
    if (candidateMax != ownMax) {
      colour = candidateMax < ownMax ? kLowerColour : kHigherColour;
      if (adjust) v += candidateMax - ownMax;
    }
    // A much weaker candidate could push the value to zero or below: 10 + (60 - 80) = -10 is shown
    // as 1.
    v = std::max(v, 1);
    showFill(fill, v, candidateMax);
    if (label) {
      label->setColor(colour);
      label->setString(valueText(v, true));
    }
    if (maxLabel) {
      maxLabel->setColor(colour);
      maxLabel->setString(valueText(shownMax, false));
    }
  };
  preview(heroes->nowHp, hero->hp, own->hp, heroes->getMaxHp(), _hpFill, _hpLabel, _hpMaxLabel);
  preview(heroes->nowMp, hero->mp, own->mp, heroes->getMaxMp(), _mpFill, _mpLabel, _mpMaxLabel);
  layoutValueLabels();
}

void GameStatusLayer::showPetPreview(const PetData& candidate)
{
  const PetData* shown = PetManager::getInstance()->getShowPetData();
  if (!shown) return;
  const int own = shown->getTotalMaxHp();
  const int maximum = candidate.getTotalMaxHp();
  // The pet preview starts from the shown pet's full health, not its current health. Outside a
  // dungeon, 50 against a candidate's 40 therefore gives 40 of 40.
  int v = own;
  cocos2d::Color3B colour = _textColor;
  if (maximum != own) {
    colour = maximum < own ? kLowerColour : kHigherColour;
    if (GameLayer::getInstance() == nullptr) v += maximum - own;
  }
  v = std::max(v, 1);
  showFill(_hpFill, v, maximum);
  if (_hpLabel) {
    _hpLabel->setColor(colour);
    _hpLabel->setString(valueText(v, true));
  }
  if (_hpMaxLabel) {
    _hpMaxLabel->setColor(colour);
    _hpMaxLabel->setString(valueText(maximum, false));
  }
  layoutValueLabels();
}

void GameStatusLayer::switchXpDisplay()
{
  (void)SoundController::PlaySoundWithType(kSwitchSound);
  // A state other than 2 goes to 2, the progress numbers; 2 goes back to 1, the level.
  _xpDisplay = _xpDisplay == 2 ? 1 : 2;
  refreshXp();
}

cocos2d::Vec2 GameStatusLayer::getTouchOrigin() const
{
  // The hero panel measures from its last row, the gold; the pet panel, which has no gold label,
  // from its health row.
  const cocos2d::Label* label = _kind == kHeroPanel ? _goldLabel : _hpLabel;
  if (!label) return cocos2d::Vec2::ZERO;
  return cocos2d::Vec2(0.0f, label->getPositionY() - label->getContentSize().height / 2);
}

cocos2d::Vec2 GameStatusLayer::getHintPosition() const
{
  if (_hpLabel && _hpMaxLabel && _mpLabel && _mpMaxLabel) {
    // These repeat heroRowStep of the two looks and must change with them. Half a step below the
    // mana row puts the point midway between the mana and experience rows.
    const float step = _displayMode == kBagLook ? 30.0f : 38.0f;
    return cocos2d::Vec2((_mpLabel->getPositionX() + _mpMaxLabel->getPositionX()) / 2, _mpLabel->getPositionY() - step / 2);
  }
  // Reached by the pet panel, which has no mana labels to measure from.
  return getTouchOrigin() + cocos2d::Vec2(100.0f, 50.0f);
}

bool GameStatusLayer::onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* /*event*/)
{
  const cocos2d::Vec2 origin = getTouchOrigin();
  const cocos2d::Rect area(origin.x, origin.y, _barLength, origin.y + 1000.0f);
  const cocos2d::Vec2 point = touch->getLocation();
  // The edges count as inside. A touch outside is refused and so stays available to other
  // listeners.
  if (point.x < area.getMinX() || point.x > area.getMaxX() || point.y < area.getMinY() || point.y > area.getMaxY()) return false;
  switchXpDisplay();
  return true;
}
