/*
 * Builds a modal panel over the current screen and swaps one page at a time into it. init lays out
 * the dimmer, the panel, the tab buttons and the help button, and calls showTab once the title and
 * buttons it writes to exist. A tab tap goes through selectTab, which stores the number and lets
 * showTab throw away the old page and create the new one. Touches that no child takes reach the
 * layer's own listener, which decides on release whether to close.
 */
#include "runeblocks/TetrisLayer.h"

#include "runeblocks/RuneFrames.h"
#include "runeblocks/TetrisDrawingDetailsNode.h"
#include "runeblocks/TetrisMosaicNode.h"
#include "runeblocks/TetrisSynthesisNode.h"
#include "runeblocks/TetrisTransNode.h"
#include "ui/BackKey.h"
#include "ui/HelperLayer.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"

USING_NS_CC;

namespace {

// The title is a key for LocalString, not text to show. The selected frame serves both the pressed
// and the disabled picture of the button.
struct Tab {
  int number;
  const char* title;
  const char* frame;
  const char* selected;
  float offset;  // from the panel's centre
};
// In tab order; on screen the row reads 1, 2, 4, 3.
const Tab kTabs[] = {{1, "5193151", "ui_runeblock_btn_2.png", "ui_runeblock_btn_2_1.png", -196},
                     {2, "5193152", "ui_runeblock_btn_1.png", "ui_runeblock_btn_1_1.png", -64},
                     {3, "5193153", "ui_runeblock_btn_4.png", "ui_runeblock_btn_4_1.png", 196},
                     {4, "5193154", "ui_runeblock_btn_3.png", "ui_runeblock_btn_3_1.png", 64}};

}  // namespace

// The callback is moved into init, so the caller's copy is used up even when creation fails and
// null comes back.
TetrisLayer* TetrisLayer::create(std::function<void()> onClose)
{
  auto* layer = new (std::nothrow) TetrisLayer();
  if (layer && layer->init(std::move(onClose))) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

// The sheets are loaded in the constructor because init already creates sprites by frame name.
TetrisLayer::TetrisLayer()
{
  // The tips sheet holds the help button.
  for (const char* sheet : {"race_skill.plist", runeframes::kSheet, runeframes::kButtonSheet, "ui_tips.plist"}) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
  }
}

TetrisLayer::~TetrisLayer() = default;

