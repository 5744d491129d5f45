/*
 * Assembles the mosaic page: a board panel with a drawing selector, attribute rows, colour counts
 * and the puzzle, and the block bag below it. showView creates the nodes once, and refreshView
 * later refills their texts and pictures from the equipped drawing. The puzzle is the exception
 * and is rebuilt by createPuzzleNode at each change. Choosing a drawing or changing blocks sends
 * TetrisManager's refresh event, which the page listens to for both steps. Which drawing page is
 * active is kept in DrawingManager and not here, so code that switches it must rebuild and refill
 * afterwards.
 */
#include "runeblocks/TetrisMosaicNode.h"

#include "battle/VornBuffManager.h"
#include "runeblocks/DrawingManager.h"
#include "runeblocks/RuneBubble.h"
#include "runeblocks/RuneFrames.h"
#include "runeblocks/TetrisBagNode.h"
#include "runeblocks/TetrisManager.h"
#include "runeblocks/TetrisPuzzleNode.h"
#include "runeblocks/TetrisTalentLayer.h"
#include "ui/AUtils.h"
#include "ui/GuideHooks.h"
#include "ui/LocalString.h"
#include "ui/SafeFormat.h"
#include "ui/SoundController.h"

#include <algorithm>
#include <cstdlib>

USING_NS_CC;

namespace {

const Color3B kLight(255, 251, 216);
const Color3B kDark(57, 42, 0);
constexpr float kPageWidth = 583.0f;
constexpr float kPageHeight = 835.0f;
constexpr float kRowTop = 95.0f;
constexpr float kRowStep = 33.0f;

DrawingManager* drawings() { return DrawingManager::getInstance(); }

// Read from UserDefault with the number as its key; a flag that was never stored counts as not
// set.
bool guideFlag(int id) { return UserDefault::getInstance()->getBoolForKey(std::to_string(id).c_str(), false); }

// The point is in the board panel's coordinates; runGuide turns it into world coordinates.
struct GuideStep {
  int id;
  Vec2 point;
};
const GuideStep kGuideSteps[] = {{1000083, Vec2(110, 180)}, {1000084, Vec2(70, 55)}, {1000085, Vec2(167, 50)}};

}  // namespace

TetrisMosaicNode* TetrisMosaicNode::create()
{
  auto* node = new (std::nothrow) TetrisMosaicNode();
  if (node && node->init()) {
    node->autorelease();
    return node;
  }
  delete node;
  return nullptr;
}

// The drawing page is shared state in DrawingManager, so it is put back to the ordinary one before
// init reads the equipped drawing. The frame sheet is also needed before init creates its first
// sprite.
TetrisMosaicNode::TetrisMosaicNode()
{
  drawings()->setDrawingType(DrawingManager::kOrdinaryPage);
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile(runeframes::kSheet);
}

// Custom event listeners are not tied to a node in cocos2d. Left registered, their lambdas would
// run with a destroyed this at the next event. The touch listener belongs to the node and goes
// with it.
TetrisMosaicNode::~TetrisMosaicNode()
{
  EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
  if (_refreshListener) dispatcher->removeEventListener(_refreshListener);
  if (_guideListener) dispatcher->removeEventListener(_guideListener);
}

bool TetrisMosaicNode::init()
{
  if (!Node::init()) return false;
  setContentSize(Size(kPageWidth, kPageHeight));
  setAnchorPoint(Vec2::ZERO);
  // Read once; it decides whether the two page tabs are built, so a race change needs a new node.
  _raceId = DrawingManager::raceInUse();
  _panel = Sprite::createWithSpriteFrameName("ui_runeblock_bg_1.png");
  _panel->setName("TetrisMosaicPanel");
  // Puts the panel's top edge 75 below the page's top: a panel 400 high gets its centre at 835 -
  // 75 - 200 = 560.
  _panel->setPosition(kPageWidth / 2, kPageHeight - 75 - _panel->getContentSize().height / 2);
  addChild(_panel, 2);
  showView();
  return true;
}

Label* TetrisMosaicNode::makeLabel(const char* font, const std::string& text, float scale)
{
  Label* label = Label::createWithBMFont(font, text);
  label->setScale(scale);
  return label;
}

