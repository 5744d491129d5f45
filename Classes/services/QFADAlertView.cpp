/*
 * Lays the ad module's notices, prompts and spinner over a parent node, or over the running scene
 * when none is given. Prompts and spinner sit on a cover that keeps touches from the nodes drawn
 * beneath, while a notice has no such cover. Notices and prompts are held by their parent alone;
 * the single spinner is also held by a static pointer with its own reference, which hideHud gives
 * back.
 */
#include "services/QFADAlertView.h"

#include "cocos2d.h"

using namespace cocos2d;

namespace {

constexpr const char* kFont = "font_text_content.fnt";

// Still null when no scene runs, so callers test the result.
Node* orRunning(Node* parent) { return parent ? parent : QFADAlertView::activityViewController(); }

// The spinner on screen, held until it is hidden or replaced.
Node*& shownHud()
{
  static Node* hud = nullptr;
  return hud;
}

LayerColor* swallowingCover(Node* parent, const Color4B& colour)
{
  auto* cover = LayerColor::create(colour);
  auto* swallow = EventListenerTouchOneByOne::create();
  swallow->setSwallowTouches(true);
  // Claiming the touch is what lets the listener swallow it. Its priority follows drawing order,
  // so the prompt's buttons, drawn above the cover, are asked first.
  swallow->onTouchBegan = [](Touch*, Event*) { return true; };
  cover->getEventDispatcher()->addEventListenerWithSceneGraphPriority(swallow, cover);
  parent->addChild(cover, QFADAlertView::kZOrder);
  return cover;
}

}  // namespace

Node* QFADAlertView::activityViewController() { return Director::getInstance()->getRunningScene(); }

void QFADAlertView::showAlter(const std::string& text, float seconds, Node* parent)
{
  // Callable from any thread: the notice is laid on the main thread's next frame.
  if (!parent) {
    // Text and seconds are captured by value because this call returns before the lambda runs; the
    // running scene is looked up only then.
    Director::getInstance()->getScheduler()->performFunctionInCocosThread(
        [text, seconds] { showAlterNow(text, seconds, nullptr); });
    return;
  }
  showAlterNow(text, seconds, parent);
}

void QFADAlertView::showAlterNow(const std::string& text, float seconds, Node* parent)
{
  parent = orRunning(parent);
  if (!parent) return;
  const Size win = Director::getInstance()->getWinSize();
  auto* label = Label::createWithBMFont(kFont, text, TextHAlignment::CENTER);
  // Leaves 20 units beside the text on each side and 12 above and below.
  const Size box(label->getContentSize().width + 40, label->getContentSize().height + 24);
  auto* notice = LayerColor::create(Color4B(48, 48, 48, 230), box.width, box.height);
  notice->setName(kNoticeName);
  // A layer is placed by its lower left corner: a box 200 wide in a window 960 wide starts at 380.
  notice->setPosition((win.width - box.width) / 2, (win.height - box.height) / 2);
  label->setPosition(box.width / 2, box.height / 2);
  notice->addChild(label);
  // Above the covers, so a notice stays visible over a prompt or spinner on the same parent.
  parent->addChild(notice, kZOrder + 2);
  notice->runAction(Sequence::create(DelayTime::create(seconds), RemoveSelf::create(), nullptr));
}

