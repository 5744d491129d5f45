#include "pets/PetEquipLayer.h"

#include "actors/DungeonRun.h"
#include "actors/FightScene.h"
#include "actors/Hero.h"
#include "items/BagBox.h"
#include "items/EquipmentData.h"
#include "items/EquipmentManager.h"
#include "items/GoodsView.h"
#include "net/ScreenKind.h"
#include "pets/CherubDataManager.h"
#include "pets/Pet.h"
#include "pets/PetManager.h"
#include "pets/PetPanel.h"
#include "pets/PetScreens.h"
#include "pets/PetStatusPanel.h"
#include "ui/GuideHooks.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"
#include "ui/IconSprite.h"

USING_NS_CC;

namespace {

constexpr const char* kLockedText = "5192194";
constexpr const char* kNoCherubText = "5192221";
constexpr const char* kBagFullText = "700050";
const char* const kElementNames[] = {"fire", "water", "wood", "light", "dark"};
// Where the page's parts stand: a phone's values, then an iPad's.
struct PageLayout {
  Vec2 status;          // the pet status panel
  float rowsTop;        // the first row's distance below the top,
  float rowStep;        // the attack row's distance below it
  float rowGap;         // the space between the attack and defence icons
  float elementLeft;    // the first element icon's left edge,
  float elementStep;    // the icons' spacing
  float elementValue;   // and each value's distance right of its icon's left edge
  float bannerScaleX;   // the top banner
  float panelScale;     // the pet panel
  float bagLift;        // the bag box's bottom over the bottom banner
  float detailScale;    // the detail box, its right margin and its rise over the panel
  Vec2 detailInset;
};
// The phone's detail box keeps the bag page's scale (its art is drawn for a larger screen); the
// tablet shrinks it by its own factor as the bag page does.
const PageLayout kPhoneLayout{{32, -32}, 132, 40, 8, 237, 80, 40, 1.0f, 1.0f, 10, EquipPageLayer::kDetailScale, {14, 0}};
const PageLayout kIPadLayout{{60, -13}, 110, 32, 0, 254.4f, 96, 48, 1.12f, 0.91f, -10, EquipPageLayer::kDetailScale * 0.89f, {60, 2}};
const PageLayout& pageLayout() { return isIPadScreen() ? kIPadLayout : kPhoneLayout; }
// The gap between the panel's line and the bag box.
constexpr float kLineOverBag = 2.0f;
// The cherub button's menu, from the pet panel's position.
const Vec2 kCherubMenuOffset(-40, -155);

Rect centredRect(const Vec2& centre, const Size& size)
{
  return Rect(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height);
}

// The total the label of a value shows for a record.
int totalOf(const PetData* data, int value)
{
  switch (value) {
    case PetEquipLayer::Crit: return data->getTotalCrit();
    case PetEquipLayer::Penetrate: return data->getTotalPenetrate();
    case PetEquipLayer::AtkMin: return data->getTotalMinAtk();
    case PetEquipLayer::AtkMax: return data->getTotalMaxAtk();
    case PetEquipLayer::Defence: return data->getTotalDef();
    default: break;
  }
  if (value >= PetEquipLayer::AtkFire && value <= PetEquipLayer::AtkDark) {
    return data->getTotalAtkElement(value - PetEquipLayer::AtkFire + 1);
  }
  return data->getTotalDefElement(value - PetEquipLayer::DefFire + 1);
}

}  // namespace

PetEquipLayer::PetEquipLayer() : EquipPageLayer(Style{"Pet", "pets", kBagFullText, true}) {}

PetEquipLayer* PetEquipLayer::create()
{
  auto* page = new (std::nothrow) PetEquipLayer();
  if (page && page->init()) {
    page->autorelease();
    return page;
  }
  delete page;
  return nullptr;
}

PetEquipLayer::~PetEquipLayer()
{
  if (_refreshListener) _eventDispatcher->removeEventListener(_refreshListener);
}