// Meant to run once, after _panel exists. The nodes come first, then refreshView fills them, and
// the event listeners are registered last, so no event can reach a half-built page.
void TetrisMosaicNode::showView()
{
  const Size panel = _panel->getContentSize();
  _selectBox = MenuItemSprite::create(Sprite::createWithSpriteFrameName("ui_runeblock_selectbox_1.png"),
                                      Sprite::createWithSpriteFrameName("ui_runeblock_selectbox_1.png"),
                                      Sprite::createWithSpriteFrameName("ui_runeblock_selectbox_1.png"), [this](Ref*) {
                                        // The drop-down belongs to the ordinary page only; on the
                                        // race page the box ignores taps, and refreshSelectIcon
                                        // hides its arrow.
                                        if (drawings()->getDrawingType() != DrawingManager::kOrdinaryPage) return;
                                        SoundController::PlaySoundWithType(runeframes::kClickSound);
                                        _dropDown->setVisible(!_dropDown->isVisible());
                                        refreshSelectIcon();
                                      });
  _selectBox->setName("TetrisMosaicSelectBox");
  const Size box = _selectBox->getContentSize();
  Menu* boxMenu = Menu::create(_selectBox, nullptr);
  boxMenu->setPosition(box.width / 2 + 12, panel.height - box.height / 2 - 8);
  _panel->addChild(boxMenu, 3);
  _dropDown = Sprite::createWithSpriteFrameName("ui_runeblock_selectbox_2.png");
  _dropDown->setName("TetrisMosaicDropDown");
  // Anchored at its top edge, so the list hangs down from the box and overlaps it by 2 points.
  _dropDown->setAnchorPoint(Vec2(0.5f, 1));
  _dropDown->setPosition(boxMenu->getPositionX(), boxMenu->getPositionY() - box.height / 2 + 2);
  _dropDown->setVisible(false);
  _panel->addChild(_dropDown, 10);
  _title = makeLabel("font_title.fnt", "", 0.66f);
  _title->setName("TetrisMosaicTitle");
  _title->setColor(Color3B(255, 251, 216));
  _title->setPosition(130, boxMenu->getPositionY());
  _panel->addChild(_title, 4);
  _selectIcon = Sprite::createWithSpriteFrameName("ui_runeblock_selecticon_1.png");
  _selectIcon->setPosition(boxMenu->getPositionX() - box.width / 2 + _selectIcon->getContentSize().width / 2 + 5,
                           boxMenu->getPositionY());
  _panel->addChild(_selectIcon, 4);

  auto* listener = EventListenerTouchOneByOne::create();
  // Only watches: the touch goes on to whatever lies below. Menus on the panel swallow the touches
  // they take, so the tap that opens the list does not arrive here as well and close it again.
  listener->setSwallowTouches(false);
  listener->onTouchBegan = [this](Touch* touch, Event*) {
    _tap = true;
    _touchStart = touch->getLocation();
    for (int row = 0; row < kRows; ++row) {
      Sprite* icon = _attributeIcons[row];
      // Rows without a buff have no icon, so empty entries are normal here.
      if (!icon) continue;
      const Vec2 local = icon->convertToNodeSpace(touch->getLocation());
      if (Rect(0, 0, icon->getContentSize().width, icon->getContentSize().height).containsPoint(local)) {
        // The bubble shows while the finger is down and goes on release. Its position is converted
        // to panel coordinates because the panel is its parent.
        showBubble(_panel->convertToNodeSpace(touch->getLocation()), _descriptions[row]);
        break;
      }
    }
    // Accepted even when no icon was hit, as the release is needed to close the drop-down.
    return true;
  };
  listener->onTouchMoved = [this](Touch* touch, Event*) {
    if (touch->getLocation().distance(_touchStart) >= runeframes::kTapTravel) _tap = false;
  };
  listener->onTouchEnded = [this](Touch* touch, Event*) {
    const Vec2 local = _dropDown->convertToNodeSpace(touch->getLocation());
    const bool inList = Rect(0, 0, _dropDown->getContentSize().width, _dropDown->getContentSize().height).containsPoint(local);
    // A tap beside the list closes it, while a drag leaves it open.
    if (!inList && _tap) {
      if (_dropDown->isVisible()) _dropDown->setVisible(false);
      refreshSelectIcon();
    }
    removeBubble();
  };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);

  // The list needs _dropDown, and refreshView needs the labels from createAttributeView, so it
  // runs after the create calls.
  createMapList();
  createAttributeView();
  createPuzzleNode();
  createBagNode();
  refreshView();
  EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
  // The bag and the drop-down list are not rebuilt here; the list is renewed by the entry that was
  // tapped.
  _refreshListener = dispatcher->addCustomEventListener(TetrisManager::kRefreshEvent, [this](EventCustom*) {
    createPuzzleNode();
    refreshView();
  });
  _guideListener = dispatcher->addCustomEventListener(TetrisBagNode::kGuideEvent, [this](EventCustom*) {
    // The event alone is not enough: the guide starts only when the stored flag for the step is
    // set as well.
    if (guideFlag(TetrisBagNode::kGuideStep)) runGuide(0);
  });
}

