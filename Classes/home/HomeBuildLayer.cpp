/*
 * Runs the screen on which a building gains points and rises by a level. init draws once what
 * depends on the level alone, such as the picture, name and description. refreshView rebuilds what
 * changes with points and stock: the task rows in a new scroll view, and the progress bar or build
 * button in _container. Task rows and the donation dialog call refreshView back when something
 * changed, while a successful build removes the parent instead, so the level texts are not redrawn
 * here. The level, points and tasks are read from HomeManager, and the texts and prices from the
 * level table that init copies.
 */
#include "home/HomeBuildLayer.h"

#include "home/HomeBuildCell.h"
#include "home/HomeDonateLayer.h"
#include "home/HomeIds.h"
#include "home/HomeListRect.h"
#include "home/HomeListViewLayer.h"
#include "home/HomeManager.h"
#include "ui/LabelFit.h"
#include "ui/SafeFormat.h"

#include <algorithm>

using namespace cocos2d;
namespace kit = HomeScreenKit;

namespace {

constexpr int kPriceTip = 700048;
constexpr int kNoDonationItemTip = 514036;
constexpr int kGuideBuild = 1000049;
constexpr int kGuideTasks = 1000057;
constexpr int kOfflineText = 560111;  // "the server time is not available"
// Room kept at each end of the building's name plate.
constexpr float kNameInset = 8;

Size win() { return Director::getInstance()->getWinSize(); }

}  // namespace