void QFADAlertView::showAlertTitle(const std::string& title, const std::string& message,
                                   const std::vector<QFADAlerActionContent>& actions, Node* parent)
{
  parent = orRunning(parent);
  if (!parent) return;
  const Size win = Director::getInstance()->getWinSize();
  auto* cover = swallowingCover(parent, Color4B(0, 0, 0, 120));
  cover->setName(kAlertName);
  // In a window 480 wide the panel is 440, which keeps 20 units free on each side; from 560 up it
  // stays at 520.
  const Size box(std::min(win.width - 40, 520.0f), 220);
  auto* panel = LayerColor::create(Color4B(245, 245, 245, 255), box.width, box.height);
  panel->setPosition((win.width - box.width) / 2, (win.height - box.height) / 2);
  cover->addChild(panel);
  auto* titleLabel = Label::createWithBMFont(kFont, title, TextHAlignment::CENTER);
  titleLabel->setColor(Color3B(30, 30, 30));
  titleLabel->setPosition(box.width / 2, box.height - 32);
  panel->addChild(titleLabel);
  auto* messageLabel = Label::createWithBMFont(kFont, message, TextHAlignment::CENTER, static_cast<int>(box.width - 40));
  messageLabel->setColor(Color3B(60, 60, 60));
  messageLabel->setPosition(box.width / 2, box.height / 2 + 10);
  panel->addChild(messageLabel);
  auto* menu = Menu::create();
  menu->setPosition(Vec2::ZERO);
  // Two buttons on a 520 panel make three steps, so they stand at about 173 and 347.
  const float step = box.width / static_cast<float>(actions.size() + 1);
  for (size_t i = 0; i < actions.size(); ++i) {
    auto* label = Label::createWithBMFont(kFont, actions[i].title, TextHAlignment::CENTER);
    label->setColor(Color3B(20, 90, 200));
    // Copied for the callback, since the caller's list may be gone when the button is pressed.
    const QFADAlerActionContent content = actions[i];
    auto* item = MenuItemLabel::create(label, [cover, content](Ref*) {
      cover->removeFromParent();
      if (content.alertAction) content.alertAction(content.title);
    });
    item->setName("QFADAlertButton" + std::to_string(i));
    item->setPosition(step * static_cast<float>(i + 1), 36);
    menu->addChild(item);
  }
  panel->addChild(menu);
}

void QFADAlertView::showHud(Node* parent, float hideAfter)
{
  parent = orRunning(parent);
  if (!parent) return;
  // One spinner for the whole module: a new one replaces the one shown, wherever it is, with its
  // own time to go.
  hideHud();
  // Laid out in the parent's own space, so a turned parent is covered as a whole.
  const Size area = parent->getContentSize().equals(Size::ZERO) ? Director::getInstance()->getWinSize() : parent->getContentSize();
  auto* hud = swallowingCover(parent, Color4B(0, 0, 0, 80));
  hud->setName(kHudName);
  hud->setContentSize(area);
  auto* spinner = DrawNode::create();
  for (int i = 0; i < 8; ++i) {
    const float angle = static_cast<float>(i) * static_cast<float>(M_PI) / 4.0f;
    // Runs from 80 to 220 over the eight dots, within a byte; the uneven brightness makes the
    // turning visible.
    const GLubyte level = static_cast<GLubyte>(80 + i * 20);
    spinner->drawDot(Vec2(std::cos(angle) * 22, std::sin(angle) * 22), 5, Color4F(Color4B(level, level, level, 255)));
  }
  spinner->setPosition(area.width / 2, area.height / 2);
  spinner->runAction(RepeatForever::create(RotateBy::create(1.0f, 360)));
  hud->addChild(spinner);
  if (hideAfter > 0) hud->runAction(Sequence::create(DelayTime::create(hideAfter), RemoveSelf::create(), nullptr));
  // The timed removal does not clear the static pointer, so this reference keeps the node valid
  // until hideHud or the next showHud.
  hud->retain();
  shownHud() = hud;
}

void QFADAlertView::hideHud(Node* /*parent*/)
{
  Node*& hud = shownHud();
  if (!hud) return;
  hud->removeFromParent();
  hud->release();
  hud = nullptr;
}

bool QFADAlertView::isHudShown(Node* parent)
{
  const Node* hud = shownHud();
  // After a timed removal the pointer is still set but the node has no parent, which counts as
  // hidden.
  if (!hud || !hud->getParent()) return false;
  return !parent || hud->getParent() == parent;
}
