/*
 * Shows the skill page: pairs of active skills along a vertical line, a panel of passive
 * attributes and an info panel for the entry tapped last. Entries report taps by index; the select
 * and upgrade methods fetch the data from SkillManager, apply a raise there, then refresh the
 * info, the entries and the coloured lines. The line drawing compares the level totals of the two
 * passive kinds with those of the previous drawing, which decides the rows that play their unlock.
 * Sprite sheets must be loaded before the panels are built, and the totals read before the first
 * drawing.
 */
#include "bag/BagSkillLayer.h"

#include "actors/Hero.h"
#include "ui/FilterSprite.h"
#include "bag/AttributeEntry.h"
#include "bag/BagRunesLayer.h"
#include "bag/SkillEntry.h"
#include "bag/SkillLayerRules.h"
#include "battle/RunesData.h"
#include "battle/SkillData.h"
#include "battle/SkillManager.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/views/GameStatusLayer.h"
#include "state/GameController.h"
#include "ui/GuideHooks.h"
#include "ui/LabelFit.h"
#include "ui/SharedApi.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"

#include <algorithm>
#include <cmath>
#include <memory>

USING_NS_CC;

namespace {

const Color3B kDarkText(57, 42, 0);
const Color3B kBrownText(106, 84, 46);
const Color3B kCreamText(248, 239, 205);
constexpr float kTreeHeight = 954.0f;
constexpr float kSkillEntryGap = 56.0f;
constexpr float kInfoViewWidth = 220.0f / 0.6f;
constexpr float kInfoViewHeight = 135.0f / 0.6f;
// The skill's name beside its icon: wrapped at this width before its scale, in as many lines as it
// needs (in German and Russian on one line drawn at most this wide).
constexpr float kNameWidth = 120.0f;
constexpr float kNameHeight = 1e6f;
// Active skills whose detail shows the passive text in place of a mana cost.
constexpr int kPassiveShownSkills[] = {2003, 2004, 2007, 2008, 2011, 2012, 2015, 2016, 2021};
// Skill icons are split between the skill and the effect icon sheets.
const char* const kSheets[] = {"game_ui_package_skill.plist", "general_icon_skill.plist", "general_icon_effect.plist", "general_ui_symbol.plist", "game_ui_runes_skill_btn.plist",
                               "general_icon_rune.plist"};

// The kinds that updateInfo shows with their own icon, a mana cost or the passive text, and a rune
// box. Any other kind gets the shared point icon.
bool isActiveKind(int kind) { return kind == 11 || kind == 12 || kind == 21 || kind == 22; }

Sprite* frameSprite(const std::string& name) { return Sprite::createWithSpriteFrameName(name); }

}  // namespace


BagSkillLayer* BagSkillLayer::create()
{
  auto* layer = new (std::nothrow) BagSkillLayer();
  if (layer && layer->init()) {
    layer->autorelease();
    return layer;
  }
  // A layer whose init returned false was never autoreleased, so it is deleted directly. Its
  // destructor then runs without a listener having been added.
  delete layer;
  return nullptr;
}

BagSkillLayer::~BagSkillLayer()
{
  // Three of the six sheets loaded by loadSheets leave the shared cache with the page; the other
  // three stay there.
  auto* frames = SpriteFrameCache::getInstance();
  frames->removeSpriteFramesFromFile("game_ui_package_skill.plist");
  frames->removeSpriteFramesFromFile("game_ui_runes_skill_btn.plist");
  frames->removeSpriteFramesFromFile("general_icon_rune.plist");
  if (_updateListener) {
    // A custom listener is not tied to a node, so the dispatcher would keep calling into a
    // destroyed page if it were not taken off here. The release balances the retain in init.
    Director::getInstance()->getEventDispatcher()->removeEventListener(_updateListener);
    _updateListener->release();
  }
}

void BagSkillLayer::loadSheets()
{
  // The create methods look their frames up by name in this cache, so this has to run before them.
  for (const char* sheet : kSheets) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
}

bool BagSkillLayer::init()
{
  if (!Layer::init()) return false;
  setName("BagSkillLayer");
  loadSheets();

  Director* director = Director::getInstance();
  const Size win = director->getWinSize();
  const Rect safe = director->getSafeAreaRect();
  // Comes to the top edge of the safe area: only the inset at the top is taken off, not one at the
  // bottom.
  const float usable = win.height - (win.height - (safe.origin.y + safe.size.height));
  // True from a usable height above 1256. The panels then move up by about half of the spare
  // height: at 1336 the skills stand at 120 + (200 + 60) / 2 = 250 and the attributes at 115 +
  // (200 + 55) / 2 = 242.5.
  const bool tall = usable - 120.0f > 1136.0f;
  const bool tablet = SharedApi::IsIPad();
  const float gap = tablet ? 44.0f : 24.0f;

  createSkillsNode();
  // Anchored at its lower right corner, so the tree ends half a gap left of the screen's centre
  // while the attributes begin half a gap right of it.
  _skillsNode->setAnchorPoint(Vec2(1.0f, 0.0f));
  _skillsNode->setPosition(win.width / 2 - gap / 2, tall ? 120.0f + (usable - 1136.0f + 60.0f) / 2 : 120.0f);

  createAttributesNode();
  _attributesNode->setAnchorPoint(Vec2::ZERO);
  _attributesNode->setPosition(win.width / 2 + gap / 2, tall ? 115.0f + (usable - 1136.0f + 55.0f) / 2 : 115.0f);

  createInfoNode();
  _infoNode->setAnchorPoint(Vec2::ZERO);
  // The info panel stands on top of the attributes panel, so that panel must have its size and
  // position before this box is read.
  const Rect attributes = _attributesNode->getBoundingBox();
  _infoNode->setPosition(attributes.getMinX(), attributes.getMaxY() + 5.0f);
  // Scaling works about each panel's anchor, so the corners beside the middle gap stay where they
  // were placed.
  if (tablet) {
    for (Node* panel : {_skillsNode, _attributesNode, _infoNode}) panel->setScale(0.9f);
  }

  // Reading the current totals before the first drawing makes rows reached earlier appear settled;
  // otherwise opening the page could play their unlock again.
  SkillManager* skills = SkillManager::getInstance();
  _lastRedTotal = skills->getTotalLevelOfKind(kRedKind);
  _lastBlueTotal = skills->getTotalLevelOfKind(kBlueKind);
  updateSkillLines();

  // Fills the panel directly instead of going through selectAttributeAtIndex, which would play the
  // click sound on opening.
  if (SkillData* first = getAttributeDataAtIndex(_startAttributeIndex)) {
    updateInfo(first);
    _attributeEntries.at(static_cast<ssize_t>(_startAttributeIndex))->setSelected(true);
  }

  _updateListener = director->getEventDispatcher()->addCustomEventListener(kUpdateEvent, [this](EventCustom*) { onRunesPageClosed(); });
  // Kept until the destructor has taken it off the dispatcher.
  _updateListener->retain();
  return true;
}

