/*
 * Builds the common parts of a gift tile, counts its offer down once a second and asks for a
 * rebuilt tab when time is up. A subclass calls addBackground first, since the countdown and the
 * limit line are placed on that sprite, and sets iconSprite before addLimitLine if the line has to
 * clear the picture. A tap leads to the subclass's details dialog.
 */
#include "shop/GiftTileCell.h"

#include "data/GameSettings.h"
#include "items/EquipmentManager.h"
#include "shop/GiftPackActions.h"
#include "shop/GiftPackPurchase.h"
#include "shop/PurchaseDelivery.h"
#include "shop/ShopPackWidgets.h"

#include <algorithm>

USING_NS_CC;

GiftTileCell::GiftTileCell() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

GiftTileCell::~GiftTileCell() { unschedule(CC_SCHEDULE_SELECTOR(GiftTileCell::updateCountdown)); }

void GiftTileCell::addBackground(const std::string& frame)
{
  background = Sprite::createWithSpriteFrameName(frame);
  addChild(background);
  setContentSize(background->getContentSize());
  background->setPosition(getContentSize().width / 2, getContentSize().height / 2);
  listenOn(background);
}

void GiftTileCell::addCountdown(int seconds, float y, float scale)
{
  countdownSeconds = seconds;
  countdownLabel = ShopPackWidgets::bmLabel("font_text_content.fnt", getCountdownText());
  countdownLabel->setPosition(background->getContentSize().width / 2, y);
  countdownLabel->setColor(Color3B(242, 10, 10));
  countdownLabel->setScale(scale);
  background->addChild(countdownLabel);
  schedule(CC_SCHEDULE_SELECTOR(GiftTileCell::updateCountdown), 1.0f);
}

void GiftTileCell::addLimitLine(int remaining, float y)
{
  char line[128];
  std::snprintf(line, sizeof line, ShopPackWidgets::text(ShopPackWidgets::kRemainingText).c_str(), remaining);
  Label* label = ShopPackWidgets::bmLabel("font_text_content.fnt", line);
  label->setName("packLimit");
  label->setColor(Color3B(242, 10, 10));
  label->setScale(0.6f);
  // Red words on the pack's picture do not read: the line stands just above the picture.
  if (iconSprite) {
    const float iconTop = iconSprite->getPositionY() + iconSprite->getContentSize().height * iconSprite->getScaleY() / 2;
    // With y = 200, an icon top at 210 and a label 20 high at scale 0.6, the line needs 210 + 6 +
    // 1 = 217, so it moves up to 217. A y that is already higher stays.
    y = std::max(y, iconTop + label->getContentSize().height * label->getScaleY() / 2 + kLimitGap);
  }
  label->setPosition(background->getContentSize().width / 2, y);
  background->addChild(label);
}

std::string GiftTileCell::getCountdownText() const { return ShopPackWidgets::tileCountdownText(countdownSeconds); }

void GiftTileCell::updateCountdown(float)
{
  --countdownSeconds;
  // Zero is still shown for a second: a tile started at 2 shows 1, then 0, and asks for the
  // rebuild on the third tick.
  if (countdownSeconds < 0) {
    // Asked again each second until the rebuilt tab replaces this tile.
    GiftPackActions::dispatch(PurchaseDelivery::kRefreshLayerEvent);
    return;
  }
  if (countdownLabel) countdownLabel->setString(getCountdownText());
}

void GiftTileCell::pressed(bool down)
{
  // A release puts the icon back to 1.0, so that has to be its resting scale.
  if (iconSprite) iconSprite->setScale(down ? 1.1f : 1.0f);
}

void GiftTileCell::tap()
{
  if (EquipmentManager::inDungeon()) {
    GiftPackActions::tell(GiftPackPurchase::kInDungeonText);
    return;
  }
  openDetails();
}
