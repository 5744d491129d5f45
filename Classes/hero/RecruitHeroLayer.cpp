/*
 * Presents one race on a board and lets the player recruit it. init stores the record and the
 * callback, and showView draws everything from that record: name, quality, figure, ratings, price
 * and talents. The button goes through recruit to checkRaceUnlock, whose callback removes the
 * layer and then runs closed. Leaving by the back key or a tap outside removes the layer without
 * running closed.
 */
#include "hero/RecruitHeroLayer.h"

#include "data/ValueLookup.h"
#include "hero/RaceFigurePanel.h"
#include "hero/ZevuziDodOrazeru.h"
#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "ui/BackKey.h"
#include "ui/HelperLayer.h"
#include "ui/LabelFit.h"
#include "ui/LocalString.h"
#include "ui/ModalFrameLayer.h"
#include "ui/SafeFormat.h"
#include "ui/SoundController.h"
#include "ui/TipsFlutterManager.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <new>

USING_NS_CC;

namespace {

constexpr const char* kStoryFrame = "ui_arrow_btn_story.png";
constexpr float kQualityGap = 4;
constexpr const char* kFont = "font_text_content.fnt";
const Color3B kDark(54, 41, 10);
constexpr float kListWidth = 434;
constexpr float kListHeight = 200;

// Indexed by quality 0-4 like the ids in qualityTextId; a new quality needs an entry in both and
// wider range checks.
const std::array<Color3B, 5> kQualityColours{Color3B(255, 255, 255), Color3B(18, 106, 168), Color3B(126, 14, 144),
                                             Color3B(219, 98, 0), Color3B(214, 20, 0)};

Menu* imageButton(const std::string& frame, const Vec2& at, const std::function<void()>& action, const std::string& name)
{
  auto* item = MenuItemSprite::create(Sprite::createWithSpriteFrameName(frame), Sprite::createWithSpriteFrameName(frame),
                                      Sprite::createWithSpriteFrameName(frame), [action](Ref*) { action(); });
  item->setName(name);
  Menu* menu = Menu::create(item, nullptr);
  menu->setPosition(at);
  return menu;
}

}  // namespace

RecruitHeroLayer* RecruitHeroLayer::create(RaceData* shown, std::function<void()> onClosed)
{
  // The sheets must be loaded before init, which creates its sprites by frame name.
  for (const char* sheet : {"race.plist", "race_btn.plist", "general_icon_skill.plist"}) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
  return autoreleaseIfInit(new (std::nothrow) RecruitHeroLayer(),
                           [&](RecruitHeroLayer* layer) { return layer->init(shown, std::move(onClosed)); });
}

std::string RecruitHeroLayer::qualityTextId(int quality)
{
  static const std::array<const char*, 5> ids{"521243", "521244", "521245", "521246", "521254"};
  // Outside 0-4 the result is empty, and showView then draws an empty quality label in white.
  return quality >= 0 && quality <= 4 ? ids[quality] : std::string();
}

// Kinds 2 to 7 map to 10 to 15, so kind 5 gives 13; any other kind falls back to 10.
int RecruitHeroLayer::storyHelpType(int raceKind) { return raceKind >= 2 && raceKind <= 7 ? raceKind + 8 : 10; }

bool RecruitHeroLayer::init(RaceData* shown, std::function<void()> onClosed)
{
  if (!Layer::init()) return false;
  race = shown;
  closed = std::move(onClosed);
  const Size win = Director::getInstance()->getWinSize();
  ModalFrameLayer* frame = ModalFrameLayer::addTo(this, Color4B(0, 0, 0, 150));
  board = Sprite::createWithSpriteFrameName("ui_tavern_bg_04.png");
  board->setPosition(win.width / 2, win.height / 2);
  addChild(board);
  showView();
  const auto close = [this] { removeFromParent(); };
  frame->closeOnTapEndingOutside(ModalFrameLayer::centredInWindow(board), close);
  BackKey::bind(this, close);
  return true;
}

