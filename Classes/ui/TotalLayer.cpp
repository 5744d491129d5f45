/*
 * Builds the summary screen shown when a run ends and takes it down again from its single button.
 * init lays out the pieces and records the layer in the static s_current with an extra reference;
 * clickFunction gives both up. s_current therefore also tells whether the leave steps are still to
 * run. The share bar comes from one factory common to all summaries, so installShareBar has to run
 * before create for the bar to appear.
 */
#include "ui/TotalLayer.h"

#include "ui/GoodsInfoSource.h"
#include "ui/ModalFrameLayer.h"
#include "ui/RewardLayer.h"
#include "ui/SoundController.h"

USING_NS_CC;

TotalLayer* TotalLayer::s_current = nullptr;

namespace {
std::function<cocos2d::Node*()>& shareBar()
{
  static std::function<cocos2d::Node*()> make;
  return make;
}
}  // namespace

void TotalLayer::installShareBar(std::function<cocos2d::Node*()> make) { shareBar() = std::move(make); }

TotalLayer::TotalLayer(int itemGoodsId, const RunRewardInfo& run, const LeaveDungeon& leaveDungeon)
    : _itemGoodsId(itemGoodsId), _run(run), _leaveDungeon(leaveDungeon)
{
  _LAYER_ID = "TotalLayer";
}

TotalLayer* TotalLayer::create(int itemGoodsId, const RunRewardInfo& run, const LeaveDungeon& leaveDungeon)
{
  auto* layer = new (std::nothrow) TotalLayer(itemGoodsId, run, leaveDungeon);
  if (!layer) return nullptr;
  layer->init();
  layer->autorelease();
  return layer;
}

bool TotalLayer::init()
{
  auto* cache = SpriteFrameCache::getInstance();
  for (const char* sheet : {"game_ui_package.plist", "game_ui_package_reward_btn.plist", "game_ui_package_reward.plist"}) {
    cache->addSpriteFramesWithFile(sheet);
  }
  if (!BaseLayer::init()) return false;
  s_current = this;
  // This reference is held beside the parent's, so s_current points at a live layer until
  // clickFunction gives it back.
  retain();

  Director* director = Director::getInstance();
  const Size win = director->getWinSize();
  const Rect safe = director->getSafeAreaRect();
  const float inset = win.height - (safe.origin.y + safe.size.height);

  // Only the return button closes the summary.
  ModalFrameLayer::addTo(this, Color4B(0, 0, 0, 128));
  auto* background = Sprite::createWithSpriteFrameName("ui_reward_bg_reward.png");
  background->setName("SummaryBackground");
  background->setPosition(win.width / 2, win.height * 553 / 1136);
  // Stretches the frame to 960/1136 of the height below the strip over the safe area: on a window
  // 1136 high that is 960 with no strip and about 909 with a strip of 60.
  background->setScaleY((win.height - inset) * 960 / 1136 / background->getContentSize().height);
  addChild(background);
  addChild(RewardLayer::create(1, _run));
  if (shareBar()) {
    if (Node* bar = shareBar()()) {
      bar->setPosition(0, win.height * 243 / 1136);
      addChild(bar);
    }
  }

  auto* normal = Sprite::createWithSpriteFrameName("ui_reward_btn_taptoreturn.png");
  auto* selected = Sprite::createWithSpriteFrameName("ui_reward_btn_taptoreturn.png");
  selected->setScale(1.1f);
  const Size normalSize = normal->getContentSize();
  // Moves the larger image back by half its growth so it swells around the button's centre: at 200
  // wide, (200 - 220) / 2 = -10.
  selected->setPosition((normalSize.width - normalSize.width * 1.1f) / 2, (normalSize.height - normalSize.height * 1.1f) / 2);
  auto* button = MenuItemSprite::create(normal, selected, [this](Ref* sender) { clickFunction(sender); });
  button->setTag(kReturnButtonTag);
  button->setName("TapToReturnButton");
  auto* menu = Menu::create(button, nullptr);
  menu->setName("ReturnMenu");
  menu->setPosition(win.width / 2, win.height * 144 / 1136);
  addChild(menu);

  SoundController::StopBGM();
  SoundController::PlaySoundWithType(137);
  return true;
}

void TotalLayer::clickFunction(Ref* sender)
{
  if (!sender) return;
  SoundController::PlaySoundWithType(140);
  // A further press after the first finds s_current null and stops here, so the item is not
  // consumed and the dungeon not left twice.
  if (!s_current) return;
  if (_itemGoodsId != 0) GoodsInfoSource::getInstance()->useGoods(_itemGoodsId, 1);
  if (_leaveDungeon) _leaveDungeon();
  removeFromParent();
  TotalLayer* current = s_current;
  s_current = nullptr;
  // The reference is dropped through the autorelease pool, not at once, because this method still
  // runs inside a callback of the layer's own button.
  current->autorelease();
}

void TotalLayer::onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event)
{
  log("TotalLayer Key with onKeyReleased %d released, _LAYER_ID : %s ", static_cast<int>(keyCode), _LAYER_ID.c_str());
  // The summary stays on the back key, and the screen beneath does not see it either.
  if (keyCode == EventKeyboard::KeyCode::KEY_BACK && event) event->stopPropagation();
}