void BagSkillLayer::onEnterTransitionDidFinish()
{
  Layer::onEnterTransitionDidFinish();
  // The guides are started once per page object, even if the page enters the stage again.
  if (!_firstEntry) return;
  _firstEntry = false;
  // The points guide first; the runes guide after it, or at once when the points guide was shown
  // before. The guide hook skips guides already shown.
  retain();
  // The shared pointer owns the extra retain above. Copies of the callback keep the page alive for
  // as long as the guide hook holds one, and the last copy to go releases it.
  std::shared_ptr<BagSkillLayer> kept(this, [](BagSkillLayer* page) { page->release(); });
  const auto runesGuide = [kept] {
    BagSkillLayer* page = kept.get();
    // The callback can run after the page has left its parent, when only the retain keeps it
    // alive; nothing is shown then.
    if (!page->getParent() || page->_skillEntries.empty() || !GameController::getInstance()->getUnlockRunes()) return;
    SkillEntry* first = page->_skillEntries.at(0);
    // The entry's position is in its parent's space, so the parent converts it. The guide points
    // 95 units to the right of the entry's centre.
    GuideHooks::showNoviceGuide(kRunesGuide, first->getParent()->convertToWorldSpace(first->getPosition()) + Vec2(95.0f, 0.0f));
  };
  if (_pointsBanner) {
    const Rect banner = _pointsBanner->getBoundingBox();
    const Vec2 point = _pointsBanner->getParent()->convertToWorldSpace(Vec2(banner.getMidX(), banner.getMidY()));
    // When this guide is shown, the runes guide is left to the hook as its follow-up; otherwise
    // control falls through to the direct call below.
    if (GuideHooks::showNoviceGuide(kPointsGuide, point, runesGuide)) return;
  }
  runesGuide();
}