bool PetEquipLayer::init()
{
  if (!Layer::init()) return false;
  setName("PetEquipLayer");
  auto* frames = SpriteFrameCache::getInstance();
  IconSprite::loadGoodsSheets();
  for (const char* sheet : {"general_ui_symbol.plist", "game_ui_package_equip.plist", "game_ui_package_bottomBar.plist",
                            "icon_pets_sheet.plist", "pet_icon.plist", "game_ui_angel.plist", "game_ui_angel_btn.plist"}) {
    frames->addSpriteFramesWithFile(sheet);
  }
  if (Hero* hero = FightScene::hero()) {
    const int status = hero->getHeroStatus();
    setLocked(status == Hero::kFighting || status == Hero::kEscaping);
  }
  createView();
  refreshPetEquipment();
  showPetAttributes(nullptr);

  createDetailBox(pageLayout().detailScale, pageLayout().detailInset);
  listenToTouches();
  _refreshListener = _eventDispatcher->addCustomEventListener(kRefreshEvent, [this](EventCustom*) { refreshPetEquipment(); });
  return true;
}

void PetEquipLayer::createView()
{
  const Size size = Director::getInstance()->getWinSize();
  const Rect safe = Director::getInstance()->getSafeAreaRect();
  const PageLayout& layout = pageLayout();
  // The rows start under the pet status panel's two bars.
  const float top = size.height - (safe.origin.y + safe.size.height) + layout.rowsTop;
  const float scale = valueScale();
  PetManager* pets = PetManager::getInstance();
  if (Pet* battle = pets->getBattlePet()) pets->setSelectPetId(battle->getPetId());
  PetStatusPanel::get().showOn(this, layout.status);

  // Crit and penetration captions with their values.
  const float firstRow = size.height - top;
  float x = 32.0f;
  for (const auto& [caption, value] : {std::pair{"511015", Crit}, std::pair{"511017", Penetrate}}) {
    Label* title = makeValueText(LocalString::getLocalString(caption), scale);
    title->setAnchorPoint(Vec2(0.0f, 0.5f));
    title->setPosition(x, firstRow);
    addChild(title);
    Label* number = makeValueText("0", scale);
    number->setAnchorPoint(Vec2(0.0f, 0.5f));
    number->setPosition(x + title->getBoundingBox().size.width + 8, firstRow);
    addChild(number);
    _values[value] = number;
    x += 200.0f;
  }
  auto* attack = Sprite::createWithSpriteFrameName("symbol_gaming_atk.png");
  attack->setPosition(32 + attack->getContentSize().width / 2, firstRow - layout.rowStep);
  addChild(attack);
  auto* defence = Sprite::createWithSpriteFrameName("symbol_gaming_def.png");
  defence->setPosition(attack->getPositionX(), attack->getPositionY() - attack->getContentSize().height - layout.rowGap);
  addChild(defence);
  _dash = makeValueText("-", scale);
  _dash->setPosition(attack->getPositionX() + 90, attack->getPositionY());
  addChild(_dash);
  _values[AtkMin] = makeValueText("0", scale);
  _values[AtkMax] = makeValueText("0", scale);
  for (Value each : {AtkMin, AtkMax}) {
    _values[each]->setPositionY(attack->getPositionY());
    addChild(_values[each]);
  }
  _values[Defence] = makeValueText("0", scale);
  _values[Defence]->setPosition(defence->getPositionX() + 90, defence->getPositionY());
  addChild(_values[Defence]);

  // Five elements on the attack row and five on the defence row.
  for (int i = 0; i < 5; ++i) {
    for (int row = 0; row < 2; ++row) {
      const std::string frame = std::string("symbol_monsterattribute_") + kElementNames[i] + (row == 0 ? "_1.png" : "_2.png");
      auto* icon = Sprite::createWithSpriteFrameName(frame);
      const float y = row == 0 ? attack->getPositionY() : defence->getPositionY();
      icon->setPosition(layout.elementLeft + icon->getContentSize().width / 2 + i * layout.elementStep, y);
      addChild(icon);
      Label* number = makeValueText("0", scale);
      number->setAnchorPoint(Vec2(0.0f, 0.5f));
      number->setPosition(icon->getPositionX() - icon->getContentSize().width / 2 + layout.elementValue, y);
      addChild(number);
      _values[(row == 0 ? AtkFire : DefFire) + i] = number;
    }
  }
  for (int i = 0; i < ValueCount; ++i) _values[i]->setName("PetValue" + std::to_string(i));

  auto* banner = Sprite::createWithSpriteFrameName("ui_banner_equipment_top.png");
  banner->setPosition(size.width / 2, defence->getPositionY() - defence->getContentSize().height / 2 -
                                          banner->getContentSize().height / 2);
  banner->setScaleX(layout.bannerScaleX);
  banner->setName("PetTopBanner");
  addChild(banner);

  setBagLift(layout.bagLift);
  refreshBag();

  createDropHighlight();
  _shownPet = pets->getBattlePet() ? pets->createShowPet() : nullptr;
  if (_shownPet) {
    _shownPet->initSide();
    _shownPet->runIdle();
    _shownPet->initCherubSide();
    _shownPet->playCherubIdle();
    _shownPet->setScale(_shownPet->getPetId() == 101 ? 1.2f : 1.4f);
  }
  _petPanel = PetPanel::create({}, _shownPet);
  const float bagTop = getBagBox()->getPositionY() + getBagBox()->getContentSize().height / 2;
  // The panel's line stands just over the bag box, which keeps the detail box (level with the panel)
  // as low as it goes.
  _petPanel->setScale(layout.panelScale);
  const float lineBottom = bagTop + kLineOverBag;
  _petPanel->setPosition(_petPanel->getContentSize().width / 2 + 40,
                         lineBottom + (_petPanel->getContentSize().height / 2 - _petPanel->getLine()->getPositionY()) *
                                          layout.panelScale);
  addChild(_petPanel, 1);
  if (_shownPet) {
    _shownPet->setPositionX(_shownPet->getPositionX() - 25);
    if (_shownPet->getPetId() == 106) _shownPet->setPositionY(_shownPet->getPositionY() - 35);
  }
  placeDropHighlight(_petPanel->getPosition() + _petPanel->getLine()->getPosition() * _petPanel->getScale(),
                     _petPanel->getScale());
  createCherubMenu();
}