void RecruitHeroLayer::showView()
{
  // The list is a child of the board, so the pointer is cleared before the board's children go.
  // Otherwise a redraw that makes no list would leave it pointing at a freed node.
  if (scrollView) scrollView->removeFromParent();
  scrollView = nullptr;
  board->removeAllChildren();
  if (!race) return;
  ZevuziDodOrazeru* races = ZevuziDodOrazeru::getInstance();
  const Size size = board->getContentSize();
  Label* name = Label::createWithBMFont(kFont, races->getRaceShowName(race));
  name->setColor(kDark);
  // The name ends at centre + 20 and the quality starts at centre + 25, so a long name grows to
  // the left and never moves the quality.
  name->setAnchorPoint(Vec2(1, 0.5f));
  name->setScale(0.75f);
  name->setPosition(size.width / 2 + 20, size.height - 78);
  board->addChild(name);
  const std::string qualityId = qualityTextId(race->quality);
  Label* quality = Label::createWithBMFont(kFont, qualityId.empty() ? "" : "(" + LocalString::getLocalString(qualityId) + ")");
  quality->setColor(race->quality >= 0 && race->quality <= 4 ? kQualityColours[race->quality] : Color3B::WHITE);
  quality->setAnchorPoint(Vec2(0, 0.5f));
  quality->setScale(0.65f);
  quality->setPosition(size.width / 2 + 25, size.height - 78);
  // A long quality word shrinks to end before the story button.
  const float storyLeft = size.width - 118 - Sprite::createWithSpriteFrameName(kStoryFrame)->getContentSize().width / 2;
  // The free width starts at the label's own x, so its position must be set first. On a board 560
  // wide with a story image of 40, the button's left edge is 560 - 118 - 20 = 422; with the label
  // at 305 that leaves 422 - 4 - 305 = 113.
  LabelFit::shrinkInto(quality, Size(storyLeft - kQualityGap - quality->getPositionX(), quality->getContentSize().height),
                       0.65f);
  board->addChild(quality);
  if (race->race != 1) {
    // Worked out here and captured by value, so the button does not need the race record when
    // tapped.
    const int helpType = storyHelpType(race->race);
    board->addChild(imageButton(kStoryFrame, Vec2(size.width - 118, size.height - 73), [helpType] {
      SoundController::PlaySoundWithType(RaceFigurePanel::kTapSound);
      if (Scene* running = Director::getInstance()->getRunningScene()) {
        running->addChild(HelperLayer::create(static_cast<HELPER_LAYER_TYPE>(helpType)), kZOrder);
      }
    }, "RecruitStory"));
  }
  // The view fades with its figure.
  if (RaceFigurePanel::addFigure(board, race)) setCascadeOpacityEnabled(true);
  RaceFigurePanel::addRatings(board, *race);

  // The button is offered only when getRaceById does not find the race and its kind is not 1.
  if (!races->getRaceById(race->id) && race->race != 1) {
    const char* frame = race->unlockType == 1 ? "ui_arrow_btn_recruit_02.png" : "ui_arrow_btn_recruit.png";
    Menu* button = imageButton(frame, Vec2(size.width / 2, 64), [this] { recruit(); }, "RecruitButton");
    board->addChild(button, 2);
    const auto parts = ValueLookup::fields(race->value, ';');
    // Unlock type 2 keeps its price as "resource;amount": "3;500" asks for 500 of resource 3. With
    // fewer than two fields no price is drawn, but the button stays.
    if (race->unlockType == 2 && parts.size() >= 2) {
      const int resource = std::atoi(parts[0].c_str());
      const int amount = std::atoi(parts[1].c_str());
      const float buttonWidth = Sprite::createWithSpriteFrameName(frame)->getContentSize().width;
      GoodsData* goods = EquipmentManager::getInstance()->createGoodsData(1, resource, false, true);
      // Goods or icon frame may be missing; then only the icon is left out, and the amount keeps
      // its place.
      Sprite* icon = goods && SpriteFrameCache::getInstance()->getSpriteFrameByName(goods->getIcon())
                         ? Sprite::createWithSpriteFrameName(goods->getIcon())
                         : nullptr;
      const Vec2 at(size.width / 2 - buttonWidth / 2 + 54, 64);
      if (icon) {
        // Shrinks tall icons to a height of 40 and never enlarges: 80 high gives 0.5, 30 high
        // stays at 1.
        icon->setScale(std::min(1.0f, 40.0f / icon->getContentSize().height));
        icon->setPosition(at);
        board->addChild(icon, 3);
      }
      Label* cost = Label::createWithBMFont("font-gaming.fnt", std::to_string(amount));
      cost->setName("RecruitCost");
      cost->setAnchorPoint(Vec2(0, 0.5f));
      cost->setScale(0.75f);
      cost->setPosition(at.x + 23, at.y);
      // Red marks too little of the resource. It is only a hint, as the button stays active and
      // checkRaceUnlock handles the attempt.
      cost->setColor(races->getHomeResourceCount(resource) < amount ? Color3B(251, 11, 11) : Color3B(251, 255, 240));
      board->addChild(cost, 3);
    }
  }

  Label* heading = Label::createWithBMFont(kFont, LocalString::getLocalString("540003"));
  heading->setColor(kDark);
  heading->setScale(0.75f);
  heading->setPosition(size.width / 2, 365);
  board->addChild(heading);
  const auto talents = ValueLookup::fields(race->talent, ';');
  // No talent shows a text, a single one is centred without scrolling, and two or more go into a
  // scrolling list.
  if (talents.empty()) {
    Label* none = Label::createWithBMFont(kFont, LocalString::getLocalString("540004"));
    none->setColor(Color3B(57, 41, 4));
    none->setScale(1.5f);
    none->setPosition(size.width / 2, 244);
    none->setName("NoTalent");
    board->addChild(none);
  } else if (talents.size() == 1) {
    if (Node* cell = createTalentCell(talents.front())) {
      // A plain Node is placed by its lower left corner, so half the cell's size is taken off to
      // centre it.
      cell->setPosition((size.width - cell->getContentSize().width) / 2, 244 - cell->getContentSize().height / 2);
      board->addChild(cell);
    }
  } else {
    Layer* container = Layer::create();
    container->setContentSize(Size(kListWidth, kListHeight));
    scrollView = extension::ScrollView::create(Size(kListWidth, kListHeight), container);
    scrollView->setDirection(extension::ScrollView::Direction::VERTICAL);
    scrollView->setAnchorPoint(Vec2::ZERO);
    scrollView->setPosition(62, 130);
    scrollView->setDelegate(this);
    board->addChild(scrollView);
    std::vector<Node*> cells;
    // The 14 is a margin of 7 above and 7 below. Cells of 60 and 80 store depths 67 and 147 and
    // end with total 154.
    float total = 14;
    for (const std::string& id : talents) {
      Node* cell = createTalentCell(id);
      // A talent without a table row is skipped and takes no height.
      if (!cell) continue;
      container->addChild(cell);
      total += cell->getContentSize().height;
      cell->setPositionY(total - 7);  // depth below the content's top; turned into y below
      cells.push_back(cell);
    }
    const float height = std::max(total, kListHeight);
    // Only now is the full height known. With the depths 67 and 147 and the minimum height 200,
    // the cells land at y 133 and 53, the first one on top.
    for (Node* cell : cells) cell->setPosition(0, height - cell->getPositionY());
    container->setContentSize(Size(kListWidth, height));
    scrollView->setContentSize(Size(kListWidth, height));
    // Offset 0 would show the bottom of the list, so it is moved to start at the top: a height of
    // 320 gives -120.
    if (height > kListHeight) scrollView->setContentOffset(Vec2(0, kListHeight - height), false);
  }
}

