/*
 * Builds a modal page for one skill in two passes: first a fixed paper and a row of stones, then
 * refreshData, which redraws what depends on the selected stone. Tapping a stone or pressing a
 * button changes the selection or the rune data and ends in refreshData again, so the handlers do
 * not patch widgets themselves. The selection is held by the entries, not by the page. Unlocking
 * and raising change the rune and take its price from the score under one SaveAction, both in the
 * mode that runeMode gives.
 */
#include "bag/BagRunesLayer.h"

#include "bag/RunesEntry.h"
#include "bag/SkillLayerRules.h"
#include "battle/RunesData.h"
#include "battle/SkillData.h"
#include "battle/SkillManager.h"
#include "data/SaveAction.h"
#include "state/GameController.h"
#include "ui/FrameButton.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"

#include "cocos2d/base/Log.h"

#include <algorithm>

USING_NS_CC;
using cocos2d::extension::ScrollView;

namespace {

const Color3B kDarkBrown(57, 42, 0);
const Color3B kBrown(106, 84, 46);
const Color3B kCream(248, 239, 205);
const Color3B kGrey(177, 177, 177);
constexpr int kSkillsWithoutMp[] = {2003, 2004, 2007, 2008, 2011, 2012, 2015, 2016, 2021};
constexpr float kRowWidth = 450;
constexpr float kRowY = 395;
constexpr float kDescriptionWidth = 410;
constexpr float kDescriptionHeight = 133;
constexpr float kDescriptionScale = 0.6f;

std::string text(int id) { return LocalString::getLocalString(std::to_string(id)); }

Label* label(const std::string& font, const std::string& content, float scale, const Color3B& colour, const Vec2& anchor)
{
  Label* made = Label::createWithBMFont(font, content, TextHAlignment::LEFT);
  made->setScale(scale);
  made->setColor(colour);
  made->setAnchorPoint(anchor);
  return made;
}

// A button image of a frame with the locked rune's price on it.
Sprite* priceImage(const std::string& frame, int price, bool grey)
{
  Sprite* image = Sprite::createWithSpriteFrameName(frame);
  Label* tag = label("font_title.fnt", std::to_string(price), 0.9f, grey ? kGrey : kCream, Vec2(0, 0.5f));
  tag->setPosition(80, image->getContentSize().height / 2);
  image->addChild(tag);
  return image;
}

MenuItemSprite* button(const std::string& normal, const std::string& disabled, const ccMenuCallback& callback)
{
  MenuItemSprite* item = FrameButton::create(normal, callback);
  item->setDisabledImage(Sprite::createWithSpriteFrameName(disabled));
  return item;
}

}  // namespace

// The sheets must be in the frame cache before init runs, because the build methods look sprites
// up by frame name.
BagRunesLayer::BagRunesLayer()
{
  auto* cache = SpriteFrameCache::getInstance();
  for (const char* sheet : {"game_ui_package_rune.plist", "game_ui_rune_btn.plist", "game_ui_package_skill.plist", "general_ui_symbol.plist",
                            "general_icon_rune.plist", "general_icon_skill.plist", "general_icon_effect.plist"}) {
    cache->addSpriteFramesWithFile(sheet);
  }
}

// Balances the retain in buildEntries; the pointer is still null when the skill had no runes. Of
// the seven sheets the constructor loads, two are dropped here and five stay in the cache.
BagRunesLayer::~BagRunesLayer()
{
  CC_SAFE_RELEASE(_emptyRune);
  auto* cache = SpriteFrameCache::getInstance();
  cache->removeSpriteFramesFromFile("game_ui_package_rune.plist");
  cache->removeSpriteFramesFromFile("game_ui_rune_btn.plist");
}

// A page whose init failed has not been autoreleased yet, so it is deleted directly. A good one
// lives on if someone adds or retains it.
BagRunesLayer* BagRunesLayer::create(SkillData* skill)
{
  auto* page = new (std::nothrow) BagRunesLayer();
  if (!page || !page->init(skill)) {
    delete page;
    return nullptr;
  }
  page->autorelease();
  return page;
}