void PetEquipLayer::createCherubMenu()
{
  if (_cherubMenu) _cherubMenu->removeFromParent();
  auto* pressed = Sprite::createWithSpriteFrameName("ui_btn_angle.png");
  pressed->setScale(1.1f);
  auto* item = MenuItemSprite::create(Sprite::createWithSpriteFrameName("ui_btn_angle.png"), pressed, [this](Ref*) { onCherubClicked(); });
  const Size normal = item->getContentSize();
  pressed->setPosition((normal.width - pressed->getBoundingBox().size.width) / 2,
                       (normal.height - pressed->getBoundingBox().size.height) / 2);
  item->setName("PetCherubButton");
  _cherubMenu = Menu::create(item, nullptr);
  _cherubMenu->setPosition(_petPanel->getPosition() + kCherubMenuOffset);
  addChild(_cherubMenu, 1);
}

void PetEquipLayer::onCherubClicked()
{
  SoundController::PlaySoundWithType(kClickSound);
  if (locked()) {
    TipsLayer::createSingle(LocalString::getLocalString(kLockedText), "", nullptr, "CENTER")->show();
    return;
  }
  if (CherubDataManager::getInstance()->getCherubs().empty()) {
    TipsLayer::createSingle(LocalString::getLocalString(kNoCherubText), "", nullptr, "CENTER")->show();
    return;
  }
  // The panel may change the battle cherubs: the shown pet takes its slot-one cherub again.
  // Held until then: the back key may close the pet screen under the panel.
  retain();
  const bool opened = PetScreens::get().openCherubs([this] {
    if (_shownPet) {
      _shownPet->initCherubSide();
      _shownPet->playCherubIdle();
    }
    release();
  });
  if (!opened) release();
}

void PetEquipLayer::showGuides()
{
  Menu* destroy = getDestroyMenu();
  BagBox* box = getBagBox();
  if (!_cherubMenu) return;
  const Vec2 cherub = convertToWorldSpace(_cherubMenu->getPosition());
  if (!EquipmentManager::getInstance()->isBagFull() || !destroy || !box) {
    GuideHooks::showNoviceGuide(kCherubGuide, cherub);
    return;
  }
  // A full bag: the destroy button, then the cherub button, then the bag's page to buy; each step
  // shows once. Held while the guides are up.
  retain();
  auto buyPage = [this] {
    if (BagBox* bag = getBagBox()) bag->showBuyPageGuide();
    release();
  };
  auto cherubThenBuyPage = [this, cherub, buyPage] {
    if (!GuideHooks::showNoviceGuide(kCherubGuide, cherub, buyPage)) buyPage();
  };
  if (GuideHooks::showNoviceGuide(kDestroyGuide, convertToWorldSpace(destroy->getPosition()), cherubThenBuyPage)) return;
  // The destroy step was done: the cherub step leads to the page to buy, or nothing shows.
  if (!GuideHooks::showNoviceGuide(kCherubGuide, cherub, buyPage)) release();
}

