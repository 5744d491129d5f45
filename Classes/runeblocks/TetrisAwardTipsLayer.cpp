/*
 * Builds a modal popup that takes every touch, with the gained blocks laid out on a banner by
 * tilePosition. create hands the blocks and title to init, which copies each block before giving
 * the copy to its tile. The copies belong to the layer and go with it when the OK button removes
 * it.
 */
#include "runeblocks/TetrisAwardTipsLayer.h"

#include "runeblocks/RuneFrames.h"
#include "runeblocks/TetrisView.h"
#include "ui/BackKey.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"

#include <algorithm>

USING_NS_CC;

TetrisAwardTipsLayer* TetrisAwardTipsLayer::create(const std::vector<TetrisData*>& blocks, const std::string& title)
{
  auto* layer = new (std::nothrow) TetrisAwardTipsLayer();
  if (layer && layer->init(blocks, title)) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

// One row is centred about a point 40 right of the middle. On a banner 800 wide, 3 blocks start at
// x 352, while 10 blocks start at 176, the start of a full row. Block 7 then opens the second row
// at x 176, 88 lower than the first.
Vec2 TetrisAwardTipsLayer::tilePosition(int i, int n, float bannerWidth, float bannerHeight)
{
  const float fullRowStart = (bannerWidth - (kRowLength - 1) * kSpacing) / 2 + 40;
  const float firstX = std::max((bannerWidth - (n - 1) * kSpacing) / 2 + 40, fullRowStart);
  if (n <= kRowLength) return Vec2(firstX + kSpacing * i, bannerHeight / 2 + 60);
  return Vec2(firstX + kSpacing * (i % kRowLength), bannerHeight / 2 + 104 - kSpacing * (i / kRowLength));
}

bool TetrisAwardTipsLayer::init(std::vector<TetrisData*> blocks, std::string title)
{
  if (!Layer::init()) return false;
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_tips.plist");
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_tips_btn.plist");
  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  // Claiming every touch, with swallowing on, keeps taps from reaching what lies behind the popup.
  listener->onTouchBegan = [](Touch*, Event*) { return true; };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
  // Only its OK button closes it; the back key goes no further.
  BackKey::bind(this, nullptr);

  const Size win = Director::getInstance()->getWinSize();
  Sprite* banner = Sprite::createWithSpriteFrameName("ui_tips_banner.png");
  banner->setName("TetrisAwardBanner");
  banner->setPosition(win.width / 2, win.height / 2);
  addChild(banner);
  const Size size = banner->getContentSize();

  const std::string shownTitle =
      title.empty() ? LocalString::getLocalString(std::to_string(kDefaultTitleText)) : title;
  Label* caption = Label::createWithBMFont("font_text_content.fnt", shownTitle, TextHAlignment::CENTER);
  caption->setName("TetrisAwardTitle");
  caption->setColor(Color3B::WHITE);
  caption->setPosition(size.width / 2, size.height - 70);
  banner->addChild(caption);

  Sprite* normal = Sprite::createWithSpriteFrameName("ui_tips_btn_ok.png");
  Sprite* pressed = Sprite::createWithSpriteFrameName("ui_tips_btn_ok.png");
  Sprite* disabled = Sprite::createWithSpriteFrameName("ui_tips_btn_ok.png");
  pressed->setScale(1.1f);
  // Menu item pictures are anchored at their lower left corner, so growing by 10% needs a shift of
  // 5% to stay centred: a width of 100 spans -5 to 105.
  pressed->setPosition(-normal->getContentSize().width * 0.05f, -normal->getContentSize().height * 0.05f);
  auto* ok = MenuItemSprite::create(normal, pressed, disabled, [this](Ref*) {
    SoundController::PlaySoundWithType(runeframes::kClickSound);
    // This may release the layer, so nothing may use it afterwards.
    removeFromParent();
  });
  ok->setName("TetrisAwardOk");
  ok->setPosition(size.width / 2, size.height / 2 - 111);
  Menu* menu = Menu::create(ok, nullptr);
  menu->setPosition(Vec2::ZERO);
  banner->addChild(menu);

  const int n = static_cast<int>(blocks.size());
  for (int i = 0; i < n; ++i) {
    // A null block is skipped but still counts in n and i, so its place stays empty.
    if (!blocks[i]) continue;
    // Each copy has its own allocation, so the pointer given to a tile stays valid while the
    // vector grows.
    _shown.push_back(std::make_unique<TetrisData>(*blocks[i]));
    TetrisView* tile = TetrisView::create(_shown.back().get(), nullptr, nullptr);
    tile->setScale(kTileScale);
    tile->setPosition(tilePosition(i, n, size.width, size.height));
    tile->setName("TetrisAwardTile");
    banner->addChild(tile);
  }
  return true;
}