BagRunesLayer* BagRunesLayer::open(SkillData* skill)
{
  SoundController::PlaySoundWithType(kClickSound);
  Scene* scene = Director::getInstance()->getRunningScene();
  BagRunesLayer* page = scene ? create(skill) : nullptr;
  if (page) scene->addChild(page, kZOrder);
  return page;
}

bool BagRunesLayer::hidesMpLine(int skillId)
{
  return std::find(std::begin(kSkillsWithoutMp), std::end(kSkillsWithoutMp), skillId) != std::end(kSkillsWithoutMp);
}

bool BagRunesLayer::isActiveKind(int kind) { return kind == 11 || kind == 12 || kind == 21 || kind == 22; }

int BagRunesLayer::runeMode() { return SkillLayerRules::saveMode(); }

// The order matters: buildEntries adds the stones to the paper and picks the selected one, and
// refreshData needs both.
bool BagRunesLayer::init(SkillData* skill)
{
  if (!skill || !Layer::init()) return false;
  // Kept as a plain pointer without a retain, so the skill must outlive the page.
  _skill = skill;
  buildPaper();
  buildEntries();
  refreshData();

  _touchListener = EventListenerTouchOneByOne::create();
  // Claiming and swallowing the touches keeps them from the layers below. Menus on the paper are
  // drawn above the page and are therefore asked first.
  _touchListener->setSwallowTouches(true);
  _touchListener->onTouchBegan = [](Touch*, Event*) { return true; };
  _touchListener->onTouchEnded = [this](Touch* touch, Event*) {
    // The paper's box is in the page's coordinates, so both touch points are converted to them.
    // Start and end must both lie outside: a drag that begins on the paper and ends beside it does
    // not close the page.
    const Rect paper = _paper->getBoundingBox();
    const Vec2 end = convertToNodeSpace(touch->getLocation());
    const Vec2 start = convertToNodeSpace(touch->getStartLocation());
    if (!paper.containsPoint(end) && !paper.containsPoint(start)) close();
  };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(_touchListener, this);

  _paper->setScale(0.01f);
  _paper->runAction(ScaleTo::create(0.2f, 1.0f));
  return true;
}

