/*
 * Builds and refreshes the panel of worn equipment: the hero figure, eight slot frames, the power
 * number and the button that switches sets. myInit loads the sprite frames, createView builds the
 * fixed parts, and updateEquipments fills in the goods and can be called again for a new list.
 * Slot index ties the frames, their positions and the equipment parts together, so the three
 * tables must keep the same order. A click stores the chosen set in GameController and leaves
 * reloading the goods to the listener.
 */
#include "bag/HeroPanel.h"

#include "actors/Hero.h"
#include "dungeon/runtime/GameLogic.h"
#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "items/GoodsView.h"
#include "state/GameController.h"
#include "ui/FrameButton.h"
#include "ui/SoundController.h"

USING_NS_CC;

namespace {

const Color3B kPowerColour(57, 42, 0);
constexpr float kPowerLeft = 58.0f;
constexpr float kPowerRise = 10.0f;

// Slot frames in slot order and the part each one shows.
const char* const kSlotFrames[HeroPanel::kSlotCount] = {
    "ui_banner_equipment_slot_helm.png",  "ui_banner_equipment_slot_amulet.png", "ui_banner_equipment_slot_armor.png",
    "ui_banner_equipment_slot_pant.png",  "ui_banner_equipment_slot_boot.png",   "ui_banner_equipment_slot_globe.png",
    "ui_banner_equipment_slot_weapon.png", "ui_banner_equipment_slot_ring.png"};
// Part number by slot index: part 7 sits at index 1, the amulet frame. slotOfPart searches this
// table the other way round.
constexpr int kSlotParts[HeroPanel::kSlotCount] = {2, 7, 3, 4, 5, 6, 1, 8};

MenuItemSprite* makeSetButton(const std::string& normal, const std::string& disabled, const ccMenuCallback& callback)
{
  auto* pressed = Sprite::createWithSpriteFrameName(normal);
  pressed->setScale(1.1f);
  auto* item = MenuItemSprite::create(Sprite::createWithSpriteFrameName(normal), pressed,
                                      Sprite::createWithSpriteFrameName(disabled), callback);
  const Size size = item->getContentSize();
  // The image grows from its lower left corner, so it is moved back by half of the extra tenth. A
  // button 100 wide becomes 110 wide and shifts 5 to the left, which keeps it centred while
  // pressed.
  pressed->setPosition(pressed->getPosition() - Vec2(size.width * 0.05f, size.height * 0.05f));
  return item;
}

}  // namespace

// Registers the function that makes panels for HeroGoodsPanel. Such a panel starts with no goods,
// and having no listener it also hides the set button.
void HeroPanel::installAsGoodsPanel()
{
  HeroGoodsPanel::setMaker([](HeroFigure* figure) -> HeroGoodsPanel* {
    Hero* hero = figure ? dynamic_cast<Hero*>(figure->figureNode()) : nullptr;
    if (figure && !hero) cocos2d::log("hero panel: the display figure is not a hero; the panel shows none");
    return create(cocos2d::Vector<GoodsData*>(), hero, nullptr);
  });
}

int HeroPanel::slotOfPart(int part)
{
  for (int i = 0; i < kSlotCount; ++i) {
    if (kSlotParts[i] == part) return i;
  }
  return -1;
}

int HeroPanel::setMode()
{
  const int mode = GameController::getInstance()->getChooseVornMode();
  // Outside the dungeon mode 2 falls back to 1, and clickFacelift stores its choice under that
  // same mode.
  return (mode == 2 && !EquipmentManager::inDungeon()) ? 1 : mode;
}

HeroPanel* HeroPanel::create(const Vector<GoodsData*>& goods, Hero* hero, EquipLayerListener* listener)
{
  auto* panel = new (std::nothrow) HeroPanel();
  if (panel && panel->myInit(goods, hero, listener)) {
    panel->autorelease();
    return panel;
  }
  delete panel;
  return nullptr;
}

