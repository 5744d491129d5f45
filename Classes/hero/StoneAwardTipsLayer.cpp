/*
 * Builds a modal banner with one icon per stone and takes it away again on OK. init first blocks
 * touches and the back key, then lays out title and button, then makes a record and a view for
 * each stone id, placed by iconPosition. The layer keeps the records because the views are built
 * on raw pointers to them.
 */
#include "hero/StoneAwardTipsLayer.h"

#include "hero/AttributeStoneData.h"
#include "hero/StoneView.h"
#include "ui/BackKey.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"

#include <algorithm>
#include <new>

USING_NS_CC;

StoneAwardTipsLayer::StoneAwardTipsLayer()
{
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_racetrain.plist");
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_tips_btn.plist");
}

StoneAwardTipsLayer::~StoneAwardTipsLayer() = default;

StoneAwardTipsLayer* StoneAwardTipsLayer::create(const std::vector<int>& stoneIds)
{
  return autoreleaseIfInit(new (std::nothrow) StoneAwardTipsLayer(),
                           [&stoneIds](StoneAwardTipsLayer* layer) { return layer->init(stoneIds); });
}

Vec2 StoneAwardTipsLayer::iconPosition(size_t index, size_t count, const Size& banner)
{
  const float w = banner.width;
  const float h = banner.height;
  // Centres a short row but never starts further left than a full row of seven. On a banner 616
  // wide, 3 icons start at 220 + 40 = 260; 7 or more start at 44 + 40 = 84.
  const float x0 = std::max((w - (static_cast<float>(count) - 1) * kCell) / 2 + 40, (w - 6 * kCell) / 2 + 40);
  if (count <= kPerRow) return Vec2(x0 + kCell * static_cast<float>(index), h / 2 + 60);
  // With 10 icons, index 8 is column 1 of row 1: x = 84 + 88 = 172 and y = h / 2 + 104 - 88 = h /
  // 2 + 16.
  return Vec2(x0 + kCell * static_cast<float>(index % kPerRow), h / 2 + 104 - kCell * static_cast<float>(index / kPerRow));
}

bool StoneAwardTipsLayer::init(const std::vector<int>& stoneIds)
{
  if (!Layer::init()) return false;
  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  // Claiming each touch is what makes the swallowing work. The button and icons are drawn above
  // the layer and so still get their touches first.
  listener->onTouchBegan = [](Touch*, Event*) { return true; };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
  // Only its OK button closes it; the back key goes no further.
  BackKey::bind(this, nullptr);

  const Size win = Director::getInstance()->getWinSize();
  // The dialog banner's art (the tips banner's tiles and colour) drawn at the size the rows need:
  // two full rows of 88-point icons between the title and the OK button need a height of about
  // 380 and a row of seven about 616 across, more than the 580 x 290 of the other dialogs.
  Sprite* banner = Sprite::createWithSpriteFrameName("ui_stone_award_banner.png");
  banner->setPosition(win.width / 2, win.height / 2);
  addChild(banner);
  const Size size = banner->getContentSize();
  Label* title = Label::createWithBMFont("font_text_content.fnt", LocalString::getLocalString("700067"));
  title->setPosition(size.width / 2, size.height - 70);
  title->setColor(Color3B::WHITE);
  banner->addChild(title);

  Sprite* normal = Sprite::createWithSpriteFrameName("ui_tips_btn_ok.png");
  Sprite* pressed = Sprite::createWithSpriteFrameName("ui_tips_btn_ok.png");
  Sprite* disabled = Sprite::createWithSpriteFrameName("ui_tips_btn_ok.png");
  pressed->setScale(1.1f);
  // The menu item anchors its pictures at the bottom left, so the larger one is moved back by half
  // its growth: for a width of 100, (100 - 110) / 2 = -5.
  pressed->setPosition((normal->getContentSize().width - pressed->getBoundingBox().size.width) / 2,
                       (normal->getContentSize().height - pressed->getBoundingBox().size.height) / 2);
  auto* ok = MenuItemSprite::create(normal, pressed, disabled, [this](Ref*) {
    SoundController::PlaySoundWithType(140);
    removeFromParent();
  });
  ok->setName("StoneAwardOk");
  ok->setPosition(size.width / 2, size.height / 2 - 111);
  Menu* menu = Menu::create(ok, nullptr);
  menu->setPosition(Vec2::ZERO);
  banner->addChild(menu);

  for (size_t i = 0; i < stoneIds.size(); ++i) {
    auto record = std::make_unique<AttributeStoneData>();
    record->initData(stoneIds[i], -1, 0, 1, 0);
    StoneView* view = StoneView::create(record.get(), nullptr, nullptr);
    // Moving the unique_ptr leaves the record at the same address, so the view's pointer stays
    // good.
    shown.push_back(std::move(record));
    if (!view) continue;
    view->addTouchListener();
    // Placed by i, so a stone without a view leaves its place empty.
    view->setPosition(iconPosition(i, stoneIds.size(), size));
    banner->addChild(view);
  }
  return true;
}