void PetEquipLayer::refreshPetEquipment()
{
  PetManager* pets = PetManager::getInstance();
  Pet* battle = pets->getBattlePet();
  // The town and the dungeon both hold a hero; without one the page stays as it is.
  if (!battle || !DungeonRun::get().heldHero()) return;
  pets->setSelectPetId(battle->getPetId());
  battle->refreshData();
  if (_shownPet) _shownPet->setPetData(battle->getPetData());
  updateAttributeLabels(battle->getPetData());
  PetStatusPanel::get().preview(battle->getPetData());
  Vector<GoodsData*> worn;
  for (EquipmentData* piece : EquipmentManager::getInstance()->getWearEquipments(battle->getPetId())) worn.pushBack(piece);
  _petPanel->updateEquipments(worn);
  for (GoodsView* view : _petPanel->getAdapter()) view->setDisable(locked());
}

void PetEquipLayer::refreshBagDisable()
{
  for (GoodsView* view : getBagBox()->getAdapter()) {
    GoodsData* goods = view->getGoodsData();
    view->setDisable(!(goods->isEquipment() && goods->isPetEquipment() && !locked()));
  }
}

void PetEquipLayer::showPetAttributes(GoodsView* view)
{
  Pet* battle = PetManager::getInstance()->getBattlePet();
  if (!battle) return;
  GoodsData* goods = view ? view->getGoodsData() : nullptr;
  if (goods && goods->isEquipment() && goods->isPetEquipment() && !goods->isWorn()) {
    if (PetData* preview = battle->createPreviewData(goods)) {
      updateAttributeLabels(preview);
      PetStatusPanel::get().preview(preview);
      return;
    }
  }
  updateAttributeLabels(battle->getPetData());
  PetStatusPanel::get().preview(battle->getPetData());
}

void PetEquipLayer::updateAttributeLabels(PetData* shown)
{
  if (!shown) return;
  Pet* battle = PetManager::getInstance()->getBattlePet();
  const PetData* current = battle ? battle->getPetData() : nullptr;
  for (int i = 0; i < ValueCount; ++i) {
    const int number = totalOf(shown, i);
    _values[i]->setString(std::to_string(number) + (i == Crit ? "%" : ""));
    if (current) _values[i]->setColor(getCompareColor(totalOf(current, i), number));
  }
  // The attack range always touches its dash.
  const float dashHalf = _dash->getBoundingBox().size.width / 2;
  _values[AtkMin]->setPositionX(_dash->getPositionX() - dashHalf - _values[AtkMin]->getBoundingBox().size.width / 2);
  _values[AtkMax]->setPositionX(_dash->getPositionX() + dashHalf + _values[AtkMax]->getBoundingBox().size.width / 2);
}

Node* PetEquipLayer::panel() const { return _petPanel; }
const Vector<GoodsView*>& PetEquipLayer::panelViews() const { return _petPanel->getAdapter(); }

Sprite* PetEquipLayer::slotFrameFor(const GoodsData* goods) const
{
  const int frame = PetPanel::frameOfPart(goods->getPart());
  return frame >= 0 ? _petPanel->getViewArr().at(frame) : nullptr;
}

Rect PetEquipLayer::panelRect() const
{
  const float scale = _petPanel->getScale();
  return centredRect(_petPanel->getPosition() + _petPanel->getLine()->getPosition() * scale,
                     _petPanel->getContentSize() * scale);
}

bagtouch::Drop PetEquipLayer::decideDrop(GoodsData* goods, bagtouch::DropCase at) const
{
  if (!PetManager::getInstance()->getBattlePet()) return bagtouch::Drop::Return;
  // Only the long press refuses the never-lifted goods here; a drop takes any equipment.
  at.equipType = 0;
  const bagtouch::Drop drop = bagtouch::decideDrop(at);
  return drop == bagtouch::Drop::Equip && !goods->isPetEquipment() ? bagtouch::Drop::Return : drop;
}

void PetEquipLayer::wear(EquipmentData* equipment, bagtouch::Drop /*drop*/)
{
  if (_shownPet) (void)_shownPet->putOnEquipment(equipment);
  EquipmentManager::getInstance()->wearEquipment(equipment, PetManager::getInstance()->getBattlePet()->getPetId());
}

void PetEquipLayer::takeOff(EquipmentData* equipment)
{
  if (_shownPet) (void)_shownPet->takeOffEquipment(equipment);
  EquipmentManager::getInstance()->takeOffEquipment(equipment);
}
