// The costume screen's browsing half: the five filter marks, their panels and labels, and the
// grid of the current position's costumes that pass them.
#include "town/FashionLayer.h"

#include "data/DataController.h"
#include "data/ValueLookup.h"
#include "hero/FashionManager.h"
#include "town/FashionEquipCell.h"
#include "ui/FrameButton.h"
#include "ui/LocalString.h"
#include "ui/TipsFlutterManager.h"

#include "cocos2d/spine/SkeletonAnimation.h"

#include <cstdlib>

// Five on/off marks decide which costumes the grid lists. loadFilterSettings fills them from the
// stored settings and buildFilterNode draws the two drop-down panels. A tap on a row goes to
// onFilterClicked, which changes the marks, redraws the header icons and labels, then calls
// refreshFilterMarks for the hooks and refreshFashionEquipPanel for the grid. The grid is thrown
// away and built anew from the manager's filtered list for the current position. Nodes are found
// again by name, so the names given while building and those looked up later must match.
USING_NS_CC;

namespace {

constexpr const char* kTitleFont = "font_title.fnt";
constexpr const char* kFont = "font_text_content.fnt";
constexpr float kRowGap = 41;
constexpr float kFirstRow = 62;
constexpr float kRightX = 266;

std::string text(int id) { return LocalString::getLocalString(std::to_string(id)); }

// Piece i of a stored setting sets mark i; missing pieces leave their marks as they are.
void applySetting(const std::string& setting, bool* marks, size_t count)
{
  const auto pieces = ValueLookup::fields(setting, ';');
  // The shorter of the two lengths ends the loop, so a setting with too many pieces cannot write
  // past its run of marks. A piece that is not a number counts as 0 and turns its mark off.
  for (size_t i = 0; i < count && i < pieces.size(); ++i) marks[i] = std::atoi(pieces[i].c_str()) != 0;
}

}  // namespace

void FashionLayer::loadFilterSettings()
{
  std::string rare = DataController::getFashionFilterRare();
  std::string possess = DataController::getFashionFilterPossessCondition();
  // An empty setting becomes all marks on, and that default is written back so the next load finds
  // a full string.
  if (rare.empty()) {
    rare = "1;1;1";
    DataController::setFashionFilterRare(rare);
  }
  if (possess.empty()) {
    possess = "1;1";
    DataController::setFashionFilterPossessCondition(possess);
  }
  // Each string fills a run of neighbouring marks, so its pieces must follow the order of Mark:
  // "1;0;1" sets golden on, orange off and fashion on. Reordering the enum would change what
  // stored settings mean.
  applySetting(rare, &marks[kGolden], 3);
  applySetting(possess, &marks[kOwned], 2);
}

// Needs background to exist, since both the filter node and the grid become its children. The
// marks are loaded before anything is drawn from them.
void FashionLayer::buildFilterNode()
{
  filterNode = Node::create();
  filterNode->setName("FilterNode");
  // Above the position tabs that sit on the list's top edge.
  filterNode->setPosition(85, 46 + kListHeight + 96);
  background->addChild(filterNode, 11);
  loadFilterSettings();
  // Builds one header: the button that opens its panel, a label and an arrow. The label stays
  // empty here, because its words depend on the marks and are set by onFilterClicked.
  const auto header = [this](const char* image, float x, const char* labelName, const char* arrowName, bool left) {
    MenuItemSprite* item = FrameButton::create(image, [this, left](Ref*) { toggleFilterPanel(left); }, false, 1.0f);
    item->setName(std::string(labelName) + "Header");
    item->setAnchorPoint(Vec2(0, 1));
    item->setPosition(x, 0);
    Menu* menu = Menu::create(item, nullptr);
    // A Menu starts at the middle of the screen, so it is moved to zero to let the item's position
    // count from the filter node.
    menu->setPosition(Vec2::ZERO);
    filterNode->addChild(menu, 1);
    Label* label = Label::createWithBMFont(kTitleFont, "");
    label->setName(labelName);
    label->setScale(0.6f);
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setPosition(x + 36, -item->getContentSize().height / 2);
    filterNode->addChild(label, 1);
    Sprite* arrow = Sprite::createWithSpriteFrameName("ui_transmogrify_btn_arrow01.png");
    arrow->setName(arrowName);
    arrow->setAnchorPoint(Vec2(0, 1));
    arrow->setPosition(x, 0);
    filterNode->addChild(arrow, 1);
  };
  header("ui_transmogrify_quality_bg1.png", 0, "fDesLabel", "leftArrow", true);
  header("ui_transmogrify_have_bg1.png", kRightX, "hDesLabel", "rightArrow", false);
  Sprite* left = Sprite::createWithSpriteFrameName("ui_transmogrify_quality_bg.png");
  left->setName("leftPanel");
  left->setAnchorPoint(Vec2(0, 1));
  // Both panels start closed, in step with the arrow01 image given to the arrows. They sit at
  // z-order 0, under the headers at 1.
  left->setVisible(false);
  filterNode->addChild(left, 0);
  Sprite* right = Sprite::createWithSpriteFrameName("ui_transmogrify_have_bg.png");
  right->setName("rightPanel");
  right->setAnchorPoint(Vec2(0, 1));
  right->setPosition(kRightX, 0);
  right->setVisible(false);
  filterNode->addChild(right, 0);
  addFilterRow(left, 0, "ui_transmogrify_icon_golden.png", 521198, "ClickGold", "goldenHookSp", 51, 200, false);
  addFilterRow(left, 1, "ui_transmogrify_icon_orange.png", 521199, "ClickOrange", "orangeHookSp", 51, 200, false);
  addFilterRow(left, 2, "ui_transmogrify_icon_fashion.png", 521200, "ClickFashion", "fashionHookSp", 51, 200, false);
  addFilterRow(right, 0, nullptr, 521202, "ClickOwned", "ownedHookSp", 11, 147, true);
  addFilterRow(right, 1, nullptr, 521203, "ClickNotOwned", "notOwnedHookSp", 11, 147, false);
  refreshFilterMarks();
  // The empty key matches no row, so no mark changes. The call is made for the rest of the method:
  // it fills the header labels, adds the rarity icons and builds the first grid.
  onFilterClicked("");
}