bool TetrisLayer::init(std::function<void()> onClose)
{
  if (!Layer::init()) return false;
  _onClose = std::move(onClose);
  const Size visible = Director::getInstance()->getVisibleSize();
  const Vec2 origin = Director::getInstance()->getVisibleOrigin();
  // The dimmer starts at the layer's 0,0, so it is enlarged by the visible origin on both sides to
  // reach past the visible area.
  addChild(LayerColor::create(Color4B(0, 0, 0, 150), visible.width + origin.x * 2, visible.height + origin.y * 2));
  _panel = Sprite::createWithSpriteFrameName("ui_race_skill_bg_12.png");
  _panel->setName("TetrisPanel");
  _panel->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
  addChild(_panel);
  auto* listener = EventListenerTouchOneByOne::create();
  // Swallowing, together with onTouchBegan returning true, is what makes the screen modal: nodes
  // drawn below get no touch. The buttons and pages are drawn above the layer and so are asked
  // first.
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](Touch* touch, Event*) {
    _tap = true;
    _touchStart = touch->getLocation();
    return true;
  };
  listener->onTouchMoved = [this](Touch* touch, Event*) {
    // Once the finger has travelled too far the touch stays a drag, even if it comes back to where
    // it began.
    if (touch->getLocation().distance(_touchStart) >= runeframes::kTapTravel) _tap = false;
  };
  listener->onTouchEnded = [this](Touch* touch, Event*) {
    const Size size = Director::getInstance()->getVisibleSize();
    const float height = _panel->getContentSize().height;
    // Centred and as high as the panel: with a visible width of 640 it runs from x 60 to x 580. A
    // release inside it keeps the screen open.
    const Rect band(size.width / 2 - kBand / 2, size.height / 2 - height / 2, kBand, height);
    if (band.containsPoint(convertToNodeSpace(touch->getLocation())) || !_tap) return;
    close();
  };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
  // The back key does nothing here; it goes no further either.
  BackKey::bind(this, nullptr);

  const Size panel = _panel->getContentSize();
  Sprite* line = Sprite::createWithSpriteFrameName("ui_runeblock_line.png");
  line->setPosition(panel.width / 2, panel.height - 40);
  _panel->addChild(line);
  _title = Label::createWithBMFont("font_text_content.fnt", "");
  _title->setName("TetrisTitle");
  _title->setColor(Color3B(73, 57, 24));
  _title->setScale(0.9f);
  _title->setPosition(line->getPosition());
  _panel->addChild(_title, 2);
  for (const Tab& tab : kTabs) {
    // Copied so that the handler holds its own tab number.
    const int number = tab.number;
    auto* button = MenuItemSprite::create(Sprite::createWithSpriteFrameName(tab.frame),
                                          Sprite::createWithSpriteFrameName(tab.selected),
                                          Sprite::createWithSpriteFrameName(tab.selected), [this, number](Ref*) {
                                            SoundController::PlaySoundWithType(runeframes::kClickSound);
                                            selectTab(number);
                                          });
    button->setName("TetrisTab" + std::to_string(number));
    Menu* menu = Menu::create(button, nullptr);
    menu->setPosition(panel.width / 2 + tab.offset, 56);
    _panel->addChild(menu, 5);
    // Filed by tab number and not by place on screen, so showTab can find the button again as
    // number - 1.
    _tabs[number - 1] = button;
  }
  // Has to come after the title label and the four buttons, as showTab uses them without a null
  // check.
  showTab();
  auto* help = MenuItemSprite::create(Sprite::createWithSpriteFrameName("ui_btn_help.png"),
                                      Sprite::createWithSpriteFrameName("ui_btn_help.png"),
                                      Sprite::createWithSpriteFrameName("ui_btn_help.png"), [](Ref*) {
                                        SoundController::PlaySoundWithType(runeframes::kClickSound);
                                        Scene* running = Director::getInstance()->getRunningScene();
                                        if (!running) return;
                                        if (auto* helper = HelperLayer::create(static_cast<HELPER_LAYER_TYPE>(kHelpType))) {
                                          // Added to the running scene and not to the panel, so
                                          // the help does not move or close with this screen.
                                          running->addChild(helper, kZOrder);
                                        }
                                      });
  help->setName("TetrisHelp");
  Menu* helpMenu = Menu::create(help, nullptr);
  helpMenu->setPosition(panel.width - 52, panel.height - 45);
  _panel->addChild(helpMenu, 5);
  return true;
}

// The extra reference keeps the layer alive should the callback itself remove it; without it
// removeFromParent could run on a deleted object.
void TetrisLayer::close()
{
  std::function<void()> onClose = _onClose;
  retain();
  if (onClose) onClose();
  removeFromParent();
  release();
}

void TetrisLayer::selectTab(int tab)
{
  _currentTab = tab;
  showTab();
}

// The old page is destroyed, not hidden, so a page loses its view state when the tab changes and
// reads its data afresh when it is opened again.
void TetrisLayer::showTab()
{
  if (_content) {
    _content->removeFromParent();
    _content = nullptr;
  }
  _content = Node::create();
  _content->setName("TetrisContent");
  _content->setPosition((_panel->getContentSize().width - TetrisSlotPage::kPageWidth) / 2, 0);
  _panel->addChild(_content, 3);
  // A number outside 1 to 4 leaves an empty content node, with the title and buttons as they were.
  if (_currentTab < 1 || _currentTab > 4) return;
  for (const Tab& tab : kTabs) {
    if (tab.number == _currentTab) _title->setString(LocalString::getLocalString(tab.title));
    // The current tab is disabled, which shows its selected picture and stops a second tap from
    // rebuilding the same page.
    _tabs[tab.number - 1]->setEnabled(tab.number != _currentTab);
  }
  Node* page = nullptr;
  switch (_currentTab) {
    case 1: page = TetrisMosaicNode::create(); break;
    case 2: page = TetrisSynthesisNode::create(); break;
    case 3: page = TetrisDrawingDetailsNode::create(); break;
    default: page = TetrisTransNode::create(); break;
  }
  if (page) _content->addChild(page);
}
