/*
 * Builds a modal gift panel from a Look, which supplies its texts, character, pack and whether the
 * gift can be claimed. The button either opens the shop or sends the claim event; the panel
 * listens for that event itself and answers it by calling grant. Touches are followed from start
 * to end, so only a still tap outside the panel closes it.
 */
#include "shop/GiftOfferPanel.h"

#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "items/GoodsView.h"
#include "shop/IapShopDataManage.h"
#include "shop/ShopPackWidgets.h"
#include "ui/BackKey.h"
#include "ui/FrameButton.h"
#include "ui/IapShopPresenter.h"

#include "cocos2d/spine/SkeletonAnimation.h"
#include "ui/LabelFit.h"

#include <algorithm>

USING_NS_CC;

namespace {

// Places for the reward boxes, two above three; rewards beyond the fifth are not shown.
const Vec2 kBoxes[] = {{296, 280}, {377, 280}, {246, 199}, {327, 199}, {408, 199}};
constexpr float kTapSlop = 10.0f;

}  // namespace

GiftOfferPanel::GiftOfferPanel()
{
  auto* frames = SpriteFrameCache::getInstance();
  for (const char* sheet : {"camp_general_fristpay.plist", "camp_general_fristpay_btn.plist", "general_icon_item.plist",
                            "general_icon_equipment.plist", "general_icon_equipment_2.plist"}) {
    frames->addSpriteFramesWithFile(sheet);
  }
}

GiftOfferPanel::~GiftOfferPanel()
{
  // The listener's callback uses this, so it must not outlive the panel. Only the two sheets
  // belonging to the panel are unloaded; the icon sheets stay in the cache.
  if (_sentRewardListener) Director::getInstance()->getEventDispatcher()->removeEventListener(_sentRewardListener);
  SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("camp_general_fristpay.plist");
  SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("camp_general_fristpay_btn.plist");
}

bool GiftOfferPanel::build(const Look& look)
{
  if (!Layer::init()) return false;
  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = CC_CALLBACK_2(GiftOfferPanel::onTouchBegan, this);
  listener->onTouchMoved = CC_CALLBACK_2(GiftOfferPanel::onTouchMoved, this);
  listener->onTouchEnded = CC_CALLBACK_2(GiftOfferPanel::onTouchEnded, this);
  _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
  // A tap outside, the back key, the buy button or a granted claim closes the panel.
  BackKey::bind(this, [this] { removeFromParent(); });
  const Size win = Director::getInstance()->getWinSize();
  addChild(LayerColor::create(Color4B(0, 0, 0, 150)));
  _bgSprite = Sprite::createWithSpriteFrameName("ui_first_bg.png");
  _bgSprite->setPosition(win.width / 2, win.height / 2);
  _bgSprite->setName("GiftPanel");
  addChild(_bgSprite);
  const Size panel = _bgSprite->getContentSize();
  Sprite* gift = Sprite::createWithSpriteFrameName(look.giftFrame);
  gift->setPosition(panel.width / 2, panel.height - 84);
  _bgSprite->addChild(gift);
  Label* title = ShopPackWidgets::bmLabel("font_title.fnt", look.title);
  title->setScale(0.7f);
  title->setPosition(panel.width / 2, panel.height - 145);
  title->setName("GiftTitle");
  _bgSprite->addChild(title);
  Node* role = spine::SkeletonAnimation::createWithFile(look.roleSkeleton + ".json", look.roleSkeleton + ".atlas", 1.0f);
  if (auto* animation = dynamic_cast<spine::SkeletonAnimation*>(role)) {
    animation->setAnimation(0, "idle", true);
  } else {
    // An empty node stands in when the skeleton cannot be loaded, because the bubble and the
    // speech are attached to the role and need a parent.
    role = Node::create();
  }
  role->setName("GiftRole");
  role->setPosition(101, 14.5f);
  _bgSprite->addChild(role, 2);
  if (look.glow) {
    if (auto* glow = spine::SkeletonAnimation::createWithFile("effect_shouchong_guangxiao.json", "effect_shouchong_guangxiao.atlas", 1.0f)) {
      glow->setAnimation(0, "idle", true);
      glow->setPosition(353, 144);
      glow->setName("GiftGlow");
      _bgSprite->addChild(glow);
    }
  }
  Label* speech = Label::createWithBMFont("font_text_content.fnt", look.speech, TextHAlignment::CENTER);
  speech->setColor(Color3B::BLACK);
  LabelFit::wrapInto(speech, Size(140, 58), 0.7f);
  // The speech stands over the character's head.
  speech->setPosition(23, look.speechY);
  speech->setName("GiftSpeech");
  Sprite* bubble = Sprite::createWithSpriteFrameName("ui_first_speech.png");
  bubble->setPosition(speech->getPosition());
  // Added before the speech so that it is drawn behind the text.
  role->addChild(bubble);
  role->addChild(speech);

  const cocos2d::ValueMap pack = IapShopDataManage::getInstance()->getPackOfType(look.packType);
  const std::string rewards = IapShopDataManage::rewardTextOf(pack);
  size_t start = 0;
  int box = 0;
  // Cuts the reward text at its semicolons, one box for each entry. For "7,2;8,1" the first cut is
  // at 3 and the next search starts at 4; the last entry runs to the end and moves start past the
  // size, which ends the loop. An empty text gives no boxes.
  while (start < rewards.size() && box < static_cast<int>(std::size(kBoxes))) {
    size_t end = rewards.find(';', start);
    if (end == std::string::npos) end = rewards.size();
    const std::string entry = rewards.substr(start, end - start);
    start = end + 1;
    Sprite* frame = Sprite::createWithSpriteFrameName("ui_first_box.png");
    frame->setPosition(kBoxes[box++]);
    _bgSprite->addChild(frame);
    auto* goods = Node::create();
    // Starts from the box centre and goes half a scaled cell left and up, 31.6 and 32.8, plus 3
    // more each way.
    goods->setPosition(frame->getContentSize().width / 2 - 3 - 79.0f / 2 * 0.8f, frame->getContentSize().height / 2 + 3 + 82.0f / 2 * 0.8f);
    ShopPackWidgets::addGoodsGrid(goods, entry, 1, 79 * 0.8f, 82 * 0.8f, 0.8f);
    frame->addChild(goods);
  }
  claimButton = look.claimable;
  MenuItemSprite* button = FrameButton::create(claimButton ? "ui_btn_first_receive.png" : "ui_btn_first_buy.png", [this](Ref*) {
    // The flag is read at the tap, while the button's picture was chosen when the panel was built.
    if (claimButton) {
      sendClaim();
      return;
    }
    IapShopPresenter::openTab(1, nullptr);
    // Comes last because it may destroy the panel and this callback with it.
    removeFromParent();
  });
  button->setName("GiftButton");
  Menu* menu = Menu::createWithItem(button);
  menu->setName("GiftMenu");
  menu->setPosition(334, 5);
  _bgSprite->addChild(menu, 3);
  _claimEvent = look.claimEvent;
  // Any sender of the event starts the claim, not only the button. The name has to be stored
  // first, as sendClaim uses the same member.
  _sentRewardListener = _eventDispatcher->addCustomEventListener(_claimEvent, [this](EventCustom*) { claim(); });
  return true;
}