void BagRunesLayer::buildPaper()
{
  const Size win = Director::getInstance()->getWinSize();
  SkillLayerRules::veil(this);
  _paper = Sprite::createWithSpriteFrameName("ui_rune_paper.png");
  _paper->setPosition(win.width / 2, win.height / 2);
  addChild(_paper);
  const float W = _paper->getContentSize().width;
  const float H = _paper->getContentSize().height;

  Sprite* upper = Sprite::createWithSpriteFrameName("ui_rune_bg_upper.png");
  upper->setPosition(W / 2, H - 135);
  _paper->addChild(upper);

  Sprite* banner = Sprite::createWithSpriteFrameName("ui_skill_banner_skill.png");
  banner->setPosition(116, H - 78);
  _paper->addChild(banner);
  Sprite* icon = Sprite::createWithSpriteFrameName(_skill->getIcon());
  icon->setPosition(banner->getContentSize().width / 2, banner->getContentSize().height / 2);
  banner->addChild(icon);

  Label* name = label("font_text_content.fnt", _skill->getSkillName(), 1.0f, kDarkBrown, Vec2(0, 0.5f));
  name->setPosition(171, H - 61);
  _paper->addChild(name);

  // This label and _mpLine share the spot at (171, H - 94). Both start hidden and the check below
  // shows one of them; for a kind that is not active neither appears.
  _noMpLabel = label("font_text_content.fnt", text(513044), 0.6f, kDarkBrown, Vec2(0, 0.5f));
  _noMpLabel->setPosition(171, H - 94);
  _noMpLabel->setVisible(false);
  _paper->addChild(_noMpLabel);

  _mpLine = Node::create();
  Sprite* mp = Sprite::createWithSpriteFrameName("symbol_gaming_mp.png");
  mp->setScale(0.6f);
  mp->setAnchorPoint(Vec2(0, 0.5f));
  _mpCostLabel = label("font_text_content.fnt", std::to_string(_skill->getCost()), 0.7f, kDarkBrown, Vec2(0, 0.5f));
  const float mpWidth = mp->getBoundingBox().size.width;
  const float lineHeight = std::max(mp->getBoundingBox().size.height, _mpCostLabel->getBoundingBox().size.height);
  mp->setPosition(0, lineHeight / 2);
  _mpCostLabel->setPosition(mpWidth + 5, lineHeight / 2);
  _mpLine->addChild(mp);
  _mpLine->addChild(_mpCostLabel);
  // A plain Node does not grow with its children. Without a size set by hand, the anchor at half
  // height would have no effect.
  _mpLine->setContentSize(Size(mpWidth + 5 + _mpCostLabel->getBoundingBox().size.width, lineHeight));
  _mpLine->setAnchorPoint(Vec2(0, 0.5f));
  _mpLine->setPosition(171, H - 94);
  _mpLine->setVisible(false);
  _paper->addChild(_mpLine);
  if (isActiveKind(_skill->getKind())) {
    if (hidesMpLine(_skill->getSkillId())) _noMpLabel->setVisible(true);
    else _mpLine->setVisible(true);
  }

  _usedSlot = Sprite::createWithSpriteFrameName("ui_rune_stone_bg.png");
  _usedSlot->setScale(0.6f);
  _usedSlot->setPosition(451, H - 90);
  _paper->addChild(_usedSlot);

  Label* description =
      Label::createWithBMFont("font_text_content.fnt", _skill->getSkillDescription(), TextHAlignment::LEFT, 396);
  description->setScale(0.6f);
  description->setColor(kBrown);
  description->setAnchorPoint(Vec2(0, 1));
  description->setPosition(79, H - 139);
  _paper->addChild(description);

  Sprite* lower = Sprite::createWithSpriteFrameName("ui_rune_bg_lower.png");
  lower->setPosition(W / 2, 262);
  _paper->addChild(lower);

  _arrow = Sprite::createWithSpriteFrameName("ui_rune_bg_arrow.png");
  _arrow->setAnchorPoint(Vec2(0.5f, 0));
  _arrow->setPosition(W / 2, lower->getPositionY() + lower->getContentSize().height / 2);
  _paper->addChild(_arrow);

  for (int side = 0; side < 2; ++side) {
    Sprite* decoration = Sprite::createWithSpriteFrameName("ui_rune_decorate.png");
    decoration->setFlippedX(side == 1);
    decoration->setPosition(W / 2 + (side == 0 ? -127 : 127), 116);
    _paper->addChild(decoration);
  }

  _scoreNode = Node::create();
  Label* caption = label("font_text_content.fnt", text(513072), 0.6f, kBrown, Vec2(0, 0.5f));
  // refreshScore finds the caption and the symbol by their names, so the names must match there.
  caption->setName("scoreCaption");
  Sprite* symbol = Sprite::createWithSpriteFrameName("symbol_gaming_rune.png");
  symbol->setAnchorPoint(Vec2(0, 0.5f));
  symbol->setName("scoreSymbol");
  _scoreLabel = label("font_text_content.fnt", "666", 0.6f, kBrown, Vec2(0, 0.5f));
  _scoreNode->addChild(caption);
  _scoreNode->addChild(symbol);
  _scoreNode->addChild(_scoreLabel);
  _scoreNode->setPositionY(142);
  _paper->addChild(_scoreNode);

  _descriptionContainer = Layer::create();
  _descriptionContainer->setContentSize(Size(kDescriptionWidth, kDescriptionHeight));
  _descriptionContainer->setAnchorPoint(Vec2(0, 1));
  _descriptionView = ScrollView::create(Size(kDescriptionWidth, kDescriptionHeight), _descriptionContainer);
  _descriptionView->setDirection(ScrollView::Direction::VERTICAL);
  _descriptionView->setDelegate(this);
  _descriptionView->setAnchorPoint(Vec2(0, 0));
  _descriptionView->setPosition(22, 80);
  lower->addChild(_descriptionView);
  _runeDescription = Label::createWithBMFont("font_text_content.fnt", "", TextHAlignment::LEFT,
                                             kDescriptionWidth - 6);
  _runeDescription->setScale(kDescriptionScale);
  _runeDescription->setColor(kBrown);
  _runeDescription->setAnchorPoint(Vec2(0, 1));
  _descriptionContainer->addChild(_runeDescription);

  Sprite* occlusion = Sprite::createWithSpriteFrameName("ui_rune_occlusion.png");
  occlusion->setAnchorPoint(Vec2(0.5f, 1));
  occlusion->setPosition(lower->getContentSize().width / 2, lower->getContentSize().height - 10);
  lower->addChild(occlusion);
}