// Each step's callback starts the next one, and the chain ends when the index passes the last
// entry. The point is converted just before showing, so it matches the panel's place at that
// moment.
void TetrisMosaicNode::runGuide(size_t step)
{
  if (step >= std::size(kGuideSteps)) return;
  const Vec2 world = _panel->convertToWorldSpace(kGuideSteps[step].point);
  GuideHooks::showGuideStep(kGuideSteps[step].id, world, [this, step] { runGuide(step + 1); });
}

// Rebuilds the drop-down from the drawings that are not equipped, so the one in use is missing
// from it. It has to run again after each change of drawing.
void TetrisMosaicNode::createMapList()
{
  std::vector<DrawingData*> list = drawings()->getUnequippedDrawings();
  _dropDown->removeAllChildren();
  if (list.size() >= 2) {
    std::stable_sort(list.begin(), list.end(), [](const DrawingData* a, const DrawingData* b) {
      // Higher rarity first, then higher id: rarity 3 id 12, rarity 5 id 7 and rarity 3 id 20 come
      // out as 7, 20, 12.
      return a->rare != b->rare ? a->rare > b->rare : a->drawingId > b->drawingId;
    });
  }
  const Size size = _dropDown->getContentSize();
  for (size_t i = 0; i < list.size(); ++i) {
    // The handler keeps the id and not the record pointer, so it does not depend on the record
    // when it is tapped later.
    const int id = list[i]->drawingId;
    const float y = size.height - 33 - 38.0f * static_cast<float>(i);
    auto* item = MenuItemFont::create(list[i]->name, [this, id](Ref*) {
      // Equipping comes first because the list is then rebuilt from what is left unequipped. The
      // event goes last and brings the puzzle and the texts up to the new drawing.
      drawings()->equipDrawing(id);
      if (_dropDown->isVisible()) _dropDown->setVisible(false);
      createMapList();
      Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(TetrisManager::kRefreshEvent);
    });
    item->setFontNameObj("font_title.fnt");
    item->setFontSizeObj(20);
    // The menu item is only the touch area: at opacity 0 it still takes taps, while the label
    // below draws the name in the bitmap font.
    item->setOpacity(0);
    item->setName("TetrisMosaicEntry" + std::to_string(id));
    Menu* menu = Menu::create(item, nullptr);
    // A menu item is centred on its position, so half its width is added to start at x 37, where
    // the label starts too.
    menu->setPosition(37 + item->getContentSize().width / 2, y);
    _dropDown->addChild(menu);
    Label* label = makeLabel("font_title.fnt", list[i]->name, 0.66f);
    label->setName("TetrisMosaicEntryLabel");
    runeframes::fitWidth(label, 140);
    label->setColor(list[i]->nameColor);
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setPosition(37, y);
    _dropDown->addChild(label);
    if (i + 1 < list.size()) {
      Sprite* line = Sprite::createWithSpriteFrameName("ui_runeblock_line_2.png");
      // Row centres lie 33 + 38 * i below the top, so 52 + 38 * i is 19 further down, halfway to
      // the next row.
      line->setPosition(size.width / 2, size.height - 52 - 38.0f * static_cast<float>(i));
      _dropDown->addChild(line);
    }
  }
}

