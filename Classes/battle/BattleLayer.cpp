/*
 * Builds and runs the battle screen shown over one monster: its info panel, the skill and pet
 * slots, and the escape gauge. createView lays the nodes out once, then updateBattle polls the
 * monster and BattlePort each frame to set the hit point bar and grey the slots. A touch ends in
 * touchAt, which asks the port to cast and starts the cooldown bars. The slots' tags carry the
 * usable state between these steps, and _skillsLocked keeps the frame update from recolouring
 * slots while bars run. Escaping greys the slots, empties the gauge and finally closes the view
 * through the port.
 */
#include "battle/BattleLayer.h"

#include "battle/BattleMonster.h"
#include "battle/BattlePort.h"
#include "battle/BattleRaceSkill.h"
#include "battle/BuffLayer.h"
#include "battle/SkillData.h"
#include "battle/VornBuffManager.h"
#include "data/DataController.h"
#include "items/GoodsDetailBox.h"
#include "ui/GuideHooks.h"
#include "ui/LocalString.h"
#include "ui/SafeFormat.h"

#include "cocos2d/effects/ProgressTo.h"
#include "cocos2d/spine/SkeletonAnimation.h"

#include <new>

USING_NS_CC;

namespace {

// Remaining cooldowns at or below this count as finished, so no float has to equal zero exactly.
constexpr float kEpsilon = 1.1920929e-7f;
constexpr const char* kTextFont = "font_text_content.fnt";
constexpr const char* kNumberFont = "font-gaming.fnt";
// Tints multiply the texture: white leaves it as drawn, 128 halves its brightness.
const Color3B kUsable(255, 255, 255);
const Color3B kUnusable(128, 128, 128);
const Color3B kCostColour(73, 201, 255);
constexpr float kSkillGap = 3.0f;
constexpr float kPetSkillGap = 8.0f;
constexpr float kSkillBarY = 230.0f;

// The index is the element's place in getMageAttacks: fire, water, wood, light, dark. The defence
// and weak-point tables keep the same order, so a new element must be added at the same place in
// each.
const char* const kAttackFrames[] = {"symbol_monsterattribute_fire_1.png", "symbol_monsterattribute_water_1.png",
                                     "symbol_monsterattribute_wood_1.png", "symbol_monsterattribute_light_1.png",
                                     "symbol_monsterattribute_dark_1.png"};
const char* const kDefenceFrames[] = {"symbol_monsterattribute_fire_2.png", "symbol_monsterattribute_water_2.png",
                                      "symbol_monsterattribute_wood_2.png", "symbol_monsterattribute_light_2.png",
                                      "symbol_monsterattribute_dark_2.png"};
const char* const kWeakFrames[] = {"symbol_monsterattribute_fire_0.png", "symbol_monsterattribute_water_0.png",
                                   "symbol_monsterattribute_wood_0.png", "symbol_monsterattribute_light_0.png",
                                   "symbol_monsterattribute_dark_0.png"};

// A plain pointer without a retain; the parent node owns the view. removeShown and the destructor
// reset it, so it does not outlive the view.
BattleLayer* gShown = nullptr;

std::string text(int id) { return LocalString::getLocalString(std::to_string(id)); }

Label* infoLabel(const std::string& words, float scale)
{
  Label* label = Label::createWithBMFont(kTextFont, words);
  label->setScale(scale);
  return label;
}

// The bounding box includes the node's scale, which getContentSize does not: a label 100 wide at
// scale 0.7 measures 70. Layout sums here need the scaled size.
float boxWidth(Node* node) { return node->getBoundingBox().size.width; }
float boxHeight(Node* node) { return node->getBoundingBox().size.height; }

// The skeleton and its atlas must share one base name. Callers test the result and go on without
// the effect when it is null.
spine::SkeletonAnimation* effect(const std::string& name)
{
  return spine::SkeletonAnimation::createWithFile(name + ".json", name + ".atlas", 1.0f);
}

}  // namespace

// --- The dungeon screen's entry ---

BattleLayer* BattleLayer::showFor(Node* parent, BattleMonster* monster)
{
  // The old view goes first, before the arguments are checked, so a call with a null monster or
  // parent still closes whatever was shown.
  removeShown();
  if (!parent || !monster) return nullptr;
  BattleLayer* view = create(monster);
  if (!view) return nullptr;
  parent->addChild(view, kZOrder);
  gShown = view;
  return view;
}

void BattleLayer::removeShown()
{
  if (!gShown) return;
  BattleLayer* view = gShown;
  // Cleared before the removal, so current() already returns null to code that runs during the
  // cleanup. The parent may hold the last reference, so the view must not be used after the next
  // line.
  gShown = nullptr;
  view->removeFromParentAndCleanup(true);
}

BattleLayer* BattleLayer::current() { return gShown; }

// --- Construction ---

BattleLayer* BattleLayer::create(BattleMonster* monster)
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) BattleLayer(), [&](BattleLayer* object) { return object->init(monster); });
}

BattleLayer::~BattleLayer()
{
  // Covers a view that its parent drops without going through removeShown. A newer view in gShown
  // is left alone.
  if (gShown == this) gShown = nullptr;
  // Pairs with the retain in init. The check covers a view whose init returned before it took a
  // monster.
  if (_monster) _monster->battleObject()->release();
  _buffBar = nullptr;
}

bool BattleLayer::init(BattleMonster* monster)
{
  if (!Node::init() || !monster) return false;
  _monster = monster;
  // The view reads the monster on each frame, so it holds a reference for its whole life. The
  // count is kept on battleObject(), and the destructor must release that same object.
  _monster->battleObject()->retain();
  createView();
  return true;
}

bool BattleLayer::isNaga() const { return BattlePort::get().raceInUse() == BattlePort::kNagaRace; }

