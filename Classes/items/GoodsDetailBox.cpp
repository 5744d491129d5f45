/*
 * Draws the detail panel of one goods: a banner with name, icon, score and main values, a
 * scrolling list of attribute, skill and suit lines, and a price and description where they apply.
 * showGoods gathers the worn goods and passes them to buildDetail, which throws the old banner
 * away and builds a new one, so labels taken from the box last only until the next build. The lock
 * button hangs on the box beside the banner and is rebuilt on its own when pressed. showAtScale
 * has to come before showGoods, because the text scale is read while the labels are made.
 */
#include "items/GoodsDetailBox.h"

#include "items/EquipmentData.h"
#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "items/GoodsIcon.h"
#include "items/GoodsIds.h"
#include "items/ItemData.h"
#include "state/GameController.h"
#include "ui/AttackSpeedGrade.h"
#include "ui/LocalString.h"
#include "ui/MyUtil.h"
#include "ui/SlideInUILayer.h"
#include "ui/SoundController.h"

#include <cmath>
#include <new>

USING_NS_CC;

const Color3B GoodsDetailBox::kTitleColour(57, 42, 0);
const Color3B GoodsDetailBox::kHigherColour(27, 127, 0);
const Color3B GoodsDetailBox::kAttributeColour(106, 84, 46);
const Color3B GoodsDetailBox::kEnchantColour(20, 83, 101);
const Color3B GoodsDetailBox::kSuitColour(107, 51, 98);
const Color3B GoodsDetailBox::kSkillColour(137, 0, 0);
const Color3B GoodsDetailBox::kLaterSuitColour(142, 128, 91);
const Color3B GoodsDetailBox::kDescriptionColour(85, 29, 27);

namespace {

constexpr const char* kFont = "font_text_content.fnt";
constexpr const char* kDescriptionFont = "font_description.fnt";
constexpr const char* kLineName = "detailLine";
constexpr float kBulletX = 30.0f;
constexpr float kTextGap = 5.0f;
constexpr float kIconMargin = 14.0f;
constexpr float kLineGap = 1.0f;
constexpr float kHeaderScale = 0.73f;
constexpr float kLineScale = 0.69f;
constexpr float kNameWidth = 220.0f;
constexpr int kQualityText = 5192186;
constexpr int kCodexQualityText = 5192208;
constexpr const char* kCodexMark = "ui_ghostisland_icon_baodian.png";
constexpr float kCodexMarkDrop = 24.0f;

// The layout that depends on the mode. lockInset is measured from the banner's top right corner to
// the lock, areaHeight is the height of the scroll area, and lowerArrowY is a height within the
// banner.
struct ModeLook {
  const char* banner;
  Vec2 lockInset;
  float areaHeight;
  float lowerArrowY;
};

ModeLook lookOf(int mode)
{
  switch (mode) {
    case 0: return {"ui_banner_iteminfo.png", {28, 30}, 226, 70};
    case 1:
    case 2: return {"ui_banner_iteminfo_shop.png", {22, 35}, 250, 110};
    default: return {"ui_banner_iteminfo.png", {0, 0}, 226, 70};
  }
}

Label* label(const std::string& text, const Color3B& colour, float scale)
{
  Label* made = Label::createWithBMFont(kFont, text, TextHAlignment::LEFT);
  made->setColor(colour);
  made->setScale(scale);
  return made;
}

std::string text(int id) { return LocalString::getLocalString(std::to_string(id)); }

// The bounding box includes the node's own scale, unlike getContentSize, so a node must be scaled
// before it is measured.
float width(Node* node) { return node->getBoundingBox().size.width; }

// How far a label's closing spaces reach past its last letter, where a label's size ends.
float closingSpaces(Label* label)
{
  // Measures the spaces by putting them between two letters and taking off the width of the
  // letters alone. If "a a" is 30 wide and "aa" 22, a label at scale 0.5 gets 4. Text that is
  // empty, all spaces or without closing spaces gives 0.
  const std::string& words = label->getString();
  const size_t last = words.find_last_not_of(' ');
  if (last == std::string::npos || last + 1 == words.size()) return 0;
  Label* spaced = Label::createWithBMFont(label->getBMFontFilePath(), "a" + words.substr(last + 1) + "a");
  Label* joined = Label::createWithBMFont(label->getBMFontFilePath(), "aa");
  if (!spaced || !joined) return 0;
  return (spaced->getContentSize().width - joined->getContentSize().width) * label->getScale();
}
float height(Node* node) { return node->getBoundingBox().size.height; }

}  // namespace

