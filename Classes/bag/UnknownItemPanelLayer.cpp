/*
 * Builds the pop-up panel that describes one item, either as a preview with placeholders or in
 * detail with the real values. The title, icon and base values sit directly on the background,
 * while the attribute, skill and suit lines go into a scroll view below them. Each line is placed
 * under the one before through shared layout state, so the order of the calls in buildView is the
 * order on screen. The lowest and highest edges recorded on the way give the scroll height and
 * decide whether arrows are needed. A registered panel closes itself on a touch outside its area.
 */
#include "bag/UnknownItemPanelLayer.h"

#include "data/GameSettings.h"
#include "items/EquipmentData.h"
#include "items/EquipmentManager.h"
#include "items/GoodsDetailBox.h"
#include "items/GoodsIcon.h"
#include "items/GoodsIds.h"
#include "items/GoodsView.h"
#include "items/ItemData.h"
#include "ui/LocalString.h"
#include "ui/MyUtil.h"

USING_NS_CC;

namespace {

// A label's width leaves out its trailing spaces; the room they take before the next text.
float trailingSpaceWidth(const std::string& text)
{
  // For "HP " the last kept index is 1, which leaves 3 - 1 - 1 = 1 space. A text of nothing but
  // spaces counts in full.
  const size_t kept = text.find_last_not_of(' ');
  const size_t spaces = kept == std::string::npos ? text.size() : text.size() - kept - 1;
  if (spaces == 0) return 0.0f;
  // A closing "x" makes the spaces count towards the width, and the width of a lone "x" is taken
  // off again. The result is unscaled.
  Label* spaced = Label::createWithBMFont("font_text_content.fnt", std::string(spaces, ' ') + "x", TextHAlignment::LEFT);
  Label* plain = Label::createWithBMFont("font_text_content.fnt", "x", TextHAlignment::LEFT);
  return spaced->getContentSize().width - plain->getContentSize().width;
}

const Color3B kNameColour(57, 42, 0);
const Color3B kHigherColour(27, 127, 0);
const Color3B kLineColour(106, 84, 46);
const Color3B kExtraColour(20, 83, 101);
const Color3B kSuitColour(107, 51, 98);
const Color3B kLaterSuitColour(142, 128, 91);
const Color3B kSkillColour(137, 0, 0);
const Color3B kDescriptionColour(85, 29, 27);
constexpr int kQualityText = 5192186;
constexpr int kCodexQualityText = 5192208;
constexpr const char* kCodexMark = "ui_ghostisland_icon_baodian.png";
constexpr float kCodexMarkDrop = 24.0f;
constexpr int kEnglish = 0;
constexpr int kKorean = 9;

bool isChineseOrKorean(int language) { return language == 1 || language == 2 || language == kKorean; }

std::string localLv(const std::string& text)
{
  return GameSettings::language() == 1 ? MyUtil::string_replace2(text, "Lv", "等级") : text;
}

std::string textOf(const ValueMap& map, const char* key)
{
  // A missing key reads as an empty text, which the callers take as "no value".
  const auto found = map.find(key);
  return found == map.end() ? std::string() : found->second.asString();
}

const ValueMap* mapOf(const ValueMap& map, const char* key)
{
  // Returns a pointer into the given map, valid only as long as that map is unchanged. A missing
  // key or a value of another type gives null.
  const auto found = map.find(key);
  return found != map.end() && found->second.getType() == Value::Type::MAP ? &found->second.asValueMap() : nullptr;
}

}  // namespace

UnknownItemPanelLayer::UnknownItemPanelLayer()
{
  // Loaded in the constructor, so the frames are there when init makes the background.
  auto* frames = SpriteFrameCache::getInstance();
  frames->addSpriteFramesWithFile("general_ui_unknownItemPanel.plist");
  frames->addSpriteFramesWithFile("general_equip_detail.plist");
}

UnknownItemPanelLayer* UnknownItemPanelLayer::create(GoodsData* goods, bool detailed)
{
  auto* panel = new (std::nothrow) UnknownItemPanelLayer();
  if (panel && panel->init(goods, detailed)) {
    panel->autorelease();
    return panel;
  }
  delete panel;
  return nullptr;
}

void UnknownItemPanelLayer::installAsGoodsPanel()
{
  GoodsView::setPanelFactory([](GoodsData* goods, bool detailed) -> Node* {
    UnknownItemPanelLayer* panel = create(goods, detailed);
    // The listener is added only here; a panel made through create alone does not react to
    // touches.
    if (panel) panel->registerTouchListener();
    return panel;
  });
}

