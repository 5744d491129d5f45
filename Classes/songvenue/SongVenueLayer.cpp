/*
 * Builds the venue's three panels and keeps the bar, the speech and the detail box in step. The
 * bar announces a chosen song through a custom event whose user data is the song; the layer stores
 * that pointer and passes it to the detail box. When songs are replaced or the selection layer
 * reports its action, the pointer is dropped and the box emptied. The bar's callback picks a new
 * speech line for its current view type.
 */
#include "songvenue/SongVenueLayer.h"

#include "hero/StoneTrainingPanels.h"
#include "songvenue/SelectSongLayer.h"
#include "songvenue/SongVenueBottomView.h"
#include "songvenue/SongVenueDetailBox.h"
#include "songvenue/SongVenueManager.h"
#include "ui/LocalString.h"

#include <new>

USING_NS_CC;

namespace {

constexpr float kTopHeight = 350;
// The bar rests with its foot this far below the window's, so its buttons clear the edge.
constexpr float kBarDrop = 24;
const Color3B kSpeechColour(42, 28, 11);

}  // namespace

SongVenueLayer::SongVenueLayer()
{
  _LAYER_ID = "SongVenueLayer";
  setName(_LAYER_ID);
  for (const char* sheet : {"ui_racehangup.plist", "ui_btn_racehangup.plist", "general_icon_item.plist", "ui_tips.plist"}) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
  }
  _panelOffset[UIDirection::TOP].y += StoneTrainingPanels::topPanelLift();
  _panelOffset[UIDirection::BOTTOM] = Vec2(0, -kBarDrop);
}

SongVenueLayer::~SongVenueLayer()
{
  // The dispatcher keeps custom listeners independently of the node, and their lambdas capture
  // this, so they have to be removed before the layer is gone.
  if (_detailsListener) getEventDispatcher()->removeEventListener(_detailsListener);
  if (_actionListener) getEventDispatcher()->removeEventListener(_actionListener);
  // The two venue sheets are dropped from the cache here; the icon and tips sheets loaded by the
  // constructor are left in it.
  SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("ui_racehangup.plist");
  SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("ui_btn_racehangup.plist");
}

SongVenueLayer* SongVenueLayer::create()
{
  auto* layer = new (std::nothrow) SongVenueLayer();
  if (layer && layer->init()) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

bool SongVenueLayer::init()
{
  if (!SlideInUILayer::init()) return false;
  setCascadeOpacityEnabled(true);
  StoneTrainingPanels::listenForOutsideTap(this, [this] {
    hide();
    if (_closeCallback) _closeCallback();
  });
  // The user data must be a SongVenueData pointer or null; null empties the detail box. The record
  // still belongs to SongVenueManager.
  _detailsListener = getEventDispatcher()->addCustomEventListener(SongVenueBottomView::kDetailsEvent, [this](EventCustom* event) {
    _selectedSong = static_cast<SongVenueData*>(event->getUserData());
    refreshDetailBox();
  });
  _actionListener = getEventDispatcher()->addCustomEventListener(SelectSongLayer::kActionEvent, [this](EventCustom*) {
    // The selection is cleared before the box is refreshed, because refreshDetailBox shows
    // whatever _selectedSong holds.
    _selectedSong = nullptr;
    refreshBottomView();
    refreshDetailBox();
  });
  return true;
}

void SongVenueLayer::onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event)
{
  cocos2d::log("SongVenueLayer Key with onKeyReleased %d released, _LAYER_ID : %s ", static_cast<int>(keyCode), _LAYER_ID.c_str());
  SlideInUILayer::onKeyReleased(keyCode, event);
}

void SongVenueLayer::show() { SlideInUILayer::show(); }

void SongVenueLayer::hide() { SlideInUILayer::hide(); }