// The key serves both as the toggle's node name and as the value handed to onFilterClicked, so it
// must be one of the strings compared there.
void FashionLayer::addFilterRow(Node* panel, int row, const char* icon, int textId, const std::string& key,
                                const char* hookName, float labelX, float toggleX, bool ownedRow)
{
  // Rows are measured down from the panel's top edge: row 2 lies 62 + 2 * 41 = 144 below it.
  const float y = panel->getContentSize().height - kFirstRow - kRowGap * static_cast<float>(row);
  if (icon) {
    Sprite* sprite = Sprite::createWithSpriteFrameName(icon);
    sprite->setAnchorPoint(Vec2(0, 0.5f));
    sprite->setPosition(12, y);
    panel->addChild(sprite);
  }
  Label* label = Label::createWithBMFont(kFont, text(textId));
  if (ownedRow) label->setName("ownedLabel");
  label->setScale(0.65f);
  label->setColor(Color3B(49, 40, 24));
  label->setAnchorPoint(Vec2(0, 0.5f));
  label->setPosition(labelX, y);
  panel->addChild(label);
  MenuItemSprite* toggle = FrameButton::create("ui_transmogrify_hook02.png", [this, key](Ref*) { onFilterClicked(key); }, false, 1.0f);
  toggle->setName(key);
  toggle->setPosition(toggleX, y);
  // The owned row is the one that can be locked, so its toggle gets a half-transparent disabled
  // image and is remembered for refreshFilterMarks to enable or disable.
  if (ownedRow) {
    Sprite* dimmed = Sprite::createWithSpriteFrameName("ui_transmogrify_hook02.png");
    dimmed->setOpacity(128);
    toggle->setDisabledImage(dimmed);
    ownedToggle = toggle;
  }
  Menu* menu = Menu::create(toggle, nullptr);
  menu->setPosition(Vec2::ZERO);
  panel->addChild(menu);
  Sprite* hook = Sprite::createWithSpriteFrameName("ui_transmogrify_hook01.png");
  hook->setName(hookName);
  hook->setPosition(toggleX, y);
  // The hook must stay a direct child of the panel, where refreshFilterMarks looks for it. Z-order
  // 1 draws it over the toggle, whose menu is at 0.
  panel->addChild(hook, 1);
}

// Opens or closes one panel and leaves the other alone. The arrow image is chosen after the flip,
// so it shows the new state.
void FashionLayer::toggleFilterPanel(bool left)
{
  Node* panel = filterNode->getChildByName(left ? "leftPanel" : "rightPanel");
  auto* arrow = dynamic_cast<Sprite*>(filterNode->getChildByName(left ? "leftArrow" : "rightArrow"));
  panel->setVisible(!panel->isVisible());
  if (arrow) {
    arrow->setSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(
        panel->isVisible() ? "ui_transmogrify_btn_arrow02.png" : "ui_transmogrify_btn_arrow01.png"));
  }
}

