/*
 * Shows one race skill with its runes and lets the player fit, unlock and raise them. The
 * constructor loads the sheets, and init builds the fixed parts and the strip of cells before it
 * asks refreshData for the first skill. refreshData swaps the skill and rebuilds its row of
 * stones; refreshView then redraws whatever hangs on the chosen stone, including new use and
 * upgrade buttons. The click handlers change runes and score through the managers and end in one
 * of these two refreshes. They also set _dirty, which decides whether close saves.
 */
#include "bag/BagNagaRunesLayer.h"

#include "bag/BagNagaRuneSkillCell.h"
#include "bag/NagaRunesEntry.h"
#include "bag/SkillLayerRules.h"
#include "battle/RunesData.h"
#include "battle/SkillManager.h"
#include "data/SaveAction.h"
#include "hero/NagaSkillData.h"
#include "hero/NagaSkillManager.h"
#include "state/GameController.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"

#include "cocos2d/base/Log.h"

#include <algorithm>

USING_NS_CC;

namespace {

const Color3B kDarkText(57, 42, 0);
const Color3B kBrownText(106, 84, 46);
const Color3B kCreamText(248, 239, 205);
const Color3B kGreyText(177, 177, 177);
constexpr float kViewWidth = 410.0f;
constexpr float kViewHeight = 133.0f;
// Line widths of the skill's and the rune's descriptions, in the labels' own units.
constexpr int kSkillTextWidth = 396;
constexpr int kRuneTextWidth = 404;

// Text ids are numbers in the code but strings as keys, so 513044 is looked up as "513044".
std::string text(int id) { return LocalString::getLocalString(std::to_string(id)); }

// The scale does not alter the label's content size, so code that lays parts out beside such a
// label has to multiply its width and height by the same scale. A width of 0 leaves the lines
// unwrapped.
Label* contentLabel(const std::string& value, float scale, const Color3B& colour, const Vec2& anchor, int width = 0)
{
  Label* label = Label::createWithBMFont("font_text_content.fnt", value, TextHAlignment::LEFT, width);
  label->setScale(scale);
  label->setColor(colour);
  label->setAnchorPoint(anchor);
  return label;
}

Sprite* at(Node* parent, const char* frame, const Vec2& position, int z = 0)
{
  Sprite* sprite = Sprite::createWithSpriteFrameName(frame);
  sprite->setPosition(position);
  parent->addChild(sprite, z);
  return sprite;
}

// A missing rune counts as the empty one. The null test comes first, so callers may pass what an
// entry holds without checking it.
bool isEmptyRune(const RunesData* rune) { return !rune || rune->getRuneId() == BagNagaRunesLayer::kEmptyRuneId; }

void setFrame(Sprite* sprite, const std::string& name)
{
  SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
  sprite->setSpriteFrame(frame ? frame : Sprite::createWithSpriteFrameName(name)->getSpriteFrame());
}

// A button image with the rune's price on it, for a locked rune.
Sprite* buttonImage(const std::string& frame, float scale, const std::string& price, const Color3B& priceColour)
{
  Sprite* image = Sprite::createWithSpriteFrameName(frame);
  image->setScale(scale);
  if (!price.empty()) {
    Label* label = Label::createWithBMFont("font_title.fnt", price, TextHAlignment::LEFT);
    label->setScale(0.9f);
    label->setAnchorPoint(Vec2(0.0f, 0.5f));
    label->setColor(priceColour);
    label->setPosition(80.0f, image->getContentSize().height / 2);
    image->addChild(label);
  }
  return image;
}

// The pressed image is 1.1 times as large and is shifted by a twentieth of the size, so that it
// grows evenly about the button's middle. For a width of 200 it is 220 wide and runs from -10 to
// 210.
MenuItemSprite* makeItem(const std::string& normal, const std::string& disabled, const std::string& price, const Color3B& priceColour,
                         const ccMenuCallback& callback)
{
  Sprite* up = buttonImage(normal, 1.0f, price, priceColour);
  Sprite* pressed = buttonImage(normal, 1.1f, price, priceColour);
  const Size size = up->getContentSize();
  pressed->setAnchorPoint(Vec2::ZERO);
  pressed->setPosition(-size.width * 0.05f, -size.height * 0.05f);
  return MenuItemSprite::create(up, pressed, buttonImage(disabled, 1.0f, price, priceColour), callback);
}

}  // namespace

// These sheets must be in the frame cache before any sprite of the page is made by frame name.
// That is why the constructor calls this, ahead of init.
void BagNagaRunesLayer::loadSheets()
{
  // The mana mark of the cost line is in the symbol sheet.
  for (const char* sheet : {"game_ui_package_rune.plist", "game_ui_rune_btn.plist", "game_ui_package_skill.plist", "general_icon_rune.plist",
                            "race_skill.plist", "ui_function_vornshop.plist", "general_ui_symbol.plist"}) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
  }
}

