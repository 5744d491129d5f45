/*
 * Shows the bag's blocks as a scrolling grid with drop-down filters for rarity and colour, and
 * turns taps on tiles into placing or selecting. A filter pick is stored through DataController
 * and announced by the refresh event; the node listens for that event and rebuilds the grid in
 * updateView. A tile tap closes open lists, lays the block on the drawing in mosaic mode, or
 * changes the selection, which is reported by select and cancel events. Tiles are made anew at
 * each rebuild, so a tile pointer must not be kept across a refresh.
 */
#include "runeblocks/TetrisBagNode.h"

#include "data/DataController.h"
#include "runeblocks/DrawingManager.h"
#include "runeblocks/RuneFrames.h"
#include "runeblocks/TetrisManager.h"
#include "runeblocks/TetrisView.h"
#include "ui/AUtils.h"
#include "ui/GuideHooks.h"
#include "ui/LabelFit.h"
#include "ui/LocalString.h"
#include "ui/SafeFormat.h"
#include "ui/SoundController.h"

#include <algorithm>

USING_NS_CC;

namespace {

const Color3B kCaptionColour(255, 251, 216);
const Color3B kOptionColour(57, 42, 0);
const Color3B kCountColour(77, 60, 18);

std::string text(const char* id) { return LocalString::getLocalString(id); }

// The text for one rarity is a pattern filled with its number, while the "all" filter has a text
// of its own.
std::string rareText(int filter)
{
  return filter == TetrisManager::kAllRarities ? text("5193158") : SafeFormat::fill(text("5193157"), {std::to_string(filter)});
}

std::string colourText(int filter)
{
  static const char* kIds[] = {"5193160", "5193161", "5193162", "5193163"};
  // Colours 1 to 4 index the table from 0, so colour 2 reads "5193161"; any other value gets the
  // text for no colour filter.
  return filter >= 1 && filter <= 4 ? text(kIds[filter - 1]) : text("5193159");
}

// The rarity caption stands on its select box right of the arrow: a long text shrinks to the room
// there, a short one keeps its scale.
constexpr float kCaptionScale = 0.66f;
constexpr float kCaptionMargin = 5;

// The original size counts the transparent border trimmed in the sheet. A frame not loaded gives
// zero, which makes fitRareCaption leave the caption at its normal scale.
Size frameSize(const char* frame)
{
  SpriteFrame* found = SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
  return found ? found->getOriginalSize() : Size::ZERO;
}

void fitRareCaption(Label* caption)
{
  const Size box = frameSize("ui_runeblock_selectbox_1.png");
  const Size arrow = frameSize("ui_runeblock_selecticon_1.png");
  const Size room(box.width - arrow.width - 2 * kCaptionMargin, box.height);
  // The scale is reset first, since an earlier, longer caption may have left it smaller.
  caption->setScale(kCaptionScale);
  if (room.width > 0 && room.height > 0) LabelFit::shrinkInto(caption, room, kCaptionScale);
}

bool guideFlag(int id) { return UserDefault::getInstance()->getBoolForKey(std::to_string(id).c_str(), false); }

}  // namespace

TetrisBagNode* TetrisBagNode::create(TETRIS_BAG_TYPE type)
{
  auto* node = new (std::nothrow) TetrisBagNode();
  if (node && node->init(type)) {
    node->autorelease();
    return node;
  }
  delete node;
  return nullptr;
}

TetrisBagNode::~TetrisBagNode()
{
  // A custom event listener is registered with the dispatcher and not tied to a node, so it must
  // be removed here; otherwise the next refresh event would call into a destroyed bag.
  if (_refreshListener) Director::getInstance()->getEventDispatcher()->removeEventListener(_refreshListener);
}

// Rows are rounded up: kColumns tiles fill one row, and one more tile gives kColumns / kColumns +
// 1 = 2. The result is never below the view height, so a short or empty bag fills the view
// exactly.
float TetrisBagNode::contentHeight(int tiles)
{
  float height = 8;
  if (tiles > 0) height += kTileStep * static_cast<float>((tiles - 1) / kColumns + 1) + 6;
  return std::max(height, kViewHeight);
}