GoodsDetailBox* GoodsDetailBox::create(GoodsDetailBoxListener* listener, int mode)
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) GoodsDetailBox(), [&](GoodsDetailBox* object) { return object->init(listener, mode); });
}

Node* GoodsDetailBox::createRightPanel(GoodsDetailBoxListener* listener, int mode, GoodsDetailBox** box, float scale)
{
  const Director* director = Director::getInstance();
  GoodsDetailBox* detail = create(listener, mode);
  *box = detail;
  if (!detail) return nullptr;
  // The banner is centred on the box's origin: it fills the panel from the panel's centre.
  detail->showAtScale(scale);
  auto* panel = Node::create();
  panel->setName("DetailPanel");
  // The box reports its banner's unscaled size, so the scale is applied here: a banner 400 wide at
  // scale 0.8 needs a panel 320 wide.
  panel->setContentSize(detail->getContentSize() * scale);
  // Anchored at its lower right corner, so the position below is that of the right edge, 10 from
  // the window's border.
  panel->setAnchorPoint(Vec2(1, 0));
  panel->setPosition(director->getWinSize().width - 10, SlideInUILayer::rightPanelY);
  detail->setAnchorPoint(Vec2(0.5f, 0.5f));
  detail->setPosition(panel->getContentSize().width / 2, panel->getContentSize().height / 2 + director->getVisibleOrigin().y);
  panel->addChild(detail);
  return panel;
}

void GoodsDetailBox::showAtScale(float scale)
{
  setScale(scale);
  const int language = GameController::getLanguage();
  const bool hanScript = language == 1 || language == 2 || language == 9 || language == 10;
  // For languages 1, 2, 9 and 10, text in a box shrunk below kArtScale is enlarged by the same
  // factor, so it appears as large as at kArtScale. At half of kArtScale the factor is 2. The test
  // for a positive scale keeps the division valid.
  _textLift = hanScript && scale > 0 && scale < kArtScale ? kArtScale / scale : 1.0f;
}

bool GoodsDetailBox::init(GoodsDetailBoxListener* listener, int mode)
{
  if (!Node::init()) return false;
  _listener = listener;
  _mode = mode;
  auto* cache = SpriteFrameCache::getInstance();
  // The score symbol's sheet comes with the goods icon, made first in every build.
  for (const char* sheet : {"general_equip_detail.plist", "box_quality_sheet.plist", "general_ui_symbol.plist",
                            "ui_icon_loadingcircle.plist"}) {
    cache->addSpriteFramesWithFile(sheet);
  }
  // The banner's frame is looked up by name in the frame cache, so the sheets have to be loaded
  // first.
  createBanner();
  return true;
}

GoodsDetailBox::~GoodsDetailBox()
{
  // Balances the retain in createLock. The last goods stays held even after its lock is removed,
  // until another lock replaces it or the box goes.
  if (_lockGoods) _lockGoods->release();
}

void GoodsDetailBox::createBanner()
{
  _banner = Sprite::createWithSpriteFrameName(lookOf(_mode).banner);
  addChild(_banner);
}

const Size& GoodsDetailBox::getContentSize() const
{
  // A static empty size, because the function returns a reference and there may be no banner to
  // take one from.
  static const Size none;
  return _banner ? _banner->getContentSize() : none;
}

std::string GoodsDetailBox::getRateGradeText(float rate) { return AttackSpeedGrade::text(rate); }

void GoodsDetailBox::showGoods(GoodsData* goods, int priceKind)
{
  EquipmentManager* manager = EquipmentManager::getInstance();
  // A copy, so adding the guest's worn goods leaves the manager's own list alone. The joined list
  // is what the suit lines are worked out from.
  Vector<GoodsData*> worn = manager->getGoodsVec(kWornList);
  const Vector<GoodsData*> guest = manager->getGoodsVec(kGuestWornList);
  for (GoodsData* item : guest) worn.pushBack(item);
  buildDetail(goods, worn, priceKind);
}

void GoodsDetailBox::setClickEnabled(bool enabled)
{
  // Remembered as well as applied, because each build makes a new lock item, which createLock sets
  // from this flag.
  _clickEnabled = enabled;
  if (_lockItem) _lockItem->setEnabled(enabled);
}

