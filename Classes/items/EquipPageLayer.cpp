/*
 * Builds the shared parts of an equipment page and runs its bag refresh and destroy mode; the page
 * itself supplies the panel, the preview and the greying rules through virtual methods. The first
 * refreshBag creates the grid and the destroy button, and later calls only refill the grid.
 * Whenever the grid's views are rebuilt, greying and destroy marks have to be applied again,
 * because both belong to the views and not to the goods. The destroy button's state decides what a
 * click does: enter the mode, leave it, or discard the choice and then leave it.
 */
#include "items/EquipPageLayer.h"

#include "data/GameSettings.h"
#include "items/BagBox.h"
#include "items/EquipmentData.h"
#include "items/EquipmentManager.h"
#include "items/GoodsView.h"
#include "net/ScreenKind.h"
#include "ui/GuideHooks.h"
#include "ui/SoundController.h"

USING_NS_CC;

namespace {

const Color3B kPlainColour(57, 42, 0);
const Color3B kCurrentHigherColour(125, 26, 0);
const Color3B kCurrentLowerColour(27, 127, 0);

}  // namespace

EquipPageLayer::EquipPageLayer(Style style)
    : _style(std::move(style)), _destroy(_style.prefix + "DestroyButton", kEffectZOrder)
{
}

EquipPageLayer::~EquipPageLayer()
{
  // Both views are held by a manual retain, so each needs its release here.
  if (_touchedView) _touchedView->release();
  if (_lastClickView) _lastClickView->release();
}

Color3B EquipPageLayer::getCompareColor(float current, float shown)
{
  if (current > shown) return kCurrentHigherColour;
  if (current < shown) return kCurrentLowerColour;
  return kPlainColour;
}

float EquipPageLayer::valueScale() { return valueScale(GameSettings::language(), isIPadScreen()); }

float EquipPageLayer::valueScale(int language, bool iPad)
{
  // Languages 5 and 8 get a smaller scale: 0.7 * 0.85 = 0.595 on an iPad screen and 0.7 * 0.8 =
  // 0.56 elsewhere.
  if (language != 5 && language != 8) return 0.7f;
  return 0.7f * (iPad ? 0.85f : 0.8f);
}

Label* EquipPageLayer::makeValueText(const std::string& words, float scale)
{
  Label* label = Label::createWithBMFont("font_text_content.fnt", words, TextHAlignment::LEFT);
  label->setScale(scale);
  label->setColor(kPlainColour);
  return label;
}

void EquipPageLayer::createDropHighlight()
{
  _dropHighlight = Sprite::createWithSpriteFrameName("ui_banner_equipment_highlight.png");
  addChild(_dropHighlight);
}

void EquipPageLayer::placeDropHighlight(const Vec2& position, float scale)
{
  _dropHighlight->setPosition(position);
  _dropHighlight->setScale(scale);
  // It starts hidden; only a drag over the panel shows it.
  _dropHighlight->setVisible(false);
}

void EquipPageLayer::createDetailBox() { createDetailBox(kDetailScale, Vec2(14, 0)); }

void EquipPageLayer::createDetailBox(float scale, const Vec2& inset)
{
  const Size size = Director::getInstance()->getWinSize();
  _detailBox = GoodsDetailBox::create(this, 0);
  _detailBox->setScale(scale);
  // The box is placed by its centre, so half its scaled width comes off the right edge: with a
  // window 1000 wide, a box 400 wide, scale 0.5 and inset 14, x is 1000 - 100 - 14 = 886.
  _detailBox->setPosition(size.width - _detailBox->getContentSize().width * scale / 2 - inset.x,
                          panel()->getPositionY() + inset.y);
  _detailBox->setName(_style.prefix + "DetailBox");
  addChild(_detailBox);
  _detailBox->showGoods(nullptr, 0);
}

void EquipPageLayer::listenToTouches()
{
  auto* touches = EventListenerTouchOneByOne::create();
  // Touches are not swallowed, so the buttons and other nodes under this layer's listener can
  // still react to the same touch.
  touches->setSwallowTouches(false);
  touches->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
  touches->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
  touches->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
  touches->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(touches, this);
}

void EquipPageLayer::onEnterTransitionDidFinish()
{
  Layer::onEnterTransitionDidFinish();
  // The transition callback comes again whenever the layer re-enters the stage; the flag keeps the
  // guide to the first time.
  if (_entered) return;
  _entered = true;
  scheduleOnce([this](float) { showGuides(); }, 0.01f, _style.prefix + "Guide");
}

void EquipPageLayer::showGuides()
{
  // The guide points at the destroy button, which exists only once refreshBag has run.
  if (EquipmentManager::getInstance()->isBagFull() && _destroy.menu()) {
    GuideHooks::showNoviceGuide(kFullBagGuide, convertToWorldSpace(_destroy.menu()->getPosition()));
  }
}

