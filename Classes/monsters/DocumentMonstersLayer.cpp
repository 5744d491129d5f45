/*
 * Builds a codex page for one monster and rebuilds it when the tab of the other difficulty is
 * tapped. init loads the sprite sheets, createMonsterInfo makes a fresh banner with picture,
 * numbers, element rows and scrolling description, and createDiffcultyMenu hangs the tabs on that
 * banner, so they must run in this order. A tap makes a new monster through MonsterManager and
 * sends it through the last two steps again. _met chooses between numbers and question marks, and
 * _descriptionHeight carries the scroll range from the first builder to the second.
 */
#include "monsters/DocumentMonstersLayer.h"

#include "items/GoodsDetailBox.h"
#include "monsters/MonsterElementRow.h"
#include "monsters/MonsterMaker.h"
#include "monsters/MonsterManager.h"
#include "monsters/MonsterRecord.h"
#include "state/GameController.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"

USING_NS_CC;

namespace {
const Color3B kText(106, 84, 46);
const Color3B kXpWord(252, 179, 0);
constexpr const char* kXpText = "511093";  // the short experience mark
constexpr float kSmall = 0.6f;
// Height of the description window; a taller text scrolls and gets arrows.
constexpr float kViewHeight = 155;
constexpr int kDungeonScene = 2;
// The codex sheet's map backgrounds: 1-5 for the normal and hard pages, 6-10 for hell and purgatory.
constexpr int kLastNormalMap = 5;
constexpr int kFirstHellMap = 6;
constexpr int kLastHellMap = 10;
// Indexed by weakPoint - 1 and pasted into frame names, so both order and spelling matter.
const char* const kElements[] = {"fire", "water", "wood", "light", "dark"};

Label* textLabel(const std::string& words, float scale = kSmall)
{
  Label* label = Label::createWithBMFont("font_text_content.fnt", words, TextHAlignment::LEFT);
  label->setScale(scale);
  label->setColor(kText);
  return label;
}

// Looks the frame up in the shared cache, so the sheet holding it has to be loaded beforehand.
Sprite* frameSprite(const std::string& frame)
{
  return Sprite::createWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameOrFallback(frame));
}

std::string text(const char* id) { return LocalString::getLocalString(id); }

// The monster's size on the page and its offset from the background's centre.
struct Pose {
  float scale;
  Vec2 offset;
};
// Boss-like ids with their own entry get a fitted size and shift; the offset is added to the map
// picture's centre, so a negative y lowers the figure.
Pose poseOf(int monsterId)
{
  switch (monsterId) {
    case 5002: return {1.0f, Vec2(0, -90)};
    case 5003: return {0.85f, Vec2(-20, -50)};
    case 5004: return {1.1f, Vec2(0, -100)};
    case 5101: return {0.8f, Vec2(-50, -90)};
    case 5102: return {0.75f, Vec2(-50, -20)};
    case 5103:
    case 5104:
    case 5105: return {0.75f, Vec2(-50, -80)};
    default: return {1.3f, Vec2(0, -50)};
  }
}
float width(Node* node) { return node->getBoundingBox().size.width; }
float height(Node* node) { return node->getBoundingBox().size.height; }
}  // namespace

DocumentMonstersLayer* DocumentMonstersLayer::create(MonsterBase* monster, int difficulty)
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) DocumentMonstersLayer(), [&](DocumentMonstersLayer* object) { return object->init(monster, difficulty); });
}

bool DocumentMonstersLayer::init(MonsterBase* monster, int difficulty)
{
  // A monster is made by the installed maker, which also shows it.
  if (!Node::init() || !monster || !MonsterMaker::installed()) return false;
  // The sheets come first because both builders fetch their frames by name.
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("general_equip_detail.plist");
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("monster_codex.plist");
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("general_ui_symbol.plist");
  createMonsterInfo(monster, difficulty);
  createDiffcultyMenu(monster, difficulty);
  return true;
}

