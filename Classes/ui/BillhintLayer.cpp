/*
 * Builds a menu button, a badge and a count label, and shows or hides the three together by the
 * number of pending restores. That number comes from a counter function shared by all instances
 * and asked anew once a second, so the button follows changes without being told. A tap opens a
 * confirmation dialog, which runs the callback given at creation.
 */
#include "ui/BillhintLayer.h"

#include "ui/LocalString.h"
#include "ui/TipsLayer.h"

USING_NS_CC;

namespace {
BillhintLayer::RestoreCounter& installedCounter()
{
  // A local static is built on first use, so a counter can also be installed during another file's
  // static initialisation.
  static BillhintLayer::RestoreCounter counter;
  return counter;
}
}  // namespace

void BillhintLayer::setRestoreCounter(const RestoreCounter& counter) { installedCounter() = counter; }

int BillhintLayer::restoreCount() { return installedCounter() ? installedCounter()() : 0; }

BillhintLayer* BillhintLayer::create(const Callback& callback)
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) BillhintLayer(), [&](BillhintLayer* object) { return object->init(callback); });
}

bool BillhintLayer::init(const Callback& callback)
{
  if (!Layer::init()) return false;
  _callback = callback;
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("general_ui_btn_billhint.plist");
  Director* director = Director::getInstance();
  const Vec2 anchor(director->getWinSize().width - 20, 300 + director->getVisibleOrigin().y);

  auto* normal = Sprite::createWithSpriteFrameName("btn_billhint.png");
  auto* selected = Sprite::createWithSpriteFrameName("btn_billhint.png");
  selected->setScale(1.1f);
  const Size normalSize = normal->getContentSize();
  // Shifts the enlarged picture so that it grows about its centre: a width of 100 becomes 110 and
  // starts at -5.
  selected->setPosition((normalSize.width - normalSize.width * 1.1f) / 2, (normalSize.height - normalSize.height * 1.1f) / 2);
  auto* item = MenuItemSprite::create(normal, selected, [this](Ref* sender) { pacakageClick(sender); });
  _menu = Menu::create(item, nullptr);
  _menu->setPosition(anchor.x - normalSize.width / 2, anchor.y);
  addChild(_menu);

  _badge = Sprite::createWithSpriteFrameName("btn_billhint_number.png");
  const Size badgeSize = _badge->getContentSize();
  _badge->setPosition(anchor.x - badgeSize.width / 2, anchor.y + normalSize.height / 2 - badgeSize.height / 2 + 5);
  addChild(_badge);

  _countLabel = Label::createWithBMFont("font_itemnumber.fnt", std::to_string(restoreCount()), TextHAlignment::CENTER);
  _countLabel->setPosition(_badge->getPosition() + Vec2(4, 0));
  addChild(_countLabel);

  schedule([this](float) { refresh(); }, 1.f, "onesecondrun");
  // The timer first fires after a second; this call sets the right visibility before then.
  refresh();
  return true;
}

void BillhintLayer::refresh()
{
  const int count = restoreCount();
  const bool visible = count >= 1;
  _menu->setVisible(visible);
  _badge->setVisible(visible);
  _countLabel->setVisible(visible);
  if (visible) _countLabel->setString(std::to_string(count));
}

void BillhintLayer::pacakageClick(Ref* /*sender*/)
{
  // The dialog captures a copy and not this, so its handler works even after the layer is gone.
  Callback callback = _callback;
  auto* dialog = TipsLayer::createNormal(
      LocalString::getLocalString("700083"), "",
      [callback]() {
        if (callback) callback();
      },
      nullptr, "CENTER");
  if (dialog) dialog->show();
}