void GoodsDetailBox::setLockVisible(bool visible)
{
  // Acts on the present lock only: a rebuilt lock starts visible, so this has to be called again
  // after showGoods.
  if (_lockMenu) _lockMenu->setVisible(visible);
}

void GoodsDetailBox::createLock(GoodsData* goods)
{
  if (_lockMenu) {
    _lockMenu->removeFromParentAndCleanup(true);
    _lockMenu = nullptr;
    _lockItem = nullptr;
  }
  if (!goods || !_banner) return;
  const char* face = goods->getLock() ? "ui_btn_iteminfo_locked.png" : "ui_btn_iteminfo_unlock.png";
  Sprite* normal = Sprite::createWithSpriteFrameName(face);
  Sprite* selected = Sprite::createWithSpriteFrameName(face);
  Sprite* disabled = Sprite::createWithSpriteFrameName("ui_btn_iteminfo_unlock_disable.png");
  selected->setScale(1.1f);
  // Shifts the larger pressed image so that it grows about the centre: a face 50 wide becomes 55
  // wide and starts at -2.5.
  selected->setPosition((normal->getContentSize().width - width(selected)) / 2,
                        (normal->getContentSize().height - height(selected)) / 2);
  // Retained before the old one is released: on a rebuild both are the same goods, and releasing
  // first could destroy it. The hold also keeps the goods captured by the callback alive as long
  // as the button.
  goods->retain();
  if (_lockGoods) _lockGoods->release();
  _lockGoods = goods;
  _lockItem = MenuItemSprite::create(normal, selected, disabled, [this, goods](Ref*) {
    (void)SoundController::PlaySoundWithType(kLockSound);
    goods->updateLock(!goods->getLock());
    GoodsDetailBoxListener* listener = _listener;
    // The face is chosen when the lock is built, so a changed state needs a new lock.
    createLock(goods);
    if (listener) listener->onGoodsStateChanged(goods);
  });
  _lockItem->setEnabled(_clickEnabled);
  _lockMenu = Menu::create(_lockItem, nullptr);
  const Vec2 inset = lookOf(_mode).lockInset;
  _lockMenu->setPosition(_banner->getPositionX() + width(_banner) / 2 - inset.x,
                         _banner->getPositionY() + height(_banner) / 2 - inset.y);
  addChild(_lockMenu, 1);
}