int UnknownItemPanelLayer::unknownLineCount(int rarity)
{
  switch (rarity) {
    case 2: return 1;
    case 3: return 2;
    case 4: return 3;
    case 5: return 2;
    default: return 0;
  }
}

float UnknownItemPanelLayer::lineHeight(int language) { return language == kKorean ? 31.0f : 32.0f; }
float UnknownItemPanelLayer::textRaise(int language) { return language == kEnglish ? 13.0f : 10.0f; }

bool UnknownItemPanelLayer::init(GoodsData* goods, bool detailed)
{
  if (!Node::init()) return false;
  setName("UnknownItemPanelLayer");
  _background = Sprite::createWithSpriteFrameName("ui_generalpanel_bg_01.png");
  // The panel takes the size of its background, and the touch test relies on that size.
  setContentSize(_background->getContentSize());
  _background->setPosition(getContentSize().width / 2, getContentSize().height / 2);
  addChild(_background);
  buildView(goods, detailed);
  return true;
}

// Adds a bulleted line below the previous one and returns its label, so that the caller can put a
// mark beside it. Heights run downwards from 0 into the negative.
Label* UnknownItemPanelLayer::addLine(const std::string& text, const Color3B& colour, bool setsTop)
{
  const float width = _background->getContentSize().width;
  auto* bullet = Sprite::createWithSpriteFrameName("ui_iteminfo_icon_point.png");
  // The bullet lies half a line plus 1 below the previous text's lower edge. For a label centred
  // at -40 with a height of 22 and a line height of 32 that is -40 - 11 - 16 - 1 = -68. The first
  // line starts at -16.
  const float y = _previous ? _previous->getPositionY() - _previous->getBoundingBox().size.height / 2 - _lineHeight / 2 - 1
                            : -_lineHeight / 2;
  bullet->setPosition(kBulletX, y);
  // The wrap width applies before the label is scaled to 0.69, so the text on screen is narrower
  // than this.
  Label* label = Label::createWithBMFont("font_text_content.fnt", text, TextHAlignment::LEFT, static_cast<int>(width * 0.75f));
  label->setColor(colour);
  label->setScale(0.69f);
  label->setLineHeight(_lineHeight);
  const Size box = label->getBoundingBox().size;
  // The label is placed by its centre. Going down by half its height keeps the first row of a
  // wrapped text next to the bullet, and the raise adjusts this for the language's font.
  label->setPosition(kBulletX + bullet->getContentSize().width / 2 + 5 + box.width / 2, y - box.height / 2 + _raise);
  _lines->addChild(bullet);
  _lines->addChild(label);
  _bullet = bullet;
  _bulletY = y;
  _previous = label;
  _lineLabels.push_back(label);
  // Zero stands for "not set yet", so only the first line that asks for it fixes the top edge.
  if (setsTop && _top == 0.0f) _top = y + bullet->getContentSize().height / 2;
  // Each new line overwrites the bottom edge, so the last one added counts.
  _bottom = label->getPositionY() - box.height / 2;
  return label;
}

void UnknownItemPanelLayer::addGhostIslandLine(GoodsData* goods)
{
  auto* equipment = dynamic_cast<EquipmentData*>(goods);
  const int part = goods->getPart();
  // Only equipment of parts 1 to 8 with a new quality above 0 gets this line.
  if (!equipment || part < 1 || part > 8 || equipment->getNewQuality() <= 0) return;
  const bool codexSuit = equipment->getNewSuitId() > 0;
  addLine(LocalString::getLocalString(std::to_string(codexSuit ? kCodexQualityText : kQualityText)), kSuitColour, false);
  if (!codexSuit) return;
  // The mark takes the bullet's place. The bullet is hidden rather than removed because its
  // position is still read below.
  _bullet->setVisible(false);
  auto* mark = Sprite::createWithSpriteFrameName(kCodexMark);
  mark->setName(kCodexMark);
  mark->setPosition(_bullet->getPosition());
  _lines->addChild(mark);
  // The bottom is now measured from the mark, but a following line is still placed from the label,
  // which remains the previous one.
  _bottom = mark->getPositionY() - kCodexMarkDrop;
}

