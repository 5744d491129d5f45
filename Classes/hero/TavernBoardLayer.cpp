/*
 * Runs the opening and closing of a board screen whose contents a subclass supplies. initBoard
 * places the board above the window, lets showView fill it, then drops it in and sets the ready
 * flag that lets outside taps close the screen. The close callback is held both by the base class
 * and here, because the two ways of closing run separately.
 */
#include "hero/TavernBoardLayer.h"

#include "ui/HelperLayer.h"
#include "ui/ModalFrameLayer.h"
#include "ui/SoundController.h"

USING_NS_CC;

bool TavernBoardLayer::initBoard(std::function<void()> onClose, const std::function<void()>& beforeFirstView)
{
  if (!SlideInUILayer::init()) return false;
  closeCallback = std::move(onClose);
  // The back key slides the (panel-less) screen out and closes it the same way.
  setRemoveOnHide(true);
  setCloseCallback(closeCallback);
  const Size win = Director::getInstance()->getWinSize();
  ModalFrameLayer* frame = ModalFrameLayer::addTo(this, Color4B(0, 0, 0, 150));
  const float bottomMargin = Director::getInstance()->getSafeAreaRect().origin.y;
  board = Sprite::createWithSpriteFrameName("ui_tavern_bg.png");
  const float height = board->getContentSize().height;
  // The board starts just above the window, out of sight.
  board->setPosition(win.width / 2, win.height + height / 2);
  addChild(board);
  if (beforeFirstView) beforeFirstView();
  showView();
  // Until the board has dropped in, no tap can close it.
  frame->closeOnTapOutside([this](const Vec2&) { return !ready; },
                           [this](const Vec2& point) {
                             const Size window = Director::getInstance()->getWinSize();
                             const Rect area(window.width / 2 - 260, window.height / 2 - 441, 520, board->getContentSize().height);
                             return area.containsPoint(board->getParent()->convertToNodeSpace(point));
                           },
                           [this] { close(); });
  // With a window 1136 high and a board 900 high it starts at 1586 and rests at 686 + 127 = 813; a
  // bottom margin above 30 drops the rise and leaves it at 686. The first move overshoots by 10.
  const float target = board->getPositionY() - height + riseFor(bottomMargin);
  board->runAction(Sequence::create(MoveTo::create(0.1f, Vec2(board->getPositionX(), target + 10)),
                                    MoveTo::create(0.05f, Vec2(board->getPositionX(), target)),
                                    CallFunc::create([this] { ready = true; }), nullptr));
  return true;
}

void TavernBoardLayer::addHelpButton(int helpType, const Vec2& at)
{
  const auto image = [] { return Sprite::createWithSpriteFrameName("ui_btn_help.png"); };
  auto* item = MenuItemSprite::create(image(), image(), image(), [helpType](Ref*) {
    SoundController::PlaySoundWithType(140);
    if (Scene* running = Director::getInstance()->getRunningScene()) {
      running->addChild(HelperLayer::create(static_cast<HELPER_LAYER_TYPE>(helpType)), 999);
    }
  });
  Menu* help = Menu::create(item, nullptr);
  help->setPosition(at);
  board->addChild(help, 11);
}

void TavernBoardLayer::close()
{
  // The callback is copied and the screen retained because the callback may itself remove the
  // screen.
  const std::function<void()> after = closeCallback;
  retain();
  if (after) after();
  removeFromParent();
  autorelease();
}