Node* RecruitHeroLayer::createTalentCell(const std::string& talentId)
{
  ZevuziDodOrazeru* races = ZevuziDodOrazeru::getInstance();
  const ValueMap* entry = races->getTalentRow(talentId);
  if (!entry) return nullptr;
  // A missing key reads as empty text, so an incomplete row still yields a cell.
  const auto textOf = [entry](const char* key) {
    const auto found = entry->find(key);
    return found == entry->end() ? std::string() : found->second.asString();
  };
  Node* cell = Node::create();
  cell->setName("TalentCell");
  // Checked first because a sprite cannot be made from an unknown frame name; the general sign
  // image takes its place.
  Sprite* icon = SpriteFrameCache::getInstance()->getSpriteFrameByName(textOf("icon"))
                     ? Sprite::createWithSpriteFrameName(textOf("icon"))
                     : Sprite::createWithSpriteFrameName("ui_tavern_sign_01.png");
  icon->setScale(0.65f);
  Label* name = Label::createWithBMFont(kFont, LocalString::getLocalString(textOf("name")));
  name->setColor(Color3B(57, 41, 4));
  name->setAnchorPoint(Vec2(0, 1));
  name->setScale(0.7f);
  // The wrap width applies before scaling, so at 0.6 a line takes about 218 of the cell's 426.
  Label* description = Label::createWithBMFont(kFont, races->getTalentDescription(talentId, true), TextHAlignment::LEFT, 364);
  description->setColor(Color3B(105, 84, 49));
  description->setAnchorPoint(Vec2(0, 1));
  description->setScale(0.6f);
  const float iconWidth = icon->getContentSize().width * 0.65f;
  // Content sizes ignore the scale, so each is multiplied by its own. A name of 30 and a
  // description of 100 give 21 + 60 + 5 = 86, which beats an icon of 80 at 52.
  const float height = std::max(name->getContentSize().height * 0.7f + description->getContentSize().height * 0.6f + 5,
                                icon->getContentSize().height * 0.65f);
  cell->setContentSize(Size(426, height));
  icon->setPosition(iconWidth / 2, height / 2);
  name->setPosition(iconWidth + 8, height);
  description->setPosition(iconWidth + 8, height - 25);
  cell->addChild(icon);
  cell->addChild(name);
  cell->addChild(description);
  return cell;
}

void RecruitHeroLayer::recruit()
{
  SoundController::PlaySoundWithType(RaceFigurePanel::kTapSound);
  if (!race) return;
  ZevuziDodOrazeru* races = ZevuziDodOrazeru::getInstance();
  // This only shows a tip. The call below still runs and has the final say on the unlock.
  if (race->unlockType == 1 && ValueLookup::fields(race->value, ';').size() >= 2 && !races->isUnlockConditionMet(*race)) {
    TipsFlutterManager::getInstance()->addNormal(TipsFlutterType::TEXT, 0, 0, LocalString::getLocalString("540013"));
  }
  races->checkRaceUnlock(race, [this] {
    // Removing the layer could destroy it, and closed with it, while this callback is still
    // running. The extra reference and the local copy keep both alive until after has returned;
    // autorelease then gives the reference back.
    retain();
    const std::function<void()> after = closed;
    removeFromParent();
    if (after) after();
    autorelease();
  });
}
