/*
 * Lets the player pick how many packages of one kind to open and carries that use through. The
 * item effect puts the dialog on the running scene, the slider feeds the chosen amount, and each
 * change redraws the count line. The determine button then branches on the item type: a fixed
 * package is granted here and reported through the callback, while a choice package hands the
 * amount and the same callback to a second dialog. The owned count is read once while the view is
 * built, so the slider range and the later clamping agree.
 */
#include "bag/ToolPackageLayer.h"

#include "bag/BagEquipLayer.h"
#include "bag/ToolPackageGrant.h"
#include "bag/ToolPackageSelectLayer.h"
#include "items/EquipmentManager.h"
#include "items/GoodsView.h"
#include "items/ItemData.h"
#include "items/ItemEffects.h"
#include "state/GameController.h"
#include "ui/BackKey.h"
#include "ui/LocalString.h"
#include "ui/ModalFrameLayer.h"
#include "ui/SharedWidgets.h"
#include "ui/SoundController.h"

USING_NS_CC;

namespace {

const Color3B kDarkColour(57, 42, 4);
const Color3B kScaleColour(105, 84, 49);

Label* makeLabel(const std::string& text, const Color3B& colour, float scale)
{
  Label* label = Label::createWithBMFont("font_text_content.fnt", text, TextHAlignment::LEFT);
  label->setColor(colour);
  label->setScale(scale);
  return label;
}

constexpr int kSecondRefillPack = 93026;  // opening it marks the second refill gift pack as taken

// The dialog of a package of the bag, on the running scene over everything. The use reports
// nothing: the bag follows the update event.
void openFor(ItemData* item, ItemEffects::AimDone done)
{
  Scene* scene = Director::getInstance()->getRunningScene();
  const int goodsId = item->getGoodsId();
  // The id is captured by value, so the callback does not have to touch the item after a grant has
  // used up packages.
  ToolPackageLayer* dialog = scene ? ToolPackageLayer::create(item, [done, goodsId](int opened) {
    // The grant consumed the opened packages in its own transaction.
    if (opened > 0) {
      if (goodsId == kSecondRefillPack) GameController::getInstance()->setIsRefillGiftPackTwo(1);
      Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(BagEquipLayer::kBagUpdateEvent);
    }
    done(std::nullopt);
  })
                                   : nullptr;
  if (!dialog) {
    // With no scene or no dialog the callback can never run, so the use is ended here.
    done(std::nullopt);
    return;
  }
  scene->addChild(dialog, ToolPackageLayer::kZOrder);
}

}  // namespace

void ToolPackageLayer::installItemEffect()
{
  for (int type : {toolpackage::kChoicePackage, toolpackage::kFixedPackage}) {
    ItemEffects::installAimed(type, {[](ItemData*) { return std::string(); }, openFor, true});
  }
}