// Rebuilds the whole panel from top to bottom. Each part is placed from the measured size of the
// one before it, so the order of the steps matters, and so does scaling a label before placing it.
// Null goods leave an empty banner without a lock.
void GoodsDetailBox::buildDetail(GoodsData* goods, const Vector<GoodsData*>& worn, int priceKind)
{
  if (_upArrow) _upArrow->removeFromParent();
  if (_downArrow) _downArrow->removeFromParent();
  // The arrows, the scroll view and the content all belong to the banner and go with it. Their
  // pointers are cleared so that the scroll callback and the getters at the end find null instead
  // of removed nodes.
  _upArrow = _downArrow = nullptr;
  if (_banner) _banner->removeFromParentAndCleanup(true);
  _banner = nullptr;
  _scrollView = nullptr;
  _content = nullptr;
  if (goods) {
    // Showing a goods counts as having seen it. The mark is saved only if it was set, but the
    // listener is told on every build.
    goods->updateWasNew(false);
    if (_listener) _listener->onGoodsStateChanged(goods);
  }
  createBanner();
  if (_lockMenu) _lockMenu->removeFromParentAndCleanup(true);
  _lockMenu = nullptr;
  _lockItem = nullptr;

  const int language = GameController::getLanguage();
  const float lineHeight = language == 9 ? 31.0f : 32.0f;
  // A shift in height that lines a text up with its bullet, by language. It is unrelated to the
  // member _textLift, which is a scale factor.
  const float textLift = language == 0 ? 13.0f : 10.0f;
  const bool wideScript = language == 1 || language == 2 || language == 9;
  const ModeLook look = lookOf(_mode);
  if (!goods) return;  // nothing picked: the banner stays empty

  _contentHeight = 0.0f;
  float top = 0.0f;
  float bottom = 0.0f;
  const Size bannerSize = _banner->getContentSize();
  _scrollView = extension::ScrollView::create(Size(bannerSize.width, look.areaHeight));
  _scrollView->setDirection(extension::ScrollView::Direction::VERTICAL);
  _scrollView->setBounceable(false);
  _banner->addChild(_scrollView);
  // Filled while still detached, and put into the scroll view only once the height of all its
  // lines is known.
  _content = Node::create();
  createLock(goods);

  Label* name = label(LocalString::getLocalString(goods->getName()), kTitleColour, 0.7f * _textLift);
  // Shrinks a long name to fit: one 275 wide at scale 0.7 goes to 0.7 * 220 / 275 = 0.56.
  if (width(name) > kNameWidth) name->setScale(name->getScale() * kNameWidth / width(name));
  if (wideScript) name->setScale(0.85f);
  name->setPosition(bannerSize.width / 2, bannerSize.height - height(name) / 2 - 26);
  _banner->addChild(name);

  Sprite* icon = GoodsIcon::createGoodsIconSprite(*goods);
  const Size iconSize = icon->getContentSize();
  // The icon hangs from the name, and the score, the separator and the scroll area hang from the
  // icon, so moving the name moves them all.
  icon->setPosition(iconSize.width / 2 + kIconMargin, name->getPositionY() - height(name) / 2 - iconSize.height / 2);
  _banner->addChild(icon);

  Sprite* rank = Sprite::createWithSpriteFrameName("symbol_rank_equipmentlevel.png");
  Label* score = label(std::to_string(goods->getScore()), kAttributeColour, 0.6f * _textLift);
  rank->setPosition(bannerSize.width / 2 + 80, icon->getPositionY() - height(icon) / 2 + rank->getContentSize().height / 2 + 4);
  score->setPosition(rank->getPositionX() + rank->getContentSize().width / 2 + width(score) / 2, rank->getPositionY());
  _banner->addChild(rank);
  _banner->addChild(score);

  // Header values, each compared with the base record.
  const auto* equipment = dynamic_cast<const EquipmentData*>(goods);
  // Only equipment has a base record. For other goods this is null and the values keep the title's
  // colour.
  const BaseData* base = equipment ? equipment->getBaseAttr() : nullptr;
  auto value = [&](int own, int BaseData::*field, const std::string& key, Label* title) {
    Label* made = label(std::to_string(own), title->getColor(), title->getScale());
    // Only a value above its base is marked: 120 against 100 changes colour, 100 against 100 does
    // not.
    if (base && own > base->*field) made->setColor(kHigherColour);
    made->setName(key);
    return made;
  };
  const int part = goods->getPart();
  std::vector<std::vector<Label*>> rows;
  // Part 1 shows its attack range and speed grade unless its equip type is 3. Part 11 shows the
  // attack range without the grade. A part in neither branch, such as 7, gets no header rows.
  const bool weapon = part == 1 && goods->getEquipType() != 3;
  if (weapon || part == 11) {
    Label* title = label(text(511001) + " ", kTitleColour, kHeaderScale * _textLift);
    rows.push_back({title, value(goods->atk_min, &BaseData::atk_min, "atk_min", title), label("-", kTitleColour, kHeaderScale * _textLift),
                    value(goods->atk_max, &BaseData::atk_max, "atk_max", title)});
    if (weapon) rows.push_back({label(getRateGradeText(goods->speed), kTitleColour, kHeaderScale * _textLift)});
  } else if ((part >= 2 && part <= 6) || part == 12 || part == 13) {
    Label* life = label(text(511002) + " ", kTitleColour, kHeaderScale * _textLift);
    rows.push_back({life, value(goods->hp, &BaseData::hp, "hp", life)});
    Label* defence = label(text(511003) + " ", kTitleColour, kHeaderScale * _textLift);
    rows.push_back({defence, value(goods->defence, &BaseData::defence, "defence", defence)});
  }
  Label* first = nullptr;
  for (const std::vector<Label*>& row : rows) {
    Label* title = row.front();
    if (!first) {
      title->setPosition(icon->getPositionX() + width(icon) / 2 + width(title) / 2 + 4, icon->getPositionY() + height(title) / 2);
      first = title;
    } else {
      // Lines up the left edges of the rows. With the first title centred at 200 and 80 wide, the
      // edge is at 160, so a title 60 wide is centred at 190.
      title->setPosition(first->getPositionX() - width(first) / 2 + width(title) / 2,
                         first->getPositionY() - height(first) / 2 - height(title) / 2);
    }
    Label* previous = title;
    for (Label* part : row) {
      if (part != title) {
        // A label's width ends at its last letter, so the space after a title has to be added or
        // the value would touch it.
        part->setPosition(previous->getPositionX() + width(previous) / 2 + closingSpaces(previous) + width(part) / 2,
                          title->getPositionY());
      }
      _banner->addChild(part);
      previous = part;
    }
  }

  Sprite* separator = Sprite::createWithSpriteFrameName("ui_banner_iteminfo_line.png");
  if (separator) {
    separator->setPosition(bannerSize.width / 2, icon->getPositionY() - height(icon) / 2 + 4);
    _banner->addChild(separator);
    // The scroll view is placed by its lower edge, so this puts its top on the separator: a
    // separator at 330 and an area of 226 give 104.
    _scrollView->setPosition(_scrollView->getPositionX(), separator->getPositionY() - look.areaHeight);
  }

  // Lines hang from the content's top edge at y = 0.
  Label* previous = nullptr;
  // The centre height for the next line, given half its own height. After a line centred at -20
  // and 24 high, whose bottom is at -32, a half height of 16 gives -32 - 16 - 1 = -49. The very
  // first line sits half a line below the separator.
  auto firstY = [&](float ownHalf) {
    if (previous) return previous->getPositionY() - height(previous) / 2 - ownHalf - kLineGap;
    if (separator) return -(lineHeight / 2);
    return icon->getPositionY() - iconSize.height / 2 - ownHalf - kLineGap;
  };
  auto makeLine = [&](const std::string& words, const Color3B& colour) {
    Label* line = Label::createWithBMFont(kFont, words, TextHAlignment::LEFT, static_cast<int>(bannerSize.width * 0.75f));
    line->setColor(colour);
    line->setScale(kLineScale * _textLift);
    line->setLineHeight(lineHeight);
    line->setName(kLineName);
    return line;
  };
  // Adds one bulleted line below the previous one. The text's top is fixed relative to the bullet,
  // so a wrapped text grows downwards and the bullet stays beside its first row. Each call moves
  // bottom and previous on, so calls must be made in the order of display.
  auto bulleted = [&](const std::string& words, const Color3B& colour, bool setsTop) {
    Sprite* bullet = Sprite::createWithSpriteFrameName("ui_iteminfo_icon_point.png");
    bullet->setPosition(kBulletX, firstY(lineHeight / 2));
    Label* line = makeLine(words, colour);
    line->setPosition(bullet->getPositionX() + bullet->getContentSize().width / 2 + kTextGap + width(line) / 2,
                      bullet->getPositionY() - height(line) / 2 + textLift);
    _content->addChild(bullet);
    _content->addChild(line);
    // Zero stands for not yet set, so only the first line that asks for it fixes the top. Suit and
    // quality lines leave it alone.
    if (setsTop && top == 0.0f) top = bullet->getPositionY() + height(bullet) / 2;
    bottom = line->getPositionY() - height(line) / 2;
    previous = line;
    return std::make_pair(bullet, line);
  };
  auto levelWord = [&](const std::string& words) { return language == 1 ? MyUtil::string_replace2(words, "Lv", "等级") : words; };

  if (const std::optional<GoodsLines> lines = goods->getExtraAttributeLines()) {
    previous = nullptr;
    for (size_t i = 0; i < lines->lines.size(); ++i) {
      auto [bullet, line] = bulleted(levelWord(lines->lines[i]), kAttributeColour, true);
      // There may be fewer markers than lines. A line without one gets no mark.
      if (i < lines->markers.size() && std::atoi(lines->markers[i].c_str()) == 1) {
        Sprite* mark = Sprite::createWithSpriteFrameName("ui_iteminfo_icon_remodel.png");
        mark->setPosition(line->getPositionX() + width(line) / 2 + mark->getContentSize().width / 2 + 3, bullet->getPositionY());
        _content->addChild(mark);
      }
    }
  }
  if (const std::optional<std::vector<std::string>> lines = goods->getEnchantAttributeLines()) {
    for (const std::string& words : *lines) bulleted(levelWord(words), kEnchantColour, true);
  }
  // A codex item takes its skill and suit from the codex table before those lines are made.
  if (auto* item = dynamic_cast<ItemData*>(goods); item && item->getItemType() == goods::kItemTypeCodex && item->getNewSuitId() > 0) {
    item->loadCodexSuit();
  }
  if (equipment && part >= 1 && part <= 8 && equipment->getNewQuality() > 0) {
    const bool codexSuit = equipment->getNewSuitId() > 0;
    Sprite* bullet = bulleted(text(codexSuit ? kCodexQualityText : kQualityText), kSuitColour, false).first;
    if (codexSuit) {
      Sprite* mark = Sprite::createWithSpriteFrameName(kCodexMark);
      mark->setName(kCodexMark);
      mark->setPosition(bullet->getPosition());
      _content->addChild(mark);
      // Hidden and not removed, as the codex mark takes its place at the same position.
      bullet->setVisible(false);
      // The bottom is now taken from the mark: at -50 it becomes -74. Later lines still hang from
      // the text, since previous is unchanged.
      bottom = mark->getPositionY() - kCodexMarkDrop;
    }
  }
  const std::string skill = goods->getSpecialSkillDes();
  if (!skill.empty()) bulleted(skill, kSkillColour, true);
  if (const std::optional<SuitLines> suit = goods->getSuitLines(worn)) {
    // Kept outside both loops, so only the very first line of the two groups is treated as the
    // title.
    bool firstLine = true;
    for (const std::vector<std::string>* group : {&suit->active, &suit->inactive}) {
      const Color3B colour = group == &suit->active ? kSuitColour : kLaterSuitColour;
      for (const std::string& words : *group) {
        if (!firstLine) {
          bulleted(words, colour, false);
          continue;
        }
        // The suit's title line has no bullet.
        firstLine = false;
        Label* line = makeLine(words, colour);
        // The same rule as firstY with 5 more of a gap, which sets the suit apart from the lines
        // above. With nothing above, the title starts half a line below the separator.
        const float y = previous ? previous->getPositionY() - height(previous) / 2 - height(line) / 2 - kLineGap - 5
                                 : (separator ? -(lineHeight / 2)
                                              : icon->getPositionY() - iconSize.height / 2 - height(line) / 2 - kLineGap - 5);
        line->setPosition(kBulletX - 7 + width(line) / 2, y);
        _content->addChild(line);
        bottom = line->getPositionY() - height(line) / 2;
        previous = line;
      }
    }
  }

  // The span of the lines plus a margin: a top of -4 and a bottom of -184 give 180 + 20 = 200.
  _contentHeight = std::fabs(bottom - top) + 20.0f;

  Sprite* priceBanner = nullptr;
  if (_mode == 2) {
    priceBanner = Sprite::createWithSpriteFrameName("ui_banner_iteminfo_itemprice.png");
    priceBanner->setPosition(bannerSize.width / 2, priceBanner->getContentSize().height / 2 + 20);
    _banner->addChild(priceBanner);
    // Shown when the price kind has no case below: 0 with the money symbol.
    std::string amount = "0";
    std::string currency = "symbol_gaming_money.png";
    switch (priceKind) {
      case 1: amount = std::to_string(goods->sell_price); break;
      case 2: amount = std::to_string(goods->price); break;
      case 3:
        // The shop's own price function wins if one is set. Without it kind 3 falls back on the
        // goods' diamond price and kind 4 shows 0.
        amount = std::to_string(_shopPrice ? _shopPrice(goods, priceKind) : goods->getDiamondPrice());
        currency = "symbol_gaming_diamond.png";
        break;
      case 4:
        amount = std::to_string(_shopPrice ? _shopPrice(goods, priceKind) : 0);
        currency = "symbol_gaming_dreamcrystal.png";
        break;
      case 5:
        amount = std::to_string(goods->price);
        currency = "symbol_soulfire.png";
        break;
      default: break;
    }
    const auto& config = GameController::getInstance()->getConfigTable("generalConfig.plist");
    const auto soul = config.find("gostShopCoinBecome");
    if (soul != config.end()) {
      for (const std::string& piece : GameController::split(soul->second.asString(), ";")) {
        // An item type in this list changes the symbol whatever the price kind, and the amount
        // stays. Empty pieces are skipped because atoi reads them as 0, which would match goods
        // whose item type is 0.
        if (!piece.empty() && std::atoi(piece.c_str()) == goods->getItemType()) {
          currency = "symbol_soulfire.png";
          break;
        }
      }
    }
    Label* price = label(amount, kTitleColour, 0.7f);
    price->setName("price");
    Sprite* coin = Sprite::createWithSpriteFrameName(currency);
    coin->setName("currency");
    coin->setScale(0.8f);
    const Size priceSize = priceBanner->getContentSize();
    const float total = coin->getContentSize().width + width(price) + 4;
    coin->setPosition(priceSize.width / 2 - total / 2 + width(coin) / 2, priceSize.height / 2);
    price->setPosition(coin->getPositionX() + width(coin) / 2 + width(price) / 2 + 4, coin->getPositionY());
    priceBanner->addChild(coin);
    priceBanner->addChild(price);
  }

  if (_scrollView->getViewSize().height < _contentHeight) {
    // Made only when the text is taller than the area; otherwise both pointers stay null. The
    // lower arrow is the same picture turned upside down.
    _upArrow = Sprite::createWithSpriteFrameName("ui_wordarrow_up.png");
    _downArrow = Sprite::createWithSpriteFrameName("ui_wordarrow_up.png");
    _downArrow->setScaleY(-1.0f);
    _upArrow->setPosition(bannerSize.width - 30, _scrollView->getPositionY() + _scrollView->getViewSize().height - 10);
    _downArrow->setPosition(_upArrow->getPositionX(), look.lowerArrowY);
    _banner->addChild(_upArrow);
    _banner->addChild(_downArrow);
  }

  // Lines have heights below 0, so the content is raised by its full height: with a height of 200,
  // a line at -49 lands at 151 in the container.
  _content->setPosition(0.0f, _contentHeight);
  _scrollView->setContentSize(Size(bannerSize.width, _contentHeight));
  _scrollView->getContainer()->addChild(_content);
  // Set before the offset, because setting the offset calls scrollViewDidScroll, which gives the
  // arrows their first state.
  _scrollView->setDelegate(this);
  // Since bouncing is off, the scroll view limits this to the view height less the content height,
  // such as 226 - 300 = -74, which shows the first lines.
  _scrollView->setContentOffset(Vec2(0.0f, -_contentHeight), false);

  const std::string description = goods->getDes1().empty() ? "" : LocalString::getLocalString(goods->getDes1());
  if (!description.empty()) {
    Label* words = Label::createWithBMFont(kDescriptionFont, description, TextHAlignment::LEFT,
                                           static_cast<int>(bannerSize.width * 0.75f));
    words->setColor(kDescriptionColour);
    words->setLineHeight(20.0f);
    words->setName("description");
    // The description belongs to the banner, so it does not scroll or count towards the content
    // height. It stands above the price if there is one, else near the banner's lower edge.
    const float y = priceBanner ? priceBanner->getPositionY() + height(priceBanner) / 2 + height(words) / 2 + 10
                                : height(words) / 2 + 30;
    words->setPosition(bannerSize.width / 2, y);
    _banner->addChild(words);
  }
}