// Ids from 5000 to 9999 carry the map in their last digits, while other ids advance one map per
// twelve monsters. At difficulty 1, 5002 gives 2 and 1013 gives (13 - 1) / 12 + 1 = 2. At
// difficulty 3, 5102 gives 2 + 5 = 7 and 1113 gives 12 / 12 + 6 = 7, but 1013 gives 1012 / 12 + 6
// = 90 and falls back to 6.
int DocumentMonstersLayer::backgroundNumber(int id, int difficulty)
{
  if (difficulty == 1 || difficulty == 2) {
    const int n = id / 5000 == 1 ? id % 5000 : (id % 1000 - 1) / 12 + 1;
    return n <= kLastNormalMap ? n : 1;
  }
  // The hell tables also hold the normal monsters' ids, which count past the last map.
  const int n = id / 5000 == 1 ? id % 5100 + 5 : (id % 1100 - 1) / 12 + 6;
  return n >= kFirstHellMap && n <= kLastHellMap ? n : kFirstHellMap;
}

// Mode 2 counts only while the location is the dungeon scene; elsewhere it is read as mode 1. The
// tabs also create their monster with this mode, so the record and the monster stay in step.
int DocumentMonstersLayer::recordMode()
{
  GameController* game = GameController::getInstance();
  const int mode = game->getChooseVornMode();
  return mode == 2 && game->getLocation() != kDungeonScene ? 1 : mode;
}