// Creates the nodes with placeholder texts for refreshView to fill. Without an equipped drawing
// only the header is made; the labels and page tabs then stay null, which is why refreshView tests
// them.
void TetrisMosaicNode::createAttributeView()
{
  const Size panel = _panel->getContentSize();
  Label* header = makeLabel("font_text_content.fnt", LocalString::getLocalString("5193155"), 0.6f);
  header->setColor(kDark);
  header->setAnchorPoint(Vec2(0, 0.5f));
  header->setPosition(16, panel.height - 66);
  _panel->addChild(header, 3);
  const DrawingData* drawing = drawings()->getEquipDrawing();
  if (!drawing) return;
  for (int row = 0; row < kRows; ++row) {
    // Rows count down from the panel's top: row 0 lies 95 below it, row 2 lies 95 + 66 = 161
    // below.
    const float y = panel.height - kRowTop - kRowStep * static_cast<float>(row);
    Sprite* icon = Sprite::createWithSpriteFrameName(runeframes::swatchFrame(row + 1));
    icon->setPosition(24, y);
    _panel->addChild(icon, 3);
    _valueLabels[row] = makeLabel("font_text_content.fnt", "0", 0.6f);
    _valueLabels[row]->setName("TetrisMosaicValue" + std::to_string(row + 1));
    _valueLabels[row]->setColor(kDark);
    _valueLabels[row]->setAnchorPoint(Vec2(0, 0.5f));
    _valueLabels[row]->setPosition(icon->getPositionX() + 60, y);
    _panel->addChild(_valueLabels[row], 3);
    // The ids are stored as text. A list that is too short, "0" or text that is not a number all
    // mean no buff, and the row then gets no icon.
    const bool hasBuff = row < static_cast<int>(drawing->blockBuffIds.size()) &&
                         std::atoi(drawing->blockBuffIds[row].c_str()) != 0;
    if (hasBuff) {
      _attributeIcons[row] = Sprite::createWithSpriteFrameName(kAttackIcon);
      _attributeIcons[row]->setName("TetrisMosaicAttribute" + std::to_string(row + 1));
      _attributeIcons[row]->setPosition(icon->getPositionX() + 140, y);
      _panel->addChild(_attributeIcons[row], 3);
    }
  }
  const float gridTop = panel.height - kRowTop - kRowStep * kRows - 14;
  for (int colour = 1; colour <= kRows; ++colour) {
    // Two columns, odd colours on the left and even ones on the right; from colour 3 on they sit
    // 39 lower. Colour 3 thus lands at x 28 in the second line.
    const float x = colour % 2 == 1 ? 28 : 108;
    const float y = gridTop - (colour <= 2 ? 0 : 39);
    Sprite* frame = Sprite::createWithSpriteFrameName(runeframes::cellFrame(colour));
    frame->setScale(0.7f);
    frame->setPosition(x, y);
    _panel->addChild(frame, 3);
    Label* count = makeLabel("font_text_content.fnt", "0", 0.6f);
    count->setName("TetrisMosaicCount" + std::to_string(colour));
    count->setColor(kDark);
    count->setAnchorPoint(Vec2(0, 0.5f));
    count->setPosition(x + 26, y);
    _panel->addChild(count, 3);
    _countLabels[colour - 1] = count;
  }
  auto* talent = MenuItemSprite::create(Sprite::createWithSpriteFrameName("ui_runeblock_icon_talent.png"),
                                        Sprite::createWithSpriteFrameName("ui_runeblock_icon_talent.png"),
                                        Sprite::createWithSpriteFrameName("ui_runeblock_icon_talent.png"), [](Ref*) {
                                          SoundController::PlaySoundWithType(runeframes::kClickSound);
                                          // Looked up at the tap and not captured, since the
                                          // equipped drawing can change while the button stays.
                                          DrawingData* current = drawings()->getEquipDrawing();
                                          Scene* running = Director::getInstance()->getRunningScene();
                                          if (!current || !running) return;
                                          running->addChild(TetrisTalentLayer::create(current), TetrisTalentLayer::kZOrder);
                                        });
  talent->setName("TetrisMosaicTalent");
  Menu* talentMenu = Menu::create(talent, nullptr);
  talentMenu->setPosition(185, 66);
  _panel->addChild(talentMenu, 3);
  _talentLevel = makeLabel("font_title.fnt", "Lv0", 0.7f);
  _talentLevel->setName("TetrisMosaicLevel");
  _talentLevel->setColor(kLight);
  _talentLevel->setPosition(185, 26);
  _panel->addChild(_talentLevel, 3);

  _blockCount = makeLabel("font_title.fnt", "", 0.6f);
  _blockCount->setName("TetrisMosaicBlockCount");
  _blockCount->setColor(kLight);
  _panel->addChild(_blockCount, 3);
  const float topY = panel.height - 22;
  // Only this race has a second drawing page. The block count is then aligned to the right edge,
  // which leaves room for the two tabs.
  if (_raceId == DrawingManager::kRaceOfRaceDrawing) {
    _blockCount->setAnchorPoint(Vec2(1, 0.5f));
    _blockCount->setPosition(panel.width - 14, topY);
    // The third picture is the disabled one. refreshView disables the tab of the current page, so
    // that picture marks the page in use.
    const auto pageTab = [this](int page, const char* caption) {
      auto* tab = MenuItemSprite::create(Sprite::createWithSpriteFrameName("ui_runeblock_tabs_01.png"),
                                         Sprite::createWithSpriteFrameName("ui_runeblock_tabs_01.png"),
                                         Sprite::createWithSpriteFrameName("ui_runeblock_tabs_02.png"), [this, page](Ref*) {
                                           SoundController::PlaySoundWithType(runeframes::kClickSound);
                                           // The page has to be switched before the two rebuild
                                           // calls, which ask DrawingManager for its state. The
                                           // drop-down is closed because the race page does not
                                           // use it.
                                           drawings()->setDrawingType(page);
                                           _dropDown->setVisible(false);
                                           createPuzzleNode();
                                           refreshView();
                                         });
      tab->setName(std::string("TetrisMosaicPage") + caption);
      Label* label = makeLabel("font_title.fnt", caption, 0.6f);
      label->setColor(kLight);
      label->setPosition(tab->getContentSize().width / 2 + 3, tab->getContentSize().height / 2);
      tab->addChild(label, 999);
      return tab;
    };
    _pageTab1 = pageTab(DrawingManager::kOrdinaryPage, "1");
    _pageTab2 = pageTab(DrawingManager::kRacePage, "2");
    Menu* tabs = Menu::create(_pageTab1, _pageTab2, nullptr);
    // With the menu at zero, the positions of the two tabs are panel coordinates.
    tabs->setPosition(Vec2::ZERO);
    _pageTab2->setPosition(panel.width - 150, topY);
    _pageTab1->setPosition(panel.width - 190, topY);
    _panel->addChild(tabs, 3);
  } else {
    _blockCount->setPosition(panel.width - 120, topY);
  }
}