// Shows an arrow for each direction in which text is left. With a view of 226 and content of 300
// the offset runs from -74 at the first line to 0 at the last: at -74 only the lower arrow shows,
// at 0 only the upper one, and between them both.
void GoodsDetailBox::scrollViewDidScroll(extension::ScrollView* view)
{
  const float viewHeight = view->getViewSize().height;
  const float contentHeight = view->getContentSize().height;
  const float offset = view->getContentOffset().y;
  auto show = [](Sprite* arrow, bool visible) {
    if (arrow) arrow->setVisible(visible);
  };
  if (contentHeight <= viewHeight) {
    show(_upArrow, false);
    show(_downArrow, false);
  } else if (offset >= 0.0f) {
    show(_downArrow, false);
    show(_upArrow, true);
  } else if (offset > viewHeight - contentHeight) {
    show(_upArrow, true);
    show(_downArrow, true);
  } else {
    show(_downArrow, true);
    show(_upArrow, false);
  }
}

// Finds a value by the key buildDetail named it with, such as "atk_min". Null without a banner or
// when the shown goods has no such value.
Label* GoodsDetailBox::headerValue(const std::string& name) const
{
  return _banner ? dynamic_cast<Label*>(_banner->getChildByName(name)) : nullptr;
}

std::vector<Label*> GoodsDetailBox::lineLabels() const
{
  std::vector<Label*> lines;
  if (!_content) return lines;
  for (Node* child : _content->getChildren()) {
    // Only makeLine gives this name, and only to labels, which is what makes the static cast
    // valid. Bullets and marks are passed over.
    if (child->getName() == kLineName) lines.push_back(static_cast<Label*>(child));
  }
  return lines;
}

Sprite* GoodsDetailBox::codexMark() const
{
  // Null unless the goods shown has a quality line with a codex suit.
  return _content ? dynamic_cast<Sprite*>(_content->getChildByName(kCodexMark)) : nullptr;
}