// Builds the tree from the back to the front: fixed pieces, the node for the coloured lines, the
// entries and the start effect. The lines node and the entries share z order 1, so adding the
// lines first keeps them beneath the entries.
Node* BagSkillLayer::createSkillsNode()
{
  _skillsNode = Node::create();
  addChild(_skillsNode);
  auto* background = Node::create();
  _skillsNode->addChild(background);
  // The fixed pieces share one texture and draw as one batch.
  SpriteBatchNode* batch = nullptr;
  if (SpriteFrame* first = SpriteFrameCache::getInstance()->getSpriteFrameByName("ui_skill_bg_line_start.png")) {
    // The number is a starting capacity; the batch grows by itself. Its children must all use this
    // one texture, so a piece from another sheet cannot be added to it.
    batch = SpriteBatchNode::createWithTexture(first->getTexture(), 29);
  }
  if (batch) background->addChild(batch);
  Node* pieces = batch ? static_cast<Node*>(batch) : background;

  Sprite* start = frameSprite("ui_skill_bg_line_start.png");
  const float cx = std::floor(start->getContentSize().width / 2);
  start->setPosition(cx, kBaseY);
  const Size size(start->getContentSize().width, kTreeHeight);
  background->setContentSize(size);
  pieces->addChild(start);

  // Grey lines and dots step by the height of this frame, while entries and coloured lines step by
  // kRowStep. The two must agree or the rows drift apart.
  const float v = frameSprite("ui_skill_bg_line_vertical.png")->getContentSize().height;
  for (int r = 0; r < kRows; ++r) {
    const bool up = r < kUpperRows;
    auto* line = frameSprite("ui_skill_bg_line_vertical.png");
    // Upper lines grow upwards from their lower end and lower lines downwards from their upper
    // end, so both halves start at kBaseY.
    line->setAnchorPoint(Vec2(0.5f, up ? 0.0f : 1.0f));
    const float lineY = up ? kBaseY + r * v : kBaseY - (r - kUpperRows) * v;
    line->setPosition(cx, lineY);
    pieces->addChild(line);
    auto* dot = frameSprite("ui_skill_bg_line_big.png");
    // For lower rows r = 9 gives one step under the base and r = 10 two. The literal 8 fits nine
    // upper rows, so a change of kUpperRows must also reach this line and the entry positions
    // below.
    dot->setPosition(cx, up ? kBaseY + (r + 1) * v : kBaseY - (r - 8) * v);
    pieces->addChild(dot, 1);
    // The order of this list is the row number, upper rows first, and updateSkillLines pairs dot r
    // with entries 2r and 2r + 1.
    _rowDots.pushBack(dot);
    const int count = up ? kRedPointsPerRow : kBluePointsPerRow;
    for (int k = 0; k < count; ++k) {
      auto* small = frameSprite("ui_skill_bg_line_small.png");
      // Splits the row into one step per level. With four levels the points stand at 0, 1/4, 1/2
      // and 3/4 of the line, and the big dot closes it. A partly filled coloured line therefore
      // ends on a small point.
      small->setPosition(cx, lineY + (up ? 1.0f : -1.0f) * k * v / count);
      pieces->addChild(small, 1);
    }
  }

  _skillsNode->setContentSize(size);
  // Kept apart from the fixed pieces because updateSkillLines empties this node at each redraw.
  _linesNode = Node::create();
  _linesNode->setContentSize(size);
  _skillsNode->addChild(_linesNode, 1);

  const cocos2d::Vector<SkillData*> active = SkillManager::getInstance()->getActiveSkills();
  // Only full pairs get entries: seven skills make three rows, and the seventh is not shown.
  const int pairs = static_cast<int>(active.size()) / 2;
  for (int r = 0; r < pairs; ++r) {
    for (int c = 0; c < 2; ++c) {
      // Row and column become one index, even on the left and odd on the right. Other methods find
      // the left partner again with (index / 2) * 2.
      const int index = r * 2 + c;
      SkillEntry* entry = SkillEntry::create(active.at(static_cast<ssize_t>(index)));
      if (!entry) continue;
      entry->setName("SkillEntry_" + std::to_string(index));
      entry->setAnchorPoint(Vec2(0.5f, 0.5f));
      const float d = kSkillEntryGap + std::floor(entry->getBoundingBox().size.width / 2);
      // Rows 0 to 8 stand one to nine steps above the base; row 9 starts again one step below it.
      const float y = r <= 8 ? kBaseY + (r + 1) * kRowStep : kBaseY - (r - 8) * kRowStep;
      entry->setPosition(c == 0 ? cx - d : cx + d, y);
      // The callbacks carry the index rather than the skill, so the data is looked up again at
      // each tap.
      entry->setSelectCallback([this, index](Node*) { selectSkillAtIndex(index); });
      entry->setUpgradeCallback([this, index](Node*) { learnSkillAtIndex(index); });
      _skillsNode->addChild(entry, 1);
      _skillEntries.pushBack(entry);
    }
  }

  _startPointEffect = spine::SkeletonAnimation::createWithFile("fx_startpoint.json", "fx_startpoint.atlas", 1.0f);
  if (_startPointEffect) {
    _startPointEffect->setPosition(cx, kBaseY);
    // Plays once on track 0. upgradeAttributeAtIndex later plays its colour animation on track 1,
    // over this one.
    _startPointEffect->setAnimation(0, "normal", false);
    _skillsNode->addChild(_startPointEffect, 3);
  }
  return _skillsNode;
}

// Builds the attributes panel, with the points banner on its upper edge and the entries hanging
// down in a column.
Node* BagSkillLayer::createAttributesNode()
{
  _attributesNode = Node::create();
  addChild(_attributesNode);
  auto* background = frameSprite("ui_skill_banner_attribute.png");
  background->setAnchorPoint(Vec2::ZERO);
  _attributesNode->addChild(background);
  const Size bg = background->getContentSize();
  _pointsBanner = frameSprite("ui_skill_banner_point.png");
  // Centred on the upper edge, so half of the banner stands out above the background. The content
  // size below includes that half, which keeps the info panel clear of it.
  _pointsBanner->setPosition(bg.width / 2, bg.height);
  _attributesNode->addChild(_pointsBanner, 1);
  _attributesNode->setContentSize(Size(bg.width, bg.height + _pointsBanner->getContentSize().height / 2));

  const Size banner = _pointsBanner->getContentSize();
  auto* plus = frameSprite("ui_skill_btn_pluspoint.png");
  plus->setScale(0.65f);
  plus->setPosition(30.0f, banner.height * 0.475f);
  _pointsBanner->addChild(plus);
  _pointsLabel = Label::createWithBMFont("font_text_content.fnt", std::to_string(SkillManager::getInstance()->getSkillPoints()),
                                         TextHAlignment::LEFT);
  _pointsLabel->setPosition(65.0f, banner.height * 0.475f);
  _pointsLabel->setColor(kDarkText);
  _pointsLabel->setScale(0.85f);
  _pointsBanner->addChild(_pointsLabel);

  const cocos2d::Vector<SkillData*> passive = SkillManager::getInstance()->getPassiveSkills();
  float y = 610.0f;
  for (ssize_t j = 0; j < passive.size(); ++j) {
    AttributeEntry* entry = AttributeEntry::create(passive.at(j));
    if (!entry) continue;
    const int index = static_cast<int>(j);
    entry->setName("AttributeEntry_" + std::to_string(index));
    entry->setAnchorPoint(Vec2(0.0f, 1.0f));
    entry->setPosition(-3.0f, y);
    // The next entry hangs directly under this one, with 10 more units after the sixth. With
    // entries 80 high the tops are 610, 530 and so on, and the seventh stands at 610 - 480 - 10 =
    // 120.
    y -= entry->getBoundingBox().size.height + (index == 5 ? 10.0f : 0.0f);
    entry->setSelectCallback([this, index](Node*) { selectAttributeAtIndex(index); });
    entry->setUpgradeCallback([this, index](Node*) { upgradeAttributeAtIndex(index); });
    _attributesNode->addChild(entry, 1);
    _attributeEntries.pushBack(entry);
  }
  return _attributesNode;
}