BagNagaRunesLayer::BagNagaRunesLayer() { loadSheets(); }

// Gives back the reference that refreshData took on the empty rune. Of the seven sheets loaded,
// two are dropped from the cache here and the other five are left in it.
BagNagaRunesLayer::~BagNagaRunesLayer()
{
  if (_emptyRune) _emptyRune->release();
  SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("game_ui_package_rune.plist");
  SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("game_ui_rune_btn.plist");
}

// The order is for the strip alone and the sort is stable, so skills equal in both keys keep the
// order they came in. Active 3, inactive 1 and active 2 become active 2, active 3, inactive 1.
void BagNagaRunesLayer::sortForStrip(std::vector<NagaSkillData*>& skills)
{
  std::stable_sort(skills.begin(), skills.end(), [](const NagaSkillData* a, const NagaSkillData* b) {
    if (a->active != b->active) return a->active;
    return a->skillNumber < b->skillNumber;
  });
}

// Twelve cells fill the three pages; later ones stay on the last.
int BagNagaRunesLayer::pageOfCell(int index) { return std::min(index / kCellsPerPage, kPages - 1); }

BagNagaRunesLayer* BagNagaRunesLayer::create()
{
  auto* layer = new (std::nothrow) BagNagaRunesLayer();
  if (layer && layer->init()) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

// The order of building matters: the paper comes first because its size places the rest, showPage
// needs the dots and both arrow menus, and refreshData needs the cells, labels and row node.
bool BagNagaRunesLayer::init()
{
  if (!Layer::init()) return false;
  setName("BagNagaRunesLayer");
  const Size win = Director::getInstance()->getWinSize();
  SkillLayerRules::veil(this);
  _paper = Sprite::createWithSpriteFrameName("ui_rune_paper_2.png");
  _paper->setPosition(win.width / 2, win.height / 2);
  addChild(_paper);
  const float w = _paper->getContentSize().width;
  const float h = _paper->getContentSize().height;

  at(_paper, "ui_rune_bg_upper.png", Vec2(w / 2, h - 135.0f));
  Sprite* frame = at(_paper, "ui_race_skill_bg_09.png", Vec2(116.0f, h - 78.0f), 1);
  _skillIcon = at(frame, "icon_naga_skill01.png", Vec2(frame->getContentSize().width / 2, frame->getContentSize().height / 2));
  _skillNameLabel = contentLabel("", 1.0f, kDarkText, Vec2(0.0f, 0.5f));
  _skillNameLabel->setPosition(171.0f, h - 61.0f);
  _paper->addChild(_skillNameLabel, 1);

  // The passive label and the cost node share one place under the skill's name. Both start hidden,
  // and refreshData shows exactly one of them for a skill.
  _passiveLabel = contentLabel(text(kPassiveTextId), 0.6f, kDarkText, Vec2(0.0f, 0.5f));
  _passiveLabel->setPosition(171.0f, h - 94.0f);
  _passiveLabel->setVisible(false);
  _paper->addChild(_passiveLabel, 1);
  _costNode = Node::create();
  _costNode->setAnchorPoint(Vec2(0.0f, 0.5f));
  _costNode->setPosition(171.0f, h - 94.0f);
  _costNode->setVisible(false);
  auto* mana = Sprite::createWithSpriteFrameName("symbol_gaming_mp.png");
  mana->setAnchorPoint(Vec2(0.0f, 0.5f));
  mana->setScale(0.6f);
  // The 999 is a sample that sizes the cost node for three digits. refreshData later changes only
  // the text, and the node keeps this size.
  _costLabel = contentLabel("999", 0.7f, kDarkText, Vec2(0.0f, 0.5f));
  const float manaWidth = mana->getContentSize().width * 0.6f;
  const float costHeight = std::max(mana->getContentSize().height * 0.6f, _costLabel->getContentSize().height * 0.7f);
  _costNode->setContentSize(Size(manaWidth + 5.0f + _costLabel->getContentSize().width * 0.7f, costHeight));
  mana->setPosition(0.0f, costHeight / 2);
  _costLabel->setPosition(manaWidth + 5.0f, costHeight / 2);
  _costNode->addChild(mana);
  _costNode->addChild(_costLabel);
  _paper->addChild(_costNode, 1);

  _fittedRuneStone = at(_paper, "ui_rune_stone_bg.png", Vec2(451.0f, h - 90.0f), 1);
  _fittedRuneStone->setScale(0.6f);
  _skillTextLabel = contentLabel("", 0.6f, kBrownText, Vec2(0.0f, 1.0f), kSkillTextWidth);
  _skillTextLabel->setPosition(79.0f, h - 139.0f);
  _paper->addChild(_skillTextLabel, 1);

  Sprite* lower = at(_paper, "ui_rune_bg_lower.png", Vec2(w / 2, 380.0f));
  _arrow = Sprite::createWithSpriteFrameName("ui_rune_bg_arrow.png");
  _arrow->setAnchorPoint(Vec2(0.5f, 0.0f));
  // The arrow's foot rests on the upper edge of the lower panel. Only its height is final here, as
  // refreshView moves it sideways to the chosen stone.
  _arrow->setPosition(_arrow->getContentSize().width / 2, lower->getBoundingBox().getMaxY());
  _paper->addChild(_arrow);
  at(_paper, "ui_rune_decorate.png", Vec2(w / 2 - 127.0f, 234.0f));
  at(_paper, "ui_rune_decorate.png", Vec2(w / 2 + 127.0f, 234.0f))->setFlippedX(true);

  _pointsNode = Node::create();
  _pointsNode->setAnchorPoint(Vec2(0.0f, 0.5f));
  Label* pointsText = contentLabel(text(kScoreTextId), 0.6f, kBrownText, Vec2(0.0f, 0.5f));
  auto* runeSymbol = Sprite::createWithSpriteFrameName("symbol_gaming_runes.png");
  runeSymbol->setAnchorPoint(Vec2(0.0f, 0.5f));
  // The 666 only gives the line a width to be centred by. refreshView puts in the real score and
  // measures the line again.
  _pointsLabel = contentLabel("666", 0.6f, kBrownText, Vec2(0.0f, 0.5f));
  _pointsLabel->setName("NagaRunePoints");
  // The parts stand on the node's origin, so the line runs through its lower edge.
  pointsText->setPosition(0.0f, 0.0f);
  runeSymbol->setPosition(pointsText->getContentSize().width * 0.6f + 6.0f, 0.0f);
  _pointsLabel->setPosition(runeSymbol->getPositionX() + runeSymbol->getContentSize().width + 6.0f, 0.0f);
  _pointsNode->addChild(pointsText);
  _pointsNode->addChild(runeSymbol);
  _pointsNode->addChild(_pointsLabel);
  const float pointsWidth = pointsText->getContentSize().width + runeSymbol->getContentSize().width + _pointsLabel->getContentSize().width;
  _pointsNode->setContentSize(Size(pointsWidth, 50.0f));
  _pointsNode->setPosition((w - pointsWidth) / 2, 260.0f);
  _paper->addChild(_pointsNode, 1);

  _scrollContainer = Layer::create();
  _scrollContainer->setContentSize(Size(kViewWidth, kViewHeight));
  _scrollContainer->ignoreAnchorPointForPosition(false);
  _scrollContainer->setAnchorPoint(Vec2(0.0f, 1.0f));
  _runeTextLabel = contentLabel("", 0.6f, kBrownText, Vec2(0.0f, 1.0f), kRuneTextWidth);
  _scrollContainer->addChild(_runeTextLabel);
  _scrollView = extension::ScrollView::create(Size(kViewWidth, kViewHeight), _scrollContainer);
  _scrollView->setDirection(extension::ScrollView::Direction::VERTICAL);
  _scrollView->setDelegate(this);
  _scrollView->setPosition(22.0f, 80.0f);
  lower->addChild(_scrollView);
  auto* occlusion = Sprite::createWithSpriteFrameName("ui_rune_occlusion.png");
  occlusion->setAnchorPoint(Vec2(0.5f, 1.0f));
  occlusion->setPosition(lower->getContentSize().width / 2, lower->getContentSize().height - 10.0f);
  lower->addChild(occlusion, 1);

  _runeRow = Node::create();
  _paper->addChild(_runeRow, 2);

  Sprite* strip = at(_paper, "ui_rune_bg_skills.png", Vec2(w / 2, 92.0f), 1);
  const Size stripSize = strip->getContentSize();
  // The middle dot stands at the strip's centre and the others 28 to each side. _currentPage is
  // still 0 here, so the first dot is the lit one.
  for (int i = 0; i < kPages; ++i) {
    Sprite* dot = at(strip, i == _currentPage ? "ui_rune_point_up.png" : "ui_rune_point.png",
                     Vec2(stripSize.width / 2 + (i - 1) * 28.0f, stripSize.height - 4.0f), 1);
    _pageDots.push_back(dot);
  }
  _pageView = ui::PageView::create();
  _pageView->setContentSize(Size(404.0f, 110.0f));
  _pageView->removeAllPages();
  _pageView->setAnchorPoint(Vec2::ZERO);
  _pageView->setPosition(Vec2(25.0f, 12.5f));
  _pageView->setCustomScrollThreshold(50.0f);
  _pageView->addEventListener([this](Ref* sender, ui::PageView::EventType type) { pageViewEvent(sender, type); });
  strip->addChild(_pageView);

  // This is a local copy of the list, so sorting it leaves the manager's own order alone. The
  // pointers are shared: the cells work on the manager's skill objects.
  std::vector<NagaSkillData*> owned = NagaSkillManager::getInstance()->getOwnedNagaSkills();
  sortForStrip(owned);
  std::vector<ui::Layout*> pages;
  // All the pages are made even if few skills are owned, so the dots, the arrows' limits and
  // pageOfCell agree on the same page count.
  for (int i = 0; i < kPages; ++i) {
    ui::Layout* page = ui::Layout::create();
    page->setContentSize(Size(404.0f, 110.0f));
    _pageView->insertPage(page, i);
    pages.push_back(page);
  }
  for (size_t k = 0; k < owned.size(); ++k) {
    BagNagaRuneSkillCell* cell = BagNagaRuneSkillCell::create(owned[k]);
    if (!cell) continue;
    const int index = static_cast<int>(k);
    pages[static_cast<size_t>(pageOfCell(index))]->addChild(cell);
    // Cells are 88 wide and stand 101 apart, which leaves gaps of 13 and fills the page's 404 with
    // four. Cell 6 goes to page 1 at x 202, since 6 % 4 is 2.
    cell->setPosition((index % kCellsPerPage) * 101.0f, 0.0f);
    cell->setName("NagaRuneSkillCell_" + std::to_string(index));
    cell->setSelectCallback([this, cell, index] {
      // A tap on the cell already selected does nothing, so the stone chosen on its row stays
      // chosen. Any other cell passes rune index 0, which lets refreshData look for the rune in
      // use.
      if (!cell->getSkill() || cell->isSelected()) return;
      refreshData(index, 0);
      SoundController::PlaySoundWithType(SkillLayerRules::kClickSound);
    });
    _cells.push_back(cell);
  }
  _pageView->scrollToPage(0);

  auto arrowItem = [](bool mirrored, const ccMenuCallback& callback) {
    // Each state needs a sprite of its own, because a node can have only one parent.
    Sprite* normal = Sprite::createWithSpriteFrameName("ui_vornshop_arrow.png");
    Sprite* pressed = Sprite::createWithSpriteFrameName("ui_vornshop_arrow.png");
    normal->setFlippedX(mirrored);
    pressed->setFlippedX(mirrored);
    return MenuItemSprite::create(normal, pressed, callback);
  };
  // The arrow frame points left: the right arrow is the mirrored one.
  _leftArrowMenu = Menu::create(arrowItem(false, [this](Ref*) { turnPage(-1); }), nullptr);
  _leftArrowMenu->setPosition(12.0f, stripSize.height / 2 - 6.0f);
  strip->addChild(_leftArrowMenu, 2);
  _rightArrowMenu = Menu::create(arrowItem(true, [this](Ref*) { turnPage(1); }), nullptr);
  _rightArrowMenu->setPosition(stripSize.width - 12.0f, stripSize.height / 2 - 6.0f);
  strip->addChild(_rightArrowMenu, 2);
  // showPage uses both arrow menus without a null check, so it can be called only once they exist.
  showPage(0);

  refreshData(0, 0);

  _touchListener = EventListenerTouchOneByOne::create();
  // Every touch that gets this far is claimed and swallowed, so nothing beneath the page reacts
  // while it is open. Scene graph order offers a touch to the nodes drawn on top first, so the
  // page's own menus are asked before this listener.
  _touchListener->setSwallowTouches(true);
  _touchListener->onTouchBegan = [this](Touch* touch, Event*) {
    touchBegan(touch->getLocation());
    return true;
  };
  _touchListener->onTouchMoved = [this](Touch* touch, Event*) { touchMoved(touch->getLocation()); };
  _touchListener->onTouchEnded = [this](Touch* touch, Event*) { touchEnded(touch->getLocation()); };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(_touchListener, this);
  return true;
}

// Keeps the dots, the arrows and _currentPage in step. The left arrow is hidden on page 0 and the
// right one on page 2.
void BagNagaRunesLayer::showPage(int page)
{
  _currentPage = page;
  for (size_t i = 0; i < _pageDots.size(); ++i) {
    setFrame(_pageDots[i], static_cast<int>(i) == page ? "ui_rune_point_up.png" : "ui_rune_point.png");
  }
  _leftArrowMenu->setVisible(page > 0);
  _rightArrowMenu->setVisible(page < kPages - 1);
}

// Swipes and arrow taps both end in a turning event, so this is the one place where the shown page
// number follows the page view.
void BagNagaRunesLayer::pageViewEvent(Ref*, ui::PageView::EventType type)
{
  if (type != ui::PageView::EventType::TURNING) return;
  showPage(static_cast<int>(_pageView->getCurrentPageIndex()));
}

// Only starts the scroll. The dots and arrows change when the page view reports the turn, not
// here.
void BagNagaRunesLayer::turnPage(int step)
{
  const int target = static_cast<int>(_pageView->getCurrentPageIndex()) + step;
  // The page view ignores a page past either end.
  _pageView->scrollToPage(target);
}

// Selects a skill by its cell and rebuilds the row of stones. A rune index above 0 names a stone
// on the row; 0 does not mean the empty stone but asks for the rune in use, with the empty stone
// as the fallback. If no cell matches the skill index, the method stops before it changes the
// skill, the row or the texts.
void BagNagaRunesLayer::refreshData(int skillIndex, int runeIndex)
{
  _selectedSkillIndex = skillIndex;
  _selectedRuneIndex = runeIndex;
  NagaSkillData* skill = nullptr;
  for (size_t i = 0; i < _cells.size(); ++i) {
    _cells[i]->setSelected(static_cast<int>(i) == skillIndex);
    if (static_cast<int>(i) == skillIndex) skill = _cells[i]->getSkill();
  }
  if (!skill) return;
  _selectedSkill = skill;
  setFrame(_skillIcon, skill->icon);
  _skillNameLabel->setString(skill->name);
  _skillTextLabel->setString(skill->description);
  // Skills of type 2 show the passive text in place of a mana cost.
  const bool lasting = skill->skillType == 2;
  _passiveLabel->setVisible(lasting);
  _costNode->setVisible(!lasting);
  if (!lasting) _costLabel->setString(std::to_string(skill->cost));

  _entries.clear();
  _runeRow->removeAllChildren();
  const cocos2d::Vector<RunesData*> runes = SkillManager::getInstance()->getRunesOfSkill(skill->id);
  const int n = static_cast<int>(runes.size());
  // The empty stone is added only beside real runes, so a skill without runes has an empty row and
  // no selected entry.
  if (n > 0) {
    // The empty rune is made once, on first need, and shared by every later row. It has to be
    // retained because no other object is sure to hold it between rows; the destructor releases
    // it. If it can't be made, the next refresh tries again.
    if (!_emptyRune) {
      _emptyRune = RunesData::create(kEmptyRuneId);
      if (_emptyRune) {
        _emptyRune->retain();
        _emptyRune->setLevel(1);
      }
    }
    const float w = _paper->getContentSize().width;
    // The row holds n runes and the empty stone, so the 450 is split n + 1 ways, in whole units.
    // With four runes on a paper 600 wide the step is 90: the first rune stands at 165 + 12 = 177,
    // the empty stone one step left at 87 and the last rune at 447.
    const int s = static_cast<int>(kRowWidth) / (n + 1);
    for (int i = 0; i <= n; ++i) {
      // Stone 0 is the empty one, so stone i shows rune i - 1. The indexes given to refreshData
      // count stones, not runes.
      RunesData* rune = i == 0 ? _emptyRune : runes.at(i - 1);
      NagaRunesEntry* entry = NagaRunesEntry::create(rune);
      if (!entry) continue;
      entry->setName("NagaRuneEntry_" + std::to_string(i));
      entry->setPosition((w - (n - 1) * s) / 2 + (i - 1) * s + 12.0f, kRowY);
      entry->setSelectCallback([this, entry] { selectEntry(entry); });
      _runeRow->addChild(entry);
      _entries.pushBack(entry);
    }
  }
  // An index within the row wins. With index 0 the stones are searched for a rune in use, and the
  // last match is taken if there were several. An index past the end, or a search without a match,
  // falls back to the first stone.
  NagaRunesEntry* chosen = nullptr;
  if (runeIndex != 0 && runeIndex < static_cast<int>(_entries.size())) chosen = _entries.at(runeIndex);
  if (!chosen && runeIndex == 0) {
    for (NagaRunesEntry* entry : _entries) {
      if (!isEmptyRune(entry->getData()) && entry->getData()->isInUse()) chosen = entry;
    }
  }
  if (!chosen && !_entries.empty()) chosen = _entries.at(0);
  for (NagaRunesEntry* entry : _entries) entry->setSelected(entry == chosen);
  refreshView();
}

// Moves the selection without rebuilding the row. Calling refreshData here would remove the tapped
// entry while its own callback is still running.
void BagNagaRunesLayer::selectEntry(NagaRunesEntry* tapped)
{
  SoundController::PlaySoundWithType(SkillLayerRules::kClickSound);
  for (ssize_t i = 0; i < _entries.size(); ++i) {
    _entries.at(i)->setSelected(_entries.at(i) == tapped);
    if (_entries.at(i) == tapped) _selectedRuneIndex = static_cast<int>(i);
  }
  refreshView();
}

// The entries themselves hold the selection, and the buttons act on what this returns.
// _selectedRuneIndex only remembers what to ask refreshData for. The result is null when the row
// is empty, so callers have to check it.
NagaRunesEntry* BagNagaRunesLayer::selectedEntry() const
{
  for (NagaRunesEntry* entry : _entries) {
    if (entry->isSelected()) return entry;
  }
  return nullptr;
}

// The menu holds a single item, so its first child is the button. refreshView replaces the menu,
// so a pointer from here must not be kept across a refresh.
MenuItemSprite* BagNagaRunesLayer::getUseItem() const
{
  return _unlockMenu && !_unlockMenu->getChildren().empty() ? static_cast<MenuItemSprite*>(_unlockMenu->getChildren().at(0)) : nullptr;
}

MenuItemSprite* BagNagaRunesLayer::getUpgradeItem() const
{
  return _upgradeMenu && !_upgradeMenu->getChildren().empty() ? static_cast<MenuItemSprite*>(_upgradeMenu->getChildren().at(0))
                                                                : nullptr;
}

// Redraws what depends on the chosen stone and on the rune in use, which may be two different
// runes. It does not change the selection, so it can be called after any change of level, score or
// use.
void BagNagaRunesLayer::refreshView()
{
  if (!_selectedSkill) return;
  SkillManager* skills = SkillManager::getInstance();
  const int skillId = _selectedSkill->id;

  // The rune in use on the skill.
  _fittedRuneStone->removeAllChildren();
  const Size stone = _fittedRuneStone->getContentSize();
  RunesData* inUse = skills->getRuneData(skillId);
  const std::string fitted = inUse ? SkillLayerRules::runeFrame(inUse->getIcon(), inUse->getLevel() < 1) : std::string("icon_rune_none.png");
  Sprite* fittedIcon = Sprite::createWithSpriteFrameName(fitted);
  fittedIcon->setPosition(stone.width / 2, stone.height / 2);
  _fittedRuneStone->addChild(fittedIcon);
  // The mark counts raises above the first level: level 2 shows +1, level 6 shows +5 and level 1
  // shows none.
  if (inUse && inUse->getLevel() >= 2) {
    Label* mark = Label::createWithBMFont("font_title.fnt", "+" + std::to_string(inUse->getLevel() - 1), TextHAlignment::RIGHT);
    mark->setScale(0.55f);
    mark->setColor(kCreamText);
    mark->setAnchorPoint(Vec2(1.0f, 0.0f));
    mark->setPosition(stone.width + 10.0f, 0.0f);
    _fittedRuneStone->addChild(mark);
  }

  NagaRunesEntry* entry = selectedEntry();
  if (!entry) return;

  // The score line, centred again; shown also for a skill without runes.
  _pointsLabel->setString(std::to_string(GameController::getInstance()->getRunesScore(SkillLayerRules::saveMode())));
  // 0.6 of the three parts' own widths, plus 18.
  float parts = 0.0f;
  for (Node* part : _pointsNode->getChildren()) parts += part->getContentSize().width;
  const float width = 0.6f * parts + 18.0f;
  _pointsNode->setContentSize(Size(width, 50.0f));
  _pointsNode->setPositionX((_paper->getContentSize().width - width) / 2);
  RunesData* rune = entry->getData();
  const bool empty = isEmptyRune(rune);
  // The empty rune counts as level 1. A locked rune is at level 0 and so falls outside the range
  // that adds the next level's text below.
  const int level = empty ? 1 : rune->getLevel();

  // The chosen rune's text, with the next level's for levels 1 to 5.
  std::string description;
  if (!rune || rune->getSkillId() == 0) {
    description = "\n" + text(kNoSkillRuneTextId);
  } else if (!rune->getDes().empty()) {
    description = "\n" + rune->getDes();
    if (level >= 1 && level <= 5) {
      // A second rune object with the same id is set one level higher just to read its
      // description, so the player's own rune is not touched. At level 5 this gives the text of
      // level 6, the top one.
      if (RunesData* next = RunesData::create(rune->getRuneId())) {
        next->setLevel(level + 1);
        description += "\n" + text(kNextLevelTextId) + "\n" + next->getDes();
      }
    }
  }
  _runeTextLabel->setString(description);
  const Size label = _runeTextLabel->getContentSize() * 0.6f;
  _scrollContainer->setContentSize(label);
  // The content is never lower than the view. A text 150 high gives 160 and an offset of 133 - 160
  // = -27; one 60 high gives 133 and an offset of 0.
  const float contentHeight = std::max(label.height + 10.0f, kViewHeight);
  _scrollContainer->setPosition(0.0f, contentHeight);
  _runeTextLabel->setPosition(0.0f, label.height);
  _scrollView->setContentSize(Size(label.width, contentHeight));
  _scrollView->setContentOffset(Vec2(0.0f, contentHeight > kViewHeight ? kViewHeight - contentHeight : 0.0f), false);


  // The buttons.
  const float w = _paper->getContentSize().width;
  // Both menus are built anew because their images, price and enabled state follow the chosen
  // rune. Until each field is set again below, it points to a menu already removed, so nothing in
  // between may use getUseItem or getUpgradeItem.
  if (_unlockMenu) _unlockMenu->removeFromParentAndCleanup(true);
  if (_upgradeMenu) _upgradeMenu->removeFromParentAndCleanup(true);
  const bool locked = !empty && rune->getLevel() == 0;
  const std::string price = locked ? std::to_string(rune->getUnlockPrice()) : std::string();
  const Color3B priceColour = rune && rune->getSkillId() == 0 ? kGreyText : kCreamText;
  MenuItemSprite* use = locked ? makeItem("ui_btn_unlock_1.png", "ui_btn_unlock_2.png", price, priceColour, [this](Ref*) { clickUse(); })
                               : makeItem("ui_btn_use_1.png", "ui_btn_use_2.png", "", priceColour, [this](Ref*) { clickUse(); });
  use->setName("NagaRuneUse");
  // The use button is off for an inactive skill, for a rune already in use, and for the empty
  // stone when no rune is there to take off. A locked rune keeps it on even if the score is too
  // low, because clickUse answers that with a tip.
  bool useEnabled = true;
  if (!_selectedSkill->active) {
    useEnabled = false;
  } else if (!locked && !empty && rune->isInUse()) {
    useEnabled = false;
  } else if (empty) {
    const cocos2d::Vector<RunesData*> runes = skills->getRunesOfSkill(skillId);
    useEnabled = std::any_of(runes.begin(), runes.end(), [](const RunesData* each) { return each->isInUse(); });
  }
  use->setEnabled(useEnabled);
  _unlockMenu = Menu::create(use, nullptr);
  _unlockMenu->setPosition(w * 0.5f, 183.0f);
  _paper->addChild(_unlockMenu, 3);

  const bool top = !empty && rune->getLevel() >= kTopLevel;
  std::string upgradeFrame = "ui_rune_btn_arrow.png";
  int captionId = kUpgradeTextId;
  if (locked || empty) {
    upgradeFrame = "ui_rune_btn_lock.png";
    captionId = kLockedTextId;
  } else if (top) {
    upgradeFrame = "ui_rune_btn_arrow1.png";
    captionId = kTopLevelTextId;
  }
  MenuItemSprite* upgrade = makeItem(upgradeFrame, upgradeFrame, "", kCreamText, [this](Ref*) { clickUpgrade(); });
  upgrade->setName("NagaRuneUpgrade");
  // Raising needs a real, unlocked rune below the top level and an active skill. Both frames given
  // to the item are the same, so the look comes from the frame chosen above and not from this
  // state.
  upgrade->setEnabled(!empty && !locked && !top && _selectedSkill->active);
  _upgradeMenu = Menu::create(upgrade, nullptr);
  _upgradeMenu->setPosition(w * 0.82f, 304.0f);
  _paper->addChild(_upgradeMenu, 3);

  // The row node stands at the paper's origin, so an entry's position can be used as a paper
  // position. Moving the row would put the arrow off its stone.
  _arrow->setPositionX(entry->getPositionX() + entry->getContentSize().width / 2);

  // The caption is not kept in a field; its tag is the only way to find the last one. Without this
  // removal the texts would pile up with each refresh.
  if (Node* old = _paper->getChildByTag(kCaptionTag)) old->removeFromParent();
  auto* caption = Node::create();
  caption->setTag(kCaptionTag);
  caption->setAnchorPoint(Vec2(1.0f, 0.5f));
  caption->setPosition(_upgradeMenu->getPositionX() - upgrade->getContentSize().width / 2 - 11.0f, _upgradeMenu->getPositionY());
  _paper->addChild(caption, 3);
  if (!empty) {
    if (locked || top) {
      caption->addChild(contentLabel(text(captionId), 0.7f, kBrownText, Vec2(1.0f, 0.5f)));
    } else {
      // The caption is laid out from right to left, starting at the button's side. A cost label 50
      // wide takes 35 at its scale, so the symbol's right edge is at -41; with a symbol 30 wide
      // the word ends at -77. The price shown is the one clickUpgrade charges.
      Label* cost = contentLabel(std::to_string(rune->getUnlockPrice()), 0.7f, kBrownText, Vec2(1.0f, 0.5f));
      caption->addChild(cost);
      auto* symbol = Sprite::createWithSpriteFrameName("symbol_gaming_rune.png");
      symbol->setAnchorPoint(Vec2(1.0f, 0.5f));
      symbol->setPosition(-cost->getContentSize().width * 0.7f - 6.0f, 0.0f);
      caption->addChild(symbol);
      Label* word = contentLabel(text(kUpgradeTextId), 0.7f, kBrownText, Vec2(1.0f, 0.5f));
      word->setPosition(symbol->getPositionX() - symbol->getContentSize().width - 6.0f, 0.0f);
      caption->addChild(word);
    }
  }
  // The row is not rebuilt here, so after clickUse this is the only call that reaches the stones.
  for (NagaRunesEntry* each : _entries) each->setData(each->getData());
}

void BagNagaRunesLayer::tip(int textId)
{
  if (TipsLayer* tips = TipsLayer::createSingle(text(textId), "", nullptr, "CENTER")) tips->show();
}

// Does one of three things by the chosen stone: pays for a locked rune, takes off the runes for
// the empty stone, or puts an unlocked rune in use. It does not look at whether the skill is
// active; refreshView settles that by enabling the button.
void BagNagaRunesLayer::clickUse()
{
  NagaRunesEntry* entry = selectedEntry();
  if (!entry || !_selectedSkill) return;
  const int mode = SkillLayerRules::saveMode();
  SkillManager* skills = SkillManager::getInstance();
  GameController* game = GameController::getInstance();
  RunesData* rune = entry->getData();
  if (!isEmptyRune(rune) && rune->getLevel() == 0) {
    // A score equal to the price is enough: 30 points buy a rune that costs 30.
    if (game->getRunesScore(mode) < rune->getUnlockPrice()) {
      tip(kTooLittleScoreTextId);
    } else {
      SoundController::PlaySoundWithType(kUnlockSound);
      // Both managers have to give the same answer here. If they differ, neither the rune nor the
      // score is changed.
      if (skills->getWhriteToDb() == game->getWhriteToDb()) {
        // The rune and its price are one commit.
        SaveAction action;
        // The price is read before the unlock, because the same getter gives the price of a raise
        // once the rune has a level.
        const int price = rune->getUnlockPrice();
        skills->unlockRune(mode, rune);
        game->addRunesScore(mode, -price);
        if (!action.commit()) cocos2d::log("race runes: the unlock was not saved");
        _dirty = true;
      }
    }
  } else {
    SoundController::PlaySoundWithType(SkillLayerRules::kClickSound);
    if (isEmptyRune(rune)) {
      // No rune in use: every rune of the skill is switched off, in one save.
      for (RunesData* each : skills->getRunesOfSkill(_selectedSkill->id)) each->setInUse(false);
      (void)skills->saveRuneRows(mode, skills->getUseTempTable());
      skills->hero().refreshNagaSkills();
    } else {
      skills->selectRune(mode, rune, _selectedSkill->id);
    }
    _dirty = true;
    // The strip shows the fitted rune on each cell, so the cells are given their skills again
    // after the rune in use has changed.
    for (BagNagaRuneSkillCell* cell : _cells) cell->setSkillData(cell->getSkill());
  }
  refreshView();
}

// The empty stone and a rune at the top level are turned away here. A locked rune is kept out by
// the disabled button that refreshView makes.
void BagNagaRunesLayer::clickUpgrade()
{
  NagaRunesEntry* entry = selectedEntry();
  if (!entry || !_selectedSkill) return;
  RunesData* rune = entry->getData();
  if (isEmptyRune(rune) || rune->getLevel() >= kTopLevel) return;
  const int mode = SkillLayerRules::saveMode();
  SkillManager* skills = SkillManager::getInstance();
  GameController* game = GameController::getInstance();
  if (game->getRunesScore(mode) < rune->getUnlockPrice()) {
    tip(kTooLittleScoreTextId);
  } else {
    SoundController::PlaySoundWithType(kUnlockSound);
    if (skills->getWhriteToDb() == game->getWhriteToDb()) {
      // The raise and its price are one commit.
      SaveAction action;
      // As with the unlock, the price has to be taken before the level changes, or the wrong
      // level's price could be charged.
      const int price = rune->getUnlockPrice();
      skills->upgradeRune(mode, rune);
      game->addRunesScore(mode, -price);
      if (!action.commit()) cocos2d::log("race runes: the raise was not saved");
      _dirty = true;
    }
  }
  // The row is rebuilt even when the score was too low. If the rune in use was chosen by default,
  // the stored index is still 0, and the search in refreshData finds that rune again.
  refreshData(_selectedSkillIndex, _selectedRuneIndex);
}

void BagNagaRunesLayer::touchBegan(const Vec2& point)
{
  _tap = true;
  _touchStart = point;
}

// Once a touch has moved 10 units from its start it stops being a tap, even if it comes back. A
// move from (100, 100) to (106, 108) is exactly 10 and already counts.
void BagNagaRunesLayer::touchMoved(const Vec2& point)
{
  if (point.distance(_touchStart) >= 10.0f) _tap = false;
}

// Both ends of the tap must lie off the paper, so a touch that begins on its edge and slips
// outside does not close the page. The box is in the layer's coordinates and the points are in the
// world's, which agree only while the layer sits unscaled at the origin.
void BagNagaRunesLayer::touchEnded(const Vec2& point)
{
  const Rect paper = _paper->getBoundingBox();
  if (!_tap || paper.containsPoint(point) || paper.containsPoint(_touchStart)) return;
  close();
}

// The save runs before the event, so listeners find the state already applied. removeFromParent
// has to stay last, because it may free this layer.
void BagNagaRunesLayer::close()
{
  if (_dirty) NagaSkillManager::getInstance()->saveAndApply(GameController::getInstance()->getChooseVornMode());
  Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kCloseEvent);
  removeFromParent();
}