// Creates one panel and stores pointers to its live parts. Those pointers stay null until their
// direction has been built, which is why the refresh methods and showSpeech test them; a direction
// without a panel returns null.
Node* SongVenueLayer::createNodeAtDirection(UIDirection direction)
{
  const Size win = Director::getInstance()->getWinSize();
  if (direction == UIDirection::TOP) {
    Node* node = Node::create();
    node->setContentSize(Size(win.width, kTopHeight));
    node->setAnchorPoint(Vec2(0.5f, 0));
    node->setPosition(win.width / 2, win.height - kTopHeight);
    _speechBubble = Sprite::createWithSpriteFrameName("ui_explore_dialogue_2.png");
    _speechBubble->setPosition(win.width / 2, 99);
    node->addChild(_speechBubble);
    _speechLabel = Label::createWithBMFont("font_text_content.fnt", "");
    _speechLabel->setColor(kSpeechColour);
    _speechLabel->setMaxLineWidth(_speechBubble->getContentSize().width - 100);
    _speechLabel->setAlignment(TextHAlignment::CENTER);
    _speechLabel->setPosition(_speechBubble->getContentSize() / 2);
    _speechLabel->setName("SongSpeech");
    _speechBubble->addChild(_speechLabel);
    return node;
  }
  if (direction == UIDirection::BOTTOM) {
    // The daily refresh runs before the bar is created, so the bar is built from the current
    // songs. It also destroys songs that are not performing, so no pointer to one may be kept
    // across it.
    SongVenueManager::getInstance()->refreshSongs(false);
    _bottomView = SongVenueBottomView::create();
    Node* node = Node::create();
    node->setContentSize(_bottomView->getContentSize());
    node->setAnchorPoint(Vec2(0.5f, 0));
    node->setPosition(win.width / 2, -kBarDrop);
    _bottomView->setPosition(node->getContentSize() / 2);
    node->addChild(_bottomView);
    _bottomView->setCallback([this] { showSpeech(); });
    // The replaced records are already destroyed, so the stored pointer must go before anything
    // reads it.
    _bottomView->setSongsReplacedCallback([this] {
      _selectedSong = nullptr;
      refreshDetailBox();
    });
    // Applies only if the top panel was built first. An idle bar gets its line at once; for the
    // other types the text of id "0" stands until the bar's callback runs.
    if (_speechLabel) {
      if (_bottomView->viewType == SongVenueBottomView::kIdle) {
        showSpeech();
      } else {
        _speechLabel->setString(LocalString::getLocalString("0"));
      }
    }
    return node;
  }
  if (direction == UIDirection::RIGHT) {
    _detailBox = SongVenueDetailBox::create(nullptr);
    Node* node = Node::create();
    node->setContentSize(_detailBox->getContentSize());
    node->setAnchorPoint(Vec2(1, 0));
    node->setPosition(win.width - 10, 330);
    _detailBox->setPosition(node->getContentSize() / 2);
    node->addChild(_detailBox);
    return node;
  }
  return nullptr;
}

// First text id of the host's lines for a view type; 0 marks an unknown type. It pairs with
// speechRangeLast, so both must change together.
int SongVenueLayer::speechRangeFirst(int viewType)
{
  return viewType == 1 ? 5193050 : viewType == 2 ? 5193061 : viewType == 3 ? 5193066 : 0;
}

int SongVenueLayer::speechRangeLast(int viewType)
{
  return viewType == 1 ? 5193060 : viewType == 2 ? 5193065 : viewType == 3 ? 5193070 : 0;
}

void SongVenueLayer::showSpeech()
{
  if (!_speechLabel || !_bottomView) return;
  const int type = _bottomView->viewType;
  const int first = speechRangeFirst(type);
  // Type 2, for example, draws between 5193061 and 5193065. An unknown type skips the draw and
  // uses id 0.
  const int id = first == 0 ? 0 : SongVenueManager::getInstance()->draw(first, speechRangeLast(type));
  _speechLabel->setString(LocalString::getLocalString(std::to_string(id)));
}

void SongVenueLayer::refreshDetailBox()
{
  if (_detailBox) _detailBox->updateView(_selectedSong);
}

void SongVenueLayer::refreshBottomView()
{
  if (_bottomView) _bottomView->updateView();
}
