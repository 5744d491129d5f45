/*
 * Draws one cherub as a head picture and turns touches on it into a callback. init builds the
 * pictures from the cherub's data as it is at that moment, so a later change of level, star or
 * slot needs a new cell. Marks, check box and cover are created up front and merely shown or
 * hidden afterwards. A touch arms the cell, dragging disarms it, and lifting the finger while
 * armed reports the tap.
 */
#include "pets/CherubHeadCell.h"

#include "pets/CherubData.h"
#include "pets/CherubUi.h"

USING_NS_CC;

namespace {
constexpr int kMarkZOrder = 999;
constexpr float kStarGap = 10;
}  // namespace

CherubHeadCell* CherubHeadCell::create(CherubData* cherub, Callback onClick, extension::ScrollView* clip)
{
  return autoreleaseIfInit(new (std::nothrow) CherubHeadCell(),
                           [&](CherubHeadCell* cell) { return cell->init(cherub, std::move(onClick), clip); });
}

// Grades do not map to frame numbers in order: 3 uses frame 6 and anything above uses frame 4. A
// negative grade falls back to the frame of grade 2.
const char* CherubHeadCell::qualityFrame(int quality)
{
  switch (quality) {
    case 0: return "box_quality_1.png";
    case 1: return "box_quality_2.png";
    case 2: return "box_quality_3.png";
    case 3: return "box_quality_6.png";
    default: return quality > 3 ? "box_quality_4.png" : "box_quality_3.png";
  }
}

bool CherubHeadCell::init(CherubData* cherub, Callback onClick, extension::ScrollView* clip)
{
  // A cell without a cherub is refused, so code that holds a finished cell can read its data
  // without a null check.
  if (!Node::init() || !cherub) return false;
  cherubui::loadSheets({"box_quality_sheet.plist", "game_ui_package_equip.plist", "ui_angel_icon.plist"});
  _cherub = cherub;
  _onClick = std::move(onClick);
  _clip = clip;
  setName(kNodeName);
  setContentSize(Size(kSize, kSize));
  setAnchorPoint(Vec2::ZERO);

  Sprite* frame = cherubui::sprite(qualityFrame(cherub->quality));
  frame->setName("quality");
  addChild(frame);
  Sprite* icon = cherubui::sprite(cherub->icon);
  icon->setName("icon");
  addChild(icon);
  const bool chinese = cherubui::isChinese();
  Label* level = cherubui::label("font_title.fnt", cherubui::levelText(cherub->level), chinese ? 0.5f : 0.6f,
                                 cherubui::kWhite);
  level->setName("level");
  level->setAnchorPoint(Vec2(0, 1));
  level->setPosition(-33, 33);
  addChild(level);

  const int stars = cherub->star;
  // Above five, the second star picture takes over and counting starts again: 4 stars draw four of
  // the first kind, 7 stars draw two of the second.
  const int drawn = stars > 5 ? stars - 5 : stars;
  for (int i = 0; i < drawn; ++i) {
    Sprite* star = cherubui::sprite(stars > 5 ? "ui_angel_star_2.png" : "ui_angel_star_1.png");
    star->setName("star");
    star->setPosition(i * kStarGap - (stars - 1) * kStarGap / 2, -25);
    // The z-order falls from left to right, so each star overlaps the next one: three stars get 4,
    // 3 and 2.
    addChild(star, stars - i + 1);
  }

  Sprite* war = cherubui::sprite("ui_icon_angle_gotowar.png");
  war->setName("atWar");
  war->setPosition(kSize / 2 - 15, kSize / 2 - 15);
  war->setVisible(cherub->gotoWar >= 1);
  if (chinese) war->setScale(0.7f);
  addChild(war);

  _mark = cherubui::sprite("ui_angel_checkbox_2.png");
  _mark->setName("mark");
  _mark->setVisible(false);
  addChild(_mark, kMarkZOrder);
  _checkBox = cherubui::sprite("ui_angel_checkbox.png");
  _checkBox->setName("checkBox");
  _checkBox->setVisible(false);
  addChild(_checkBox, kMarkZOrder);
  _cover = cherubui::sprite("ui_angel_checkbox_3.png");
  _cover->setName("notSelectable");
  addChild(_cover, kMarkZOrder);
  // The cover was added visible; this call hides it and sets the flag to match.
  setSelectable(true);

  if (_onClick) {
    auto* listener = EventListenerTouchOneByOne::create();
    // Touches are not swallowed, so a drag that begins on a cell can still reach the list it lies
    // in.
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](Touch* touch, Event*) { return touchBegan(touch); };
    listener->onTouchMoved = [this](Touch* touch, Event*) {
      // Once the finger has moved the tap slop away, the touch counts as a drag. Coming back does
      // not arm the cell again.
      if (touch->getLocation().distance(_touchStart) >= cherubui::kTapSlop) _armed = false;
    };
    listener->onTouchEnded = [this](Touch*, Event*) {
      if (!_armed) return;
      _armed = false;
      cherubui::playSound(cherubui::kTapSound);
      _onClick(this);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
  }
  return true;
}

void CherubHeadCell::setSelectable(bool selectable)
{
  _selectable = selectable;
  _cover->setVisible(!selectable);
}

bool CherubHeadCell::touchBegan(Touch* touch)
{
  _touchStart = touch->getLocation();
  _armed = false;
  if (!getParent() || !isVisible()) return false;
  // The visuals are centred on the origin: the bounding box moved by half the size.
  Rect cell = getBoundingBox();
  // With its anchor at zero, the box runs from the position to 88 beyond it, while the pictures
  // reach 44 to each side. A cell at 100 is moved to cover 56 to 144.
  cell.origin -= Vec2(cell.size.width / 2, cell.size.height / 2);
  const Vec2 point = getParent()->convertToNodeSpace(touch->getLocation());
  Rect visible(Vec2::ZERO, Director::getInstance()->getWinSize());
  // Cells scrolled out of a list still exist and would take taps, so the touch must also lie in
  // the clip's view. That test is in world coordinates, while the cell's own test is in its
  // parent's space.
  if (_clip) {
    visible = Rect(_clip->getParent() ? _clip->getParent()->convertToWorldSpace(_clip->getPosition()) : _clip->getPosition(),
                   _clip->getViewSize());
  }
  if (!cell.containsPoint(point) || !visible.containsPoint(touch->getLocation())) return false;
  _armed = true;
  return true;
}
