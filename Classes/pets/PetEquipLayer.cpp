#include "pets/PetEquipLayer.h"

#include "actors/FightScene.h"
#include "actors/Hero.h"
#include "bag/BagBox.h"
#include "items/EquipmentData.h"
#include "items/EquipmentManager.h"
#include "items/GoodsView.h"
#include "pets/Pet.h"
#include "pets/PetManager.h"
#include "pets/PetPanel.h"
#include "pets/PetScreens.h"
#include "state/GameController.h"
#include "ui/GuideHooks.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"

USING_NS_CC;

namespace {

const Color3B kPlain(57, 42, 0);
const Color3B kCurrentHigher(125, 26, 0);
const Color3B kCurrentLower(27, 127, 0);
constexpr float kDetailScale = 0.75f;
constexpr const char* kLockedText = "5192194";
const char* const kElementNames[] = {"fire", "water", "wood", "light", "dark"};

Label* valueText(const std::string& words, float scale)
{
  Label* label = Label::createWithBMFont("font_text_content.fnt", words, TextHAlignment::LEFT);
  label->setScale(scale);
  label->setColor(kPlain);
  return label;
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
  if (_touchedView) _touchedView->release();
  if (_lastClickView) _lastClickView->release();
}

Color3B PetEquipLayer::getCompareColor(int current, int shown)
{
  if (current > shown) return kCurrentHigher;
  if (current < shown) return kCurrentLower;
  return kPlain;
}

bool PetEquipLayer::init()
{
  if (!Layer::init()) return false;
  setName("PetEquipLayer");
  auto* frames = SpriteFrameCache::getInstance();
  for (const char* sheet : {"general_ui_symbol.plist", "game_ui_package_equip.plist", "game_ui_package_bottomBar.plist",
                            "general_icon_item.plist", "general_icon_equipment.plist", "icon_pets_sheet.plist", "pet_icons.plist"}) {
    frames->addSpriteFramesWithFile(sheet);
  }
  if (Hero* hero = FightScene::hero()) {
    const int status = hero->getHeroStatus();
    _petLocked = status == Hero::kFighting || status == Hero::kEscaping;
  }
  createView();
  refreshPetEquipment();
  showPetAttributes(nullptr);

  const Size size = Director::getInstance()->getWinSize();
  _detailBox = GoodsDetailBox::create(this, 0);
  _detailBox->setScale(kDetailScale);
  _detailBox->setPosition(size.width - _detailBox->getContentSize().width * kDetailScale / 2 - 14, _petPanel->getPositionY());
  _detailBox->setName("PetDetailBox");
  addChild(_detailBox);
  _detailBox->showGoods(nullptr, 0);

  auto* touches = EventListenerTouchOneByOne::create();
  touches->setSwallowTouches(false);
  touches->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
  touches->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
  touches->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
  touches->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(touches, this);
  _refreshListener = _eventDispatcher->addCustomEventListener(kRefreshEvent, [this](EventCustom*) { refreshPetEquipment(); });
  return true;
}

void PetEquipLayer::createView()
{
  const Size size = Director::getInstance()->getWinSize();
  const Rect safe = Director::getInstance()->getSafeAreaRect();
  const float top = size.height - (safe.origin.y + safe.size.height) + 100.0f;
  const int language = GameController::getLanguage();
  const float scale = (language == 5 || language == 8) ? 0.7f * 0.8f : 0.7f;

  // Crit and penetration captions with their values.
  const float firstRow = size.height - top;
  float x = 32.0f;
  for (const auto& [caption, value] : {std::pair{"511015", Crit}, std::pair{"511017", Penetrate}}) {
    Label* title = valueText(LocalString::getLocalString(caption), scale);
    title->setAnchorPoint(Vec2(0.0f, 0.5f));
    title->setPosition(x, firstRow);
    addChild(title);
    Label* number = valueText("0", scale);
    number->setAnchorPoint(Vec2(0.0f, 0.5f));
    number->setPosition(x + title->getBoundingBox().size.width + 8, firstRow);
    addChild(number);
    _values[value] = number;
    x += 200.0f;
  }
  auto* attack = Sprite::createWithSpriteFrameName("symbol_gaming_atk.png");
  attack->setPosition(32 + attack->getContentSize().width / 2, firstRow - 40);
  addChild(attack);
  auto* defence = Sprite::createWithSpriteFrameName("symbol_gaming_def.png");
  defence->setPosition(attack->getPositionX(), attack->getPositionY() - attack->getContentSize().height - 8);
  addChild(defence);
  _dash = valueText("-", scale);
  _dash->setPosition(attack->getPositionX() + 90, attack->getPositionY());
  addChild(_dash);
  _values[AtkMin] = valueText("0", scale);
  _values[AtkMax] = valueText("0", scale);
  for (Value each : {AtkMin, AtkMax}) {
    _values[each]->setPositionY(attack->getPositionY());
    addChild(_values[each]);
  }
  _values[Defence] = valueText("0", scale);
  _values[Defence]->setPosition(defence->getPositionX() + 90, defence->getPositionY());
  addChild(_values[Defence]);

  // Five elements on the attack row and five on the defence row.
  for (int i = 0; i < 5; ++i) {
    for (int row = 0; row < 2; ++row) {
      const std::string frame = std::string("symbol_monsterattribute_") + kElementNames[i] + (row == 0 ? "_1.png" : "_2.png");
      auto* icon = Sprite::createWithSpriteFrameName(frame);
      const float y = row == 0 ? attack->getPositionY() : defence->getPositionY();
      icon->setPosition(237 + icon->getContentSize().width / 2 + i * 80.0f, y);
      addChild(icon);
      Label* number = valueText("0", scale);
      number->setAnchorPoint(Vec2(0.0f, 0.5f));
      number->setPosition(icon->getPositionX() - icon->getContentSize().width / 2 + 40, y);
      addChild(number);
      _values[(row == 0 ? AtkFire : DefFire) + i] = number;
    }
  }
  for (int i = 0; i < ValueCount; ++i) _values[i]->setName("PetValue" + std::to_string(i));

  auto* banner = Sprite::createWithSpriteFrameName("ui_banner_equipment_top.png");
  banner->setPosition(size.width / 2, defence->getPositionY() - defence->getContentSize().height / 2 -
                                          banner->getContentSize().height / 2);
  addChild(banner);

  refreshBag();

  _dropHighlight = Sprite::createWithSpriteFrameName("ui_banner_equipment_highlight.png");
  addChild(_dropHighlight);
  PetManager* pets = PetManager::getInstance();
  if (Pet* battle = pets->getBattlePet()) pets->setSelectPetId(battle->getPetId());
  _shownPet = pets->getBattlePet() ? pets->createShowPet() : nullptr;
  if (_shownPet) {
    _shownPet->initSide();
    _shownPet->runIdle();
    _shownPet->setScale(_shownPet->getPetId() == 101 ? 1.2f : 1.4f);
  }
  _petPanel = PetPanel::create({}, _shownPet);
  const float bagTop = _bagBox->getPositionY() + _bagBox->getContentSize().height / 2;
  const float bannerBottom = banner->getPositionY() - banner->getContentSize().height / 2;
  _petPanel->setPosition(_petPanel->getContentSize().width / 2 + 40, (bagTop + bannerBottom) / 2 + 20);
  addChild(_petPanel, 1);
  if (_shownPet) {
    _shownPet->setPositionX(_shownPet->getPositionX() - 25);
    if (_shownPet->getPetId() == 106) _shownPet->setPositionY(_shownPet->getPositionY() - 35);
  }
  _dropHighlight->setPosition(_petPanel->getPosition() + _petPanel->getLine()->getPosition());
  _dropHighlight->setScale(_petPanel->getScale());
  _dropHighlight->setVisible(false);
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
  const Size line = _petPanel->getContentSize();
  _cherubMenu->setPosition(_petPanel->getPositionX() - line.width / 2 + normal.width / 2 + 8,
                           _petPanel->getPositionY() + _petPanel->getLine()->getPositionY() + line.height / 2 - normal.height / 2 - 8);
  addChild(_cherubMenu, 1);
}

void PetEquipLayer::onCherubClicked()
{
  SoundController::PlaySoundWithType(kClickSound);
  if (_petLocked) {
    TipsLayer::createSingle(LocalString::getLocalString(kLockedText), "", nullptr, "CENTER")->show();
    return;
  }
  PetScreens::get().openCherubs();
}

void PetEquipLayer::onEnterTransitionDidFinish()
{
  Layer::onEnterTransitionDidFinish();
  if (_entered) return;
  _entered = true;
  scheduleOnce([this](float) { showGuides(); }, 0.01f, "PetEquipGuide");
}

void PetEquipLayer::showGuides()
{
  // A full bag points at the destroy button first; the guide hook shows each step once.
  if (EquipmentManager::getInstance()->isBagFull() && _destroy.menu()) {
    GuideHooks::showNoviceGuide(kDestroyGuide, convertToWorldSpace(_destroy.menu()->getPosition()));
  }
  if (_cherubMenu) GuideHooks::showNoviceGuide(kCherubGuide, convertToWorldSpace(_cherubMenu->getPosition()));
}

void PetEquipLayer::refreshPetEquipment()
{
  PetManager* pets = PetManager::getInstance();
  Pet* battle = pets->getBattlePet();
  if (!battle) return;
  pets->setSelectPetId(battle->getPetId());
  battle->refreshData();
  if (_shownPet) _shownPet->setPetData(battle->getPetData());
  updateAttributeLabels(battle->getPetData());
  Vector<GoodsData*> worn;
  for (EquipmentData* piece : EquipmentManager::getInstance()->getWearEquipments(battle->getPetId())) worn.pushBack(piece);
  _petPanel->updateEquipments(worn);
  for (GoodsView* view : _petPanel->getAdapter()) view->setDisable(_petLocked);
}

void PetEquipLayer::refreshBag()
{
  if (!_bagBox) {
    const Size size = Director::getInstance()->getWinSize();
    const float bottom =
        SpriteFrameCache::getInstance()->getSpriteFrameByName("ui_banner_package_bottom.png")->getOriginalSize().height;
    _bagBox = BagBox::create(this, 0, 1);
    _bagBox->setPosition(size.width / 2, bottom + _bagBox->getContentSize().height / 2 + 10 +
                                             Director::getInstance()->getSafeAreaRect().origin.y);
    addChild(_bagBox, 1);
    _destroy.attach(this, _bagBox, [this] { onDestroyClicked(); });
    _destroy.setState(kDestroyOff);
  }
  Vector<GoodsData*> bag;
  for (GoodsData* goods : EquipmentManager::getInstance()->getGoodsVec(kBagList)) {
    if (!goods->isWorn()) bag.pushBack(goods);
  }
  _bagBox->setGoodsList(bag);
  refreshBagDisable();
  if (_destroyMode) {
    for (GoodsView* view : _bagBox->getAdapter()) view->setDisable(false);
    markSelectedOnPage();
  }
}

void PetEquipLayer::refreshBagDisable()
{
  for (GoodsView* view : _bagBox->getAdapter()) {
    GoodsData* goods = view->getGoodsData();
    view->setDisable(!(goods->isEquipment() && goods->isPetEquipment() && !_petLocked));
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
      return;
    }
  }
  updateAttributeLabels(battle->getPetData());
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

void PetEquipLayer::onBagBoxPageChanged()
{
  if (!_touchedView || !_touchedView->getGoodsData()->isWorn()) {
    showPetAttributes(nullptr);
    _detailBox->showGoods(nullptr, 0);
    removeSelectEffect();
  }
  markSelectedOnPage();
  refreshBagDisable();
}

void PetEquipLayer::onGoodsStateChanged(GoodsData* goods)
{
  if (!goods) return;
  for (GoodsView* view : _bagBox->getAdapter()) {
    if (view->getGoodsData()->getHaveId() == goods->getHaveId()) {
      view->refreshView();
      return;
    }
  }
}

void PetEquipLayer::showDetail(GoodsData* goods) { _detailBox->showGoods(goods, 0); }