void FashionLayer::onFilterClicked(const std::string& key)
{
  // These are references into marks, so a flip below changes the stored mark at once.
  bool& golden = marks[kGolden];
  bool& orange = marks[kOrange];
  bool& fashion = marks[kFashionMark];
  bool& owned = marks[kOwned];
  bool& notOwned = marks[kNotOwned];
  // A click that would leave no rarity or no possession mark is refused.
  const auto refuse = [] {
    TipsFlutterManager::getInstance()->addNormal(TipsFlutterType::TEXT, 0, 0, text(kRefusedText));
  };
  if (key == "ClickGold") {
    // The test looks at the other two rarities, before the flip. With golden alone on, a click on
    // golden is refused and returns before anything is redrawn.
    if (!orange && !fashion) return refuse();
    golden = !golden;
    // Turning golden on forces owned on as well. From fashion and not-owned alone, a click on
    // golden gives golden, fashion, owned and not-owned.
    if (golden) owned = true;
  } else if (key == "ClickOrange") {
    if (!golden && !fashion) return refuse();
    orange = !orange;
    if (orange) owned = true;
  } else if (key == "ClickFashion") {
    if (!golden && !orange) return refuse();
    fashion = !fashion;
    // Fashion works the other way round: switching it off forces owned on, because the remaining
    // rarities can be listed as owned costumes only.
    if (!fashion) owned = true;
  } else if (key == "ClickOwned") {
    if (!notOwned) return refuse();
    owned = !owned;
  } else if (key == "ClickNotOwned") {
    if (!owned) return refuse();
    notOwned = !notOwned;
  }
  // The old icons go first, since the set and its places may both have changed; otherwise each
  // click would leave another copy behind.
  for (const char* name : {"fashionSp", "orangeSp", "goldenSp"}) {
    if (Node* icon = filterNode->getChildByName(name)) icon->removeFromParent();
  }
  const bool allRarities = golden && orange && fashion;
  if (!allRarities) {
    int k = 0;
    const std::array<std::tuple<bool, const char*, const char*>, 3> icons{
        std::tuple{fashion, "ui_transmogrify_icon_fashion.png", "fashionSp"},
        std::tuple{orange, "ui_transmogrify_icon_orange.png", "orangeSp"},
        std::tuple{golden, "ui_transmogrify_icon_golden.png", "goldenSp"}};
    for (const auto& [on, image, name] : icons) {
      // Icons fill up from the right without gaps, as k counts just those drawn. With fashion and
      // golden on, fashion is at x 201 and golden at 171; with orange and golden on, orange takes
      // 201.
      if (!on) continue;
      Sprite* icon = Sprite::createWithSpriteFrameName(image);
      icon->setName(name);
      icon->setPosition(201 - 30 * static_cast<float>(k++), -20);
      filterNode->addChild(icon, 1);
    }
  }
  if (auto* rareLabel = dynamic_cast<Label*>(filterNode->getChildByName("fDesLabel"))) {
    rareLabel->setString(allRarities ? text(521201) + text(521204) : text(521201));
  }
  if (auto* possessLabel = dynamic_cast<Label*>(filterNode->getChildByName("hDesLabel"))) {
    std::string words;
    if (owned && notOwned) words = text(521201) + text(521205);
    else if (owned) words = text(521201) + text(521202);
    else if (notOwned) words = text(521201) + text(521203);
    possessLabel->setString(words);
  }
  // Hooks and the owned row's lock are brought up to date last, once the marks are final, and the
  // grid is rebuilt from the same marks.
  refreshFilterMarks();
  refreshFashionEquipPanel();
}

void FashionLayer::refreshFilterMarks()
{
  if (filterNode == nullptr) return;
  Node* left = filterNode->getChildByName("leftPanel");
  Node* right = filterNode->getChildByName("rightPanel");
  // The order of this array must match Mark, because hook i is shown or hidden by marks[i].
  const std::array<std::pair<Node*, const char*>, 5> hooks{std::pair{left, "goldenHookSp"}, std::pair{left, "orangeHookSp"},
                                                           std::pair{left, "fashionHookSp"}, std::pair{right, "ownedHookSp"},
                                                           std::pair{right, "notOwnedHookSp"}};
  for (size_t i = 0; i < hooks.size(); ++i) {
    if (Node* hook = hooks[i].first->getChildByName(hooks[i].second)) hook->setVisible(marks[i]);
  }
  // Only costumes of rarity 99 are ever listed as not owned: with golden or orange alone the
  // owned row cannot be turned off.
  const bool ownedOpen = marks[kFashionMark] || (!marks[kGolden] && !marks[kOrange]);
  // With golden on and fashion off the row is drawn at 128 and its toggle disabled; turning
  // fashion on brings back 255 and the clicks.
  const GLubyte opacity = ownedOpen ? 255 : 128;
  if (Node* label = right->getChildByName("ownedLabel")) label->setOpacity(opacity);
  if (Node* hook = right->getChildByName("ownedHookSp")) hook->setOpacity(opacity);
  if (ownedToggle) ownedToggle->setEnabled(ownedOpen);
}