HomeBuildLayer* HomeBuildLayer::create(int kind)
{
  auto* layer = new (std::nothrow) HomeBuildLayer();
  if (!layer || !layer->init(kind)) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

HomeBuildLayer::~HomeBuildLayer() = default;

// Looks up one field of a level's row. A missing level, a row that is not a map and a missing key
// all give an empty string, so callers need no check of their own.
std::string HomeBuildLayer::rowText(int level, const char* key) const
{
  const auto row = _levelTable.find(std::to_string(level));
  if (row == _levelTable.end() || row->second.getType() != Value::Type::MAP) return "";
  const ValueMap& values = row->second.asValueMap();
  const auto found = values.find(key);
  return found == values.end() ? "" : found->second.asString();
}

// atoi turns the empty string of a missing field into 0, so a level without a "completion" counts
// as reached at 0 points.
int HomeBuildLayer::rowInt(int level, const char* key) const { return std::atoi(rowText(level, key).c_str()); }

bool HomeBuildLayer::init(int kind)
{
  setName("HomeBuildLayer");
  // Its frames, also where a host did not load them.
  for (const char* sheet : {"home_btn_ui.plist", "home_global_ui.plist", "home_stage_ui.plist"}) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
  _kind = kind;
  HomeManager* home = HomeManager::getInstance();
  // Must be set before the first rowText or rowInt, which read only this copy.
  _levelTable = home->getLevelConfig(kind);
  const float cx = win().width / 2;
  const float cy = win().height / 2;
  const bool house = kind == HomeIds::kBuildHouse;
  Label* title = kit::label(kit::kTitleFont, kit::text(house ? 514015 : 5193136), kit::kLight, 1);
  title->setName("BuildTitle");
  title->setPosition(cx, cy + 463);
  addChild(title);
  Sprite* base = Sprite::createWithSpriteFrameName("ui_home_base.png");
  base->setName("BuildingBase");
  base->setPosition(cx - 176, cy + 250);
  addChild(base);
  int shown = home->getLevel(kind);
  // The drawing stops at level 5: levels 5 and 7 both show picture and row 5 with the highest
  // level note. refreshView works with the unclamped level.
  const bool highest = shown > 4;
  if (highest) shown = 5;
  const std::string frame = StringUtils::format(house ? "ui_outer_build_house0%d.png" : "ui_outer_build_stage0%d.png", shown);
  MenuItemSprite* picture = kit::frameButton(frame, frame, [kind] {
    kit::playButtonSound();
    kit::addToScene(HomeListViewLayer::create(kind));
  });
  picture->setName("BuildingPicture");
  Menu* pictureMenu = Menu::create(picture, nullptr);
  pictureMenu->setPosition(base->getPositionX(), base->getPositionY() + picture->getContentSize().width / 2 - 10);
  addChild(pictureMenu);
  Label* name = kit::label(kit::kTitleFont, kit::text(rowText(shown, "name")), kit::kWhite, 0.75f);
  name->setName("BuildingName");
  name->setPosition(cx - 176, cy + 235);
  // A long name is drawn smaller so it stays on its plate.
  LabelFit::shrinkInto(name, Size(base->getContentSize().width - 2 * kNameInset, base->getContentSize().height), 0.75f);
  addChild(name);
  Sprite* panel = Sprite::createWithSpriteFrameName("ui_home_bg_rectangle_02.png");
  panel->setPosition(cx + 100, cy + 304);
  addChild(panel);
  const std::string format = kit::text(rowText(shown, "des"));
  // The house's text is a template whose values are passed in a fixed order: weapon number,
  // equipment number, level. The stage's text is used as it stands.
  const std::string description = house ? SafeFormat::fill(format, {rowText(shown, "weaponShowNum"), rowText(shown, "equipmentShowNum"),
                                                                    std::to_string(shown)})
                                        : format;
  // The wrap width counts in unscaled units: 300 / 0.72 is about 417, which the scale of 0.72
  // brings back to 300 on the panel.
  Label* des = Label::createWithBMFont(kit::kTitleFont, description, TextHAlignment::LEFT, 300 / 0.72f);
  des->setName("BuildingDescription");
  des->setColor(kit::kWhite);
  des->setScale(0.72f);
  // Anchored at its top left corner, the text grows down from the panel's upper edge whatever its
  // number of lines.
  des->setAnchorPoint(Vec2(0, 1));
  des->setPosition(28, panel->getContentSize().height - 28);
  // A long text shrinks into the panel.
  LabelFit::shrinkInto(des, Size(300, panel->getContentSize().height - 36), 0.72f);
  panel->addChild(des);
  if (highest) {
    Label* top = kit::label(kit::kTitleFont, kit::text(514022), Color3B(245, 11, 11), 0.8f);
    top->setName("HighestLevel");
    top->setPosition(panel->getContentSize().width / 2, 40);
    panel->addChild(top);
  }
  Label* heading = kit::label(kit::kTitleFont, kit::text(514016), kit::kWhite, 0.75f);
  heading->setPosition(cx, cy + 106.5f);
  addChild(heading);
  // Holds what each refresh throws away, apart from the list. It sits at the layer's origin, so
  // its children use the layer's coordinates, and it must exist before the first refreshView.
  _container = Node::create();
  _container->setAnchorPoint(Vec2::ZERO);
  addChild(_container);
  refreshView();
  return true;
}

void HomeBuildLayer::refreshView()
{
  // These are plain pointers to rows owned by the scroll view, so they are dropped before the rows
  // are removed.
  _cells.clear();
  _container->removeAllChildren();
  if (_scrollView) {
    // Read before the old list goes, so the new one can return to the same place. On the first
    // call there is no list and the initial offset is used.
    _savedOffset = _scrollView->getContentOffset();
    _scrollView->removeFromParent();
  }
  Layer* content = nullptr;
  _scrollView = kit::makeList(this, Size(HomeListRect::kWidth, HomeListRect::kHeight), HomeListRect::origin(), this, content);
  HomeManager* home = HomeManager::getInstance();
  std::vector<std::shared_ptr<HomeUnlockDeliverData>> tasks;
  // Each task is copied, so the rows do not point into HomeManager's own list while a delivery
  // changes it.
  for (const HomeUnlockDeliverData& task : home->getBuildTaskVec(_kind)) tasks.push_back(std::make_shared<HomeUnlockDeliverData>(task));
  for (const auto& task : tasks) {
    // A row's callback leads back here and removes the very row that called it. A row that could
    // not be created is left out, so _cells may be shorter than the task list.
    if (HomeBuildCell* cell = HomeBuildCell::create(task, _kind, [this] { refreshView(); }, _scrollView)) {
      content->addChild(cell);
      _cells.push_back(cell);
    }
  }
  // The old rows are gone with their scroll view; their tasks may go now.
  _tasks = std::move(tasks);
  // Sorted after creation, because each cell works out its finished and short flags in its init. A
  // deliverable item 3, a short item 2 and a finished item 1 come out in that order.
  std::sort(_cells.begin(), _cells.end(), [](HomeBuildCell* a, HomeBuildCell* b) {
    return HomeBuildCell::comesBefore(a->isFinished(), a->isShort(), a->getTask().itemID, b->isFinished(), b->isShort(),
                                      b->getTask().itemID);
  });
  for (size_t i = 0; i < _cells.size(); ++i) {
    const Size row = _cells[i]->getContentSize();
    // Rows hang down from y 0 of the content. With a row height of 100 the first centre is at -57
    // and the second at -176.
    _cells[i]->setPosition(row.width / 2 + 14, -(7 + row.height / 2 + kRowPitch * i));
  }
  // The height follows the rows really made: three give 10 + 3 * 119 = 367.
  kit::fitList(_scrollView, content, 10 + kRowPitch * _cells.size(), _savedOffset);
  // Offline no task of the day was drawn: the empty list says why.
  if (_cells.empty() && !home->knowsTheDay()) {
    Label* offline = kit::label(kit::kTextFont, kit::text(kOfflineText), kit::kDark, 0.8f);
    offline->setName("BuildTasksOffline");
    // The width is in unscaled units, so the 40 taken off is 32 on screen at scale 0.8. A height
    // of 0 lets the text take as many lines as it needs.
    offline->setDimensions(HomeListRect::kWidth / 0.8f - 40, 0);
    offline->setAlignment(TextHAlignment::CENTER);
    offline->setPosition(HomeListRect::origin() + Vec2(HomeListRect::kWidth / 2, HomeListRect::kHeight / 2));
    // Placed in the container, the notice disappears with the next refresh.
    _container->addChild(offline);
  }

  const int level = home->getLevel(_kind);
  const int highest = home->getMaxLevel(_kind);
  const int points = home->getExp(_kind);
  const int need = rowInt(level, "completion");
  const float cx = win().width / 2;
  const float cy = win().height / 2;
  // Reaching the need exactly is enough. With a need of 300, 300 points show the build button and
  // 299 the bar; at the highest level neither is drawn.
  if (level < highest && need <= points) {
    const char* frame = _kind == HomeIds::kBuildHouse ? "ui_home_build.png" : "ui_home_build_2.png";
    MenuItemSprite* button = kit::frameButton(frame, frame, [this, level] {
      kit::playButtonSound();
      build(level);
    });
    button->setName("BuildButton");
    Menu* menu = Menu::create(button, nullptr);
    menu->setPosition(cx + 100, cy + 250);
    _container->addChild(menu);
    Label* cost = kit::label(kit::kTitleFont, rowText(level, "number"), Color3B(233, 235, 221), 0.75f);
    cost->setName("BuildCost");
    cost->setPosition(menu->getPosition());
    _container->addChild(cost);
  } else if (level < highest) {
    Sprite* bar = Sprite::createWithSpriteFrameName("ui_outer_build_green01.png");
    bar->setName("ProgressBar");
    bar->setPosition(cx + 79, cy + 250);
    _container->addChild(bar);
    Sprite* frame = Sprite::createWithSpriteFrameName("ui_outer_build_green03.png");
    frame->setPosition(bar->getPosition());
    _container->addChild(frame);
    Sprite* fill = Sprite::createWithSpriteFrameName("ui_outer_build_green02.png");
    ProgressTimer* timer = ProgressTimer::create(fill);
    timer->setName("ProgressFill");
    timer->setType(ProgressTimer::Type::BAR);
    // With the midpoint at the left and change along x only, the fill grows from left to right at
    // full height.
    timer->setMidpoint(Vec2(0, 0));
    timer->setBarChangeRate(Vec2(1, 0));
    timer->setAnchorPoint(Vec2::ZERO);
    timer->setPosition(bar->getPositionX() - fill->getContentSize().width / 2, bar->getPositionY() - bar->getContentSize().height / 2);
    // 75 of 300 points give 25 percent. The casts keep the division from rounding down to 0, and
    // the test keeps it from dividing by 0.
    timer->setPercentage(need > 0 ? float(points) / float(need) * 100 : 0);
    _container->addChild(timer);
    Label* label = kit::label(kit::kTitleFont, StringUtils::format("%s: %d/%d", kit::text(514019).c_str(), points, need),
                              Color3B(255, 255, 255), 0.7f);
    label->setName("ProgressLabel");
    label->setPosition(bar->getPosition());
    _container->addChild(label);
    // Level and points are captured by value, so the button donates with the numbers drawn beside
    // it until the next refresh replaces it.
    MenuItemSprite* plus = kit::frameButton("ui_outer_build_btn_plus.png", "ui_outer_build_btn_plus.png", [this, level, points] {
      kit::playButtonSound();
      donate(level, points);
    });
    plus->setName("PlusButton");
    Menu* plusMenu = Menu::create(plus, nullptr);
    plusMenu->setPosition(bar->getPositionX() + bar->getContentSize().width / 2 + plus->getContentSize().width / 2 - 7,
                          bar->getPositionY());
    _container->addChild(plusMenu);
  }
  // Runs after every rebuild, so a guide step not yet done is offered again.
  checkGuide();
}

void HomeBuildLayer::build(int level)
{
  // The price is paid in the transaction that saves the new level.
  if (!HomeManager::getInstance()->levelUp(_kind, rowInt(level, "itemID"), rowInt(level, "number"))) {
    // On refusal the screen stays open with its button, and the player can try again.
    kit::tip(kPriceTip);
    return;
  }
  // Removing the host takes this layer along and may destroy it, so this has to stay the last
  // step. Without a parent nothing is closed.
  if (Node* host = getParent()) host->removeFromParent();
}

void HomeBuildLayer::donate(int level, int points)
{
  if (HomeManager::getInstance()->getResourceCount(kDonationItem) < 1) {
    kit::tip(kNoDonationItemTip);
    return;
  }
  // Shared ownership lets the dialog keep the record after this function has returned.
  auto record = std::make_shared<HomeUnlockDeliverData>();
  record->itemID = kDonationItem;
  record->progress = points;
  record->value = rowInt(level, "completion");
  record->type = 2;
  // The callback captures this layer without owning it, so the layer must still exist when the
  // dialog calls it.
  kit::addToScene(HomeDonateLayer::create(record, _kind, HomeDonateLayer::kBuilding, [this] { refreshView(); }));
}

void HomeBuildLayer::checkGuide()
{
  const float cx = win().width / 2;
  const float cy = win().height / 2;
  // Guide points are converted to world space now and captured by value, so the delayed steps do
  // not have to ask the layer for them.
  const Vec2 tasks = convertToWorldSpace(Vec2(cx, cy - 124));
  if (!kit::guideDone(kGuideBuild)) {
    const Vec2 build = convertToWorldSpace(Vec2(cx + 90, cy + 250));
    kit::afterGuideDelay(this, [build, tasks] {
      // The second step hangs on the first one's callback, and its state is checked only then, so
      // it is skipped if it has been done meanwhile.
      kit::showGuide(kGuideBuild, build, [tasks] {
        if (!kit::guideDone(kGuideTasks)) kit::showGuide(kGuideTasks, tasks);
      });
    });
  } else if (!kit::guideDone(kGuideTasks)) {
    // Reached when the first step was done earlier but the second was not, so the sequence resumes
    // in the middle.
    kit::afterGuideDelay(this, [tasks] { kit::showGuide(kGuideTasks, tasks); });
  }
}