// A skill without runes, or a table without the empty rune, leaves _entries empty.
// getSelectedEntry then gives null, and refreshData, pressUse and pressUpgrade return without
// doing anything.
void BagRunesLayer::buildEntries()
{
  const cocos2d::Vector<RunesData*> runes = SkillManager::getInstance()->getRunesOfSkill(_skill->getSkillId());
  if (runes.empty()) return;
  _emptyRune = RunesData::create(kEmptyRuneId);
  if (!_emptyRune) {
    cocos2d::log("rune stones: the table has no empty rune %d", kEmptyRuneId);
    return;
  }
  _emptyRune->retain();
  // Level 0 means locked, so the empty stone gets level 1; otherwise refreshButtons would offer it
  // for sale.
  _emptyRune->setLevel(1);
  std::vector<RunesData*> row{_emptyRune};
  row.insert(row.end(), runes.begin(), runes.end());

  const int n = static_cast<int>(runes.size());
  const int spacing = static_cast<int>(kRowWidth) / (n + 1);
  const float W = _paper->getContentSize().width;
  bool anyInUse = false;
  for (size_t i = 0; i < row.size(); ++i) {
    RunesEntry* entry = RunesEntry::create(row[i]);
    if (!entry) continue;
    // The real runes are centred as a group, shifted by 12, and the empty stone stands one step to
    // their left. With W 600 and 3 runes the step is 450 / 4 = 112: the first rune is at (600 -
    // 224) / 2 + 12 = 200, the others at 312 and 424, the empty stone at 88. The cast keeps index
    // 0 from wrapping round as an unsigned value.
    const float x = (W - (n - 1) * spacing) / 2 + (static_cast<int>(i) - 1) * spacing + 12;
    entry->setPosition(x, kRowY);
    entry->setSelectCallback([this](Node* tapped) { selectEntry(tapped); });
    _paper->addChild(entry);
    _entries.pushBack(entry);
    anyInUse = anyInUse || row[i]->isInUse();
  }
  // The page opens on the rune in use. If there is none, the first entry, as a rule the empty
  // stone, is selected.
  for (RunesEntry* entry : _entries) entry->setSelected(anyInUse ? entry->getData()->isInUse() : entry == _entries.front());
}

RunesEntry* BagRunesLayer::getSelectedEntry() const
{
  for (RunesEntry* entry : _entries) {
    if (entry->isSelected()) return entry;
  }
  return nullptr;
}

// The menu was created with one item, which makes child 0 the button. refreshButtons replaces the
// menu on each refresh, so ask again rather than keep the pointer.
MenuItemSprite* BagRunesLayer::getUseItem() const
{
  return _useMenu && !_useMenu->getChildren().empty() ? static_cast<MenuItemSprite*>(_useMenu->getChildren().at(0)) : nullptr;
}

MenuItemSprite* BagRunesLayer::getUpgradeItem() const
{
  return _upgradeMenu && !_upgradeMenu->getChildren().empty() ? static_cast<MenuItemSprite*>(_upgradeMenu->getChildren().at(0))
                                                              : nullptr;
}

// Brings the whole page in line with the data. refreshButtons must run before refreshCaption,
// which measures the new upgrade button to find its own place.
void BagRunesLayer::refreshData()
{
  RunesEntry* selected = getSelectedEntry();
  if (!selected) return;
  RunesData* rune = selected->getData();
  if (isActiveKind(_skill->getKind()) && !hidesMpLine(_skill->getSkillId())) {
    _mpCostLabel->setString(std::to_string(_skill->getCost()));
  }
  refreshUsedSlot();
  refreshDescription(rune);
  refreshScore();
  refreshButtons(rune);
  _arrow->setPositionX(selected->getPositionX() + selected->getContentSize().width / 2);
  refreshCaption(rune);
  for (RunesEntry* entry : _entries) entry->setData(entry->getData());
}