// Works like addLine but without a bullet, with 5 more units of space above and a start further
// left. It leaves the recorded top edge and the last bullet alone.
void UnknownItemPanelLayer::addSuitTitle(const std::string& text)
{
  Label* label = Label::createWithBMFont("font_text_content.fnt", text, TextHAlignment::LEFT,
                                         static_cast<int>(_background->getContentSize().width * 0.75f));
  label->setColor(kSuitColour);
  label->setScale(0.69f);
  label->setLineHeight(_lineHeight);
  const Size box = label->getBoundingBox().size;
  const float y = _previous ? _previous->getPositionY() - _previous->getBoundingBox().size.height / 2 - 1 - 5 - box.height / 2
                            : -_lineHeight / 2;
  label->setPosition(kBulletX - 7 + box.width / 2, y);
  _lines->addChild(label);
  _previous = label;
  _lineLabels.push_back(label);
  _bottom = label->getPositionY() - box.height / 2;
}

bool UnknownItemPanelLayer::isArmourPart(int part) { return (part >= 2 && part <= 6) || part == 12 || part == 13; }

// Writes up to two rows beside the icon: attack range and speed grade for a weapon, hp and defence
// for armour. In a preview a weapon's range comes from the level map, so level may be null only
// for a detailed panel or for armour.
void UnknownItemPanelLayer::addBaseLine(GoodsData* goods, bool detailed, const ValueMap* level)
{
  const int part = goods->getPart();
  auto* equipment = dynamic_cast<EquipmentData*>(goods);
  const float scale = detailed ? 0.73f : 0.7f;
  const bool weapon = part == 1 || part == 11;
  const bool armour = isArmourPart(part);
  const bool typeThree = goods->getEquipType() == 3;
  if (!equipment || !(weapon || armour)) return;
  // Weapons of equip type 3 show no base values, except part 11 in a detailed panel.
  if (weapon && typeThree && !(detailed && part == 11)) return;
  std::vector<std::pair<std::string, Color3B>> rowOne;
  std::vector<std::pair<std::string, Color3B>> rowTwo;
  BaseData* base = equipment->getBaseAttr();
  auto own = [&](int value, int baseValue) {
    // Only a detailed panel marks a value above its base. An hp of 120 over a base of 100 gets the
    // other colour; an equal or lower value does not.
    return std::make_pair(std::to_string(value), detailed && value > baseValue ? kHigherColour : kNameColour);
  };
  if (weapon) {
    std::string low;
    std::string high;
    if (detailed) {
      low = std::to_string(goods->atk_min);
      high = std::to_string(goods->atk_max);
    } else if (level) {
      // A preview spans the whole possible range: the smallest minimum to the largest maximum for
      // the level.
      if (const ValueMap* min = mapOf(*level, "base_atk_min")) low = textOf(*min, "min");
      if (const ValueMap* max = mapOf(*level, "base_atk_max")) high = textOf(*max, "max");
      // Integer division keeps the leading digits of the id: 213045 gives 21. Categories 12 and 21
      // to 28 keep the level's range; for the others the item's own table entry takes precedence.
      const int category = goods->getGoodsId() / 10000;
      if (category != 12 && !(category >= 21 && category <= 28)) {
        const ValueMap& table = EquipmentManager::getInstance()->getEquipmentAttributeDict(1);
        const auto entry = table.find(std::to_string(goods->getGoodsId()));
        if (entry != table.end() && entry->second.getType() == Value::Type::MAP) {
          if (const ValueMap* fixed = mapOf(entry->second.asValueMap(), "base")) {
            // Each end is replaced on its own, so an entry with only one of the two values leaves
            // the other from the level map.
            if (!textOf(*fixed, "atk_min").empty()) low = textOf(*fixed, "atk_min");
            if (!textOf(*fixed, "atk_max").empty()) high = textOf(*fixed, "atk_max");
          }
        }
      }
    }
    rowOne = {{LocalString::getLocalString("511001") + " ", kNameColour},
              detailed ? own(goods->atk_min, base ? base->atk_min : 0) : std::make_pair(low, kNameColour),
              {"-", kNameColour},
              detailed ? own(goods->atk_max, base ? base->atk_max : 0) : std::make_pair(high, kNameColour)};
    // A detailed panel of part 11 has no second row.
    if (part == 1 || !detailed) rowTwo = {{GoodsDetailBox::getRateGradeText(goods->speed), kNameColour}};
  } else {
    // A preview shows the base values, or 0 where there are none.
    const int hp = detailed ? goods->hp : (base ? base->hp : 0);
    const int defence = detailed ? goods->defence : (base ? base->defence : 0);
    rowOne = {{LocalString::getLocalString("511002") + " ", kNameColour}, own(hp, base ? base->hp : 0)};
    rowTwo = {{LocalString::getLocalString("511003") + " ", kNameColour}, own(defence, base ? base->defence : 0)};
  }
  const float iconRight = _icon->getPositionX() + _icon->getBoundingBox().size.width / 2;
  Label* first = nullptr;
  Label* previous = nullptr;
  // The first label fixes the left edge for both rows. Its lower edge is level with the icon's
  // centre, and the second row hangs directly beneath it.
  for (size_t row = 0; row < 2; ++row) {
    const auto& cells = row == 0 ? rowOne : rowTwo;
    previous = nullptr;
    for (const auto& [text, colour] : cells) {
      Label* label = Label::createWithBMFont("font_text_content.fnt", text, TextHAlignment::LEFT);
      label->setScale(scale);
      label->setColor(colour);
      const Size size = label->getBoundingBox().size;
      if (!first) {
        label->setPosition(iconRight + 4 + size.width / 2, _icon->getPositionY() + size.height / 2);
        first = label;
      } else if (!previous) {
        const float left = first->getPositionX() - first->getBoundingBox().size.width / 2;
        label->setPosition(left + size.width / 2,
                           first->getPositionY() - first->getBoundingBox().size.height / 2 - size.height / 2);
      } else {
        // The measured space is unscaled, so it is multiplied by the label's scale. Without it the
        // value would stick to the name before it.
        const float previousRight = previous->getPositionX() + previous->getBoundingBox().size.width / 2 +
                                    trailingSpaceWidth(previous->getString()) * scale;
        label->setPosition(previousRight + size.width / 2, previous->getPositionY());
      }
      _background->addChild(label);
      // Remembered so that buildView can start the scrolling lines below the lowest of these
      // labels.
      _baseLabels.push_back(label);
      previous = label;
    }
  }
}