// The node is created for one drawing, so it is replaced and not updated. Without an equipped
// drawing the old puzzle still goes and none takes its place.
void TetrisMosaicNode::createPuzzleNode()
{
  if (_puzzle) {
    _puzzle->removeFromParent();
    _puzzle = nullptr;
  }
  DrawingData* drawing = drawings()->getEquipDrawing();
  if (!drawing) return;
  _puzzle = TetrisPuzzleNode::create(drawing);
  _puzzle->setName("TetrisPuzzle");
  _puzzle->setPosition(217, _panel->getContentSize().height - 41);
  _panel->addChild(_puzzle, 999);
}

void TetrisMosaicNode::createBagNode()
{
  if (_bag) _bag->removeFromParent();
  _bag = TetrisBagNode::create(TETRIS_BAG_TYPE_MOSAIC);
  _bag->setName("TetrisMosaicBag");
  // The lower edge of a centred bag comes to y 97: with a height of 300 the centre is at 247.
  _bag->setPosition(kPageWidth / 2, 97 + _bag->getContentSize().height / 2);
  addChild(_bag, 3);
}

// Call it after each change of the list's visibility or of the page. The race page has no arrow,
// so the title moves 23 points left, from 130 to 107.
void TetrisMosaicNode::refreshSelectIcon()
{
  _selectIcon->setSpriteFrame(_dropDown->isVisible() ? "ui_runeblock_selecticon_2.png" : "ui_runeblock_selecticon_1.png");
  const bool ordinary = drawings()->getDrawingType() == DrawingManager::kOrdinaryPage;
  _selectIcon->setVisible(ordinary);
  _title->setPositionX(ordinary ? 130 : 107);
}

// The value is in hundredths of a percent, while the bonus is already in percent and counts once
// per stack, at least once. A scaled value of 250 with three stacks and a bonus of 0.5 gives 2.5 +
// 1.5, shown as 4.00%.
std::string TetrisMosaicNode::bonusText(int value, int stackCount, float bonus)
{
  const float shown = static_cast<float>(VornBuffManager::scaleByStack(value, stackCount)) / 100.0f +
                      bonus * static_cast<float>(std::max(stackCount, 1));
  return AUtils::formatString("%.2f%%", shown);
}