bool TetrisBagNode::init(TETRIS_BAG_TYPE type)
{
  if (!Node::init()) return false;
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile(runeframes::kSheet);
  // The filters start from the stored choice, so they must be read before updateView asks for the
  // blocks.
  _rareFilter = DataController::getTetrisFilterRareType();
  _colorFilter = DataController::getTetrisFilterColorType();
  setContentSize(Size(506, 287));
  setAnchorPoint(Vec2(0.5f, 0.5f));
  _background = Sprite::createWithSpriteFrameName("ui_runeblock_bg_3.png");
  _background->setPosition(getContentSize() / 2);
  addChild(_background);
  const float h = _background->getContentSize().height;

  Sprite* knapsack = Sprite::createWithSpriteFrameName("ui_runeblock_icon_knapsack.png");
  knapsack->setPosition(knapsack->getContentSize().width / 2 + 3, h + 25);
  _background->addChild(knapsack);
  _countCaption = Label::createWithBMFont("font_text_content.fnt", "");
  _countCaption->setName("TetrisBagCount");
  _countCaption->setColor(kCountColour);
  _countCaption->setScale(0.6f);
  _countCaption->setAnchorPoint(Vec2(0, 0.5f));
  _countCaption->setPosition(45, knapsack->getPositionY());
  _background->addChild(_countCaption);

  // Builds one select box with its list, arrow and caption, and hands the last three back through
  // the reference parameters. The list hangs from 5 points above the box's lower edge and is drawn
  // beneath the box (10 against 11), so its top edge is tucked behind; arrow and caption lie above
  // both at 12.
  const auto selectBox = [this, h](float x, Sprite*& dropDown, Sprite*& arrow, Label*& caption, const char* name,
                                   bool rare) {
    auto* box = MenuItemSprite::create(Sprite::createWithSpriteFrameName("ui_runeblock_selectbox_1.png"),
                                       Sprite::createWithSpriteFrameName("ui_runeblock_selectbox_1.png"),
                                       Sprite::createWithSpriteFrameName("ui_runeblock_selectbox_1.png"),
                                       [this, rare](Ref*) {
                                         SoundController::PlaySoundWithType(runeframes::kClickSound);
                                         // The list is looked up at tap time, because it is
                                         // created only after this callback.
                                         Sprite* list = rare ? _rareDropDown : _colorDropDown;
                                         list->setVisible(!list->isVisible());
                                         rare ? refreshRareArrow() : refreshColorArrow();
                                       });
    box->setName(name);
    Menu* menu = Menu::create(box, nullptr);
    menu->setPosition(x, h + 27);
    _background->addChild(menu, 11);
    const Size boxSize = box->getContentSize();
    dropDown = Sprite::createWithSpriteFrameName("ui_runeblock_selectbox_2.png");
    dropDown->setAnchorPoint(Vec2(0.5f, 1));
    dropDown->setPosition(x, h + 27 - boxSize.height / 2 + 5);
    dropDown->setVisible(false);
    _background->addChild(dropDown, 10);
    arrow = Sprite::createWithSpriteFrameName("ui_runeblock_selecticon_1.png");
    arrow->setPosition(x - boxSize.width / 2 + arrow->getContentSize().width / 2 + 5, h + 27);
    _background->addChild(arrow, 12);
    caption = Label::createWithBMFont("font_title.fnt", "");
    caption->setColor(kCaptionColour);
    caption->setScale(kCaptionScale);
    caption->setPosition(x + arrow->getContentSize().width / 2, h + 27);
    _background->addChild(caption, 12);
  };
  selectBox(215, _rareDropDown, _rareArrow, _rareCaption, "TetrisBagRareBox", true);
  selectBox(413.5f, _colorDropDown, _colorArrow, _colorCaption, "TetrisBagColorBox", false);
  _rareDropDown->setName("TetrisBagRareList");
  _colorDropDown->setName("TetrisBagColorList");
  // This frame only supplies a size for the layout; updateView sets the picture of the chosen
  // colour or hides the swatch.
  _colorSwatch = Sprite::createWithSpriteFrameName("ui_runeblock_block_4_1.png");
  _colorSwatch->setPosition(_colorArrow->getPositionX() + _colorArrow->getContentSize().width / 2 + 10 +
                                _colorSwatch->getContentSize().width / 2,
                            h + 27);
  _background->addChild(_colorSwatch, 12);
  _colorSwatch->setName("TetrisBagColorSwatch");
  _colorCaption->setName("TetrisBagColorCaption");
  _colorCaption->setAnchorPoint(Vec2(0, 0.5f));

  createFilterNode();
  createFilterNode2();
  // The first build needs the lists, arrows, captions and swatch in place, so it comes after all
  // of them.
  updateView(type);

  auto* listener = EventListenerTouchOneByOne::create();
  // Touches are only observed here and pass on to whatever lies below. The menus swallow the
  // touches they take, so a tap on a select box runs its own callback and does not also arrive
  // here.
  listener->setSwallowTouches(false);
  listener->onTouchBegan = [this](Touch* touch, Event*) {
    _touchStart = touch->getLocation();
    _tapArmed = true;
    return true;
  };
  listener->onTouchMoved = [this](Touch* touch, Event*) {
    // Once disarmed, a touch stays so until the next one begins: a drag of 12 points that returns
    // to its start closes nothing.
    if (touch->getLocation().distance(_touchStart) >= runeframes::kTapTravel) _tapArmed = false;
  };
  listener->onTouchEnded = [this](Touch* touch, Event*) {
    if (_tapArmed) closeDropDownsOutside(touch->getLocation());
  };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
  // Rebuilds keep the current bag type, so whoever sends the event need not know it.
  _refreshListener = Director::getInstance()->getEventDispatcher()->addCustomEventListener(
      TetrisManager::kRefreshEvent, [this](EventCustom*) { updateView(_type); });
  return true;
}

