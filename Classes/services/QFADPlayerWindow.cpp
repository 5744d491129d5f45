/*
 * Shows one screen at a time in a node laid over the running scene. Opening adds the node and
 * schedules the screen, present attaches it after the delay, and dismissing undoes whichever stage
 * was reached. A set _winController marks the window as open.
 */
#include "services/QFADPlayerWindow.h"

#include "cocos2d.h"

USING_NS_CC;

namespace {
constexpr const char* kPresentKey = "QFADPlayerWindow.present";
}

QFADPlayerWindow* QFADPlayerWindow::shareInstance()
{
  static QFADPlayerWindow window;
  return &window;
}

bool QFADPlayerWindow::showWindow(Node* screen, unsigned orientationMask)
{
  if (_winController || !screen) return false;
  Scene* scene = Director::getInstance()->getRunningScene();
  if (!scene) return false;
  _mainWindow = scene;
  _window = Node::create();
  _window->setName(kWindowName);
  _window->setContentSize(Director::getInstance()->getWinSize());
  // The open window has the input: touches go no further down.
  auto* swallow = EventListenerTouchOneByOne::create();
  swallow->setSwallowTouches(true);
  swallow->onTouchBegan = [](Touch*, Event*) { return true; };
  _window->getEventDispatcher()->addEventListenerWithSceneGraphPriority(swallow, _window);
  // This reference keeps the pointer valid until close, even if the scene drops the node first.
  _window->retain();
  scene->addChild(_window, kWindowZOrder);
  _winController = QFADPlayerWinController::initWithMask(orientationMask);
  _pending = screen;
  // The screen has no parent until present runs, so it is held here.
  _pending->retain();
  _window->scheduleOnce([this](float) { present(); }, kPresentDelay, kPresentKey);
  return true;
}

void QFADPlayerWindow::present()
{
  if (!_pending || !_window) return;
  _presented = _pending;
  _pending = nullptr;
  _window->addChild(_presented);
  // The window now holds the screen, so the reference taken in showWindow is given back.
  _presented->release();
}

void QFADPlayerWindow::disMissCompletion(const std::function<void()>& completion)
{
  if (!_winController) return;
  _window->unschedule(kPresentKey);
  if (_pending) {
    _pending->release();
    _pending = nullptr;
  }
  if (_presented) {
    _presented->removeFromParent();
    _presented = nullptr;
  }
  // The window still counts as open here, so a showWindow call from the completion returns false.
  if (completion) completion();
  close();
}

void QFADPlayerWindow::close()
{
  _window->removeFromParent();
  _window->release();
  _window = nullptr;
  _winController.reset();
  _mainWindow = nullptr;
}