void GiftOfferPanel::sendClaim() { _eventDispatcher->dispatchCustomEvent(_claimEvent); }

// The extra reference keeps the panel alive until grant answers, even if it is closed meanwhile;
// hence the check for a parent. An implementation of grant has to call back exactly once: without
// a call the panel is never freed, and a second call would release it twice. After a refused grant
// the panel stays open.
void GiftOfferPanel::claim()
{
  retain();
  grant([this](bool granted) {
    if (granted && getParent()) removeFromParent();
    release();
  });
}

// Does nothing; the back key is handled through BackKey::bind in build.
void GiftOfferPanel::onKeyReleased(EventKeyboard::KeyCode, Event*) {}

bool GiftOfferPanel::onPanel(const Vec2& world) const
{
  const Size win = Director::getInstance()->getWinSize();
  const Rect panel(win.width / 2 - 268, win.height / 2 - 296.5f, kPanelWidth, kPanelHeight);
  return panel.containsPoint(convertToNodeSpace(world));
}

// Claims every touch, and as the listener swallows them, nothing beneath the panel reacts while it
// is open.
bool GiftOfferPanel::onTouchBegan(Touch* touch, Event*)
{
  _touchBeganPoint = touch->getLocation();
  _isTouchOutside = !onPanel(_touchBeganPoint);
  return true;
}

void GiftOfferPanel::onTouchMoved(Touch* touch, Event*)
{
  // A finger that strays 10 units or more from its start no longer counts as a tap, even if it
  // returns; 9 units are still accepted.
  if (touch->getLocation().distance(_touchBeganPoint) >= kTapSlop) _isTouchOutside = false;
}

void GiftOfferPanel::onTouchEnded(Touch* touch, Event*)
{
  // Both the start and the end have to lie outside, so a touch sliding off the panel or onto it
  // does not close it.
  if (_isTouchOutside && !onPanel(touch->getLocation())) removeFromParent();
}