// An option is two things at one place: a menu item of opacity 0 that takes the tap, and a scaled
// label that is seen. rowCentre is measured down from the list's top edge. While the list is
// hidden its menus take no touches.
void TetrisBagNode::addOption(Sprite* dropDown, int row, const std::string& caption, float left, float rowCentre,
                              const std::function<void()>& pick)
{
  const float top = dropDown->getContentSize().height;
  auto* item = MenuItemFont::create(caption, [pick](Ref*) { pick(); });
  item->setFontSizeObj(18);
  item->setFontNameObj("font_text_content.fnt");
  item->setColor(kOptionColour);
  item->setOpacity(0);
  item->setName("TetrisBagOption" + std::to_string(row));
  Menu* menu = Menu::create(item, nullptr);
  // The item is centred on the menu's position, so half its width is added to bring its left edge
  // to left. The font must be set before this, as it changes the width.
  menu->setPosition(left + item->getContentSize().width / 2, top - rowCentre);
  dropDown->addChild(menu);
  Label* label = Label::createWithBMFont("font_text_content.fnt", caption);
  label->setColor(kOptionColour);
  label->setScale(0.6f);
  label->setAnchorPoint(Vec2(0, 0.5f));
  label->setPosition(left, top - rowCentre);
  dropDown->addChild(label);
}

void TetrisBagNode::createFilterNode()
{
  const float top = _rareDropDown->getContentSize().height;
  // Row centres run from 25 to 25 + 38 * 6 = 253 below the top, with a divider after each row but
  // the last.
  for (int i = 1; i <= 7; ++i) {
    addOption(_rareDropDown, i, rareText(i), 37, 25 + 38.0f * (i - 1), [this, i] { pickRare(i); });
    if (i < 7) {
      Sprite* line = Sprite::createWithSpriteFrameName("ui_runeblock_line_2.png");
      line->setPosition(_rareDropDown->getContentSize().width / 2, top - 40 - 38.0f * (i - 1));
      _rareDropDown->addChild(line);
    }
  }
}

void TetrisBagNode::createFilterNode2()
{
  const float top = _colorDropDown->getContentSize().height;
  for (int i = 1; i <= 5; ++i) {
    const float centre = 28 + 38.0f * (i - 1);
    if (i <= 4) {
      // The swatch stands 3 points above its option's label.
      Sprite* swatch = Sprite::createWithSpriteFrameName(runeframes::swatchFrame(i));
      swatch->setPosition(37, top - (centre - 3));
      _colorDropDown->addChild(swatch);
    }
    // Rows 1 to 4 start at 52 to leave room for the swatch at 37; the fifth row has no swatch and
    // starts at 20.
    addOption(_colorDropDown, i, colourText(i), i <= 4 ? 52 : 20, centre, [this, i] { pickColor(i); });
    if (i < 5) {
      Sprite* line = Sprite::createWithSpriteFrameName("ui_runeblock_line_2.png");
      line->setPosition(_colorDropDown->getContentSize().width / 2, top - 40 - 38.0f * (i - 1));
      _colorDropDown->addChild(line);
    }
  }
}

// The list is hidden before the event goes out, because the rebuild runs within send and picks the
// arrow picture from the list's visibility. The field is set first too, since updateView filters
// by it.
void TetrisBagNode::pickRare(int value)
{
  _rareFilter = value;
  DataController::setTetrisFilterRareType(value);
  if (_rareDropDown->isVisible()) _rareDropDown->setVisible(false);
  send(TetrisManager::kRefreshEvent);
}

void TetrisBagNode::pickColor(int value)
{
  _colorFilter = value;
  DataController::setTetrisFilterColorType(value);
  if (_colorDropDown->isVisible()) _colorDropDown->setVisible(false);
  send(TetrisManager::kRefreshEvent);
}