void DocumentMonstersLayer::createMonsterInfo(MonsterBase* monster, int difficulty)
{
  MonsterMaker& maker = *MonsterMaker::installed();
  const MonsterRecord& values = maker.recordOf(*monster);
  Node& actor = maker.nodeOf(*monster);
  // The scroll view and arrows are children of the old banner. Their pointers are cleared because
  // a short description makes no new arrows, and scrollViewDidScroll would otherwise touch removed
  // ones.
  if (_descriptionView) _descriptionView->removeFromParent();
  if (_upArrow) _upArrow->removeFromParent();
  if (_downArrow) _downArrow->removeFromParent();
  _descriptionView = nullptr;
  _upArrow = nullptr;
  _downArrow = nullptr;
  // Takes the previous monster's node, the texts and the tabs along with it, as all of them hang
  // on the banner.
  if (banner) banner->removeFromParent();
  _difficulty = difficulty;
  banner = frameSprite("ui_monster_banner_monsterinfo.png");
  banner->setCascadeOpacityEnabled(true);
  addChild(banner);
  setTag(TAG_DOCUMENT_PAGE);
  const Size b = banner->getContentSize();
  // A light sheet on the banner keeps the brown texts readable.
  Sprite* paper = frameSprite("ui_monster_codex_paper.png");
  paper->setPosition(b.width / 2, b.height / 2);
  banner->addChild(paper);
  // Looked up per difficulty, so switching tabs can turn numbers into question marks and back. It
  // has to be set before the texts and element rows below are made.
  _met = MonsterManager::getInstance()->isKnownMonster(recordMode(), values.monsterId, difficulty);

  Sprite* map = frameSprite(StringUtils::format("ui_monster_banner_monsterbg_map%d.png",
                                                backgroundNumber(values.monsterId, difficulty)));
  map->setCascadeOpacityEnabled(true);
  map->setPosition(146, b.height / 2 + 120);
  banner->addChild(map);
  // The skeleton when its files are there, else the monster's icon.
  actor.setTag(TAG_DOCUMENT_MONSTER);
  actor.setCascadeOpacityEnabled(true);
  const Pose pose = poseOf(values.monsterId);
  // The pose's scale goes into the monster's record rather than onto the node, and is stored
  // before showSkeleton is called.
  maker.recordOf(*monster).modelScale = pose.scale;
  actor.setPosition(map->getPosition() + pose.offset);
  if (!maker.showSkeleton(*monster) && values.getMonsterIcon()) {
    Sprite* icon = frameSprite(values.getMonsterIcon()->getCString());
    icon->setScale(2.0f);
    actor.addChild(icon);
    // The icon drops the pose's vertical shift but keeps the horizontal one: 5101 stands 50 left
    // of the map's centre at the same height.
    actor.setPositionY(map->getPositionY());
  }
  banner->addChild(&actor);

  Label* name = textLabel(values.getMonsterName() ? LocalString::getLocalString(values.getMonsterName()->getCString()) : "", 1.0f);
  name->setName("name");
  name->setPosition(b.width / 2 + 110, b.height - 90);
  const int language = GameController::getLanguage();
  if (language == 8 || language == 5) {
    name->setScale(0.9f);
    // Measured after the 0.9 scale, so a name 275 wide becomes 0.9 * 220 / 275 = 0.72 and is
    // exactly 220 wide.
    if (width(name) > 220) name->setScale(name->getScale() * 220 / width(name));
  }
  banner->addChild(name);
  const std::string unknown = "???";
  Sprite* coin = frameSprite("symbol_gaming_money.png");
  coin->setScale(kSmall);
  // Positions are centres, so half the coin's width is added to put its left edge 70 left of the
  // name's centre.
  coin->setPosition(name->getPositionX() - 70 + width(coin) / 2, name->getPositionY() - height(name) / 2 - height(coin) / 2 - 10);
  banner->addChild(coin);
  Label* gold = textLabel(_met ? std::to_string(values.gold) : unknown);
  gold->setName("gold");
  gold->setPosition(coin->getPositionX() + coin->getContentSize().width / 2 + width(gold) / 2 + 2, coin->getPositionY());
  banner->addChild(gold);
  Node* xp = nullptr;
  if (GameController::getLanguage() == 1) {
    xp = frameSprite("symbol_gaming_xp_cn.png");
  } else {
    Label* word = Label::createWithBMFont("font-gaming.fnt", LocalString::getLocalString(kXpText));
    word->setColor(kXpWord);
    xp = word;
  }
  xp->setName("xpSign");
  xp->setScale(kSmall);
  xp->setPosition(coin->getPositionX() + 90, coin->getPositionY());
  banner->addChild(xp);
  Label* exp = textLabel(_met ? std::to_string(values.exp) : unknown);
  exp->setName("exp");
  exp->setPosition(xp->getPositionX() + width(xp) / 2 + width(exp) / 2 + 2, coin->getPositionY());
  banner->addChild(exp);

  Label* attack = textLabel(_met ? StringUtils::format("%s %d-%d", text("511001").c_str(), values.atkMin, values.atkMax)
                                 : StringUtils::format("%s ???", text("511001").c_str()));
  attack->setName("attack");
  // Adding half the label's width starts the text on the banner's middle line, whatever its
  // length.
  attack->setPosition(b.width / 2 + width(attack) / 2, b.height / 2 + 200);
  banner->addChild(attack);
  Label* speed = textLabel(_met ? GoodsDetailBox::getRateGradeText(values.speed) : "");
  speed->setName("speed");
  // Keeps the right edge 62 from the banner's right side; the defence line below reuses that edge.
  speed->setPosition(b.width - 62 - width(speed) / 2, attack->getPositionY());
  banner->addChild(speed);
  Label* health = textLabel(_met ? StringUtils::format("%s %d", text("511002").c_str(), values.hp)
                                 : StringUtils::format("%s ???", text("511002").c_str()));
  health->setName("health");
  // Recovers the left edge of the attack text and lines this one up under it, so attack must be
  // placed first.
  health->setPosition(attack->getPositionX() - width(attack) / 2 + width(health) / 2,
                      attack->getPositionY() - height(attack) / 2 - height(health) / 2);
  banner->addChild(health);
  Label* defence = textLabel(_met ? StringUtils::format("%s %d", text("511003").c_str(), values.defence)
                                  : StringUtils::format("%s ???", text("511003").c_str()));
  defence->setName("defence");
  defence->setPosition(speed->getPositionX() + width(speed) / 2 - width(defence) / 2,
                       speed->getPositionY() - height(speed) / 2 - height(defence) / 2);
  banner->addChild(defence);

  // Five element rows, 38 apart from the first beside the name.
  Node* previous = nullptr;
  for (int k = 0; k < 5; ++k) {
    // Elements count from 1 while the tags count from 0. An unmet monster still gets its rows,
    // with their values hidden.
    Node* row = MonsterElementRow::create(k + 1, &values, "font_text_content.fnt", kText, Color3B(255, 227, 153), !_met, 50);
    row->setTag(k);
    row->setPosition(previous ? previous->getPosition() - Vec2(0, 38) : Vec2(name->getPositionX() + 5, b.height / 2 + 127));
    banner->addChild(row);
    previous = row;
  }
  const std::string weakWord = text("511004");
  Label* weakness = textLabel(weakWord);
  weakness->setName("weakness");
  weakness->setPosition(name->getPositionX(), b.height / 2 - 73);
  banner->addChild(weakness);
  // Not having met the monster outweighs its value. After that 0 shows "--", 1 to 5 show an icon
  // (3 picks "wood"), and other values leave the bare word.
  if (!_met) {
    weakness->setString(weakWord + "???");
  } else if (values.weakPoint == 0) {
    weakness->setString(weakWord + "--");
  } else if (values.weakPoint >= 1 && values.weakPoint <= 5) {
    Sprite* icon = frameSprite(StringUtils::format("symbol_monsterattribute_%s_0.png", kElements[values.weakPoint - 1]));
    icon->setName("weakIcon");
    // Moves the word left by half an icon so that word and icon together stay centred under the
    // name.
    weakness->setPositionX(name->getPositionX() - width(icon) / 2);
    icon->setPosition(weakness->getPositionX() + width(weakness) / 2 + icon->getContentSize().width / 2, weakness->getPositionY());
    banner->addChild(icon);
  }

  auto* container = Node::create();
  Label* about = textLabel(values.getMonsterDescription()
                               ? LocalString::getLocalString(values.getMonsterDescription()->getCString())
                               : "");
  about->setName("description");
  // The wrap width applies before the label's 0.6 scale: on a banner 500 wide, 0.86 wraps at 430
  // and shows as 258.
  about->setWidth(b.width * (language == 0 ? 0.86f : 0.7f));
  about->setAnchorPoint(Vec2::ZERO);
  about->setLineHeight(about->getLineHeight() + 3);
  container->addChild(about);
  // Read only after width and line height are set, since both change the height.
  _descriptionHeight = height(about);
  const Size view(width(about), kViewHeight);
  _descriptionView = extension::ScrollView::create(view);
  _descriptionView->setTag(123);
  _descriptionView->setDirection(extension::ScrollView::Direction::VERTICAL);
  _descriptionView->addChild(container);
  _descriptionView->setPosition(b.width / 2 - view.width / 2, 160 - view.height / 2);
  banner->addChild(_descriptionView);
  // A short text still gets content as tall as the window; with the container hung from the top,
  // it starts at the window's top edge instead of its bottom.
  _descriptionHeight = std::max(_descriptionHeight, kViewHeight);
  _descriptionView->setContentSize(Size(view.width, _descriptionHeight));
  container->setContentSize(about->getBoundingBox().size);
  container->setAnchorPoint(Vec2(0.5f, 1));
  container->setPosition(view.width / 2, _descriptionHeight);
  if (_descriptionHeight > kViewHeight) {
    const Vec2 at = _descriptionView->getPosition();
    _upArrow = frameSprite("ui_wordarrow_up.png");
    _upArrow->setPosition(at.x + view.width + 20, at.y + view.height);
    banner->addChild(_upArrow);
    _downArrow = frameSprite("ui_wordarrow_up.png");
    // The same upward picture, flipped to point down.
    _downArrow->setScaleY(-1);
    _downArrow->setPosition(_upArrow->getPositionX(), at.y);
    banner->addChild(_downArrow);
  }
  _descriptionView->setDelegate(this);
  // Offset 0 shows the end of the text, so the start needs a negative one: a height of 255 gives
  // 155 - 255 = -100.
  if (_descriptionHeight > kViewHeight) _descriptionView->setContentOffset(Vec2(0, kViewHeight - _descriptionHeight), false);
  // Sets the arrows' first state without waiting for a scroll.
  scrollViewDidScroll(_descriptionView);
}