void BagRunesLayer::refreshUsedSlot()
{
  _usedSlot->removeAllChildrenWithCleanup(true);
  // May be null when no rune is in use; iconFrame gets the null as it is, and the level mark below
  // is skipped.
  RunesData* used = SkillManager::getInstance()->getRuneData(_skill->getSkillId());
  Sprite* icon = Sprite::createWithSpriteFrameName(RunesEntry::iconFrame(used));
  icon->setName("usedIcon");
  const Size slot = _usedSlot->getContentSize();
  icon->setPosition(slot.width / 2, slot.height / 2);
  _usedSlot->addChild(icon);
  if (used && used->getLevel() >= 2) {
    Label* mark = label("font_title.fnt", RunesEntry::levelMark(used->getLevel()), 0.55f, kCream, Vec2(1, 0));
    mark->setName("usedLevel");
    mark->setPosition(slot.width + 10, 0);
    _usedSlot->addChild(mark);
  }
}

void BagRunesLayer::refreshDescription(RunesData* rune)
{
  std::string content;
  if (rune->getSkillId() == 0) {
    content = "\n" + text(450001);
  } else if (!rune->getDes().empty()) {
    content = "\n" + rune->getDes();
    // Levels 1 to 10 have a following level to preview; 0 is locked and 11 is the top. The preview
    // uses a second RunesData, so raising its level leaves the displayed rune untouched.
    if (rune->getLevel() >= 1 && rune->getLevel() <= 10) {
      if (RunesData* next = RunesData::create(rune->getRuneId())) {
        next->setLevel(rune->getLevel() + 1);
        content += "\n" + text(513075) + "\n" + next->getDes();
      }
    }
  }
  _runeDescription->setString(content);
  // The content size ignores the label's scale, hence the factor. A raw height of 300 gives 180,
  // and 190 with the margin. A raw 200 gives 130 and is lifted to 133, the window's height, so a
  // short text still starts at the top.
  const Size label = _runeDescription->getContentSize() * kDescriptionScale;
  const float h = std::max(label.height + 10, kDescriptionHeight);
  _descriptionView->setContentSize(Size(label.width, h));
  // The text hangs from the top of the scrolled area.
  _runeDescription->setPosition(0, h);
  // The offset places the container's lower edge and also undoes earlier scrolling. For a height
  // of 190, 133 - 190 = -57 lowers the container until the text's top meets the window's top; a
  // text that fits stays at 0.
  _descriptionView->setContentOffset(Vec2(0, 0), false);
  if (h > kDescriptionHeight) _descriptionView->setContentOffset(Vec2(0, kDescriptionHeight - h), false);
}

// Laid out again on each call, because the score's width changes with its digits. With a caption
// 60 wide and a symbol 30 wide, the symbol goes to 66 and the number to 102.
void BagRunesLayer::refreshScore()
{
  _scoreLabel->setString(std::to_string(GameController::getInstance()->getRunesScore(runeMode())));
  Node* caption = _scoreNode->getChildByName("scoreCaption");
  Node* symbol = _scoreNode->getChildByName("scoreSymbol");
  const float captionWidth = caption->getBoundingBox().size.width;
  const float symbolWidth = symbol->getBoundingBox().size.width;
  caption->setPosition(0, 0);
  symbol->setPosition(captionWidth + 6, 0);
  _scoreLabel->setPosition(captionWidth + 6 + symbolWidth + 6, 0);
  const float width =
      0.6f * (caption->getContentSize().width + symbol->getContentSize().width + _scoreLabel->getContentSize().width) + 18;
  _scoreNode->setContentSize(Size(width, 50));
  _scoreNode->setPositionX((_paper->getContentSize().width - width) / 2);
}