void TetrisBagNode::refreshRareArrow()
{
  _rareArrow->setSpriteFrame(_rareDropDown->isVisible() ? "ui_runeblock_selecticon_2.png" : "ui_runeblock_selecticon_1.png");
}

void TetrisBagNode::refreshColorArrow()
{
  _colorArrow->setSpriteFrame(_colorDropDown->isVisible() ? "ui_runeblock_selecticon_2.png"
                                                          : "ui_runeblock_selecticon_1.png");
}

// Brings the captions up to date and replaces the whole grid. The order matters: the scroll offset
// is saved before the old list goes, and tiles are placed only after the content height and sort
// order are known.
void TetrisBagNode::updateView(TETRIS_BAG_TYPE type)
{
  _type = type;
  refreshRareArrow();
  refreshColorArrow();
  _rareCaption->setString(rareText(_rareFilter));
  fitRareCaption(_rareCaption);
  _colorCaption->setString(colourText(_colorFilter));
  // The swatch's left edge is where the colour group begins: without a swatch the caption moves
  // there, otherwise it follows 5 points after the swatch.
  const float swatchLeft = _colorSwatch->getPositionX() - _colorSwatch->getContentSize().width / 2;
  if (_colorFilter == TetrisManager::kAllColours) {
    _colorSwatch->setVisible(false);
    _colorCaption->setPositionX(swatchLeft);
  } else {
    _colorSwatch->setSpriteFrame(runeframes::swatchFrame(_colorFilter));
    _colorSwatch->setVisible(true);
    _colorCaption->setPositionX(_colorSwatch->getPositionX() + _colorSwatch->getContentSize().width / 2 + 5);
  }
  if (_list) {
    _savedOffset = _list->getContentOffset();
    _list->removeFromParent();
  }
  Layer* content = Layer::create();
  content->setContentSize(Size(kViewWidth, kViewHeight));
  _list = extension::ScrollView::create(Size(kViewWidth, kViewHeight), content);
  _list->setName("TetrisBagList");
  _list->setDirection(extension::ScrollView::Direction::VERTICAL);
  _list->setAnchorPoint(Vec2::ZERO);
  _list->setPosition((_background->getContentSize().width - kViewWidth) / 2, 11);
  _list->setDelegate(this);
  _background->addChild(_list);

  _tiles.clear();
  const auto blocks = TetrisManager::getInstance()->getBagTetris(_rareFilter, _colorFilter);
  for (TetrisData* block : blocks) {
    TetrisView* tile = TetrisView::create(block, [this](TetrisView* tapped) { onTileTapped(tapped); }, _list);
    content->addChild(tile);
    _tiles.push_back(tile);
    // Scheduled once, for the first tile. The delay lets this function finish sorting and placing
    // the tiles before the guide reads a position.
    if (_tiles.size() == 1) scheduleOnce(CC_SCHEDULE_SELECTOR(TetrisBagNode::selGuide), 0.05f);
  }
  const float height = contentHeight(static_cast<int>(_tiles.size()));
  content->setContentSize(Size(kViewWidth, height));
  _list->setContentSize(Size(kViewWidth, height));
  if (_tiles.size() > 1) {
    // Rarest first. The sort is stable, so blocks of equal rarity keep the order in which
    // getBagTetris returned them.
    std::stable_sort(_tiles.begin(), _tiles.end(),
                     [](TetrisView* a, TetrisView* b) { return a->getTetrisData()->rare > b->getTetrisData()->rare; });
  }
  // The content's origin is at the bottom, so rows count down from height: tile 0 is at y =
  // height, and tile kColumns is back at x 98, one step lower.
  for (size_t k = 0; k < _tiles.size(); ++k) {
    _tiles[k]->setPosition(98 + kTileStep * static_cast<float>(k % kColumns),
                           height - kTileStep * static_cast<float>(k / kColumns));
  }
  if (height > kViewHeight) {
    // The top of the list is at offset kViewHeight - height, and 0 is the bottom. If the view were
    // 200 high and the content 500, the top would be -300: a saved -250 is restored, while -400,
    // left by a longer list, is out of range and goes to the top. An x of -999 is not restored
    // either.
    if (_savedOffset.y >= kViewHeight - height && _savedOffset.x != -999) {
      _list->setContentOffset(_savedOffset, false);
    } else {
      _list->setContentOffset(Vec2(0, kViewHeight - height), false);
    }
  }
  // The count comes from the manager and not from _tiles, which holds just the blocks matching the
  // filters.
  _countCaption->setString(
      AUtils::formatString("%d/%d", TetrisManager::getInstance()->getBagTetrisCount(), TetrisManager::kBagCapacity));
}