void UnknownItemPanelLayer::buildView(GoodsData* goods, bool detailed)
{
  if (!goods) return;
  const int language = GameSettings::language();
  // Both measures must be set before the first addLine, which uses them for every position.
  _lineHeight = lineHeight(language);
  _raise = textRaise(language);
  const Size box = _background->getContentSize();
  _scroll = extension::ScrollView::create(Size(box.width, kScrollHeight));
  _scroll->setDirection(extension::ScrollView::Direction::VERTICAL);
  _scroll->setName(kScrollName);
  // With bouncing off the scroll view limits every offset to its valid range, and the starting
  // offset further down depends on this.
  _scroll->setBounceable(false);
  _background->addChild(_scroll);
  _lines = Layer::create();

  Label* title = Label::createWithBMFont("font_text_content.fnt", LocalString::getLocalString(goods->getName()),
                                         TextHAlignment::LEFT);
  title->setScale(0.7f);
  // A title wider than 210 is shrunk to that width: 300 wide at 0.7 gives a scale of 0.49.
  // Languages 1, 2 and 9 use a fixed 0.85 instead.
  if (title->getBoundingBox().size.width > 210) title->setScale(0.7f * 210 / title->getBoundingBox().size.width);
  if (isChineseOrKorean(language)) title->setScale(0.85f);
  title->setColor(kNameColour);
  title->setPosition(box.width / 2, box.height - title->getBoundingBox().size.height / 2 - 11);
  title->setName("UnknownItemTitle");
  _background->addChild(title);

  _icon = GoodsIcon::createGoodsIconSprite(*goods);
  _icon->setScale(0.75f);
  _icon->setPosition(_icon->getContentSize().width / 2 + 14 - 8.5f,
                     title->getPositionY() - title->getBoundingBox().size.height / 2 - _icon->getContentSize().height / 2 * 0.75f);
  _background->addChild(_icon);

  const ValueMap* level = nullptr;
  if (!detailed) {
    const ValueMap& zones = EquipmentManager::getInstance()->getEquipmentZoneDict();
    if (zones.empty()) {
      // Without the level table the preview ends with the icon: an empty list.
      _scroll->addChild(_lines);
      return;
    }
    const auto entry = zones.find(std::to_string(goods->level));
    // Level stays null when the table has no map for the item's level, and a preview then goes
    // without base values.
    if (entry != zones.end() && entry->second.getType() == Value::Type::MAP) level = &entry->second.asValueMap();
  } else {
    auto* badge = Sprite::createWithSpriteFrameName("symbol_rank_equipmentlevel.png");
    const float iconBottom = _icon->getPositionY() - _icon->getBoundingBox().size.height / 2;
    badge->setPosition(box.width / 2 + 80, iconBottom + badge->getContentSize().height / 2 + 4);
    badge->setName("UnknownItemScoreBadge");
    _background->addChild(badge);
    Label* score = Label::createWithBMFont("font_text_content.fnt", std::to_string(goods->getScore()), TextHAlignment::LEFT);
    score->setScale(0.6f);
    score->setColor(kLineColour);
    score->setPosition(badge->getPositionX() + badge->getContentSize().width / 2 + score->getBoundingBox().size.width / 2,
                       badge->getPositionY());
    score->setName("UnknownItemScore");
    _background->addChild(score);
  }
  if (detailed || level) addBaseLine(goods, detailed, level);

  // Never visible; it only serves as the reference for the upper edge of the scroll view.
  auto* divider = Sprite::createWithSpriteFrameName("ui_banner_iteminfo_line.png");
  divider->setVisible(false);
  float dividerY = _icon->getPositionY() - 18.5f - divider->getContentSize().height / 2 + 4;
  // The lines start below the base values' second row as well.
  for (Label* label : _baseLabels) {
    dividerY = std::min(dividerY, label->getPositionY() - label->getBoundingBox().size.height / 2 - 2);
  }
  divider->setPosition(box.width / 2, dividerY);
  _background->addChild(divider);
  // The view is positioned by its lower edge, so its height is subtracted to bring the top to the
  // divider.
  _scroll->setPosition(_scroll->getPositionX(), divider->getPositionY() - kScrollHeight);

  const std::optional<GoodsLines> lines = goods->getExtraAttributeLines();
  if (!detailed && (goods->getPart() != 0 || !lines)) {
    for (int i = 0; i < unknownLineCount(goods->getRare()); ++i) addLine("???", kLineColour, true);
  } else if (lines) {
    for (size_t i = 0; i < lines->lines.size(); ++i) {
      Label* label = addLine(localLv(lines->lines[i]), kLineColour, true);
      // The marker list may be shorter than the lines, so the index is checked first. A marker
      // that reads as 1 puts the icon behind the text, at the height of the bullet.
      if (detailed && i < lines->markers.size() && std::atoi(lines->markers[i].c_str()) == 1) {
        auto* mark = Sprite::createWithSpriteFrameName("ui_iteminfo_icon_remodel.png");
        mark->setPosition(label->getPositionX() + label->getBoundingBox().size.width / 2 + mark->getContentSize().width / 2 + 3,
                          _bulletY);
        _lines->addChild(mark);
      }
    }
  }
  if (detailed) {
    if (const std::optional<std::vector<std::string>> extra = goods->getEnchantAttributeLines()) {
      for (const std::string& text : *extra) addLine(localLv(text), kExtraColour, true);
    }
  }
  // A codex item takes its skill and suit from the codex table before those lines are made.
  if (auto* item = dynamic_cast<ItemData*>(goods); item && item->getItemType() == goods::kItemTypeCodex && item->getNewSuitId() > 0) {
    item->loadCodexSuit();
  }
  addGhostIslandLine(goods);
  if (const std::string skill = goods->getSpecialSkillDes(); !skill.empty()) addLine(skill, kSkillColour, true);
  // A copy of the list, so adding the guest's items below does not change the manager's own.
  cocos2d::Vector<GoodsData*> worn = EquipmentManager::getInstance()->getGoodsVec(GoodsDetailBox::kWornList);
  if (detailed) {
    for (GoodsData* guest : EquipmentManager::getInstance()->getGoodsVec(GoodsDetailBox::kGuestWornList)) worn.pushBack(guest);
  }
  if (const std::optional<SuitLines> suit = goods->getSuitLines(worn)) {
    for (size_t i = 0; i < suit->active.size(); ++i) {
      // The first active text is the heading of the suit; the rest are ordinary bulleted lines.
      if (i == 0) {
        addSuitTitle(suit->active[i]);
      } else {
        addLine(suit->active[i], kSuitColour, false);
      }
    }
    for (const std::string& text : suit->inactive) addLine(text, kLaterSuitColour, false);
  }

  // Measured between the recorded edges: a top of -11 and a bottom of -191 give 180 + 20 = 200.
  _contentHeight = std::abs(_bottom - _top) + 20;
  // Short content gets no arrows, so both pointers can be null later on.
  if (_contentHeight > kScrollHeight) {
    _upArrow = Sprite::createWithSpriteFrameName("ui_wordarrow_up.png");
    _upArrow->setPosition(box.width - 15, _scroll->getPositionY() + kScrollHeight - 10);
    _background->addChild(_upArrow);
    _downArrow = Sprite::createWithSpriteFrameName("ui_wordarrow_up.png");
    _downArrow->setScaleY(-1);
    _downArrow->setPosition(_upArrow->getPositionX(), kDownArrowY);
    _background->addChild(_downArrow);
  }
  // The lines lie at negative heights, so their layer is lifted by the full content height to
  // bring them inside the scrolling area.
  _lines->setPosition(0, _contentHeight);
  _scroll->setContentSize(Size(box.width, _contentHeight));
  _scroll->addChild(_lines);
  _scroll->setDelegate(this);
  // This is below the lowest valid offset, so the view limits it to view height minus content
  // height, which shows the first line.
  _scroll->setContentOffset(Vec2(0, -_contentHeight), false);
  // Called directly so that the arrows are right before the player scrolls.
  scrollViewDidScroll(_scroll);

  const std::string des = goods->getDes1().empty() ? std::string() : LocalString::getLocalString(goods->getDes1());
  if (!des.empty()) {
    Label* words = Label::createWithBMFont("font_description.fnt", des, TextHAlignment::LEFT, static_cast<int>(box.width * 0.75f));
    words->setColor(kDescriptionColour);
    words->setLineHeight(20);
    // Half the text height plus the margin puts the lower edge of the words at 30 in a detailed
    // panel and at 82 in a preview, however many rows they have.
    words->setPosition(box.width / 2, words->getContentSize().height / 2 + (detailed ? 30 : 82));
    words->setName("UnknownItemDescription");
    _background->addChild(words);
  }
}