Node* BagSkillLayer::createInfoNode()
{
  _infoNode = Node::create();
  addChild(_infoNode);
  auto* background = frameSprite("ui_skill_banner_skillinfo.png");
  background->setAnchorPoint(Vec2::ZERO);
  _infoNode->addChild(background);
  _infoNode->setContentSize(background->getContentSize());

  auto* iconFrame = frameSprite("ui_skill_banner_skill.png");
  iconFrame->setPosition(77.0f, 280.0f);
  _infoNode->addChild(iconFrame);
  // Any frame of the right kind serves here, since updateInfo swaps it for the shown skill's icon.
  _infoIcon = frameSprite("icon_2001_bloodsword.png");
  _infoIcon->setPosition(iconFrame->getContentSize().width / 2, iconFrame->getContentSize().height / 2);
  iconFrame->addChild(_infoIcon);

  const int language = GameController::getLanguage();
  // updateInfo tests the same two languages to choose between one line and wrapping, so the two
  // places have to change together.
  const bool narrow = language == 5 || language == 8;
  _nameLabel = Label::createWithBMFont("font_text_content.fnt", "", TextHAlignment::LEFT);
  _nameLabel->setColor(kDarkText);
  _nameLabel->setAnchorPoint(Vec2(0.0f, 0.5f));
  _nameLabel->setScale(narrow ? 0.75f : 0.8f);
  _nameLabel->setPosition(130.0f, 300.0f);
  _infoNode->addChild(_nameLabel);

  const bool english = language == 0;
  _descriptionContainer = Node::create();
  _descriptionContainer->setContentSize(Size(kInfoViewWidth, kInfoViewHeight));
  _descriptionContainer->setAnchorPoint(Vec2(0.0f, 1.0f));
  // The wrap width is in unscaled units, as is the view's size; the scale set on the view shrinks
  // both together.
  _descriptionLabel = Label::createWithBMFont("font_text_content.fnt", "", TextHAlignment::LEFT, static_cast<int>(kInfoViewWidth));
  _descriptionLabel->setColor(kBrownText);
  _descriptionLabel->setAnchorPoint(Vec2(0.0f, 1.0f));
  if (english) _descriptionLabel->setLineHeight(39.0f);
  _descriptionContainer->addChild(_descriptionLabel);
  _descriptionView = extension::ScrollView::create(Size(kInfoViewWidth - 10.0f, kInfoViewHeight));
  _descriptionView->setDirection(extension::ScrollView::Direction::VERTICAL);
  _descriptionView->setDelegate(this);
  _descriptionView->addChild(_descriptionContainer);
  _descriptionView->setPosition(25.0f, 76.0f);
  _descriptionView->setScale(english ? 0.65f : 0.6f);
  _infoNode->addChild(_descriptionView);

  _passiveLabel = Label::createWithBMFont("font_text_content.fnt", LocalString::getLocalString(std::to_string(kPassiveTextId)),
                                          TextHAlignment::LEFT);
  _passiveLabel->setScale(0.6f);
  _passiveLabel->setColor(kDarkText);
  _passiveLabel->setAnchorPoint(Vec2(0.0f, 0.5f));
  _passiveLabel->setPosition(130.0f, 242.0f);
  _passiveLabel->setVisible(false);
  _infoNode->addChild(_passiveLabel);

  _manaNode = Node::create();
  _manaNode->setAnchorPoint(Vec2(0.0f, 0.5f));
  _manaNode->setPosition(130.0f, 254.0f);
  _manaNode->setVisible(false);
  auto* mana = frameSprite("symbol_gaming_mp.png");
  mana->setAnchorPoint(Vec2(0.0f, 0.5f));
  mana->setScale(0.6f);
  // Three digits are put in so that the node's width below is measured for a cost of up to 999.
  // updateInfo later changes only the text.
  _manaLabel = Label::createWithBMFont("font_text_content.fnt", "999", TextHAlignment::LEFT);
  _manaLabel->setScale(0.7f);
  _manaLabel->setColor(kDarkText);
  _manaLabel->setAnchorPoint(Vec2(0.0f, 0.5f));
  // Content sizes ignore a node's own scale, so each one is multiplied by it here to lay out the
  // drawn sizes.
  const float iconWidth = mana->getContentSize().width * 0.6f;
  const float height = std::max(mana->getContentSize().height * 0.6f, _manaLabel->getContentSize().height * 0.7f);
  _manaNode->setContentSize(Size(iconWidth + 5.0f + _manaLabel->getContentSize().width * 0.7f, height));
  mana->setPosition(0.0f, height / 2 + 1.0f);
  _manaLabel->setPosition(iconWidth + 5.0f, height / 2);
  _manaNode->addChild(mana);
  _manaNode->addChild(_manaLabel);
  _infoNode->addChild(_manaNode);

  _runeNode = Node::create();
  _runeNode->setPosition(12.0f, 12.0f);
  _runeNode->setVisible(false);
  _runeBox = frameSprite("ui_skill_rune_box.png");
  const Size box = _runeBox->getContentSize();
  _runeNode->setContentSize(box);
  _runeBox->setPosition(box.width / 2, box.height / 2);
  _runeNode->addChild(_runeBox);
  auto* normal = frameSprite("ui_btn_replace_1.png");
  auto* pressed = frameSprite("ui_btn_replace_1.png");
  pressed->setScale(1.1f);
  // The larger picture grows to the right and upwards from its corner. Shifting it back by half of
  // the extra tenth keeps it centred: a button 60 wide becomes 66 and moves by -3.
  pressed->setPosition(-normal->getContentSize().width * 0.05f, -normal->getContentSize().height * 0.05f);
  auto* replace = MenuItemSprite::create(normal, pressed, frameSprite("ui_btn_replace_1.png"), [this](Ref*) { openRunesPage(); });
  replace->setName("SkillRuneReplace");
  // The hero's state is asked once, when the page is built; the button keeps that answer.
  replace->setEnabled(!SkillLayerRules::heroBusy());
  auto* menu = Menu::create(replace, nullptr);
  menu->setPosition(box.width / 2 + 60.0f, box.height / 2);
  _runeNode->addChild(menu);
  // Replaces the hidden state set above: the rune box starts out visible only when runes are
  // unlocked.
  _runeNode->setVisible(GameController::getInstance()->getUnlockRunes());
  _infoNode->addChild(_runeNode);
  return _infoNode;
}