void TetrisBagNode::selGuide(float /*dt*/)
{
  // A refresh between scheduling and this call may have left the bag without tiles.
  if (_tiles.empty()) return;
  // One unset flag among the four is enough to show the step; a flag not yet stored reads as
  // false.
  if (guideFlag(1000082) && guideFlag(1000083) && guideFlag(1000084) && guideFlag(1000085)) return;
  TetrisView* first = _tiles.front();
  const Vec2 point = first->convertToWorldSpace(Vec2::ZERO);
  // The callback captures nothing, so it does not depend on this bag still existing.
  GuideHooks::showGuideStep(kGuideStep, point, [] { send(kGuideEvent); });
}

void TetrisBagNode::closeDropDownsOutside(const Vec2& world)
{
  for (Sprite* list : {_rareDropDown, _colorDropDown}) {
    // The point is moved into the list's own space, where its picture starts at (0, 0). A tap
    // inside an open list, even between options, leaves it open.
    const Vec2 local = list->convertToNodeSpace(world);
    const Rect inside(0, 0, list->getContentSize().width, list->getContentSize().height);
    if (!inside.containsPoint(local) && list->isVisible()) {
      list->setVisible(false);
      list == _rareDropDown ? refreshRareArrow() : refreshColorArrow();
    }
  }
}

void TetrisBagNode::onTileTapped(TetrisView* tile)
{
  if (_rareDropDown->isVisible() || _colorDropDown->isVisible()) {
    // The grid's scroll view keeps its touches from the panel, so the tile's tap closes the lists.
    closeDropDownsOutside(tile->getTouchStart());
    // The tap is spent on the lists even if it closed none, so a tile lying beneath an open list
    // is not picked by accident.
    return;
  }
  if (_type == TETRIS_BAG_TYPE_MOSAIC) {
    // A block that could not be laid changes nothing, so no refresh is sent. A successful one
    // rebuilds the grid and drops the tapped tile, which must not be used after the event.
    if (DrawingManager::getInstance()->placeTetris(tile->getTetrisData(), 0, 0)) send(TetrisManager::kRefreshEvent);
    return;
  }
  selectView(tile);
}

// No separate list of chosen blocks is kept: the selection is read back from the tiles' cancel
// marks. The first pick fixes the rarity, and later picks must match it.
void TetrisBagNode::selectView(TetrisView* tile)
{
  TetrisData* tapped = tile->getTetrisData();
  std::vector<TetrisView*> selected;
  for (TetrisView* view : _tiles) {
    if (view->isCancelVisible()) selected.push_back(view);
  }
  if (selected.empty()) {
    for (TetrisView* view : _tiles) {
      // The tile is found by haveId; tiles of another rarity are made unavailable, and the others
      // of the same rarity stay as they are.
      if (view->getTetrisData()->haveId == tapped->haveId) {
        view->setCancelVisible(true);
        view->setAvailable(false);
        // Listeners run at once, inside this loop over _tiles, so they must not send the refresh
        // event, which clears that vector.
        send(kSelectEvent, view->getTetrisData());
      } else if (view->getTetrisData()->rare != tapped->rare) {
        view->setAvailable(false);
      }
    }
    return;
  }
  if (tapped->rare != selected.front()->getTetrisData()->rare) return;
  if (!tile->isCancelVisible()) {
    // In synthesis a third block is accepted and a fourth tap does nothing; in the other selecting
    // modes the third tap is already ignored.
    const size_t limit = _type == TETRIS_BAG_TYPE_SYNTHESIS ? 3 : 2;
    if (selected.size() >= limit) return;
    tile->setCancelVisible(true);
    tile->setAvailable(false);
    send(kSelectEvent, tapped);
    return;
  }
  // Lifting the last mark also lifts the rarity limit, so every tile becomes available again. With
  // others still marked, only the tapped tile changes.
  if (selected.size() == 1) {
    for (TetrisView* view : _tiles) {
      view->setCancelVisible(false);
      view->setAvailable(true);
    }
  } else {
    tile->setCancelVisible(false);
    tile->setAvailable(true);
  }
  send(kCancelEvent, tapped);
}

// Dispatch is synchronous: the listeners have finished when this returns. The select and cancel
// events carry the block as an untyped pointer, so a listener must cast it to TetrisData.
void TetrisBagNode::send(const char* event, void* data)
{
  Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event, data);
}
