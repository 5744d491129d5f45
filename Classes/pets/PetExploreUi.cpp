/*
 * Builds the shared parts of the expedition screens from nodes the caller passes in. A screen pops
 * its frame in and hands both to closeOutside, whose taps and back key lead to closeScreen. A list
 * is made first, then given its height, then filled; fillDrops does the last two itself, as a
 * repeating action on the host. The callbacks hold plain node pointers, so those nodes must live
 * as long as the actions and listeners that use them.
 */
#include "pets/PetExploreUi.h"

#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "items/GoodsView.h"
#include "state/GameController.h"
#include "ui/LocalString.h"
#include "ui/ModalFrameLayer.h"
#include "ui/TipsLayer.h"
#include "ui/BackKey.h"

#include <algorithm>
#include <cstdlib>

USING_NS_CC;

namespace exploreui {

constexpr float kIconStep = 77.0f;
constexpr float kIconInset = 3.0f + 38.5f;
constexpr float kFillDelay = 0.1f;
constexpr const char* kTimeFailed = "700053";

std::string text(const std::string& id) { return LocalString::getLocalString(id); }

Label* label(const std::string& words, float scale, const Color3B& colour, float lineWidth)
{
  // A positive width wraps the words and aligns them left; with 0 there is no wrapping and they
  // are centred.
  Label* made = Label::createWithBMFont("font_text_content.fnt", words, lineWidth > 0 ? TextHAlignment::LEFT : TextHAlignment::CENTER,
                                        static_cast<int>(lineWidth));
  made->setScale(scale);
  made->setColor(colour);
  return made;
}

void popIn(Node* frame, float seconds)
{
  frame->setScale(0.01f);
  frame->runAction(ScaleTo::create(seconds, 1.0f));
}

void closeScreen(Node* screen, Node* frame)
{
  frame->runAction(Sequence::create(ScaleTo::create(0.2f, 0.0f), CallFunc::create([screen] { screen->removeFromParent(); }), nullptr));
}

void closeOutside(Node* screen, Node* frame, const Color4B& dim, std::function<Rect()> area, std::function<Rect()> endArea,
                  bool backCloses)
{
  ModalFrameLayer* backdrop = ModalFrameLayer::addTo(screen, dim, -1);
  // This must come before the lambdas, which copy the function. Both rectangles are asked for at
  // touch time, so they may follow a frame that moves.
  if (!endArea) endArea = area;
  const auto began = [area](const Vec2& world) { return area().containsPoint(world); };
  const auto ended = [endArea](const Vec2& world) { return endArea().containsPoint(world); };
  backdrop->closeOnTapOutside(began, ended, [screen, frame] { closeScreen(screen, frame); });
  if (backCloses) {
    BackKey::bind(screen, [screen, frame] { closeScreen(screen, frame); });
  } else {
    BackKey::bind(screen, nullptr);
  }
}

Rect centredArea(const Size& frame, float margin, const Size& area)
{
  const Size window = Director::getInstance()->getWinSize();
  // The margin moves the lower left corner only. In a 640x960 window, a 500x600 frame with margin
  // 20 starts at (90, 200), and an area of 460x560 leaves the same border on every side.
  return Rect(window.width / 2 - frame.width / 2 + margin, window.height / 2 - frame.height / 2 + margin, area.width, area.height);
}

List makeList(const Size& viewSize, extension::ScrollViewDelegate* delegate)
{
  List list;
  list.content = Layer::create();
  list.content->setContentSize(viewSize);
  list.view = extension::ScrollView::create(viewSize, list.content);
  list.view->setDirection(extension::ScrollView::Direction::VERTICAL);
  list.view->setDelegate(delegate);
  return list;
}

void setListHeight(const List& list, float height)
{
  const Size view = list.view->getViewSize();
  list.content->setContentSize(Size(view.width, std::max(height, view.height)));
  list.view->setContentSize(list.content->getContentSize());
  // The offset is zero or negative and brings the top into view: a view of 400 over content of
  // 1000 gives -600, while content padded to 400 gives 0.
  list.view->setContentOffset(Vec2(0, view.height - list.content->getContentSize().height));
}

void fillDrops(Node* host, const List& list, const std::string& ids, int columns)
{
  const std::vector<std::string> pieces = GameController::split(ids, ";");
  const int n = static_cast<int>(pieces.size());
  // Rows are rounded up: 7 ids in 3 columns make 3 rows, 231 high. Zero ids are handled apart, as
  // the formula would still give them a row, and columns must not be 0.
  setListHeight(list, n == 0 ? 0 : kIconStep * ((n - 1) / columns + 1));
  if (n == 0) return;
  // The count is shared because it has to outlast each run of the callback, also when the callback
  // is copied.
  auto index = std::make_shared<int>(0);
  auto* fill = RepeatForever::create(Sequence::create(DelayTime::create(kFillDelay), CallFunc::create([host, list, pieces, index, columns] {
    const int i = *index;
    if (i >= static_cast<int>(pieces.size())) {
      // The tag is how the step finds its own action, so a host should carry one filling at a
      // time.
      host->stopActionByTag(0x7e11);
      return;
    }
    GoodsData* goods = EquipmentManager::getInstance()->createGoodsData(1, std::atoi(pieces[i].c_str()), false, false);
    if (!goods) return;
    goods->setGoldPoint(true);
    goods->changeHaveNum(0);
    GoodsView* view = GoodsView::create(goods, list.view);
    if (!view) return;
    const float top = list.content->getContentSize().height;
    // Rows count down from the top while y grows upwards. With 3 columns and height 231, index 4
    // lands at (118.5, 112.5).
    view->setPosition(kIconStep * (i % columns) + kIconInset, top - (kIconStep * (i / columns) + kIconInset));
    view->setName("ExploreDrop" + std::to_string(i));
    list.content->addChild(view);
    view->registerTouchListener();
    *index = i + 1;
  }), nullptr));
  fill->setTag(0x7e11);
  host->runAction(fill);
}

Menu* button(const std::string& frame, const std::string& name, const std::function<void()>& onTap)
{
  Sprite* normal = Sprite::createWithSpriteFrameName(frame);
  Sprite* pressed = Sprite::createWithSpriteFrameName(frame);
  pressed->setScale(1.1f);
  // The pressed picture grows from its lower left corner, so half of the extra tenth is taken
  // back: a width of 100 then spans -5 to 105.
  pressed->setPosition(-normal->getContentSize().width * 0.05f, -normal->getContentSize().height * 0.05f);
  auto* item = MenuItemSprite::create(normal, pressed, [onTap](Ref*) {
    if (onTap) onTap();
  });
  item->setName(name);
  Menu* menu = Menu::create(item, nullptr);
  menu->setName(name + "Menu");
  return menu;
}

void showTimeFailure()
{
  Scene* scene = Director::getInstance()->getRunningScene();
  // This looks among the scene's direct children for the name given below; without that name,
  // repeated failures would stack dialogs.
  if (!scene || scene->getChildByName(kTimeFailedTip)) return;
  TipsLayer* tip = TipsLayer::createSingle(text(kTimeFailed), "", nullptr, "CENTER");
  tip->setName(kTimeFailedTip);
  tip->show();
}

}  // namespace exploreui