// Builds new menus instead of switching images. The old ones must leave the paper first, or they
// would stay and keep taking taps.
void BagRunesLayer::refreshButtons(RunesData* rune)
{
  if (_useMenu) _useMenu->removeFromParentAndCleanup(true);
  if (_upgradeMenu) _upgradeMenu->removeFromParentAndCleanup(true);
  const float W = _paper->getContentSize().width;
  const bool locked = rune->getLevel() == 0;
  const bool empty = rune->getRuneId() == kEmptyRuneId;
  const int skillLevel = _skill->getLevel();

  MenuItemSprite* use = nullptr;
  if (locked) {
    const bool grey = rune->getSkillId() == 0;
    // MenuItemSprite anchors its images at the lower left, so scaling by 1.1 alone would grow the
    // pressed one to the right and up. Moving it back by 5 percent keeps it centred: a frame 100
    // wide then covers -5 to 105.
    Sprite* pressed = priceImage("ui_btn_unlock_1.png", rune->getUnlockPrice(), grey);
    use = MenuItemSprite::create(priceImage("ui_btn_unlock_1.png", rune->getUnlockPrice(), grey), pressed,
                                 priceImage("ui_btn_unlock_2.png", rune->getUnlockPrice(), grey),
                                 [this](Ref*) { pressUse(); });
    pressed->setScale(1.1f);
    pressed->setPosition(Vec2(-pressed->getContentSize().width * 0.05f, -pressed->getContentSize().height * 0.05f));
  } else {
    use = button("ui_btn_use_1.png", "ui_btn_use_2.png", [this](Ref*) { pressUse(); });
  }
  use->setName("runeUse");
  bool useEnabled = true;
  if ((!locked && rune->isInUse()) || skillLevel == 0) {
    useEnabled = false;
  } else if (isActiveKind(_skill->getKind()) && empty) {
    // On an active skill the empty stone means taking a rune off, so there has to be one in use.
    bool anyInUse = false;
    for (RunesData* each : SkillManager::getInstance()->getRunesOfSkill(_skill->getSkillId())) anyInUse = anyInUse || each->isInUse();
    useEnabled = anyInUse;
  }
  // A score that is too low does not disable the button; pressing it then leads to the tip in
  // canPay.
  use->setEnabled(useEnabled);
  _useMenu = Menu::create(use, nullptr);
  _useMenu->setPosition(W * 0.5f, 62);
  _paper->addChild(_useMenu);

  std::string frame = "ui_rune_btn_arrow.png";
  if (locked || empty) frame = "ui_rune_btn_lock.png";
  else if (rune->getLevel() > 10) frame = "ui_rune_btn_arrow1.png";
  MenuItemSprite* upgrade = button(frame, frame, [this](Ref*) { pressUpgrade(); });
  upgrade->setName("runeUpgrade");
  upgrade->setEnabled(rune->getLevel() < kHighestLevel && skillLevel != 0 && !locked && !empty);
  _upgradeMenu = Menu::create(upgrade, nullptr);
  _upgradeMenu->setPosition(W * 0.82f, 183);
  _paper->addChild(_upgradeMenu);
}

void BagRunesLayer::refreshCaption(RunesData* rune)
{
  if (Node* old = _paper->getChildByTag(kCaptionTag)) old->removeFromParentAndCleanup(true);
  Node* caption = Node::create();
  caption->setTag(kCaptionTag);
  caption->setAnchorPoint(Vec2(1, 0.5f));
  const float upgradeWidth = getUpgradeItem()->getContentSize().width;
  caption->setPosition(_upgradeMenu->getPositionX() - upgradeWidth / 2 - 11, _upgradeMenu->getPositionY());
  _paper->addChild(caption);
  if (rune->getRuneId() == kEmptyRuneId) return;
  auto captionLabel = [&](const std::string& content, float x) {
    Label* made = label("font_text_content.fnt", content, 0.7f, kBrown, Vec2(1, 0.5f));
    made->setPosition(x, 0);
    caption->addChild(made);
    return made;
  };
  if (rune->getLevel() == 0) {
    captionLabel(text(513077), 0);
  } else if (rune->getLevel() > 10) {
    captionLabel(text(513076), 0);
  } else {
    // Laid out from right to left, as the pieces are anchored at their right ends. A price 50 wide
    // puts the symbol at -56, and a symbol 30 wide puts the text at -92. For an unlocked rune
    // getUnlockPrice is the price of the next raise.
    Label* price = captionLabel(std::to_string(rune->getUnlockPrice()), 0);
    Sprite* symbol = Sprite::createWithSpriteFrameName("symbol_gaming_rune.png");
    symbol->setAnchorPoint(Vec2(1, 0.5f));
    const float symbolX = -price->getBoundingBox().size.width - 6;
    symbol->setPosition(symbolX, 0);
    caption->addChild(symbol);
    captionLabel(text(513073), symbolX - symbol->getBoundingBox().size.width - 6);
  }
}