// Refills the info panel for one skill of either list. The text is set and measured first, then
// the scroll view is sized to it, and last the mana, passive and rune parts are chosen by kind.
void BagSkillLayer::updateInfo(SkillData* skill)
{
  // The index lookups return null outside their list; the panel and _shownSkill then stay as they
  // were.
  if (!skill) return;
  // Remembered for openRunesPage, which opens the runes of the skill shown here.
  _shownSkill = skill;
  _nameLabel->setString(skill->getSkillName());
  const int language = GameController::getLanguage();
  if (language == 5 || language == 8) {
    // One line, drawn smaller where it is wider than 120.
    _nameLabel->setMaxLineWidth(0);
    // Measured without wrapping and before the scale. A width of 200 gives 120 / 200 = 0.6; a
    // width of 150 would give 0.8 and is held at 0.75.
    const float width = _nameLabel->getContentSize().width;
    _nameLabel->setScale(width > kNameWidth ? std::min(kNameWidth / width, 0.75f) : 0.75f);
  } else {
    // Wrapped at 120 before its scale; a word wider than that draws the name smaller rather than
    // broken inside the word.
    LabelFit::wrapInto(_nameLabel, Size(kNameWidth * 0.8f, kNameHeight), 0.8f);
  }
  // Hidden up front because the branch for the other kinds does not touch this label.
  _passiveLabel->setVisible(false);

  SkillManager* skills = SkillManager::getInstance();
  std::string text = skill->getSkillDescription();
  // Null when the skill has no rune in use. The same rune supplies the extra text here and the
  // icon and level further down.
  RunesData* inUse = skills->getRuneData(skill->getSkillId());
  if (inUse) text += "\n" + inUse->getDes();
  _descriptionLabel->setString(text);
  // Has to be read after the new text is set, since the container and the scroll range follow from
  // it.
  const Size label = _descriptionLabel->getContentSize();
  _descriptionContainer->setContentSize(label);
  // The text hangs from the container's top, so its first line stands at the top of the content.
  _descriptionLabel->setPosition(0.0f, label.height);
  const float viewHeight = _descriptionView->getViewSize().height;
  // Never smaller than the view, so a short text still hangs from the top: a label 100 high in the
  // view of 225 gets a content height of 225.
  _descriptionHeight = std::max(label.height, viewHeight);
  _descriptionContainer->setPosition(0.0f, _descriptionHeight);
  _descriptionView->setContentSize(Size(label.width, _descriptionHeight));
  // An offset of 0 shows the lower end of the content. For a text 300 high the offset is 225 - 300
  // = -75, which brings its first line to the top of the view.
  _descriptionView->setContentOffset(Vec2(0.0f, _descriptionHeight > viewHeight ? viewHeight - _descriptionHeight : 0.0f), false);

  const bool runesOpen = GameController::getInstance()->getUnlockRunes();
  if (isActiveKind(skill->getKind())) {
    // The sprite keeps its previous picture when the cache has no frame of this name.
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(skill->getIcon())) _infoIcon->setSpriteFrame(frame);
    const bool passiveShown = std::find(std::begin(kPassiveShownSkills), std::end(kPassiveShownSkills), skill->getSkillId()) !=
                              std::end(kPassiveShownSkills);
    _passiveLabel->setVisible(passiveShown);
    // Exactly one of the two is visible for an active skill, as they share the place under the
    // name.
    _manaNode->setVisible(!passiveShown);
    if (!passiveShown) _manaLabel->setString(std::to_string(skill->getMpCost()));
    if (skills->getRunesOfSkill(skill->getSkillId()).empty()) {
      _runeNode->setVisible(false);
    } else {
      // Brings the box back after a skill without runes has hidden it; while runes are locked it
      // is left alone.
      if (runesOpen) _runeNode->setVisible(true);
      // The icon and level of the skill shown before are children of the box and would otherwise
      // pile up.
      _runeBox->removeAllChildren();
      const Size box = _runeBox->getContentSize();
      Sprite* rune = frameSprite(inUse ? SkillLayerRules::runeFrame(inUse->getIcon(), false) : std::string("icon_rune_none.png"));
      // The label counts the raises above level 1: level 3 shows +2, and level 1 shows no label.
      if (inUse && inUse->getLevel() > 1) {
        auto* level = Label::createWithBMFont("font_title.fnt", "+" + std::to_string(inUse->getLevel() - 1), TextHAlignment::RIGHT);
        level->setScale(0.55f);
        level->setColor(kCreamText);
        level->setAnchorPoint(Vec2(1.0f, 0.0f));
        level->setPosition(box.width + 10.0f, 0.0f);
        level->setName("RuneLevel");
        _runeBox->addChild(level, 1);
      }
      rune->setScale(0.7f);
      rune->setPosition(box.width / 2, box.height / 2);
      rune->setName("RuneIcon");
      _runeBox->addChild(rune);
    }
  } else {
    _manaNode->setVisible(false);
    _runeNode->setVisible(false);
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName("ui_skill_icon_point.png")) _infoIcon->setSpriteFrame(frame);
  }

  // init calls this before the page is on stage. An action added then waits until the page runs,
  // so the box's world position is worked out with the page in place.
  if (_runeNode->isVisible() && runesOpen) {
    Sprite* box = _runeBox;
    runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([box] {
                                 GuideHooks::showNoviceGuide(kRuneBoxGuide, box->getParent()->convertToWorldSpace(box->getPosition()) +
                                                                                Vec2(95.0f, 0.0f));
                               }),
                               nullptr));
  }
}