// Shows difficulties 1 and 2 or 3 and 4 as a pair of tabs; with another difficulty it returns
// before touching the existing tabs. It needs the banner and an installed maker.
void DocumentMonstersLayer::createDiffcultyMenu(MonsterBase* monster, int difficulty)
{
  if (_descriptionView && _descriptionHeight > kViewHeight) {
    _descriptionView->setContentOffset(Vec2(0, kViewHeight - _descriptionHeight), false);
  }
  const bool firstPair = difficulty == 1 || difficulty == 2;
  if (!firstPair && difficulty != 3 && difficulty != 4) return;
  // Replaces the old tabs when this is called again on the same banner.
  if (banner->getChildByTag(TAG_DOCUMENT_DIFFICULTY_MENU)) banner->removeChildByTag(TAG_DOCUMENT_DIFFICULTY_MENU, true);
  Node* holder = Node::create();
  holder->setTag(TAG_DOCUMENT_DIFFICULTY_MENU);
  const std::string names[2] = {firstPair ? "normal" : "Hell", firstPair ? "hard" : "Purgatory"};
  const int values[2] = {firstPair ? 1 : 3, firstPair ? 2 : 4};
  // Compares with the unlocked difficulty of mode 1: with 3 unlocked, the tab for 4 is locked,
  // while the tab for 2 is open.
  const bool secondLocked = GameController::getInstance()->getUnlockDifficulty(1) < values[1];
  // Copied for the tap handler, which must not keep the monster itself: its node leaves with the
  // old banner.
  const int monsterId = MonsterMaker::installed()->recordOf(*monster).monsterId;
  float firstWidth = 0;
  float firstHeight = 0;
  for (int i = 0; i < 2; ++i) {
    const std::string normal = StringUtils::format("ui_monster_icon_monsterinfo_%s_1.png", names[i].c_str());
    const std::string second = StringUtils::format("ui_monster_icon_monsterinfo_%s_2.png", names[i].c_str());
    const bool locked = i == 1 && secondLocked;
    Sprite* normalPicture = frameSprite(normal);
    Sprite* selected = frameSprite(second);
    selected->setScale(1.1f);
    const Size n = normalPicture->getContentSize();
    // Centres the larger picture over the normal one: at width 100 the selected one is 110 wide
    // and starts at -5.
    selected->setPosition((n.width - width(selected)) / 2, (n.height - height(selected)) / 2);
    // The current tab is disabled too, so it wears the selected face here; only a locked one gets
    // the "_0" picture.
    Sprite* disabled = frameSprite(locked ? StringUtils::format("ui_monster_icon_monsterinfo_%s_0.png", names[i].c_str()) : second);
    const int target = values[i];
    auto* item = MenuItemSprite::create(normalPicture, selected, disabled, [this, monsterId, target](Ref*) {
      MonsterBase* next = MonsterManager::getInstance()->createMonster(recordMode(), monsterId, target, 0);
      // When no monster can be made, the page stays as it is and no sound plays.
      if (next == nullptr) return;
      // This removes the very menu that was tapped, so nothing captured by the handler should be
      // read after it.
      refreshMonster(next, target);
      SoundController::PlaySoundWithType(140);
    });
    item->setName(StringUtils::format("difficulty%d", target));
    item->setEnabled(target != difficulty && !locked);
    auto* menu = Menu::createWithItem(item);
    if (i == 0) {
      firstWidth = n.width;
      firstHeight = n.height;
      // The tabs sit half a width to either side of the holder, so equal pictures meet at its
      // centre.
      menu->setPosition(-n.width / 2, 0);
    } else {
      menu->setPosition(n.width / 2, 0);
    }
    holder->addChild(menu, 999);
  }
  (void)firstWidth;
  // Adding half the tab's height puts the lower edge 280 above the banner's middle, in the same
  // column as the map.
  holder->setPosition(146, banner->getContentSize().height / 2 + 280 + firstHeight / 2);
  banner->addChild(holder);
}

void DocumentMonstersLayer::refreshMonster(MonsterBase* monster, int difficulty)
{
  createMonsterInfo(monster, difficulty);
  createDiffcultyMenu(monster, difficulty);
}

// The offset runs from view height minus content height at the start of the text up to 0 at its
// end. With 155 and 255, -100 shows only the down arrow, -40 both and 0 only the up arrow.
void DocumentMonstersLayer::scrollViewDidScroll(extension::ScrollView* view)
{
  const float contentHeight = view->getContentSize().height;
  const float viewHeight = view->getViewSize().height;
  const float y = view->getContentOffset().y;
  bool up = false;
  bool down = false;
  if (contentHeight > viewHeight) {
    up = y > viewHeight - contentHeight;
    down = y < 0;
  }
  if (_upArrow) _upArrow->setVisible(up);
  if (_downArrow) _downArrow->setVisible(down);
}
