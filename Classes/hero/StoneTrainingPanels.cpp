/*
 * Builds the framing nodes of the stone screens and places them from the window size and the safe
 * area. Backgrounds, titles and buttons are made here, while the bag and the detail box come from
 * the caller and are only wrapped in a positioned node. Nothing is kept between calls except the
 * small touch flag that the outside-tap listener carries itself.
 */
#include "hero/StoneTrainingPanels.h"

#include "hero/StoneBag.h"
#include "hero/StoneDetailBox.h"
#include "hero/StoneView.h"
#include "ui/HelperLayer.h"
#include "ui/LocalString.h"
#include "ui/SlideInUILayer.h"
#include "ui/SoundController.h"

#include <memory>

USING_NS_CC;

namespace StoneTrainingPanels {

// The action is copied into the menu item, so the caller may pass a temporary. The item handed
// back through the last argument belongs to the menu; null skips it.
Menu* button(const std::string& frame, const std::string& disabledFrame, const Vec2& at, const std::function<void()>& action,
             MenuItemSprite** item)
{
  Sprite* normal = Sprite::createWithSpriteFrameName(frame);
  Sprite* pressed = Sprite::createWithSpriteFrameName(frame);
  pressed->setScale(1.1f);
  // The bounding box includes the scale, so the pressed sprite moves back by half its growth: for
  // a frame 100 wide, (100 - 110) / 2 = -5.
  pressed->setPosition((normal->getContentSize().width - pressed->getBoundingBox().size.width) / 2,
                       (normal->getContentSize().height - pressed->getBoundingBox().size.height) / 2);
  MenuItemSprite* made =
      MenuItemSprite::create(normal, pressed, Sprite::createWithSpriteFrameName(disabledFrame), [action](Ref*) { action(); });
  made->setPosition(at);
  if (item) *item = made;
  Menu* menu = Menu::create(made, nullptr);
  menu->setPosition(Vec2::ZERO);
  return menu;
}

Menu* helpButton(int helpType, const Vec2& at)
{
  return button("ui_btn_help.png", "ui_btn_help.png", at, [helpType] {
    SoundController::PlaySoundWithType(kTapSound);
    if (Scene* running = Director::getInstance()->getRunningScene()) {
      running->addChild(HelperLayer::create(static_cast<HELPER_LAYER_TYPE>(helpType)), kScreenZOrder);
    }
  }, nullptr);
}

Node* makeTop(Sprite** background, Label** title, const std::string& titleId, int helpType)
{
  const Size win = Director::getInstance()->getWinSize();
  Node* node = Node::create();
  node->setContentSize(Size(win.width, kTopHeight));
  node->setAnchorPoint(Vec2(0.5f, 0));
  node->setPosition(win.width / 2, win.height - kTopHeight);
  *background = Sprite::createWithSpriteFrameName("ui_race_training_bg_1.png");
  (*background)->setPosition(win.width / 2, kTopHeight / 2);
  node->addChild(*background);
  *title = Label::createWithBMFont("font_text_content.fnt", LocalString::getLocalString(titleId));
  (*title)->setScale(0.7f);
  (*title)->setColor(Color3B(185, 167, 136));
  (*title)->setPosition(win.width / 2, 232);
  node->addChild(*title, 5);
  // The help button stands on the panel, not on the background the top view rebuilds: it stays.
  Menu* help = helpButton(helpType, Vec2::ZERO);
  // Half the size off the centre gives the background's lower left corner, from which the button's
  // place is measured.
  const Vec2 origin = (*background)->getPosition() - Vec2((*background)->getContentSize() / 2);
  help->setPosition(origin + Vec2((*background)->getContentSize().width / 2 + 235, 236));
  help->setName("StoneHelp");
  node->addChild(help, 10);
  return node;
}

Node* makeBottom(StoneBag* bag)
{
  const Size win = Director::getInstance()->getWinSize();
  const Rect inset = Director::getInstance()->getSafeAreaRect();
  Node* node = Node::create();
  node->setContentSize(Size(bag->getContentSize().width, bag->getContentSize().height + 54 + inset.origin.y));
  node->setAnchorPoint(Vec2(0.5f, 0));
  node->setPosition(win.width * 0.5f, -24);
  // The bag rises by the whole inset, half through the taller node and half through the last term:
  // a bag 400 high with an inset of 34 gives 488 / 2 + 17 = 261, against 227 without one.
  bag->setPosition(node->getContentSize().width / 2, node->getContentSize().height / 2 + inset.origin.y / 2);
  node->addChild(bag);
  return node;
}

Node* makeRight(StoneDetailBox* box)
{
  const Size win = Director::getInstance()->getWinSize();
  const Rect inset = Director::getInstance()->getSafeAreaRect();
  Node* node = Node::create();
  node->setContentSize(box->getContentSize());
  node->setAnchorPoint(Vec2(1, 0));
  node->setPosition(win.width - 10, 330);
  box->setPosition(node->getContentSize().width / 2, node->getContentSize().height / 2 + inset.origin.y);
  node->addChild(box);
  return node;
}

float topPanelLift()
{
  const Size win = Director::getInstance()->getWinSize();
  const Rect inset = Director::getInstance()->getSafeAreaRect();
  // A safe area of height 0 counts as no inset. With a window 1136 high and a safe area from 34 to
  // 1092 the inset is 44, so the lift is 127 - 44 = 83.
  const float topInset = inset.size.height > 0 ? win.height - (inset.origin.y + inset.size.height) : 0;
  return kTopRaise - topInset;
}

void listenForOutsideTap(SlideInUILayer* screen, std::function<void()> close)
{
  // True when the touch began on a panel. Both handlers share it, and it must outlive this
  // function, hence the shared pointer.
  auto began = std::make_shared<bool>(false);
  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [screen, began](Touch* touch, Event*) {
    if (screen->isShown()) *began = screen->isPointInUIs(touch->getLocation());
    return true;
  };
  listener->onTouchEnded = [screen, began, close](Touch* touch, Event*) {
    if (!screen->isShown() || *began || screen->isPointInUIs(touch->getLocation())) return;
    close();
  };
  screen->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, screen);
}

std::string levelText(int level) { return StoneView::levelText(level); }

}  // namespace StoneTrainingPanels