ToolPackageLayer* ToolPackageLayer::create(GoodsData* item, Callback callback)
{
  auto* layer = new (std::nothrow) ToolPackageLayer();
  if (layer && layer->init(item, std::move(callback))) {
    // Autorelease comes only after init succeeds; a layer that failed has no other owner and is
    // deleted directly below.
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

bool ToolPackageLayer::init(GoodsData* item, Callback callback)
{
  if (!Layer::init() || !item) return false;
  setName("ToolPackageLayer");
  auto* frames = SpriteFrameCache::getInstance();
  // The sheets must be in the cache before the background and button sprites are looked up by
  // frame name.
  for (const char* sheet : {"home_outer_ui.plist", "toolpackage_btn.plist", "general_icon_item.plist", "general_icon_misc.plist",
                            "general_ui_symbol.plist"}) {
    frames->addSpriteFramesWithFile(sheet);
  }
  // Kept without a retain: the item has to outlive the dialog, since the count line and the
  // determine button read it again later.
  _item = item;
  _goodsId = item->getGoodsId();
  _callback = std::move(callback);
  const Size size = Director::getInstance()->getWinSize();
  ModalFrameLayer* frame = ModalFrameLayer::addTo(this, Color4B(0, 0, 0, 150));
  _background = Sprite::createWithSpriteFrameName("ui_outer_build_bg.png");
  _background->setPosition(size.width / 2, size.height / 2);
  addChild(_background);
  const auto close = [this] { closeWithCount(0); };
  frame->closeOnReleaseOutside(ModalFrameLayer::boundsOf(_background), close);
  BackKey::bind(this, close);
  refreshView();
  return true;
}

void ToolPackageLayer::refreshView()
{
  const Size box = _background->getContentSize();
  // The icon shows a fresh copy, so the count and flag set for display do not change the owned
  // item. Without a copy the dialog simply has no icon.
  GoodsData* shown = EquipmentManager::getInstance()->createGoodsData(1, _goodsId, true, false);
  if (shown) {
    // The icon's count is the owned line's count.
    shown->setHaveNumRaw(_item->getHaveNum());
    shown->setGoldPoint(true);
    if (GoodsView* icon = GoodsView::create(shown, nullptr)) {
      icon->setScale(0.9f);
      icon->setPosition(175, box.height - 70);
      icon->registerTouchListener();
      _background->addChild(icon);
    }
  }
  Label* name = makeLabel(_item->getName(), kDarkColour, 0.85f);
  name->setAnchorPoint(Vec2(0, 0.5f));
  name->setPosition(226, box.height - 54);
  _background->addChild(name);
  Label* hint = makeLabel(LocalString::getLocalString("700163"), kDarkColour, 0.85f);
  hint->setPosition(box.width / 2, box.height - 138);
  _background->addChild(hint);

  _chosen = 1;
  _owned = _item->getHaveNum();
  // With nothing owned the range from 1 to 0 would be empty, so no slider is made and the chosen
  // amount stays 1.
  if (_owned > 0) {
    _slider = SharedWidgets::createControlSlider(1, _owned, [this](int value) { setChosenAmount(value); });
    _slider->setPosition(box.width / 2, 200);
    _background->addChild(_slider);
  }
  Label* low = makeLabel("1", kScaleColour, 0.75f);
  low->setAnchorPoint(Vec2(0, 0.5f));
  low->setPosition(122, 165);
  _background->addChild(low);
  Label* high = makeLabel(std::to_string(_owned), kScaleColour, 0.75f);
  high->setAnchorPoint(Vec2(1, 0.5f));
  high->setPosition(444, 162);
  _background->addChild(high);

  auto* determine = MenuItemSprite::create(Sprite::createWithSpriteFrameName("ui_toolpackage_btn_determine_02.png"),
                                           Sprite::createWithSpriteFrameName("ui_toolpackage_btn_determine_02.png"),
                                           Sprite::createWithSpriteFrameName("ui_toolpackage_btn_determine_02.png"),
                                           [this](Ref*) { clickDetermine(); });
  determine->setName("ToolPackageOpen");
  auto* menu = Menu::create(determine, nullptr);
  menu->setPosition(box.width / 2, 75);
  _background->addChild(menu);
  refreshNum();
}

void ToolPackageLayer::setChosenAmount(int amount)
{
  // The upper bound is raised to at least 1 because std::clamp needs low <= high. With 5 owned, 9
  // becomes 5 and 0 becomes 1; with none owned the result is 1.
  _chosen = std::clamp(amount, 1, std::max(1, _owned));
  refreshNum();
}

void ToolPackageLayer::refreshNum()
{
  // The whole line hangs on one node, so a redraw drops the old labels at once. The background
  // must exist by then.
  if (_countLine) _countLine->removeFromParent();
  _countLine = Node::create();
  _countLine->setName("ToolPackageCountLine");
  _background->addChild(_countLine);
  const Size box = _background->getContentSize();
  Label* owned = makeLabel(LocalString::getLocalString("513072") + ":", kDarkColour, 0.75f);
  owned->setAnchorPoint(Vec2(0, 0.5f));
  owned->setPosition(226, box.height - 85);
  _countLine->addChild(owned);
  Label* count = makeLabel(std::to_string(_item->getHaveNum()), kDarkColour, 0.75f);
  count->setAnchorPoint(Vec2(0, 0.5f));
  // The content size ignores the label's scale, hence the factor 0.75 to find where the text
  // really ends.
  count->setPosition(owned->getPositionX() + owned->getContentSize().width * 0.75f + 2, owned->getPositionY());
  _countLine->addChild(count);
  // The amount follows the slider's thumb.
  const int top = std::max(1, _owned);
  // Maps 1..top onto a track 326 wide. With 5 owned and 3 chosen, d is 326 * 2 / 4 = 163 and the
  // label stands at x 282. With a top of 1 the first formula would divide by zero, so the other
  // one puts the label at the right end.
  const float d = top > 1 ? 326.0f * static_cast<float>(_chosen - 1) / static_cast<float>(top - 1)
                          : 326.0f * static_cast<float>(_chosen) / static_cast<float>(top);
  Label* amount = makeLabel(std::to_string(_chosen), kScaleColour, 0.75f);
  amount->setName("ToolPackageAmount");
  amount->setPosition(119 + d, 238);
  _countLine->addChild(amount);
}

void ToolPackageLayer::clickDetermine()
{
  SoundController::PlaySoundWithType(kClickSound);
  const int type = _item->getItemType();
  if (type == toolpackage::kFixedPackage) {
    if (_chosen <= 0 || _item->getRewardValue() == "0") return;
    // The reward list is multiplied before the grant, and the same amount is passed as the number
    // to consume. If the grant is refused the dialog stays open and the callback is not called.
    if (toolpackage::grant(toolpackage::multiplied(_item->getRewardValue(), _chosen), dynamic_cast<ItemData*>(_item), _chosen)
            .granted) {
      closeWithCount(_chosen);
    }
    return;
  }
  if (type != toolpackage::kChoicePackage) return;
  // The dialog gives way to the choice dialog even when that cannot be made: nothing is opened then.
  GoodsData* copy = EquipmentManager::getInstance()->createGoodsData(1, _goodsId, true, false);
  if (!copy) {
    log("tool package: goods %d not found for its choice dialog", _goodsId);
  } else {
    // This count becomes the number of picks the choice dialog asks for.
    if (!copy->isEquipment()) {
      copy->setHaveNumRaw(_chosen);
      copy->setGoldPoint(true);
    }
    // The callback is copied, not called: from here on the choice dialog is the one to report. It
    // also needs the bag's own item, because the copy is only for display.
    if (auto* choice = ToolPackageSelectLayer::create(copy, _callback)) {
      choice->setOpenedPackage(dynamic_cast<ItemData*>(_item));
      if (Scene* scene = Director::getInstance()->getRunningScene()) scene->addChild(choice, kZOrder);
    }
  }
  // Must stay the last statement, as leaving the parent can destroy this layer.
  removeFromParent();
}

void ToolPackageLayer::closeWithCount(int count)
{
  // The callback or the removal may drop the last reference; the extra one keeps the layer and its
  // stored callback alive until both are done.
  retain();
  if (_callback) _callback(count);
  removeFromParent();
  release();
}