// Balances the retain in myInit. It also holds for a panel whose init failed, as _hero is then
// still null.
HeroPanel::~HeroPanel()
{
  if (_hero) _hero->release();
}

bool HeroPanel::myInit(const Vector<GoodsData*>& goods, Hero* hero, EquipLayerListener* listener)
{
  if (!Node::init()) return false;
  setName("HeroPanel");
  _listener = listener;
  auto* frames = SpriteFrameCache::getInstance();
  // The frames must be in the cache before createView asks for them by name; updateEquipments in
  // turn needs the label and slots that createView makes.
  frames->addSpriteFramesWithFile("game_ui_package_equip.plist");
  frames->addSpriteFramesWithFile("general_ui_symbol.plist");
  frames->addSpriteFramesWithFile("game_ui_ItemMonsterInfo.plist");
  _hero = hero;
  // The panel holds its own reference, so the hero stays valid even if it is removed from the
  // background.
  if (_hero) _hero->retain();
  createView();
  updateEquipments(goods);
  return true;
}

// Reports the background frame's size instead of the node's own. The equipment plist must be
// loaded by then, and _size exists so that a reference can be returned.
const Size& HeroPanel::getContentSize() const
{
  _size = SpriteFrameCache::getInstance()->getSpriteFrameByName("ui_banner_equipment_line.png")->getOriginalSize();
  return _size;
}

void HeroPanel::createView()
{
  _powerBanner = Sprite::createWithSpriteFrameName("ui_banner_equipment_power.png");
  _powerBanner->setName("lineSp");
  addChild(_powerBanner);
  _powerLabel = Label::createWithBMFont("font_text_content.fnt", "", TextHAlignment::LEFT);
  _powerLabel->setScale(0.75f);
  _powerLabel->setColor(kPowerColour);
  _powerLabel->setName("HeroPanelPower");
  _rankSymbol = Sprite::createWithSpriteFrameName("symbol_rank_equipmentlevel.png");
  _powerBanner->addChild(_rankSymbol);
  _powerBanner->addChild(_powerLabel);
  // Placed once, while the power is still empty: just above the frame, the symbol at its left.
  const float y = _powerBanner->getBoundingBox().size.height + _powerLabel->getBoundingBox().size.height / 2 + kPowerRise;
  _powerLabel->setPosition(kPowerLeft, y);
  _rankSymbol->setPosition(kPowerLeft - _powerLabel->getBoundingBox().size.width / 2 - _rankSymbol->getContentSize().width / 2, y);

  _heroBg = Sprite::createWithSpriteFrameName("ui_banner_equipment_line.png");
  _heroBg->setName("_heroBg");
  addChild(_heroBg);
  const Vec2 origin = _heroBg->getPosition();
  const Size bg = _heroBg->getContentSize();
  // The power frame covers the background; its strip runs along the top.
  _powerBanner->setPosition(origin);
  if (_hero) {
    // The hero is a child of the background, so these coordinates count from the background's
    // lower left corner, unlike the slots, which are placed around its centre.
    _hero->setPosition(bg.width / 2, bg.height / 2 - 50);
    _heroBg->addChild(_hero);
  }

  _buttonA = makeSetButton("ui_banner_equipment_facelift_01.png", "ui_banner_equipment_facelift_03.png",
                           [this](Ref*) { clickFacelift(); });
  _buttonB = makeSetButton("ui_banner_equipment_facelift_02.png", "ui_banner_equipment_facelift_04.png",
                           [this](Ref*) { clickFacelift(); });
  _buttonA->setName("EquipSetA");
  _buttonB->setName("EquipSetB");
  _setMenu = Menu::create(_buttonA, _buttonB, nullptr);
  // Both buttons share one spot and one of them is visible at a time; clickFacelift reads that
  // visibility as the current set.
  _buttonA->setPosition(Vec2::ZERO);
  _buttonB->setPosition(Vec2::ZERO);
  if (GameController::getInstance()->getChooseEquipID(setMode()) == 1) {
    _buttonB->setVisible(false);
  } else {
    _buttonA->setVisible(false);
  }
  _setMenu->setPosition(origin.x + _buttonA->getContentSize().width * 1.5f, origin.y + bg.height / 2 - 10);
  addChild(_setMenu, 1);
  if (Hero* fighter = GameLogic::getInstance()->getHero()) {
    const int status = fighter->getHeroStatus();
    _transformed = status == Hero::kFighting || status == Hero::kEscaping;
    // While the hero is fighting or escaping the set cannot be switched. This is read once, when
    // the panel is built.
    if (_transformed) {
      _buttonA->setEnabled(false);
      _buttonB->setEnabled(false);
    }
  }
  // Without a listener nobody would react to a switch, so the button is hidden.
  if (!_listener) _setMenu->setVisible(false);

  // The helm and boots on the top and bottom rims, the other six in two columns on the sides.
  const float right = origin.x + bg.width / 2 - 10;
  const float left = origin.x - bg.width / 2 + 10;
  // Clockwise from the top, in the same order as kSlotFrames and kSlotParts.
  const Vec2 at[kSlotCount] = {
      {origin.x, origin.y + bg.height / 2 - 10}, {right, origin.y + 100}, {right, origin.y},
      {right, origin.y - 100},                   {origin.x, origin.y - bg.height / 2 + 15}, {left, origin.y - 100},
      {left, origin.y},                          {left, origin.y + 100}};
  for (int i = 0; i < kSlotCount; ++i) {
    auto* slot = Sprite::createWithSpriteFrameName(kSlotFrames[i]);
    slot->setPosition(at[i]);
    addChild(slot);
    _slots.pushBack(slot);
  }
}