// Checks and informs, but takes nothing: the caller does that. A score equal to the price is
// enough.
bool BagRunesLayer::canPay(RunesData* rune)
{
  if (GameController::getInstance()->getRunesScore(runeMode()) >= rune->getUnlockPrice()) return true;
  TipsLayer* tip = TipsLayer::createSingle(text(513067), "", nullptr, "CENTER");
  if (tip) tip->show();
  return false;
}

// Compares by address. A node outside the row clears the selection, and refreshData then returns
// early with the old display in place.
void BagRunesLayer::selectEntry(Node* tapped)
{
  SoundController::PlaySoundWithType(kClickSound);
  for (RunesEntry* entry : _entries) entry->setSelected(entry == tapped);
  refreshData();
}

void BagRunesLayer::pressUse()
{
  RunesEntry* selected = getSelectedEntry();
  if (!selected) return;
  RunesData* rune = selected->getData();
  const int mode = runeMode();
  SkillManager* skills = SkillManager::getInstance();
  GameController* game = GameController::getInstance();
  if (rune->getLevel() == 0) {
    if (canPay(rune)) {
      SoundController::PlaySoundWithType(kPaySound);
      // Rune and score belong to two managers. If one were writing to the database and the other
      // not, half of the trade would be kept, so with differing flags nothing is changed.
      if (skills->getWhriteToDb() == game->getWhriteToDb()) {
        // The rune and its price are one commit.
        SaveAction action;
        // Read before unlockRune, because the price may depend on the level that the call changes.
        const int price = rune->getUnlockPrice();
        skills->unlockRune(mode, rune);
        game->addRunesScore(mode, -price);
        if (!action.commit()) cocos2d::log("runes: the unlock was not saved");
      }
    }
  } else {
    SoundController::PlaySoundWithType(kClickSound);
    // The skill id goes along because the empty stone has id 3000 on the page of any skill.
    skills->selectRune(mode, rune, _skill->getSkillId());
  }
  // Must come before refreshData, which prints the cost.
  _skill->refreshCost();
  refreshData();
}

// Runs like the unlock in pressUse, with a raise in its place. A locked or empty stone is kept
// away by the disabled button, so other callers must respect that condition themselves.
void BagRunesLayer::pressUpgrade()
{
  RunesEntry* selected = getSelectedEntry();
  if (!selected) return;
  RunesData* rune = selected->getData();
  if (rune->getLevel() > 10) return;
  const int mode = runeMode();
  SkillManager* skills = SkillManager::getInstance();
  GameController* game = GameController::getInstance();
  if (canPay(rune)) {
    SoundController::PlaySoundWithType(kPaySound);
    if (skills->getWhriteToDb() == game->getWhriteToDb()) {
      // The raise and its price are one commit.
      SaveAction action;
      const int price = rune->getUnlockPrice();
      skills->upgradeRune(mode, rune);
      game->addRunesScore(mode, -price);
      if (!action.commit()) cocos2d::log("runes: the raise was not saved");
    }
  }
  _skill->refreshCost();
  refreshData();
}

// The flag covers the 0.2 seconds of shrinking, when further taps outside can still arrive; a
// second run would send the event twice. The event goes out while the page is still in the scene,
// and removeFromParent comes last because it can destroy the page.
void BagRunesLayer::close()
{
  if (_closing) return;
  _closing = true;
  _paper->runAction(Sequence::create(ScaleTo::create(0.2f, 0.0f), CallFunc::create([this] {
                                       Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kClosedEvent);
                                       removeFromParent();
                                     }),
                                     nullptr));
}
