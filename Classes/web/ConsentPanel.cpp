/*
 * Builds the shared pieces of the consent screens on a layer given by the caller: backdrop first,
 * then the panel, then text and buttons on the panel. The order matters because siblings of equal
 * z are drawn, and offered touches, by the order in which they were added. Both scrolling builders
 * fill a container from y = 0 upwards and leave the final sizing and the opening position to one
 * helper.
 */
#include "web/ConsentPanel.h"

#include "ui/LocalString.h"
#include "web/LazyTextColumn.h"

#include <algorithm>

USING_NS_CC;

namespace consent_panel {

namespace {

constexpr int kLineFontSize = 27;
constexpr float kLineGap = 3;

// Sizes the container to the text (at least the view) and opens the view at its top line; a
// text shorter than the view is moved up to hang from the view's top edge.
void hangFromTop(extension::ScrollView* view, Node* container, float width, float total)
{
  // With a view 400 high, a text of 300 gets a container of 400 and its children move up by 100,
  // while a text of 1000 keeps its height and moves nothing.
  const Size viewSize = view->getViewSize();
  const float height = std::max(total, viewSize.height);
  if (total < height) {
    for (Node* child : container->getChildren()) {
      child->setPositionY(child->getPositionY() + height - total);
    }
  }
  container->setContentSize(Size(width, height));
  view->setContentSize(Size(width, height));
  // Offset 0 would show the container's bottom, as y grows upwards. For 1000 in a view of 400 the
  // offset is -600, which brings the top edge into view; a short text gets 0.
  view->setContentOffset(Vec2(0, viewSize.height - height), false);
}

}  // namespace

void addBackdrop(Layer* layer)
{
  const Size win = Director::getInstance()->getWinSize();
  auto* dim = LayerColor::create(Color4B(0, 0, 0, 128), win.width, win.height);
  layer->addChild(dim);
  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  // Returning true claims the touch, and only a claimed touch is swallowed. The listener is bound
  // to the dim layer, so nodes drawn above it are asked first and it goes away with that layer.
  listener->onTouchBegan = [](Touch*, Event*) { return true; };
  layer->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, dim);
  // The grey layer takes the size of the given layer, which may differ from the window that the
  // dim one covers.
  const Size own = layer->getContentSize();
  layer->addChild(LayerColor::create(Color4B(30, 30, 30, 170), own.width, own.height));
}

EventListenerTouchOneByOne* swallowTouches(Layer* layer)
{
  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [](Touch*, Event*) { return true; };
  layer->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
  // The event dispatcher holds the listener; the returned pointer is good only while it stays
  // registered.
  return listener;
}

Sprite* addPanel(Layer* layer, const char* frame)
{
  Sprite* panel = Sprite::createWithSpriteFrameName(frame);
  panel->setPosition(layer->getContentSize() / 2);
  layer->addChild(panel);
  return panel;
}

void addPrivacyDressing(Sprite* panel, Sprite** upperShade, Sprite** lowerShade)
{
  const Size size = panel->getContentSize();
  *lowerShade = Sprite::createWithSpriteFrameName("ui_announcement_occlusion_under.png");
  (*lowerShade)->setPosition(size.width / 2, 146);
  (*lowerShade)->setName("PrivacyLowerShade");
  // Both shades sit at z 2, above the scroll views that the builders below add at the default z 0,
  // so the text slides under them whichever is added first.
  panel->addChild(*lowerShade, 2);
  *upperShade = Sprite::createWithSpriteFrameName("ui_announcement_occlusion_on1.png");
  (*upperShade)->setPosition(size.width / 2, size.height - 160);
  (*upperShade)->setName("PrivacyUpperShade");
  panel->addChild(*upperShade, 2);
  auto* title = Sprite::createWithSpriteFrameName("ui_announcement_privacy.png");
  title->setPosition(size.width / 2, size.height - 68);
  panel->addChild(title);
}

MenuItemSprite* frameButton(const char* frame, const ccMenuCallback& callback, bool grow)
{
  Sprite* normal = Sprite::createWithSpriteFrameName(frame);
  Sprite* pressed = Sprite::createWithSpriteFrameName(frame);
  // A missing frame gives no button, so callers must check for null before adding it to a menu.
  if (!normal || !pressed) {
    return nullptr;
  }
  if (grow) {
    pressed->setScale(1.1f);
    const Size base = normal->getContentSize();
    const Size grown = pressed->getBoundingBox().size;
    // The menu item places its images by their lower left corner, so the larger one is shifted
    // back by half the growth: a frame 100 wide grows to 110 and moves by -5.
    pressed->setPosition((base.width - grown.width) / 2, (base.height - grown.height) / 2);
  }
  return MenuItemSprite::create(normal, pressed, callback);
}

std::vector<std::string> linesOf(int firstId, int count)
{
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) {
    lines.push_back(LocalString::getLocalString(std::to_string(firstId + i)));
  }
  return lines;
}

extension::ScrollView* addTextColumn(Node* panel, const std::vector<std::string>& lines, const Size& viewSize,
                                     const Vec2& origin, float band, Node* foot, float footX)
{
  auto* container = LazyTextColumn::create(viewSize.height);
  // One label measures every line, so a line draws its own text only when it scrolls into view.
  Label* measure = nullptr;
  // Lines are stacked from the last to the first, each on top of the one before. With a band of 60
  // and two lines of 30, the last line stands at 60, the first at 93, and the total is 126.
  float height = band;
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    Label* label = Label::createWithSystemFont(*line, "", kLineFontSize);
    label->setHorizontalAlignment(TextHAlignment::LEFT);
    label->setMaxLineWidth(viewSize.width);
    label->setColor(kTextColour);
    label->setAnchorPoint(Vec2::ZERO);
    label->setPosition(0, height);
    if (!measure) {
      measure = Label::createWithSystemFont(*line, "", kLineFontSize);
      measure->setHorizontalAlignment(TextHAlignment::LEFT);
      // The measuring label needs the same font size and wrap width as the drawn ones; otherwise
      // the heights would not fit the text and lines would overlap or drift apart.
      measure->setMaxLineWidth(viewSize.width);
    }
    measure->setString(*line);
    const float lineHeight = measure->getContentSize().height;
    container->addLine(label, lineHeight);
    height += lineHeight + kLineGap;
  }
  if (foot) {
    // The foot belongs to the container, so it scrolls with the text and is reached at its end.
    foot->setPosition(footX, band / 2);
    container->addChild(foot);
  }
  auto* view = extension::ScrollView::create(viewSize, container);
  view->setDirection(extension::ScrollView::Direction::VERTICAL);
  view->setPosition(origin);
  panel->addChild(view);
  // Runs last, because it shifts the children already in the container and needs the finished
  // height.
  hangFromTop(view, container, viewSize.width, height);
  return view;
}

extension::ScrollView* addScrolling(Node* panel, Node* content, const Size& viewSize, const Vec2& origin)
{
  auto* container = Layer::create();
  content->setAnchorPoint(Vec2::ZERO);
  content->setPosition(Vec2::ZERO);
  container->addChild(content);
  // The bounding box includes the node's scale, which its plain content size would not.
  const Size box = content->getBoundingBox().size;
  auto* view = extension::ScrollView::create(viewSize, container);
  view->setDirection(extension::ScrollView::Direction::VERTICAL);
  view->setPosition(origin);
  panel->addChild(view);
  hangFromTop(view, container, viewSize.width, box.height);
  return view;
}

}  // namespace consent_panel