void BagSkillLayer::updateInfoForSkillAtIndex(int index) { updateInfo(getSkillDataAtIndex(index)); }

void BagSkillLayer::updateInfoForAttributeAtIndex(int index) { updateInfo(getAttributeDataAtIndex(index)); }

// Looks the skill up in the order in which the entries were built. An index outside the list, such
// as the -1 for no selection, gives null.
SkillData* BagSkillLayer::getSkillDataAtIndex(int index) const
{
  const cocos2d::Vector<SkillData*> list = SkillManager::getInstance()->getActiveSkills();
  return index >= 0 && index < static_cast<int>(list.size()) ? list.at(index) : nullptr;
}

SkillData* BagSkillLayer::getAttributeDataAtIndex(int index) const
{
  const cocos2d::Vector<SkillData*> list = SkillManager::getInstance()->getPassiveSkills();
  return index >= 0 && index < static_cast<int>(list.size()) ? list.at(index) : nullptr;
}

void BagSkillLayer::updateSkillEntryAtIndex(int index)
{
  if (index < 0 || index >= static_cast<int>(_skillEntries.size())) return;
  _skillEntries.at(index)->setData(getSkillDataAtIndex(index));
}

void BagSkillLayer::updateSelectedPairEntries()
{
  // Integer division finds the left one of the pair: 5 gives 4, so entries 4 and 5 are refreshed.
  // For -1 the division rounds to 0, and the first pair is refreshed.
  const int p = (_selectedSkillIndex / 2) * 2;
  updateSkillEntryAtIndex(p);
  updateSkillEntryAtIndex(p + 1);
}

void BagSkillLayer::selectSkillAtIndex(int index)
{
  SoundController::PlaySoundWithType(SkillLayerRules::kClickSound);
  for (ssize_t i = 0; i < _skillEntries.size(); ++i) {
    SkillEntry* entry = _skillEntries.at(i);
    entry->setSelected(i == index);
    // The selected entry is raised over its neighbours, and the one selected before drops back to
    // 1.
    entry->setLocalZOrder(i == index ? 2 : 1);
  }
  updateInfoForSkillAtIndex(index);
  for (AttributeEntry* entry : _attributeEntries) entry->setSelected(false);
  // During a fight a tap changes only the marks and the info; the remembered index and the lines
  // stay untouched.
  if (SkillLayerRules::heroFighting()) return;
  if (index != _selectedSkillIndex) {
    // Refreshes the pair being left, so it must run before the index is overwritten. The highlight
    // afterwards reads the new index.
    updateSelectedPairEntries();
    _selectedSkillIndex = index;
    highlightSelectedPairEntry();
  }
  // Comes after the selection marks are set, because the branches and row dots are drawn from
  // them.
  updateSkillLines();
}

// Marks the selected entry while the choice within its pair is still open: both skills can be
// unlocked and neither has a level yet.
void BagSkillLayer::highlightSelectedPairEntry()
{
  const int p = (_selectedSkillIndex / 2) * 2;
  SkillData* left = getSkillDataAtIndex(p);
  SkillData* right = getSkillDataAtIndex(p + 1);
  // Without the test for a negative index, -1 would pass as the first pair and then be used to
  // address an entry.
  if (!left || !right || _selectedSkillIndex < 0) return;
  SkillManager* skills = SkillManager::getInstance();
  if (skills->canUnlock(left) && skills->canUnlock(right) && left->getLevel() == 0 && right->getLevel() == 0 &&
      _selectedSkillIndex < static_cast<int>(_skillEntries.size())) {
    _skillEntries.at(_selectedSkillIndex)->setHighlight(true, false);
  }
}

void BagSkillLayer::learnSkillAtIndex(int index)
{
  SkillData* skill = getSkillDataAtIndex(index);
  // A refused upgrade changes nothing; the page still shows the skill again.
  (void)SkillManager::getInstance()->upgradeSkill(SkillLayerRules::saveMode(), skill);
  // The entry takes its data before the lines are redrawn, since drawRowBranch and the row dots
  // read the levels from the entries.
  if (index >= 0 && index < static_cast<int>(_skillEntries.size())) _skillEntries.at(index)->setData(skill);
  updateInfoForSkillAtIndex(index);
  updateSkillLines();
  // Both partners are set again whichever one was learned: index 5 refreshes 4 and 5.
  updateSkillEntryAtIndex((index / 2) * 2);
  updateSkillEntryAtIndex((index / 2) * 2 + 1);
  SoundController::PlaySoundWithType(SkillLayerRules::kRaiseSound);
}