void EquipPageLayer::refreshBag()
{
  if (!_bagBox) {
    const Size size = Director::getInstance()->getWinSize();
    const float bottom =
        SpriteFrameCache::getInstance()->getSpriteFrameByName("ui_banner_package_bottom.png")->getOriginalSize().height;
    _bagBox = BagBox::create(this, 0, 1);
    _bagBox->setPosition(size.width / 2, bottom + _bagBox->getContentSize().height / 2 + _bagLift +
                                             Director::getInstance()->getSafeAreaRect().origin.y);
    addChild(_bagBox, 1);
    // attach must precede setState, which needs the owner and the grid to place the button.
    _destroy.attach(this, _bagBox, [this] { onDestroyClicked(); });
    _destroy.setState(kDestroyOff);
  }
  Vector<GoodsData*> bag;
  for (GoodsData* goods : EquipmentManager::getInstance()->getGoodsVec(kBagList)) {
    if (!goods->isWorn()) bag.pushBack(goods);
  }
  _bagBox->setGoodsList(bag);
  // setGoodsList may leave new views in the grid, so the greying is worked out after it and not
  // before.
  refreshBagDisabled();
  if (_destroyMode) {
    if (_style.enableAllWhenDestroying) {
      for (GoodsView* view : _bagBox->getAdapter()) view->setDisable(false);
    }
    markSelectedOnPage();
  }
}

void EquipPageLayer::onBagBoxPageChanged()
{
  // While the touched view holds a worn goods, its preview and details stay through a page turn,
  // so a worn piece can be carried over to another page. Otherwise the inspected goods may no
  // longer be on show and is cleared.
  if (!_touchedView || !_touchedView->getGoodsData()->isWorn()) {
    previewGoods(nullptr);
    _detailBox->showGoods(nullptr, 0);
    removeSelectEffect();
  }
  markSelectedOnPage();
  refreshBagDisabled();
}

void EquipPageLayer::onGoodsStateChanged(GoodsData* goods)
{
  if (!goods) return;
  for (GoodsView* view : _bagBox->getAdapter()) {
    // Views are matched by have id; a goods on another page has no view here and nothing happens.
    if (view->getGoodsData()->getHaveId() == goods->getHaveId()) {
      view->refreshView();
      return;
    }
  }
}

void EquipPageLayer::saveWorn()
{
  EquipmentManager* goods = EquipmentManager::getInstance();
  // A failed save is only logged: the change in memory stands and the caller carries on.
  if (!goods->saveWornEquipment(goods->getCurrentMode())) {
    cocos2d::log("%s: the worn equipment was not saved", _style.logArea.c_str());
  }
}

void EquipPageLayer::showDetail(GoodsData* goods) { _detailBox->showGoods(goods, 0); }

// --- Destroy mode ---

void EquipPageLayer::onDestroyClicked()
{
  SoundController::PlaySoundWithType(kClickSound);
  switch (_destroy.state()) {
    case kDestroyOff: enterDestroyMode(); break;
    case kDestroyEmpty: exitDestroyMode(); break;
    default: {
      EquipmentManager* manager = EquipmentManager::getInstance();
      // The copy retains the goods, so they can still be read after the manager has removed them,
      // and it stays unchanged whatever happens to the selection meanwhile.
      const Vector<GoodsData*> chosen = _destroy.choice();
      bool wornRemoved = false;
      for (GoodsData* goods : chosen) {
        // The worn flag is gathered before removal, and it alone decides whether the worn set is
        // saved below. One goods that can't be removed is logged and the rest still go.
        wornRemoved = wornRemoved || goods->isWorn();
        if (!manager->removeGoods(goods)) {
          cocos2d::log("%s: goods %d was not destroyed", _style.logArea.c_str(), goods->getHaveId());
        }
      }
      if (!chosen.empty()) {
        if (wornRemoved) saveWorn();
        refreshWorn();
        refreshBag();
      }
      // Leaving the mode comes last and empties the choice, so no destroyed goods stays selected.
      exitDestroyMode();
      break;
    }
  }
}

void EquipPageLayer::enterDestroyMode()
{
  removeSelectEffect();
  _bagBox->showDestroyEffect();
  _destroy.setState(kDestroyEmpty);
  previewGoods(nullptr);
  _detailBox->showGoods(nullptr, 0);
  _detailBox->setClickEnabled(false);
  _destroyMode = true;
  // Every bag icon can be marked, usable or not.
  setViewsDisable(false, 2);
}

void EquipPageLayer::setViewsDisable(bool greyed, int selector)
{
  if (selector == 0 || selector == 1) {
    for (GoodsView* view : panelViews()) {
      // A panel list may hold null entries, which are skipped; grid views are used without a
      // check.
      if (view) view->setDisable(greyed);
    }
  }
  if (selector == 0 || selector == 2) {
    for (GoodsView* view : _bagBox->getAdapter()) view->setDisable(greyed);
  }
}

void EquipPageLayer::exitDestroyMode()
{
  // Puts back the greying that enterDestroyMode lifted from the bag icons.
  refreshBagDisabled();
  _destroyMode = false;
  _destroy.setState(kDestroyOff);
  previewGoods(nullptr);
  _detailBox->showGoods(nullptr, 0);
  _detailBox->setClickEnabled(true);
  _bagBox->removeDestroyEffect();
  // Drops the choice along with the marks, so the next destroy mode starts empty.
  _destroy.clear();
}