void BattleLayer::createView()
{
  auto* frames = SpriteFrameCache::getInstance();
  // The sheets must be in the frame cache before the first createWithSpriteFrameName below, which
  // looks its frames up by name.
  for (const char* sheet : {"race_skill.plist", "game_ui_battle.plist", "general_ui_symbol.plist",
                            "general_icon_skill.plist", "ui_btn_gaming_battle_escape.plist"}) {
    frames->addSpriteFramesWithFile(sheet);
  }
  const Size win = Director::getInstance()->getWinSize();
  const Rect safe = Director::getInstance()->getSafeAreaRect();
  // Height of the strip above the safe area. With a window 1136 high and a safe area from 34 with
  // height 1058, it is 1136 - 1092 = 44, and the top banner moves down by that much. An empty safe
  // area gives 0.
  const float inset = safe.size.height > 0.0f ? win.height - (safe.origin.y + safe.size.height) : 0.0f;

  Sprite* banner = Sprite::createWithSpriteFrameName("ui_banner_gaming_battle_monsterinfo_2.png");
  const float bannerHeight = banner->getContentSize().height;
  banner->setPosition(win.width / 2, win.height - 160 - bannerHeight / 2 - inset);
  addChild(banner);

  // Not added to this node but to _infoLayer further down, so that it fades with the rows. Until
  // then the autorelease pool keeps it alive.
  _infoBanner = Sprite::createWithSpriteFrameName("ui_banner_gaming_battle_monsterinfo_1.png");
  _infoBanner->setPosition(banner->getPositionX(),
                           banner->getPositionY() - bannerHeight / 2 - _infoBanner->getContentSize().height / 2 + 10);

  const std::string name = _monster->battleName();
  _nameLabel = Label::createWithBMFont(kTextFont, name);
  _nameLabel->setPosition(banner->getPositionX(),
                          banner->getPositionY() + bannerHeight / 2 - boxHeight(_nameLabel) / 2 - 15);
  addChild(_nameLabel);

  _hpBarBack = Sprite::createWithSpriteFrameName("ui_gaming_battle_monsterhp_1.png");
  _hpBarFill = Sprite::createWithSpriteFrameName("ui_gaming_battle_monsterhp_2.png");
  _hpBarFrame = Sprite::createWithSpriteFrameName("ui_gaming_battle_monsterhp_3.png");
  // Anchored at the left edge, so that updateBattle can shrink it by scaleX without moving its
  // left end.
  _hpBarFill->setAnchorPoint(Vec2(0.0f, 0.5f));
  _hpBarBack->setPosition(_nameLabel->getPositionX(),
                          _nameLabel->getPositionY() - boxHeight(_nameLabel) / 2 - boxHeight(_hpBarBack) / 2 - 5);
  _hpBarFill->setPosition(_hpBarBack->getPositionX() - _hpBarBack->getContentSize().width / 2, _hpBarBack->getPositionY());
  _hpBarFrame->setPosition(_hpBarBack->getPosition());
  addChild(_hpBarBack);
  addChild(_hpBarFill);
  addChild(_hpBarFrame);
  if (_monster->battleGrade() >= 1) {
    Sprite* elite = Sprite::createWithSpriteFrameName("ui_gaming_battle_monsterhp_4.png");
    elite->setPosition(_hpBarBack->getPosition());
    addChild(elite);
  }

  _buffBar = BuffLayer::create(Size(200.0f, 0.0f), 1);
  _buffBar->setPosition(_hpBarBack->getPositionX() + _hpBarBack->getContentSize().width / 2 + 4,
                        _hpBarBack->getPositionY() + 30);
  addChild(_buffBar);

  _hpLabel = Label::createWithBMFont(kNumberFont, "");
  _hpLabel->setScale(0.7f);
  _hpLabel->setPosition(_hpBarBack->getPosition());
  _hpLabel->setAdditionalKerning(1.0f);
  addChild(_hpLabel);

  // Escape gauge and button.
  Sprite* escapeFrame = Sprite::createWithSpriteFrameName("ui_gaming_battle_escape_1.png");
  addChild(escapeFrame);
  _escapeGauge = Sprite::createWithSpriteFrameName("ui_gaming_battle_escape_2.png");
  _escapeGauge->setAnchorPoint(Vec2(0.0f, 0.5f));
  // Stretched to the frame's width at scale Y 1, which is the full state. menuEscapeCallback later
  // scales X down to 0, and the left anchor makes it empty towards the left.
  _escapeGauge->setScaleX(escapeFrame->getContentSize().width / _escapeGauge->getContentSize().width);
  _escapeGauge->setScaleY(1.0f);
  _escapeGauge->setVisible(false);
  addChild(_escapeGauge);
  Sprite* escapeOverlay = Sprite::createWithSpriteFrameName("ui_gaming_battle_escape_3.png");
  addChild(escapeOverlay);

  Sprite* normal = Sprite::createWithSpriteFrameName("ui_btn_gaming_battle_escape.png");
  Sprite* selected = Sprite::createWithSpriteFrameName("ui_btn_gaming_battle_escape.png");
  selected->setScale(1.1f);
  // The menu item anchors its images at their lower left corner, so the enlarged one must be
  // shifted to stay centred. At a width of 200 the scaled image is 220 wide and moves by (200 -
  // 220) / 2 = -10.
  selected->setPosition((normal->getContentSize().width - boxWidth(selected)) / 2,
                        (normal->getContentSize().height - boxHeight(selected)) / 2);
  auto* escapeItem = MenuItemSprite::create(normal, selected, [this](Ref*) { menuEscapeCallback(); });
  _escapeMenu = Menu::create(escapeItem, nullptr);
  BattlePort& port = BattlePort::get();
  const std::optional<BattlePetInfo> pet = port.battlePet();
  // The same test as the early return of buildPetBars. With a pet the button sits 100 below the
  // middle instead of 200, leaving the space under it to the pet's bars; keep the two tests alike.
  const bool petBars = pet && port.gameMode() != 2;
  _escapeMenu->setPosition(win.width / 2, win.height / 2 - (petBars ? 100 : 200));
  addChild(_escapeMenu);
  escapeFrame->setPosition(_escapeMenu->getPosition());
  _escapeGauge->setPosition(escapeFrame->getPositionX() - escapeFrame->getContentSize().width / 2, escapeFrame->getPositionY());
  escapeOverlay->setPosition(escapeFrame->getPosition());

  _infoLayer = Layer::create();
  // Opacity reaches children through layers that pass it on, so the rows set this flag too.
  // Without it a fade of _infoLayer would leave their icons and numbers visible.
  _infoLayer->setCascadeOpacityEnabled(true);
  _infoLayer->addChild(_infoBanner);
  addChild(_infoLayer, -1);
  // Hidden by opacity rather than by visibility, because touchAt brings the panel back with a
  // FadeIn.
  if (!DataController::getShowBattleInfo()) _infoLayer->setOpacity(0);

  schedule([this](float dt) { updateBattle(dt); }, "updateBattle");
  // Run once by hand so the bar and its text are right before the first scheduled frame. The order
  // below matters: the weak-point row hangs under the defence row made by refreshMonsterInfo,
  // buildPetBars may move the skill bar, and refreshSkillCosts needs the labels made by
  // buildSkillBar.
  updateBattle(0.0f);
  refreshMonsterInfo();
  buildWeakPointRow();

  _skillBar = Layer::create();
  addChild(_skillBar);
  buildSkillBar();
  buildPetBars();
  refreshSkillCosts();

  auto* listener = EventListenerTouchOneByOne::create();
  // onTouchBegan accepts every touch, so together with this nothing below the view receives one.
  // The escape menu is a child drawn above this node and is asked first, so its button still
  // works.
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
  listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
  listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void BattleLayer::addRowBackground(Layer* row, float width)
{
  // The background is a sibling of its row, not a child, and so has to be removed separately when
  // the row is rebuilt.
  auto* back = ui::Scale9Sprite::createWithSpriteFrameName("ui_banner_gaming_battle_monsterinfo_back.png", _panelCapInsets);
  back->setContentSize(Size(backgroundWidth(width), back->getContentSize().height));
  // A row's position is its left end, since its contents start at x 0. A row at x 100 with width
  // 240 gets its background centred at 220.
  back->setPosition(row->getPositionX() + width / 2, row->getPositionY());
  _infoLayer->addChild(back, -1);
  // Kept apart because refreshMonsterInfo clears _rowBackgrounds but does not rebuild the
  // weak-point row. For this test to hold, _weakPointRow must be assigned before the call.
  if (row == _weakPointRow) {
    _weakPointBackground = back;
  } else {
    _rowBackgrounds.push_back(back);
  }
}

void BattleLayer::refreshMonsterInfo()
{
  // The rows' backgrounds go with their rows.
  for (Node* back : _rowBackgrounds) back->removeFromParent();
  _rowBackgrounds.clear();
  if (_statsRow) _statsRow->removeFromParent();
  _statsRow = Layer::create();
  _statsRow->setCascadeOpacityEnabled(true);
  _infoLayer->addChild(_statsRow);

  Label* attack = infoLabel(SafeFormat::fill("%s %d-%d", {text(511001), std::to_string(_monster->getAtkMin()),
                                                           std::to_string(_monster->getAtkMax())}),
                            _infoTextScale);
  // The tag stores the row's height, truncated to a whole number, for stacking the rows below it.
  _statsRow->setTag(static_cast<int>(boxHeight(attack)));
  attack->setPosition(boxWidth(attack) / 2, 0.0f);
  _statsRow->addChild(attack);
  Label* defence = infoLabel(SafeFormat::fill("%s %d", {text(511003), std::to_string(_monster->battleDefence())}), _infoTextScale);
  defence->setPosition(attack->getPositionX() + boxWidth(attack) / 2 + 30 + boxWidth(defence) / 2, attack->getPositionY());
  _statsRow->addChild(defence);
  Label* speed = infoLabel(GoodsDetailBox::getRateGradeText(_monster->battleSpeed()), _infoTextScale);
  speed->setPosition(defence->getPositionX() + boxWidth(defence) / 2 + 30 + boxWidth(speed) / 2, attack->getPositionY());
  _statsRow->addChild(speed);
  // The 60 is the two gaps of 30 between the three labels. Widths of 120, 80 and 60 give 320, so
  // the row starts 160 left of the banner's centre.
  const float statsWidth = boxWidth(attack) + boxWidth(defence) + boxWidth(speed) + 60;
  _statsRow->setPosition(_infoBanner->getPositionX() - statsWidth / 2,
                         _hpBarBack->getPositionY() - _hpBarBack->getContentSize().height / 2 - boxHeight(attack) / 2 - 4);
  addRowBackground(_statsRow, statsWidth);

  if (_elementAttackRow) _elementAttackRow->removeFromParent();
  if (_elementDefenceRow) _elementDefenceRow->removeFromParent();
  // The vectors hold references to the icons, so the old ones are dropped here before the new ones
  // are collected.
  _elementDefenceIcons.clear();
  _elementAttackIcons.clear();
  const std::array<int, 5> attacks = _monster->getMageAttacks();
  const std::array<int, 5> defences = _monster->getMageDefences();
  // Elements with a value of 0 or less get no icon, and the tag carries the number that
  // buildElementRow prints. Attacks of 0, 35, 0, 0, 12 give a water icon tagged 35 and a dark one
  // tagged 12.
  for (size_t i = 0; i < attacks.size(); ++i) {
    if (attacks[i] <= 0) continue;
    Sprite* icon = Sprite::createWithSpriteFrameName(kAttackFrames[i]);
    icon->setTag(attacks[i]);
    _elementAttackIcons.pushBack(icon);
  }
  for (size_t i = 0; i < defences.size(); ++i) {
    if (defences[i] <= 0) continue;
    Sprite* icon = Sprite::createWithSpriteFrameName(kDefenceFrames[i]);
    icon->setTag(defences[i]);
    _elementDefenceIcons.pushBack(icon);
  }
  // Each number gets a cell as wide as "999", so the spacing of the icons does not change with the
  // digits.
  const float numberWidth = boxWidth(infoLabel("999", _infoTextScale));
  _elementAttackRow = buildElementRow(_elementAttackIcons, numberWidth);
  // Rows are stacked by half heights: under a stats row of height 24, an attack row of height 30
  // lies 12 + 15 = 27 lower. A row without icons has height 0, so what follows moves up into its
  // place.
  _elementAttackRow->setPositionY(_statsRow->getPositionY() - _statsRow->getTag() / 2 - _elementAttackRow->getTag() / 2);
  _elementDefenceRow = buildElementRow(_elementDefenceIcons, numberWidth);
  _elementDefenceRow->setPositionY(_elementAttackRow->getPositionY() - _elementAttackRow->getTag() / 2 -
                                   _elementDefenceRow->getTag() / 2);
  for (Layer* row : {_elementAttackRow, _elementDefenceRow}) {
    const float width = row->getContentSize().width;
    row->setPositionX(_infoBanner->getPositionX() - width / 2);
    // An empty row gets no background, which would otherwise show as a bare strip.
    if (row->getChildrenCount() > 0) addRowBackground(row, width);
  }
}

// A row of icons with their numbers; its width is kept as its content width, its height as its tag.
Layer* BattleLayer::buildElementRow(const Vector<Sprite*>& icons, float numberWidth)
{
  // The row starts with height 0 and no width, which is what the caller reads when there are no
  // icons. Vertical and horizontal placement is left to the caller, which knows the neighbouring
  // rows.
  auto* row = Layer::create();
  row->setCascadeOpacityEnabled(true);
  row->setTag(0);
  row->setContentSize(Size::ZERO);
  float width = 0.0f;
  Sprite* previous = nullptr;
  for (Sprite* icon : icons) {
    if (!previous) {
      icon->setPosition(boxWidth(icon) / 2, 0.0f);
    } else {
      // Steps over the previous icon's right half and its number cell. With icons 30 wide and
      // cells of 40, the centres lie at 15, 85 and 155, and three pairs are 210 wide.
      icon->setPosition(previous->getPositionX() + boxWidth(previous) / 2 + numberWidth + boxWidth(icon) / 2,
                        previous->getPositionY());
    }
    Label* number = infoLabel(std::to_string(icon->getTag()), _infoTextScale);
    number->setPosition(icon->getPositionX() + boxWidth(icon) / 2 + numberWidth / 2, icon->getPositionY());
    width += numberWidth + boxWidth(icon);
    row->addChild(icon);
    row->addChild(number);
    row->setTag(static_cast<int>(boxHeight(icon)));
    previous = icon;
  }
  row->setContentSize(Size(width, 0.0f));
  _infoLayer->addChild(row);
  return row;
}

void BattleLayer::buildWeakPointRow()
{
  if (_weakPointRow) _weakPointRow->removeFromParent();
  // The background lives in _infoLayer, so removing the row alone would leave it behind.
  if (_weakPointBackground) _weakPointBackground->removeFromParent();
  _weakPointBackground = nullptr;
  _weakPointRow = Layer::create();
  _weakPointRow->setCascadeOpacityEnabled(true);
  _infoLayer->addChild(_weakPointRow);
  Label* words = infoLabel(text(511004), _infoTextScale);
  words->setPosition(boxWidth(words) / 2, 0.0f);
  _weakPointRow->addChild(words);
  const int weak = _monster->battleWeakPoint();
  // Lower edge of the defence row, so refreshMonsterInfo must have run before this method.
  const float below = _elementDefenceRow->getPositionY() - _elementDefenceRow->getTag() / 2;
  float width = boxWidth(words);
  // Values 1 to 5 pick entries 0 to 4 of the table: 3 shows the wood symbol. The range test also
  // keeps the index inside the table.
  if (weak >= 1 && weak <= 5) {
    Sprite* symbol = Sprite::createWithSpriteFrameName(kWeakFrames[weak - 1]);
    symbol->setPosition(words->getPositionX() + boxWidth(words) / 2 + boxWidth(symbol) / 2, words->getPositionY());
    _weakPointRow->addChild(symbol);
    _weakPointRow->setPositionY(below - boxHeight(symbol) / 2);
    width += boxWidth(symbol);
  } else {
    // No weak point (and values outside 0-5): the words with "--".
    words->setString(SafeFormat::fill("%s--", {text(511004)}));
    words->setPosition(boxWidth(words) / 2, 0.0f);
    width = boxWidth(words);
    _weakPointRow->setPositionY(below - boxHeight(words) / 2 - 3);
  }
  _weakPointRow->setPositionX(_infoBanner->getPositionX() - width / 2);
  addRowBackground(_weakPointRow, width);
}

void BattleLayer::buildSkillBar()
{
  const bool naga = isNaga();
  const std::string slotFrame = naga ? "ui_btn_gaming_battleskill_02.png" : "ui_btn_gaming_battleskill.png";
  const std::string cooldown = naga ? "fx_battleskill_cooldown01" : "fx_battleskill_cooldown";
  struct Entry {
    std::string icon;
    int cost;
  };
  std::vector<Entry> entries;
  if (naga) {
    _nagaSkills = BattlePort::get().nagaSkills();
    for (BattleRaceSkill* skill : _nagaSkills) {
      // The remaining cooldown is stored on the skill object, not in this view, so a value left
      // from before is cleared and each race skill starts ready.
      skill->setRemainingCooldown(0.0f);
      entries.push_back({skill->raceSkillIcon(), skill->raceSkillCost()});
    }
  } else {
    for (SkillData* skill : BattlePort::get().battleSkills()) {
      // Skills and entries are added in step, so slot i belongs to skill i. updateBattle and
      // touchAt rely on that shared index.
      _heroSkills.pushBack(skill);
      entries.push_back({skill->getIcon(), skill->getCost()});
    }
  }
  Sprite* previous = nullptr;
  for (const Entry& entry : entries) {
    Sprite* slot = Sprite::createWithSpriteFrameName(slotFrame);
    const Vec2 centre(boxWidth(slot) / 2, boxHeight(slot) / 2);
    // Stays hidden until endCooldown plays it. Inside a slot the cooldown bar is drawn at 2, the
    // icon at 3, this effect at 4 and the cost at 10, so the number stays readable on top.
    if (auto* fx = effect(cooldown)) {
      fx->setVisible(false);
      fx->setPosition(centre);
      fx->setTag(_cooldownEffectTag);
      slot->addChild(fx, 4);
    }
    Sprite* icon = Sprite::createWithSpriteFrameName(entry.icon);
    icon->setTag(_iconTag);
    icon->setPosition(centre);
    slot->addChild(icon, 3);
    // The first slot starts at the bar's left end and the next follow with the gap. Slots 100 wide
    // have their centres at 50, 153 and 256.
    slot->setPosition(previous ? previous->getPositionX() + boxWidth(previous) / 2 + boxWidth(slot) / 2 + kSkillGap
                               : boxWidth(slot) / 2,
                      0.0f);
    _skillSlots.pushBack(slot);
    _skillBar->addChild(slot, 1);
    Label* cost = Label::createWithBMFont(kNumberFont, std::to_string(entry.cost));
    cost->setColor(kCostColour);
    cost->setScale(0.7f);
    cost->setPosition(boxWidth(slot) / 2 + 5, boxHeight(slot) / 2);
    slot->addChild(cost, 10);
    // Kept just for the race skills, whose printed cost refreshSkillCosts rewrites later.
    if (naga) _costLabels.pushBack(cost);
    previous = slot;
  }
  const Size win = Director::getInstance()->getWinSize();
  const float b = boxWidth(Sprite::createWithSpriteFrameName("ui_btn_gaming_battleskill.png"));
  const float n = static_cast<float>(entries.size());
  // There is one gap fewer than there are slots: four of width 100 take 400 + 9 = 409. The bar's
  // position is its left end, hence half of this is taken off the window's middle.
  const float width = n * b + (n - 1) * kSkillGap;
  _skillBar->setPosition(win.width / 2 - width / 2, kSkillBarY);
}

void BattleLayer::buildPetBars()
{
  BattlePort& port = BattlePort::get();
  const std::optional<BattlePetInfo> pet = port.battlePet();
  _petSkillIds.clear();
  // Leaves the pet nodes unset. touchAt, refreshPetEnergy and checkNoviceGuide test their pointers
  // for this case.
  if (!pet || port.gameMode() == 2) return;
  const Size win = Director::getInstance()->getWinSize();
  if (pet->petId != kPetWithoutBars && pet->petId != kPetWithEnergyTank) {
    Sprite* line = Sprite::createWithSpriteFrameName("ui_pets_line.png");
    line->setPosition(win.width / 2, 292);
    addChild(line);
    _petSkillBar = Layer::create();
    addChild(_petSkillBar);
    Sprite* previous = nullptr;
    for (const BattlePetSkill& skill : pet->skills) {
      Sprite* slot = Sprite::createWithSpriteFrameName("ui_pets_skill_box2.png");
      const Vec2 centre(boxWidth(slot) / 2, boxHeight(slot) / 2);
      if (auto* fx = effect("fx_pet_cooldown")) {
        fx->setVisible(false);
        fx->setPosition(centre);
        fx->setTag(_cooldownEffectTag);
        slot->addChild(fx, 4);
      }
      Sprite* icon = Sprite::createWithSpriteFrameName(skill.icon);
      icon->setTag(_iconTag);
      icon->setScale(0.8f);
      icon->setPosition(centre);
      slot->addChild(icon, 3);
      slot->setPosition(previous ? previous->getPositionX() + boxWidth(previous) / 2 + boxWidth(slot) / 2 + kPetSkillGap
                                 : boxWidth(slot) / 2,
                        0.0f);
      _petSkillSlots.pushBack(slot);
      // The ids are kept in slot order, so touchAt can cast by slot index without asking the port
      // for the pet again.
      _petSkillIds.push_back(skill.skillId);
      _petSkillBar->addChild(slot, 1);
      Label* cost = Label::createWithBMFont(kNumberFont, std::to_string(skill.beanCost));
      cost->setColor(kCostColour);
      cost->setScale(0.7f);
      cost->setPosition(boxWidth(slot) / 2 + 10, boxHeight(slot) / 2);
      slot->addChild(cost, 10);
      Sprite* bean = Sprite::createWithSpriteFrameName("symbol_pets_bean_03.png");
      bean->setPosition(boxWidth(slot) / 2 - 10, boxHeight(slot) / 2);
      slot->addChild(bean, 10);
      previous = slot;
    }
    const float b = boxWidth(Sprite::createWithSpriteFrameName("ui_pets_skill_box2.png"));
    const float n = static_cast<float>(pet->skills.size());
    _petSkillBar->setPosition(win.width / 2 - (n * b + (n - 1) * kPetSkillGap) / 2, 340);
    // Moves the whole group down by 40: the line from 292 to 252, the pet slots from 340 to 300,
    // and the skill bar with them. The skill bar must already be placed, and the bean box below
    // reads the pet bar's final height.
    if (port.isIPadScreen()) {
      line->setPosition(win.width / 2, 252);
      _petSkillBar->setPositionY(300);
      _skillBar->setPositionY(_skillBar->getPositionY() - 40);
    }
    _beanBox = Sprite::createWithSpriteFrameName("ui_pets_black.png");
    _beanBox->setPosition(win.width / 2 + 2, _petSkillBar->getPositionY() + 65);
    addChild(_beanBox);
    _maxBeans = pet->maxBeans;
    const float e = boxWidth(Sprite::createWithSpriteFrameName("symbol_pets_bean_03.png"));
    // Beans stand 2 apart: five of width 20 need 100 + 8 = 108.
    const float rowWidth = static_cast<float>(_maxBeans) * e + static_cast<float>(_maxBeans - 1) * 2;
    const Size box = _beanBox->getContentSize();
    Sprite* before = nullptr;
    for (int i = 0; i < _maxBeans; ++i) {
      Sprite* bean = Sprite::createWithSpriteFrameName("symbol_pets_bean_03.png");
      bean->setPosition(before ? before->getPositionX() + boxWidth(before) / 2 + boxWidth(bean) / 2 + 2
                               : (box.width - rowWidth) / 2 + 3,
                        box.height / 2);
      // With 3 of 5 beans the first three are bright and the last two grey. refreshPetBeans
      // repaints the same icons later.
      bean->setColor(i < pet->beans ? kUsable : kUnusable);
      _beanBox->addChild(bean);
      _beanIcons.pushBack(bean);
      before = bean;
    }
  }
  if (pet->petId == kPetWithEnergyTank) {
    _energyBar = Layer::create();
    addChild(_energyBar);
    Sprite* tank = Sprite::createWithSpriteFrameName("ui_fighting_energytank.png");
    tank->setAnchorPoint(Vec2::ZERO);
    tank->setPosition(Vec2::ZERO);
    _energyBar->addChild(tank);
    // The midpoint at the left and a change rate along x make the energy grow from left to right.
    // An energy of 30 with a cap of 120 shows 25 percent, and a cap of 0 shows an empty tank
    // instead of dividing by it.
    _energyTimer = ProgressTimer::create(Sprite::createWithSpriteFrameName("ui_fighting_energy.png"));
    _energyTimer->setAnchorPoint(Vec2::ZERO);
    const Size tankSize = tank->getContentSize();
    const Size fill = _energyTimer->getContentSize();
    _energyTimer->setPosition((tankSize.width - fill.width) / 2, (tankSize.height - fill.height) / 2);
    _energyTimer->setType(ProgressTimer::Type::BAR);
    _energyTimer->setMidpoint(Vec2::ZERO);
    _energyTimer->setBarChangeRate(Vec2(1.0f, 0.0f));
    _energyTimer->setPercentage(pet->energyCap > 0.0f ? pet->energy / pet->energyCap * 100.0f : 0.0f);
    _energyBar->addChild(_energyTimer);
    _energyBar->setPosition(win.width / 2 - tankSize.width / 2, port.isIPadScreen() ? 300 : 340);
  }
}

// --- Per frame ---

void BattleLayer::updateBattle(float /*dt*/)
{
  const int hp = _monster->getHp();
  const int maxHp = _monster->getMaxHp();
  // At 300 of 1200 the share is 0.25. The fill image is stretched to fit: with a back 400 wide and
  // a fill image 8 wide, scaleX becomes 400 * 0.25 / 8 = 12.5. Negative hit points are held at an
  // empty bar, and a maximum of 0 avoids the division.
  const float share = maxHp > 0 ? static_cast<float>(hp) / static_cast<float>(maxHp) : 0.0f;
  _hpBarFill->setScaleX(_hpBarBack->getContentSize().width * std::max(0.0f, share) / _hpBarFill->getContentSize().width);
  _hpLabel->setString(SafeFormat::fill("%d/%d", {std::to_string(hp), std::to_string(maxHp)}));

  if (!_escapeMenu) return;
  BattlePort& port = BattlePort::get();
  if (isEscaping()) {
    // A hero that dies during the gauge does not escape.
    if (!port.heroAlive() && _escapeGauge->getNumberOfRunningActions() > 0) _escapeGauge->stopAllActions();
    // Leaves before the slots are refreshed, so the grey set by menuEscapeCallback is not undone
    // on the next frame.
    return;
  }
  // While the cooldown bars run they decide how the slots look; a refresh here would light them up
  // again as soon as there is enough mana. The pet slots wait too.
  if (_skillsLocked) return;
  refreshPetSkills();
  const int mp = port.heroMp();
  if (isNaga()) {
    for (size_t i = 0; i < static_cast<size_t>(_skillSlots.size()) && i < _nagaSkills.size(); ++i) {
      const BattleRaceSkill* skill = _nagaSkills[i];
      // The remaining cooldown works as a mark rather than a running clock: skillInCdAnim sets it
      // and endCooldown puts it back to 0 when the bar is full. A skill with a long bar therefore
      // stays grey after the shared lock has ended.
      setSlotUsable(_skillSlots.at(i), (mp >= skill->raceSkillCost() || _freeCast) && skill->remainingCooldown() <= kEpsilon);
    }
  } else {
    for (size_t i = 0; i < static_cast<size_t>(_skillSlots.size()) && i < static_cast<size_t>(_heroSkills.size()); ++i) {
      setSlotUsable(_skillSlots.at(i), mp >= _heroSkills.at(i)->getCost() || _freeCast);
    }
  }
}

void BattleLayer::setSlotUsable(Sprite* slot, bool usable)
{
  slot->setColor(usable ? kUsable : kUnusable);
  // The tag is the state that touchAt checks, so colour and tag must change together. The icon is
  // tinted separately because a sprite does not pass its colour on to its children by default; the
  // cost label keeps its own colour.
  slot->setTag(usable ? -1 : _disabledTag);
  if (Node* icon = slot->getChildByTag(_iconTag)) icon->setColor(usable ? kUsable : kUnusable);
}

void BattleLayer::refreshPetSkills()
{
  if (_petSkillsLocked) return;
  // The pet's state is fetched afresh, since beans and permissions change during the fight. A
  // skill costing 3 beans is grey at 2 unless the free cast is set, and a skill not allowed stays
  // grey either way.
  const std::optional<BattlePetInfo> pet = BattlePort::get().battlePet();
  if (!pet) return;
  for (size_t i = 0; i < static_cast<size_t>(_petSkillSlots.size()) && i < pet->skills.size(); ++i) {
    const BattlePetSkill& skill = pet->skills[i];
    setSlotUsable(_petSkillSlots.at(i), skill.allowed && (pet->beans >= skill.beanCost || _petFreeCast) && pet->floraStateClear);
  }
}

void BattleLayer::refreshPetBeans()
{
  const std::optional<BattlePetInfo> pet = BattlePort::get().battlePet();
  if (!pet) return;
  for (size_t i = 0; i < static_cast<size_t>(_beanIcons.size()); ++i) {
    // When floraStateClear is false the whole row goes grey, whatever the number of beans.
    // updateBattle does not call this method, so a changed count shows after an explicit call.
    _beanIcons.at(i)->setColor(static_cast<int>(i) < pet->beans && pet->floraStateClear ? kUsable : kUnusable);
  }
}

void BattleLayer::refreshPetEnergy()
{
  const std::optional<BattlePetInfo> pet = BattlePort::get().battlePet();
  if (!pet || !_energyTimer) return;
  _energyTimer->setPercentage(pet->energyCap > 0.0f ? pet->energy / pet->energyCap * 100.0f : 0.0f);
}

void BattleLayer::refreshSkillCosts()
{
  // Without race skills there are no stored labels. The size test also skips the work while skills
  // and labels do not match one to one.
  if (!isNaga() || _nagaSkills.size() != static_cast<size_t>(_costLabels.size())) return;
  _nagaSkills = BattlePort::get().nagaSkills();
  const float reduction = VornBuffManager::getInstance()->getMpLossReduction();
  for (size_t i = 0; i < _nagaSkills.size() && i < static_cast<size_t>(_costLabels.size()); ++i) {
    int cost = _nagaSkills[i]->raceSkillCost();
    if (reduction > kEpsilon) {
      // The conversion to int drops the fraction: a cost of 35 with a reduction of 0.25 gives
      // 26.25 and prints 26. A reduction above 1 would make the cost negative, which the next line
      // turns into 0.
      cost = static_cast<int>(static_cast<float>(cost) * (1.0f - reduction));
      if (static_cast<float>(cost) <= kEpsilon) cost = 0;
    }
    _costLabels.at(i)->setString(std::to_string(cost));
  }
}

// --- Touches ---

bool BattleLayer::onTouchBegan(Touch* /*touch*/, Event* /*event*/) { return true; }
void BattleLayer::onTouchMoved(Touch* /*touch*/, Event* /*event*/) {}
void BattleLayer::onTouchEnded(Touch* touch, Event* /*event*/) { touchAt(touch->getLocation()); }

bool BattleLayer::hits(Node* node, const Vec2& offset, const Vec2& point)
{
  if (!node) return false;
  const Size box = node->getBoundingBox().size;
  // The offset is the parent's position, since slots are placed relative to their bar. With the
  // bar at x 200, a slot 100 wide at x 153 is hit from 303 to 403. The position is taken as the
  // centre, so this suits nodes with a centred anchor.
  const Vec2 at = node->getPosition() + offset;
  return Rect(at.x - box.width / 2, at.y - box.height / 2, box.width, box.height).containsPoint(point);
}

void BattleLayer::touchAt(const Vec2& point)
{
  // The test uses geometry alone, so tapping the banner's place also works while the panel is
  // faded out, and that is how it is brought back.
  if (hits(_infoBanner, Vec2::ZERO, point) || hits(_hpBarFrame, Vec2::ZERO, point)) {
    const bool shown = DataController::getShowBattleInfo();
    DataController::setShowBattleInfo(!shown);
    // The cast gives both branches a common type, as FadeOut and FadeIn pointers do not convert to
    // each other.
    _infoLayer->runAction(shown ? static_cast<Action*>(FadeOut::create(0.2f)) : FadeIn::create(0.2f));
    return;
  }
  BattlePort& port = BattlePort::get();
  // A refused cast spends neither the cooldown nor the free cast.
  if (isNaga()) {
    for (size_t i = 0; i < static_cast<size_t>(_skillSlots.size()) && i < _nagaSkills.size(); ++i) {
      BattleRaceSkill* skill = _nagaSkills[i];
      // Race skills are gated one by one by their own cooldown, whereas the hero skills in the
      // other branch share the _skillsLocked flag.
      if (skill->remainingCooldown() > kEpsilon) continue;
      Sprite* slot = _skillSlots.at(i);
      if (hits(slot, _skillBar->getPosition(), point) && slot->getTag() != _disabledTag) {
        // _freeCast is passed before dismissNotCostManaAnim clears it, so this cast still gets the
        // benefit.
        if (port.useSkill(skill->raceSkillId(), true, false, _freeCast)) {
          skillInCdAnim(skill);
          dismissNotCostManaAnim();
        }
        break;
      }
    }
  } else if (!_skillsLocked) {
    for (size_t i = 0; i < static_cast<size_t>(_skillSlots.size()) && i < static_cast<size_t>(_heroSkills.size()); ++i) {
      Sprite* slot = _skillSlots.at(i);
      if (hits(slot, _skillBar->getPosition(), point) && slot->getTag() != _disabledTag) {
        if (port.useSkill(_heroSkills.at(i)->getSkillId(), true, false, _freeCast)) {
          skillInCdAnim(nullptr);
          dismissNotCostManaAnim();
        }
        break;
      }
    }
  }
  // _petSkillBar is missing without a pet and for the pets that have no skill slots.
  if (_petSkillsLocked || !_petSkillBar) return;
  for (size_t i = 0; i < static_cast<size_t>(_petSkillSlots.size()) && i < _petSkillIds.size(); ++i) {
    Sprite* slot = _petSkillSlots.at(i);
    if (hits(slot, _petSkillBar->getPosition(), point) && slot->getTag() != _disabledTag) {
      // Sets _petSkillsLocked before the port is called, so anything that call triggers in this
      // view already finds the pet slots locked.
      petSkillInCdAnim();
      dismissPetNotCostManaAnim();
      port.usePetSkill(_petSkillIds[i]);
      break;
    }
  }
}

// --- Cooldowns ---

ProgressTimer* BattleLayer::addCooldownBar(Sprite* slot, const std::string& frame)
{
  // Shared by hero and pet slots. It greys the slot and hides a ready effect left from the last
  // cooldown. The caller has to run the bar's action and remove the bar at its end.
  setSlotUsable(slot, false);
  if (Node* fx = slot->getChildByTag(_cooldownEffectTag)) fx->setVisible(false);
  auto* bar = ProgressTimer::create(Sprite::createWithSpriteFrameName(frame));
  bar->setType(ProgressTimer::Type::BAR);
  // The midpoint at the bottom and a change rate along y make the bar rise from the lower edge.
  bar->setMidpoint(Vec2(0.5f, 0.0f));
  bar->setBarChangeRate(Vec2(0.0f, 1.0f));
  bar->setPosition(boxWidth(slot) / 2, boxHeight(slot) / 2);
  bar->setPercentage(0.0f);
  slot->addChild(bar, 2);
  return bar;
}

void BattleLayer::endCooldown(Sprite* slot, ProgressTimer* bar, BattleRaceSkill* skill)
{
  if (auto* fx = dynamic_cast<spine::SkeletonAnimation*>(slot->getChildByTag(_cooldownEffectTag))) {
    fx->setVisible(true);
    fx->setAnimation(0, "animation", false);
  }
  // Lights the slot straight away; the next updateBattle greys it again if there is not enough
  // mana.
  setSlotUsable(slot, true);
  bar->removeFromParent();
  // The first bar to finish lifts the shared lock. Bars of the minimum length end together, and a
  // race skill with a longer one is still held back by its own remaining cooldown. Hero skills
  // pass no skill, hence the check below.
  _skillsLocked = false;
  if (skill) skill->setRemainingCooldown(0.0f);
}

void BattleLayer::skillInCdAnim(BattleRaceSkill* used)
{
  // Set before the loop, so the frame update leaves the slots to the bars. Using one skill puts
  // the others on a short cooldown as well: if kMinCooldown were 1 and the used skill's own
  // cooldown 8, its bar would take 8 seconds and the other ready ones 1.
  _skillsLocked = true;
  const bool naga = isNaga();
  for (size_t i = 0; i < static_cast<size_t>(_skillSlots.size()); ++i) {
    Sprite* slot = _skillSlots.at(i);
    BattleRaceSkill* skill = naga && i < _nagaSkills.size() ? _nagaSkills[i] : nullptr;
    float duration = kMinCooldown;
    if (skill) {
      if (used && skill->raceSkillId() == used->raceSkillId()) {
        const float own = skill->raceSkillCooldown();
        // The skill's own cooldown is raised to the shared minimum if shorter, so the used skill
        // does not come back before the others.
        skill->setRemainingCooldown(own >= kMinCooldown ? own : kMinCooldown);
        duration = skill->remainingCooldown();
      } else if (skill->remainingCooldown() < kMinCooldown) {
        skill->setRemainingCooldown(kMinCooldown);
      } else {
        // Already cooling down for longer: greyed, and its running bar goes on alone.
        setSlotUsable(slot, false);
        if (Node* fx = slot->getChildByTag(_cooldownEffectTag)) fx->setVisible(false);
        continue;
      }
    }
    ProgressTimer* bar =
        addCooldownBar(slot, naga ? "ui_btn_gaming_battleskill_cooldown_02.png" : "ui_btn_gaming_battleskill_cooldown.png");
    // The bar is a descendant of this view, and cleanup on removal stops its action, so the
    // captured pointers are not called after that. The race skill object has to live until its bar
    // ends.
    bar->runAction(Sequence::create(ProgressTo::create(duration, 100.0f),
                                    CallFunc::create([this, slot, bar, skill] { endCooldown(slot, bar, skill); }), nullptr));
  }
}

void BattleLayer::petSkillInCdAnim()
{
  // A lock separate from the hero's, so a pet cast leaves the hero's slots usable and the other
  // way round. Pet skills have no cooldown of their own here: each slot runs the same minimum.
  _petSkillsLocked = true;
  for (Sprite* slot : _petSkillSlots) {
    ProgressTimer* bar = addCooldownBar(slot, "ui_pets_skill_box3.png");
    bar->runAction(Sequence::create(ProgressTo::create(kMinCooldown, 100.0f), CallFunc::create([this, slot, bar] {
                                      // The same ending as endCooldown, except that it lifts the
                                      // pet lock and leaves _skillsLocked alone.
                                      if (auto* fx = dynamic_cast<spine::SkeletonAnimation*>(
                                              slot->getChildByTag(_cooldownEffectTag))) {
                                        fx->setVisible(true);
                                        fx->setAnimation(0, "animation", false);
                                      }
                                      setSlotUsable(slot, true);
                                      bar->removeFromParent();
                                      _petSkillsLocked = false;
                                    }),
                                    nullptr));
  }
}

// --- Free cast ---

void BattleLayer::showNotCostManaAnim()
{
  // Clears effects still shown from an earlier call, so they do not pile up. It also resets
  // _freeCast, so the flag must be set after it.
  dismissNotCostManaAnim();
  _freeCast = true;
  for (size_t i = 0; i < static_cast<size_t>(_skillSlots.size()); ++i) {
    auto* fx = effect("fx_battleskill_freespell");
    if (!fx) continue;
    fx->setPosition(_skillSlots.at(i)->getPosition());
    fx->setAnimation(0, "idle", true);
    // The tag is the slot's index, by which dismissNotCostManaAnim finds the effect again. Depth 0
    // puts it behind the slots, which are added at 1.
    fx->setTag(static_cast<int>(i));
    _skillBar->addChild(fx, 0);
  }
}

void BattleLayer::dismissNotCostManaAnim()
{
  _freeCast = false;
  for (size_t i = 0; i < static_cast<size_t>(_skillSlots.size()); ++i) {
    auto* fx = dynamic_cast<spine::SkeletonAnimation*>(_skillBar->getChildByTag(static_cast<int>(i)));
    if (!fx) continue;
    // Gives up the index at once, so a new effect for the same slot is not mistaken for this one
    // while its last animation still plays.
    fx->setTag(-1);
    fx->setAnimation(0, "trigger", false);
    // The removal is handed to an action, which runs after this callback. Removing the node
    // directly could destroy the skeleton while its own update is still calling the listener.
    fx->setCompleteListener([fx](int, int) { fx->runAction(RemoveSelf::create()); });
  }
}

// Nothing offers a pet free cast yet: this only clears the flag.
void BattleLayer::dismissPetNotCostManaAnim() { _petFreeCast = false; }

// --- Escape ---

void BattleLayer::menuEscapeCallback()
{
  if (isEscaping()) return;
  BattlePort& port = BattlePort::get();
  port.playSound(kEscapeSound);
  for (Sprite* slot : _skillSlots) setSlotUsable(slot, false);
  // Set before startEscape is called; the frame update then stops refreshing the slots greyed
  // above.
  _escapeMenu->setTag(kEscapingTag);
  if (port.hasHero()) (void)port.startEscape();
  _escapeGauge->setVisible(true);
  // The gauge is the timer: it shrinks from full to nothing over _escapeSeconds and then calls
  // endEscape. Stopping its actions, as updateBattle does when the hero dies, therefore also
  // cancels the ending.
  _escapeGauge->runAction(Sequence::create(ScaleTo::create(static_cast<float>(_escapeSeconds), 0.0f, 1.0f),
                                           CallFunc::create([this] { endEscape(); }), nullptr));
}

void BattleLayer::endEscape()
{
  BattlePort& port = BattlePort::get();
  // The hero died meanwhile: its death has ended the fight, the escape does not finish.
  if (port.hasHero() && !port.heroAlive()) return;
  if (port.hasHero()) (void)port.finishEscape();
  // closeBattleView may remove this view and drop its last reference. The extra one keeps the
  // object alive for the check below, which takes the view down if the port has left it in place.
  // Nothing may follow the release, as it can delete the object.
  retain();
  port.closeBattleView();
  if (gShown == this) removeShown();
  release();
}

// --- Novice guides ---

void BattleLayer::onEnterTransitionDidFinish()
{
  Node::onEnterTransitionDidFinish();
  // The engine calls this each time the node enters a running scene; the flag limits the guide
  // check to the first time.
  if (_guideChecked) return;
  _guideChecked = true;
  // The short delay moves the check out of the enter callback to a later frame.
  scheduleOnce([this](float dt) { checkNoviceGuide(dt); }, 0.01f, "noviceGuide");
}

void BattleLayer::checkNoviceGuide(float /*dt*/)
{
  if (!_skillSlots.empty() && !DataController::getIsFinishGuide(kSkillGuide)) {
    Sprite* first = _skillSlots.at(0);
    // A slot's position is relative to the skill bar, while the bean box below is a direct child
    // of this view, so each is converted by its own parent.
    GuideHooks::showNoviceGuide(kSkillGuide, _skillBar->convertToWorldSpace(first->getPosition()));
  }
  // _beanBox exists just for pets with skill slots, so without one this guide is skipped and stays
  // open for a later battle.
  if (_beanBox && !DataController::getIsFinishGuide(kBeanGuide)) {
    GuideHooks::showNoviceGuide(kBeanGuide, convertToWorldSpace(_beanBox->getPosition()));
  }
}