// The counterpart of selectSkillAtIndex: the info shows an attribute and the tree loses its
// selection.
void BagSkillLayer::selectAttributeAtIndex(int index)
{
  SoundController::PlaySoundWithType(SkillLayerRules::kClickSound);
  for (ssize_t i = 0; i < _attributeEntries.size(); ++i) _attributeEntries.at(i)->setSelected(i == index);
  updateInfoForAttributeAtIndex(index);
  for (SkillEntry* entry : _skillEntries) entry->setSelected(false);
  if (SkillLayerRules::heroFighting()) return;
  // Needs the old index to find the pair, so it runs before the reset to -1.
  updateSelectedPairEntries();
  // Stands for no selected active skill; onRunesPageClosed returns at once when it finds this
  // value.
  _selectedSkillIndex = -1;
  updateSkillLines();
}

void BagSkillLayer::upgradeAttributeAtIndex(int index)
{
  SkillData* skill = getAttributeDataAtIndex(index);
  SkillManager* skills = SkillManager::getInstance();
  (void)skills->upgradeSkill(SkillLayerRules::saveMode(), skill);
  // A skill that was found proves the index is not negative, so only the upper end is checked
  // against the entries.
  if (skill && index < static_cast<int>(_attributeEntries.size())) _attributeEntries.at(index)->setData(skill);
  updateInfoForAttributeAtIndex(index);
  // Here a raise can fill a row: the redraw sees the new total beside the old one and plays the
  // unlock of that row.
  updateSkillLines();
  // Track 1 lets the colour animation run over the one started on track 0 when the page was built.
  if (_startPointEffect && skill) _startPointEffect->setAnimation(1, skill->getKind() == kRedKind ? "addred" : "addblue", false);
  _pointsLabel->setString(std::to_string(skills->getSkillPoints()));
  SoundController::PlaySoundWithType(SkillLayerRules::kRaiseSound);
}

void BagSkillLayer::playRowEffect(const Vec2& point, const char* animation)
{
  auto* effect = spine::SkeletonAnimation::createWithFile("fx_skillpoint.json", "fx_skillpoint.atlas", 1.0f);
  if (!effect) return;
  effect->setPosition(point);
  effect->setName(animation);
  effect->setAnimation(0, animation, false);
  // A child of the lines node, so the next updateSkillLines removes it; nothing else has to keep
  // track of it.
  _linesNode->addChild(effect, 2);
}

// Redraws the coloured lines, branches and row effects from the current totals, then sets the row
// dots. It starts from an empty node, so it can be called after any change.
void BagSkillLayer::updateSkillLines()
{
  _linesNode->removeAllChildren();
  const float cx = _linesNode->getContentSize().width / 2;
  SkillManager* skills = SkillManager::getInstance();
  const int red = skills->getTotalLevelOfKind(kRedKind);
  const int blue = skills->getTotalLevelOfKind(kBlueKind);

  // The coloured lines: whole segments per reached row, the last one scaled by the way to the next.
  int n = red / kRedPointsPerRow;
  // The part of the row under way. With 5 levels to a row, a total of 13 gives n = 2 and f = 0.6:
  // two whole segments and a third at 0.6 of its height.
  float f = static_cast<float>(red) / kRedPointsPerRow - n;
  // Levels beyond the last row draw nothing more; the closing segment gets height 0 and its dot
  // rests on the top row.
  if (n >= kUpperRows) {
    n = kUpperRows;
    f = 0.0f;
  }
  for (int k = 0; k <= n; ++k) {
    auto* segment = frameSprite("ui_skill_line_red_1.png");
    segment->setAnchorPoint(Vec2(0.5f, 0.0f));
    segment->setPosition(cx, kBaseY + k * kRowStep);
    segment->setName("RedSegment");
    _linesNode->addChild(segment);
    if (k == n) {
      segment->setScaleY(f);
      auto* dot = frameSprite("ui_skill_line_red_1_dot.png");
      // Read after the scaling, so the dot sits on the tip of the shortened segment.
      const Rect box = segment->getBoundingBox();
      dot->setPosition(box.getMidX(), box.getMaxY());
      dot->setName("RedDot");
      _linesNode->addChild(dot, 1);
    }
  }
  // The blue half mirrors the red one: it hangs from the base, grows downwards and carries its dot
  // at the lower end.
  const int lowerRows = kRows - kUpperRows;
  int m = blue / kBluePointsPerRow;
  float g = static_cast<float>(blue) / kBluePointsPerRow - m;
  if (m >= lowerRows) {
    m = lowerRows;
    g = 0.0f;
  }
  for (int k = 0; k <= m; ++k) {
    auto* segment = frameSprite("ui_skill_line_blue_1.png");
    segment->setAnchorPoint(Vec2(0.5f, 1.0f));
    segment->setPosition(cx, kBaseY - k * kRowStep);
    segment->setName("BlueSegment");
    _linesNode->addChild(segment);
    if (k == m) {
      segment->setScaleY(g);
      auto* dot = frameSprite("ui_skill_line_blue_1_dot.png");
      const Rect box = segment->getBoundingBox();
      dot->setPosition(box.getMidX(), box.getMinY());
      dot->setName("BlueDot");
      _linesNode->addChild(dot, 1);
    }
  }

  // Reached rows: a row reached before the last drawing shows its settled effect, a newly
  // reached one plays the unlock.
  for (int r = 0; r < std::min(red / kRedPointsPerRow, kUpperRows); ++r) {
    const Vec2 point(cx, kBaseY + (r + 1) * kRowStep);
    drawRowBranch(r, point, true);
    // Division by the levels per row tells old rows from new ones. With 5 to a row, going from 9
    // to 10 leaves row 0 settled and makes row 1 new.
    if (r < _lastRedTotal / kRedPointsPerRow) {
      playRowEffect(point, "skillpoint_red_end");
    } else {
      playRowEffect(point, "skillpoint_red");
      unlockSkillEntryPairAtIndex(r * 2);
    }
  }
  for (int q = 0; q < std::min(blue / kBluePointsPerRow, lowerRows); ++q) {
    const Vec2 point(cx, kBaseY - (q + 1) * kRowStep);
    // Entries of the lower half follow those of the upper half, so the row number is moved up by
    // kUpperRows before it is turned into an entry index.
    drawRowBranch(q + kUpperRows, point, false);
    if (q < _lastBlueTotal / kBluePointsPerRow) {
      playRowEffect(point, "skillpoint_blue_end");
    } else {
      playRowEffect(point, "skillpoint_blue");
      unlockSkillEntryPairAtIndex((q + kUpperRows) * 2);
    }
  }

  // Row dots: shown unless an entry of the row is selected or the row has a learned skill.
  for (int r = 0; r < static_cast<int>(_rowDots.size()); ++r) {
    Sprite* dot = _rowDots.at(r);
    // Rows without a full pair of entries leave their dot as it is.
    if (2 * r + 1 >= static_cast<int>(_skillEntries.size())) continue;
    SkillEntry* left = _skillEntries.at(2 * r);
    SkillEntry* right = _skillEntries.at(2 * r + 1);
    dot->setVisible(!left->isSelected() && !right->isSelected());
    // A pair with both sides locked shows its dot even while one of them is selected. With one
    // side locked, the selection alone decides.
    if (left->isLocked() && right->isLocked()) {
      dot->setVisible(true);
    } else if (!left->isLocked() && !right->isLocked()) {
      const bool learned = (left->canLearn() && left->getData() && left->getData()->getLevel() > 0) ||
                           (right->canLearn() && right->getData() && right->getData()->getLevel() > 0);
      if (learned) dot->setVisible(false);
    }
  }
  // Stored last, because the loops above need the totals of the previous drawing; stored earlier,
  // no row would count as new.
  _lastRedTotal = red;
  _lastBlueTotal = blue;
}