void UnknownItemPanelLayer::scrollViewDidScroll(extension::ScrollView* view)
{
  // Reacts only to the panel's own scroll view, recognised by its name.
  if (!view || view->getName() != kScrollName) return;
  const float viewHeight = view->getViewSize().height;
  const float content = view->getContentSize().height;
  const float offset = view->getContentOffset().y;
  auto show = [](Sprite* arrow, bool visible) {
    if (arrow) arrow->setVisible(visible);
  };
  // The offset is negative at the top and 0 at the end. A view of 200 over a content of 320 runs
  // from -120, where only the down arrow shows, to 0, where only the up arrow shows; in between
  // both do.
  if (content <= viewHeight) {
    show(_upArrow, false);
    show(_downArrow, false);
  } else if (offset >= 0) {
    show(_downArrow, false);
    show(_upArrow, true);
  } else if (offset <= viewHeight - content) {
    show(_downArrow, true);
    show(_upArrow, false);
  } else {
    show(_downArrow, true);
    show(_upArrow, true);
  }
}

std::vector<std::string> UnknownItemPanelLayer::lineTexts() const
{
  std::vector<std::string> texts;
  // The texts come in the order they were added, suit headings included; the title, base values
  // and description are not among them.
  for (Label* label : _lineLabels) texts.push_back(label->getString());
  return texts;
}

void UnknownItemPanelLayer::registerTouchListener()
{
  _listener = EventListenerTouchOneByOne::create();
  _listener->setSwallowTouches(false);
  _listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
  // Tied to the node, so the listener follows the panel's drawing order and goes away with it.
  _eventDispatcher->addEventListenerWithSceneGraphPriority(_listener, this);
}

bool UnknownItemPanelLayer::onTouchBegan(Touch* touch, Event* /*event*/)
{
  // The position is given in the parent's space, so the parent converts it to world space for
  // comparison with the touch.
  const Vec2 origin = getParent() ? getParent()->convertToWorldSpace(getPosition()) : getPosition();
  const Rect area(origin, getContentSize());
  if (!area.containsPoint(touch->getLocation())) {
    // Outside the panel the touch is let through, so it closes the panel and still reaches what
    // lies beneath. Removal may destroy the panel, so no member is used after it.
    _listener->setSwallowTouches(false);
    removeFromParent();
    return true;
  }
  // Inside the panel the touch is kept from the nodes below. The flag is set anew on each touch
  // because the dispatcher reads it after this call returns.
  _listener->setSwallowTouches(true);
  return true;
}
