/*
 * Builds a bar of share buttons and passes each press on to ShareManager. create() runs init(),
 * which reads the share switch once and lays out the buttons by slot; a later change of the switch
 * does not alter a bar already built. The button tags tie layout, look-up and press handling
 * together.
 */
#include "services/ShareLayer.h"

#include "services/ShareManager.h"

#include "ui/SoundController.h"

USING_NS_CC;

namespace {
constexpr float kVerticalScale = 0.9f;
constexpr float kVerticalSpacing = 78.0f;
constexpr float kHorizontalSpacing = 140.0f;
constexpr float kPressedScale = 1.1f;
}  // namespace

ShareLayer::ShareLayer() { SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet); }

ShareLayer* ShareLayer::create(bool vertical)
{
  auto* layer = new (std::nothrow) ShareLayer();
  if (layer && layer->init(vertical)) {
    layer->autorelease();
    return layer;
  }
  // Reached when init() fails or the allocation returned null; deleting null does nothing.
  delete layer;
  return nullptr;
}

bool ShareLayer::init(bool vertical)
{
  if (!Layer::init()) return false;
  ShareManager* share = ShareManager::getInstance();
  // The reply comes later; this bar uses the switch as it is now.
  share->refreshSwitches();
  const bool switchOn = share->isShareSwitchOn();
  const float w = Director::getInstance()->getWinSize().width;
  const float scale = vertical ? kVerticalScale : 1.0f;
  // Vertical slots 0, 1, 2 sit at y 156, 78, 0. Horizontal ones on a 960-point window sit at x
  // 340, 480, 620. The comment button keeps slot 2 even when it stands alone.
  auto at = [&](int slot) {
    // slot 0 chat app, 1 social network, 2 comment
    return vertical ? Vec2(0.0f, kVerticalSpacing * static_cast<float>(2 - slot))
                    : Vec2(w / 2 + kHorizontalSpacing * static_cast<float>(slot - 1), 0.0f);
  };
  if (switchOn) {
    addButton(kChatButton, "ui_share_btn_weixin.png", scale, at(0));
    addButton(kSocialButton, "ui_share_btn_facebook.png", scale, at(1));
  }
  addButton(kCommentButton, "ui_share_btn_comment.png", scale, at(2));
  return true;
}

void ShareLayer::addButton(int tag, const char* frame, float scale, const Vec2& at)
{
  Sprite* normal = Sprite::createWithSpriteFrameName(frame);
  Sprite* pressed = Sprite::createWithSpriteFrameName(frame);
  if (!normal || !pressed) return;
  // The pressed picture grows about its centre.
  pressed->setScale(kPressedScale);
  const Size size = normal->getContentSize();
  // The menu item anchors its pictures at their lower left corner, so scaling alone would grow up
  // and to the right. A frame 100 points wide becomes 110 and moves 5 left.
  pressed->setPosition(-size.width * (kPressedScale - 1.0f) / 2, -size.height * (kPressedScale - 1.0f) / 2);
  auto* item = MenuItemSprite::create(normal, pressed, [this](Ref* sender) { onShareButton(sender); });
  item->setTag(tag);
  Menu* menu = Menu::create(item, nullptr);
  // The menu carries the tag too: menuOf() searches the layer's direct children, while
  // onShareButton() reads the item's tag.
  menu->setTag(tag);
  menu->setScale(scale);
  menu->setPosition(at);
  addChild(menu);
}

Menu* ShareLayer::menuOf(int tag) const { return dynamic_cast<Menu*>(getChildByTag(tag)); }

void ShareLayer::onShareButton(Ref* item)
{
  auto* pressed = dynamic_cast<MenuItem*>(item);
  if (!pressed) return;
  (void)SoundController::PlaySoundWithType(kClickSound);
  ShareManager* share = ShareManager::getInstance();
  switch (pressed->getTag()) {
    case kChatButton: share->shareGame(ShareManager::kChatApp, 0); break;
    case kSocialButton: share->shareGame(ShareManager::kSocialNetwork, 0); break;
    case kCommentButton: share->commentGame(); break;
    default: break;
  }
}