// Changes existing nodes only, so it can be called as often as needed. The page tabs and the
// select icon are updated before the drawing is looked up, so they are right even when none is
// equipped.
void TetrisMosaicNode::refreshView()
{
  const int page = drawings()->getDrawingType();
  if (_raceId == DrawingManager::kRaceOfRaceDrawing && _pageTab1 && _pageTab2) {
    _pageTab1->setEnabled(page != DrawingManager::kOrdinaryPage);
    _pageTab2->setEnabled(page == DrawingManager::kOrdinaryPage);
  }
  refreshSelectIcon();
  DrawingData* drawing = drawings()->getEquipDrawing();
  if (!drawing) return;
  _title->setString(drawing->name);
  // The normal scale is set again before fitting; otherwise a short name would keep the reduced
  // size of a long one shown before it.
  _title->setScale(0.66f);
  runeframes::fitWidth(_title, 140);
  _title->setColor(drawing->nameColor);
  if (_blockCount) _blockCount->setString(SafeFormat::fill(LocalString::getLocalString("5193156"), {std::to_string(drawing->blockCount)}));
  if (_talentLevel) _talentLevel->setString(AUtils::formatString("Lv%d", drawing->talentLevel));
  const auto counts = drawings()->getColorCounts();
  for (int colour = 1; colour <= kRows; ++colour) {
    const auto found = counts.find(colour);
    // A colour that is missing from the counts is shown as 0.
    if (_countLabels[colour - 1]) _countLabels[colour - 1]->setString(std::to_string(found == counts.end() ? 0 : found->second));
  }
  // The loop below writes only the rows whose buff it finds, so values of the previous drawing are
  // cleared first.
  for (Label* label : _valueLabels) {
    if (label) label->setString("0");
  }
  const BuffPtr bonusBuff = VornBuffManager::getInstance()->findBuffWithEffect423();
  // The first target value is in hundredths of a percent: 50 becomes 0.5. Without the buff, or
  // with an empty value list, nothing is added.
  const float bonus = bonusBuff && !bonusBuff->target_value.empty() ? bonusBuff->target_value.front() / 100.0f : 0.0f;
  for (size_t i = 0; i < drawing->blockBuffIds.size(); ++i) {
    const int id = std::atoi(drawing->blockBuffIds[i].c_str());
    const auto found = drawing->blockBuffMap.find(id);
    // The map may lack the id or hold a null buff, and the row then keeps its 0. Entries beyond
    // the last row are ignored.
    if (found != drawing->blockBuffMap.end() && found->second && i < kRows && _valueLabels[i]) {
      const BuffData& buff = *found->second;
      const int value = buff.target_value.empty() ? 0 : buff.target_value.front();
      _valueLabels[i]->setString(bonusText(value, buff.stackCount, bonus));
    }
    if (id == 0 || i >= kRows) continue;
    // A temporary record made from the id alone, so the icon and description do not depend on the
    // buff being in blockBuffMap.
    BuffData record;
    record.setBuffData(id, false);
    const auto [icon, description] = getAttributeIconInfo(record);
    // Only rows that had a buff when the view was built own an icon. The description is stored
    // with it because the touch handler reads it only for rows with an icon.
    if (_attributeIcons[i]) {
      _attributeIcons[i]->setSpriteFrame(icon);
      _descriptions[i] = description;
    }
  }
}

// Looks up the entry for the buff's first effect type. Icon and description fall back separately:
// an entry without an icon keeps kAttackIcon, one without a description gives an empty text.
std::pair<std::string, std::string> TetrisMosaicNode::getAttributeIconInfo(const BuffData& buff)
{
  std::pair<std::string, std::string> info{kAttackIcon, ""};
  const ValueMap& icons = drawings()->getAttributeIcons();
  const auto found = icons.find(std::to_string(buff.firstEffectType()));
  if (found == icons.end() || found->second.getType() != Value::Type::MAP) return info;
  const ValueMap& entry = found->second.asValueMap();
  const auto icon = entry.find("icon");
  const auto description = entry.find("description");
  if (icon != entry.end()) info.first = icon->second.asString();
  if (description != entry.end()) info.second = LocalString::getLocalString(description->second.asString());
  return info;
}

// Removes the previous bubble first, so at most one exists and _bubble always refers to it.
void TetrisMosaicNode::showBubble(const Vec2& point, const std::string& text)
{
  removeBubble();
  _bubble = runebubble::show(_panel, point, text, "TetrisMosaicBubble");
}

// Harmless without a bubble, which is the usual case, as each accepted touch calls it on release.
// The pointer is cleared so that the node is not removed twice.
void TetrisMosaicNode::removeBubble()
{
  if (_bubble) _bubble->removeFromParent();
  _bubble = nullptr;
}
