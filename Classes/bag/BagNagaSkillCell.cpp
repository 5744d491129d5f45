/*
 * Builds one row from a skill record: a board with icons and text, and an overlay above it. init
 * lays out the parts once, then picks between two looks: the book shows everything unlocked, while
 * the player's list takes the lock, the grey icons and the requirement from the record's active
 * flag. The row borrows the record, which must stay alive as long as the row may be asked for it.
 * A later setSkillData swaps the record and the rune icon only.
 */
#include "bag/BagNagaSkillCell.h"

#include "data/ValueLookup.h"
#include "ui/FilterSprite.h"
#include "bag/SkillLayerRules.h"
#include "hero/NagaSkillData.h"
#include "ui/LocalString.h"
#include "ui/SafeFormat.h"


USING_NS_CC;

namespace {

const Color3B kDarkText(57, 42, 0);
const Color3B kBrownText(106, 84, 46);
const Color3B kRedText(159, 30, 17);

// Width is the line length at which the text wraps; 0 leaves it unwrapped.
Label* textLabel(const std::string& text, float scale, const Vec2& anchor, const Color3B& colour, int width = 0)
{
  Label* label = Label::createWithBMFont("font_text_content.fnt", text, TextHAlignment::LEFT, width);
  label->setScale(scale);
  label->setAnchorPoint(anchor);
  label->setColor(colour);
  return label;
}

void setFrame(FilterSprite* sprite, const std::string& name)
{
  SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
  sprite->setSpriteFrame(frame ? frame : Sprite::createWithSpriteFrameName(name)->getSpriteFrame());
}

}  // namespace

BagNagaSkillCell::BagNagaSkillCell()
{
  setContentSize(Size(kWidth, kHeight));
  setAnchorPoint(Vec2::ZERO);
  for (const char* sheet : {"race_skill.plist", "general_icon_rune.plist", "general_ui_symbol.plist", "general_ui_unknownItemPanel.plist"}) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
  }
}

BagNagaSkillCell* BagNagaSkillCell::create(NagaSkillData* skill, bool bookMode)
{
  auto* cell = new (std::nothrow) BagNagaSkillCell();
  if (cell && cell->init(skill, bookMode)) {
    cell->autorelease();
    return cell;
  }
  delete cell;
  return nullptr;
}

bool BagNagaSkillCell::init(NagaSkillData* skill, bool bookMode)
{
  // Without a record init fails, create deletes the cell and returns null, and the lists skip that
  // row.
  if (!Node::init() || !skill) return false;
  _skill = skill;
  auto* board = Sprite::createWithSpriteFrameName("ui_race_skill_bg_06.png");
  board->setPosition(kWidth / 2, kHeight / 2);
  addChild(board);
  _overlay = Sprite::createWithSpriteFrameName("ui_race_skill_bg_11.png");
  _overlay->setPosition(kWidth / 2, kHeight / 2);
  // A child of the cell rather than of the board, so it covers the board with its icons, text and
  // lock.
  addChild(_overlay, 999);
  const Size size = board->getContentSize();

  auto* frame = Sprite::createWithSpriteFrameName("ui_race_skill_bg_09.png");
  frame->setPosition(59.0f, size.height / 2);
  board->addChild(frame);
  _skillIcon = FilterSprite::create();
  setFrame(_skillIcon, skill->icon);
  _skillIcon->setPosition(frame->getPosition());
  board->addChild(_skillIcon);
  // The book leaves _runeIcon null, so code that uses it must check first, as setSkillData does.
  if (!bookMode) {
    _runeIcon = FilterSprite::create();
    _runeIcon->setScale(0.6f);
    setFrame(_runeIcon, skill->runeIcon.empty() ? std::string("icon_rune_none.png") : skill->runeIcon);
    _runeIcon->setPosition(_skillIcon->getPositionX() + 22.0f, _skillIcon->getPositionY() - 22.0f);
    board->addChild(_runeIcon, 1);
    setSkillData(skill);
  }
  _lock = Sprite::createWithSpriteFrameName("ui_general_lock.png");
  _lock->setPosition(_skillIcon->getPosition());
  board->addChild(_lock, 2);

  Label* name = textLabel(skill->name, 0.8f, Vec2(0.0f, 0.5f), kDarkText);
  name->setPosition(115.0f, size.height - 22.0f);
  board->addChild(name);
  // Content size ignores the label's scale, so the width is scaled by hand: a name 100 wide ends
  // at 115 + 80 = 195, and the mana symbol starts at 198.
  const float afterName = 115.0f + name->getContentSize().width * 0.8f;
  if (skill->skillType == 1) {
    auto* mana = Sprite::createWithSpriteFrameName("symbol_gaming_mp.png");
    mana->setAnchorPoint(Vec2(0.0f, 0.5f));
    mana->setScale(0.6f);
    mana->setPosition(afterName + 3.0f, name->getPositionY());
    board->addChild(mana);
    Label* cost = textLabel(std::to_string(skill->cost), 0.8f, Vec2(0.0f, 0.5f), kDarkText);
    cost->setName("NagaSkillCost");
    cost->setPosition(mana->getPositionX() + mana->getContentSize().width * 0.6f + 1.0f, name->getPositionY());
    board->addChild(cost);
  } else {
    Label* passive = textLabel(LocalString::getLocalString(std::to_string(kPassiveTextId)), 0.8f, Vec2(0.0f, 0.5f), kDarkText);
    passive->setName("NagaSkillPassive");
    passive->setPosition(afterName + 1.0f, name->getPositionY());
    board->addChild(passive);
  }
  Label* description = textLabel(skill->description, 0.6f, Vec2(0.0f, 1.0f), kBrownText, 400);
  // The offset adds 9, the scaled name height and 6: a name 30 high puts the text's top 9 + 24 + 6
  // = 39 below the board's top.
  description->setPosition(115.0f, size.height - (9.0f + name->getContentSize().height * 0.8f + 6.0f));
  board->addChild(description);

  // The level both carried pearls need; a skill without a limit needs none and shows no requirement.
  const std::vector<std::string> limits = ValueLookup::fields(skill->ballLevelLimit, ';');
  std::string requirement;
  if (!limits.empty()) {
    requirement = SafeFormat::fill(LocalString::getLocalString(std::to_string(kRequirementTextId)),
                                   {std::to_string(std::atoi(limits.front().c_str()))});
  }
  _requirementLabel = textLabel(requirement, 0.6f, Vec2(1.0f, 1.0f), kRedText);
  _requirementLabel->setPosition(size.width - 12.0f, size.height - 12.0f);
  board->addChild(_requirementLabel, 1);

  // The requirement label stays visible here, while in the player's list it shows only for an
  // inactive skill.
  if (bookMode) {
    SkillLayerRules::setGrey(_skillIcon, false);
    _lock->setVisible(false);
    _overlay->setVisible(false);
  } else {
    const bool grey = !skill->active;
    SkillLayerRules::setGrey(_skillIcon, grey);
    SkillLayerRules::setGrey(_runeIcon, grey);
    _requirementLabel->setVisible(grey);
    _lock->setVisible(grey);
    _overlay->setVisible(grey);
  }
  return true;
}

void BagNagaSkillCell::setSkillData(NagaSkillData* skill)
{
  _skill = skill;
  if (!_runeIcon || !skill) return;
  const std::string rune = skill->runeIcon.empty() ? std::string("icon_rune_none.png") : skill->runeIcon;
  setFrame(_runeIcon, rune);
  // A skill without a rune has its icon hidden, and a later call with a rune brings it back.
  _runeIcon->setVisible(rune != "icon_rune_none.png");
}