// Draws the short arm from the row's dot to one side. A learned skill decides the side; with none
// learned the selected entry does, and with neither no arm is drawn.
void BagSkillLayer::drawRowBranch(int row, const Vec2& point, bool red)
{
  const int left = row * 2;
  if (left + 1 >= static_cast<int>(_skillEntries.size())) return;
  SkillData* leftSkill = _skillEntries.at(left)->getData();
  SkillData* rightSkill = _skillEntries.at(left + 1)->getData();
  const int leftLevel = leftSkill ? leftSkill->getLevel() : 0;
  const int rightLevel = rightSkill ? rightSkill->getLevel() : 0;
  int towards = -1;  // 0 left, 1 right
  if (leftLevel == 0 && rightLevel == 0) {
    if (_skillEntries.at(left + 1)->isSelected()) {
      towards = 1;
    } else if (_skillEntries.at(left)->isSelected()) {
      towards = 0;
    }
  } else {
    // The left side is tested first and wins if both have a level.
    towards = leftLevel > 0 ? 0 : 1;
  }
  if (towards < 0) return;
  auto* branch = frameSprite(red ? "ui_skill_line_red_2.png" : "ui_skill_line_blue_2.png");
  // Anchored at its inner end, so the arm reaches outwards from the dot.
  branch->setAnchorPoint(towards == 0 ? Vec2(1.0f, 0.5f) : Vec2(0.0f, 0.5f));
  branch->setPosition(point);
  branch->setName(towards == 0 ? "BranchLeft" : "BranchRight");
  _linesNode->addChild(branch);
}

// Plays the unlock on both entries of a row and gives them their new data once it has finished.
// The index is that of the left entry.
void BagSkillLayer::unlockSkillEntryPairAtIndex(int index)
{
  if (SkillLayerRules::heroFighting()) return;
  if (index < 0 || index + 1 >= static_cast<int>(_skillEntries.size())) return;
  SkillEntry* first = _skillEntries.at(index);
  SkillEntry* second = _skillEntries.at(index + 1);
  // Lifted above the other entries while the unlock plays; the callbacks set it back to 1.
  first->setLocalZOrder(2);
  second->setLocalZOrder(2);
  // Both places are taken now and copied into the callback, so the guide does not depend on where
  // the entries are when it runs.
  const Vec2 firstWorld = first->getParent()->convertToWorldSpace(first->getPosition());
  const Vec2 secondWorld = second->getParent()->convertToWorldSpace(second->getPosition());
  first->unlock([this, first, index] {
    first->setData(getSkillDataAtIndex(index));
    first->setLocalZOrder(1);
  });
  second->unlock([this, second, index, firstWorld, secondWorld] {
    second->setData(getSkillDataAtIndex(index + 1));
    second->setLocalZOrder(1);
    // Only the second entry's callback shows the guide, so it comes once per pair. It points
    // midway: entries at x 100 and 300 give 200.
    GuideHooks::showNoviceGuide(kPairGuide, (firstWorld + secondWorld) / 2);
  });
}

void BagSkillLayer::openRunesPage() { (void)BagRunesLayer::open(_shownSkill); }

// Runs on the update event. It shows the selected skill again with its present rune and passes the
// change on to the hero.
void BagSkillLayer::onRunesPageClosed()
{
  if (_selectedSkillIndex == -1) return;
  updateInfoForSkillAtIndex(_selectedSkillIndex);
  if (Hero* hero = GameLogic::getInstance()->getHero()) {
    // The hero's attributes are recalculated before the status display is refreshed, so that the
    // display can pick up the new values.
    hero->updateAttributes(false);
    if (GameStatusLayer* status = GameStatusLayer::getInstance()) status->refreshAll();
  }
}