// Replaces the shown goods with the given list and brings the power and the figure in line with
// it. An empty list clears the slots.
void HeroPanel::updateEquipments(const Vector<GoodsData*>& goods)
{
  _power = EquipmentManager::getGoodsScoreSum(goods);
  _powerLabel->setString(std::to_string(_power));
  // The label keeps its place; the rank symbol follows its new width.
  const Vec2 at = _powerLabel->getPosition();
  // The label is anchored at its centre, so half its width is taken off. With the label at 58 and
  // 40 wide and a symbol 30 wide, the symbol's centre lands at 58 - 20 - 15 = 23.
  _rankSymbol->setPosition(at.x - _powerLabel->getBoundingBox().size.width / 2 - _rankSymbol->getContentSize().width / 2, at.y);

  // The old views leave the panel before the list drops its references; otherwise they would stay
  // on screen under the new ones.
  for (GoodsView* view : _adapter) view->removeFromParentAndCleanup(true);
  _adapter.clear();
  for (GoodsData* each : goods) {
    if (_hero) (void)_hero->previewEquipment(each);
    GoodsView* view = GoodsView::create(each, nullptr);
    if (!view) continue;
    view->setLocked(false);
    _adapter.pushBack(view);
    const int slot = slotOfPart(each->getPart());
    // Goods whose part has no slot stay in the adapter but are not drawn on the panel.
    if (slot < 0) continue;
    view->setPosition(_slots.at(slot)->getPosition());
    view->setName("equip" + std::to_string(slot));
    addChild(view);
  }
  if (_hero) _hero->updateEquipView(goods);
}

// The visible button names the set in use: with A showing, set 2 is stored and B appears, and the
// other way round.
void HeroPanel::clickFacelift()
{
  const int mode = setMode();
  SoundController::PlaySoundWithType(kClickSound);
  GameController* state = GameController::getInstance();
  if (_buttonA->isVisible()) {
    state->setChooseEquipID(mode, 2);
    _buttonB->setVisible(true);
    _buttonA->setVisible(false);
  } else {
    state->setChooseEquipID(mode, 1);
    _buttonA->setVisible(true);
    _buttonB->setVisible(false);
  }
  // Called last, so that a listener asking GameController already gets the new set.
  if (_listener) _listener->onFaceliftChanged();
}