float FashionLayer::listHeight(int cells)
{
  // Six cells make a row of 78 points, with 14 points of margin for the whole list: 20 cells give
  // 20 / 6 + 1 = 4 rows and 4 * 78 + 14 = 326.
  const float height = static_cast<float>(cells / 6 + 1) * kCellPitch + 14;
  return cells == 0 ? 14 : height;
}

void FashionLayer::refreshFashionEquipPanel()
{
  if (filterNode == nullptr) return;
  // The marks become two lists, one of rarities and one of possession filters, which the manager
  // combines with the position.
  std::vector<int> rarities;
  if (marks[kGolden]) rarities.push_back(FashionData::kGolden);
  if (marks[kOrange]) rarities.push_back(FashionData::kOrange);
  if (marks[kFashionMark]) rarities.push_back(FashionData::kFashion);
  std::vector<int> filters;
  if (marks[kOwned]) filters.push_back(FashionManager::kOwnedFilter);
  if (marks[kNotOwned]) filters.push_back(FashionManager::kNotOwnedFilter);
  const std::vector<FashionData*> list = FashionManager::getInstance()->getFilteredFashionList(rarities, filters, position);
  if (listContainer) {
    // The select effect is a child of the old list, so its pointer has to be cleared before the
    // list goes; showSelectEffect would otherwise reuse a released node.
    removeSelectEffect();
    listContainer->removeFromParent();
    listContainer = nullptr;
  }
  if (scrollView) {
    scrollView->removeFromParent();
    scrollView = nullptr;
  }
  listContainer = Layer::create();
  listContainer->setName("FashionList");
  listContainer->setContentSize(Size(kListWidth, kListHeight));
  listContainer->setAnchorPoint(Vec2(0, 1));
  scrollView = extension::ScrollView::create(listContainer->getContentSize());
  scrollView->setName("FashionScroll");
  scrollView->setDirection(extension::ScrollView::Direction::VERTICAL);
  scrollView->addChild(listContainer);
  scrollView->setAnchorPoint(Vec2::ZERO);
  scrollView->setPosition(85, 46);
  scrollView->setDelegate(this);
  background->addChild(scrollView, 0);
  for (size_t i = 0; i < list.size(); ++i) {
    FashionEquipCell* cell = FashionEquipCell::create(list[i], [this](const Vec2& at, FashionData* data) { onCellClicked(at, data); });
    // Cells run left to right, then down: cell 7 is in column 1 of row 1. Their y values are
    // negative because the list's origin is placed at the top of the content.
    const float column = static_cast<float>(i % 6), row = static_cast<float>(i / 6);
    cell->setPosition(5 + column * kCellPitch + FashionEquipCell::kWidth / 2,
                      -7 - FashionEquipCell::kHeight / 2 - row * kCellPitch);
    listContainer->addChild(cell);
  }
  float height = listHeight(static_cast<int>(list.size()));
  listContainer->setContentSize(Size(kListWidth, height));
  // A short list still fills the view. Without this, a list of height 170 would hang from y 170
  // instead of from the top edge at 255.
  height = std::max(height, kListHeight);
  listContainer->setPosition(0, height);
  scrollView->setContentSize(Size(kListWidth, height));
  // Offset 0 shows the bottom of the content. For a height of 326 the offset 255 - 326 = -71
  // brings the first row into view.
  if (height > kListHeight) scrollView->setContentOffset(Vec2(0, kListHeight - height), false);
}

void FashionLayer::showSelectEffect(const Vec2& at)
{
  if (listContainer == nullptr) return;
  // The effect is created on first use and afterwards only moved, so one list has at most one. As
  // a child of the list it scrolls with the cells, and the position is in the list's coordinates.
  if (selectEffect == nullptr) {
    selectEffect = spine::SkeletonAnimation::createWithFile("fx_itemlist_itemselect.json", "fx_itemlist_itemselect.atlas", 1);
    if (selectEffect == nullptr) return;
    selectEffect->setName("SelectEffect");
    listContainer->addChild(selectEffect, 1);
  }
  selectEffect->setAnimation(0, "equipmentchange", false);
  selectEffect->setPosition(at);
}

void FashionLayer::removeSelectEffect()
{
  if (selectEffect == nullptr) return;
  selectEffect->removeFromParent();
  selectEffect = nullptr;
}
