/*
 * Builds the mission list as a header that stays put and a content node that is scaled flat when
 * folded. A refresh, called directly or through two custom events, computes the wanted lines
 * first, then either updates status labels in place or rebuilds the scroll view. The kept lines,
 * statusX, linesNarrow and hasDivider describe the last build and decide between the two. Of the
 * fold flags, shown gates the list's touch, expanded picks what the button does next, and
 * autoFolded marks a fold made through foldPanel.
 */
#include "quests/NotesTaskVorn.h"

#include "data/DataController.h"
#include "data/ValueLookup.h"
#include "quests/NewTaskManager.h"
#include "quests/NotesRootLayer.h"
#include "state/GameController.h"
#include "town/TownsNPCManager.h"
#include "ui/LabelFit.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"

#include <algorithm>
#include <cstdio>

USING_NS_CC;

namespace {

const Color3B kTextColour(151, 126, 63);
const Color3B kDoneNpcColour(113, 92, 44);
constexpr float kLineScale = 0.55f;
// A task line may take as many lines as its words need.
constexpr float kUnboundedHeight = 1e6f;
constexpr float kTitleScale = 0.8f;
constexpr float kTitleX = 80;
constexpr float kFoldTime = 0.1f;
constexpr float kStatusWidth = 85;
// Between a widened description and the status column.
constexpr float kStatusGap = 4;

std::string text(int id) { return LocalString::getLocalString(std::to_string(id)); }

bool narrowLanguage()
{
  const int language = GameController::getLanguage();
  return language == 1 || language == 9 || language == 2;
}

// Every language but Chinese and Japanese sets spaces between its words.
bool spacedLanguage()
{
  const int language = GameController::getLanguage();
  return language != 1 && language != 2 && language != 10;
}

}  // namespace

// A missing condition counts as 0, and a missing type gives nullopt. currentLines turns nullopt
// into an empty status, false into the ongoing text and true into the finished text.
std::optional<bool> NotesTaskVorn::npcTaskDone(const ValueMap& mission)
{
  const Value* type = ValueLookup::find(&mission, "type");
  const Value* condition = ValueLookup::find(&mission, "condition");
  const int need = condition ? ValueLookup::toInt(*condition) : 0;
  switch (type ? ValueLookup::toInt(*type) : 0) {
    case 1: {
      GameController* game = GameController::getInstance();
      // Each chosen difficulty above 1 adds 100 floors: a max floor of 30 with difficulty 2 gives
      // 30 + 100 = 130, which meets a condition of 120 but not one of 131.
      const int reached = game->getMaxFloor(1, game->getUnlockDifficulty(1)) +
                          (game->getChooseDifficulty(game->getChooseVornMode()) - 1) * 100;
      return reached >= need;
    }
    case 2: {
      const std::string killed = DataController::getIsKillBossIds();
      if (killed.empty()) return false;
      const std::vector<std::string> ids = GameController::split(killed, "_");
      if (ids.empty()) return std::nullopt;
      return std::find(ids.begin(), ids.end(), std::to_string(need)) != ids.end();
    }
    default: return std::nullopt;
  }
}

NotesTaskVorn* NotesTaskVorn::create()
{
  auto* panel = new (std::nothrow) NotesTaskVorn();
  if (panel && panel->init()) {
    panel->autorelease();
    panel->taskVornShow();
    return panel;
  }
  delete panel;
  return nullptr;
}

NotesTaskVorn::NotesTaskVorn()
{
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("game_ui_mission.plist");
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_task.plist");
  setContentSize(Size(300, 600));
}

NotesTaskVorn::~NotesTaskVorn()
{
  // These listeners are registered by event name, not tied to the node, and their callbacks
  // capture this, so they have to go before the panel does. They are null when init failed.
  EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
  if (refreshListener) dispatcher->removeEventListener(refreshListener);
  if (layerRefreshListener) dispatcher->removeEventListener(layerRefreshListener);
}

// The strip, buttons and title are children of the panel itself; the background, the line and the
// scroll view hang on contentNode. That is why a fold flattens the list and leaves the header
// tappable. The list is built last because it reads background, contentNode and titleHeight.
void NotesTaskVorn::taskVornShow()
{
  touchListener = EventListenerTouchOneByOne::create();
  touchListener->setSwallowTouches(true);
  touchListener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
  touchListener->onTouchEnded = [this](Touch* touch, Event* event) { (void)onTouchEnded(touch, event); };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener, this);

  Sprite* strip = Sprite::createWithSpriteFrameName("ui_gaming_banner_missoninfo.png");
  strip->setAnchorPoint(Vec2(0, 1));
  strip->setScaleY(40 / strip->getContentSize().height);
  strip->setOpaque(true);  // the banner is opaque: what the panel covers is not drawn
  addChild(strip);
  contentNode = Node::create();
  contentNode->setAnchorPoint(Vec2(0, 1));
  contentNode->setName("NotesContent");
  addChild(contentNode);
  background = ui::Scale9Sprite::createWithSpriteFrameName("ui_gaming_banner_missoninfo.png");
  background->setAnchorPoint(Vec2(0, 1));
  background->setOpaque(true);
  contentNode->addChild(background);
  Sprite* line = Sprite::createWithSpriteFrameName("ui_gaming_banner_missionline.png");
  line->setPosition(Vec2(125, -37));
  contentNode->addChild(line);
  foldButton = Sprite::createWithSpriteFrameName("ui_missioninfo_btn_fold.png");
  foldButton->setPosition(Vec2(257 - foldButton->getContentSize().width, -19.5f));
  foldButton->setScale(1.2f);
  foldButton->setName("NotesFoldButton");
  addChild(foldButton);
  magnifierButton = Sprite::createWithSpriteFrameName("ui_task_btn_magnifier.png");
  magnifierButton->setPosition(Vec2(20, -19));
  magnifierButton->setName("NotesMagnifier");
  addChild(magnifierButton);
  titleLabel = Label::createWithBMFont("font_text_content.fnt", text(kTitleText));
  titleLabel->setColor(kTextColour);
  titleLabel->setScale(kTitleScale);
  titleLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
  titleLabel->setPosition(Vec2(kTitleX, narrowLanguage() ? -21 : -18));
  titleLabel->setName("NotesTitle");
  addChild(titleLabel);
  titleHeight = kTitleHeight;
  EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
  refreshListener = dispatcher->addCustomEventListener(NewTaskManager::kPanelRefreshEvent, [this](EventCustom*) { refreshTaskList(); });
  layerRefreshListener = dispatcher->addCustomEventListener(NewTaskManager::kLayerRefreshEvent, [this](EventCustom*) { refreshTaskList(); });
  refreshTaskList();
  contentNode->setVisible(true);
}

// Returns the height used, which the caller adds to y for the next line. The new label is stored
// in line.state, so pass the element kept in lines, not a copy: later refreshes write through that
// pointer.
float NotesTaskVorn::addLine(Node* list, float y, Line& line)
{
  Label* description = Label::createWithBMFont("font_text_content.fnt", line.words, TextHAlignment::LEFT);
  description->setAnchorPoint(Vec2(0, 1));
  description->setColor(line.colour);
  description->setPosition(Vec2(0, -y));
  // Wrapped at its words in the room left of the status column, and drawn smaller only for a word
  // wider than that.
  LabelFit::wrapInto(description, Size(statusColumn() - kStatusWidth / 2 - kStatusGap, kUnboundedHeight), kLineScale);
  description->setName("NotesLine");
  list->addChild(description);
  // Includes a gap of 8. Two wrapped lines of line height 40 at scale 0.55 give 44 + 8 = 52, and
  // the status is centred on the text alone, 22 below the line's top.
  const float height = description->getStringNumLines() * description->getLineHeight() * description->getScale() + 8;
  Label* state = Label::createWithBMFont("font_text_content.fnt", line.status);
  state->setColor(kTextColour);
  state->setPosition(Vec2(statusColumn(), -y - (height - 8) / 2));
  state->setScale(kLineScale);
  state->setName("NotesStatus");
  if (line.camp) fitStatus(state);
  list->addChild(state);
  line.state = state;
  return height;
}

// With the background at kListWidth this is 245 / 2 + 75 = 197.5, leaving a description 197.5 -
// 42.5 - 4 = 151 points to wrap in. The first build still sees the sprite frame's own width,
// because rebuildTaskList sizes the background at its end; statusX records the column a build
// used.
float NotesTaskVorn::statusColumn() const { return background->getContentSize().width / 2 + 75; }

// A camp task's status is drawn smaller when wider than its column.
void NotesTaskVorn::fitStatus(Label* state)
{
  // The bounding box includes the label's scale, so set the scale before calling this. A status
  // 100 wide at 0.55 goes to 0.55 * 84 / 100 = 0.462 and ends 84 wide.
  if (state->getBoundingBox().size.width > kStatusWidth) state->setScale(state->getScale() * 84 / state->getBoundingBox().size.width);
}

// Touches no nodes; state stays null until addLine fills it. divider is an output, true as soon as
// one camp task is taken, even if none of the taken ids is found in the index.
std::vector<NotesTaskVorn::Line> NotesTaskVorn::currentLines(bool& divider) const
{
  std::vector<Line> wanted;
  NewTaskManager* tasks = NewTaskManager::getInstance();
  tasks->sortTasks();
  for (int type = NewTaskManager::kMain; type <= NewTaskManager::kWeekly; ++type) {
    for (NewTaskData* task : tasks->listOf(type)) {
      // Collected daily and weekly tasks drop out; a collected task of another type stays listed
      // with the finished text.
      if (task->isFinished() && task->received && (task->type == NewTaskManager::kDaily || task->type == NewTaskManager::kWeekly))
        continue;
      std::string words = tasks->getTaskDescription(task);
      // In the languages written with spaces the tag stands apart from the task's words.
      if (task->type >= 1 && task->type <= 4) words = "(" + text(kTypeTags[task->type - 1]) + ")" + (spacedLanguage() ? " " : "") + words;
      char status[48];
      std::snprintf(status, sizeof status, "(%d/%d)", task->progress, task->quantity);
      wanted.push_back({words, task->isFinished() ? text(kFinishedText) : status, kTextColour});
    }
  }
  TownsNPCManager* npcs = TownsNPCManager::getInstance();
  const std::vector<std::string> taken = npcs->getNewTasks();
  divider = !taken.empty();
  if (divider) {
    for (const auto& [npc, missions] : npcs->missionIndex()) {
      if (missions.getType() != Value::Type::MAP) continue;
      for (const auto& [id, value] : missions.asValueMap()) {
        if (value.getType() != Value::Type::MAP || std::find(taken.begin(), taken.end(), id) == taken.end()) continue;
        const ValueMap& mission = value.asValueMap();
        const Value* words = ValueLookup::find(&mission, "text");
        const std::optional<bool> done = npcTaskDone(mission);
        const std::string status = !done ? "" : *done ? text(kFinishedText) : text(kOngoingText);
        // The colour follows the done state, so a camp task that becomes done leads to a rebuild,
        // not an in-place update.
        wanted.push_back({words ? LocalString::getLocalString(words->asString()) : "", status,
                          done.value_or(false) ? kDoneNpcColour : kTextColour, true});
      }
    }
  }
  return wanted;
}

void NotesTaskVorn::refreshTaskList()
{
  bool divider = false;
  std::vector<Line> wanted = currentLines(divider);
  if (!refreshStatusesInPlace(wanted, divider)) rebuildTaskList(std::move(wanted), divider);
}

// Makes all its checks before changing a label, so a false result leaves the list whole for the
// rebuild. A task going from (3/10) to (4/10) is handled here; an added line or a changed wording
// is not.
bool NotesTaskVorn::refreshStatusesInPlace(const std::vector<Line>& wanted, bool divider)
{
  if (!scrollView || divider != hasDivider || narrowLanguage() != linesNarrow || statusColumn() != statusX ||
      wanted.size() != lines.size()) {
    return false;
  }
  for (size_t i = 0; i < wanted.size(); ++i) {
    if (wanted[i].words != lines[i].words || wanted[i].colour != lines[i].colour || wanted[i].camp != lines[i].camp) return false;
  }
  // A rebuild drops a drag or a glide and leaves the list where it rests: a short list at the
  // top, a long one at its offset when that lies inside the list, else at its end.
  if (scrollView->isDragging() || scrollView->isTouchMoved() ||
      scrollView->isScheduled(CC_SCHEDULE_SELECTOR(extension::ScrollView::deaccelerateScrolling))) {
    return false;
  }
  const Vec2 offset = scrollView->getContentOffset();
  const float view = scrollView->getViewSize().height;
  const float total = scrollView->getContentSize().height;
  // A view of 300 over 450 of content rests between -150, where the first lines show, and 0, where
  // the last ones do.
  const bool rests = total > view ? offset.x == 0 && offset.y <= 0 && offset.y >= view - total : offset == Vec2::ZERO;
  if (!rests) return false;
  for (size_t i = 0; i < wanted.size(); ++i) {
    if (wanted[i].status == lines[i].status) continue;
    lines[i].status = wanted[i].status;
    lines[i].state->setString(lines[i].status);
    // Back to full scale first: fitStatus only shrinks, so a shorter text would keep the smaller
    // size of the one before.
    lines[i].state->setScale(kLineScale);
    if (lines[i].camp) fitStatus(lines[i].state);
  }
  updateListTouch();
  return true;
}

// The old view goes before lines is overwritten, as the old state pointers refer to its labels.
// hasDivider is stored before the loop because addDivider clears the parameter.
void NotesTaskVorn::rebuildTaskList(std::vector<Line> wanted, bool divider)
{
  // A y of 1 fails the restore test below, so a build without an old view keeps its opening
  // position.
  savedOffset = Vec2(0, 1);
  if (scrollView) {
    savedOffset = scrollView->getContentOffset();
    scrollView->removeFromParent();
    scrollView = nullptr;
  }
  Node* list = Node::create();
  list->setAnchorPoint(Vec2(0, 1));
  scrollView = extension::ScrollView::create(Size(kListWidth, listRoom));
  scrollView->setDirection(extension::ScrollView::Direction::VERTICAL);
  scrollView->addChild(list);
  scrollView->setAnchorPoint(Vec2::ZERO);
  scrollView->setPosition(Vec2(2, -listRoom - titleHeight + 5));
  scrollView->setDelegate(this);
  scrollView->setName("NotesScrollView");
  contentNode->addChild(scrollView);

  lines = std::move(wanted);
  hasDivider = divider;
  linesNarrow = narrowLanguage();
  statusX = statusColumn();
  float y = 0;
  float extra = 0;
  // Sits in the gap addLine leaves under the previous line, 6 above the next line's top. It does
  // not move y; its 11 points only enlarge the total height. Clearing divider makes it run once.
  const auto addDivider = [&] {
    Sprite* dividerSprite = Sprite::createWithSpriteFrameName("ui_gaming_banner_missionline.png");
    dividerSprite->setPosition(Vec2(123.5f, 6 - y));
    list->addChild(dividerSprite);
    extra += 11;
    divider = false;
  };
  for (Line& line : lines) {
    // The camp tasks follow a divider under the current tasks.
    if (line.camp && divider) addDivider();
    y += addLine(list, y, line);
  }
  // Reached when camp tasks were taken but gave no lines.
  if (divider) addDivider();
  float total = y + extra;
  list->setPosition(Vec2(0, total));
  scrollView->setContentSize(Size(kListWidth, total));
  // Both branches put the view's top 39 under the panel's origin: a full list of 300 sits at -300
  // - 44 + 5 = -339, a short one raised to 100 at -139. A short view is made as tall as its
  // content, so it has nothing to scroll.
  if (total > listRoom) {
    scrollView->setContentOffset(Vec2(0, listRoom - total), false);
  } else {
    total = std::max(total, kMinListHeight);
    scrollView->setPosition(Vec2(2, -total - titleHeight + 5));
    scrollView->setContentSize(Size(kListWidth, total));
    scrollView->setViewSize(Size(kListWidth, total));
    list->setPosition(Vec2(0, total));
  }
  const float view = scrollView->getViewSize().height;
  // Restores the player's place if it still lies inside the content. With 450 in a view of 300,
  // -80 is kept, while -200 from a longer list is dropped and the first lines show. For a short
  // list view equals total and nothing passes.
  if (savedOffset.y <= 0 && savedOffset.y > view - total) scrollView->setContentOffset(savedOffset, false);
  total = std::clamp(total, kMinListHeight, listRoom);
  background->setPreferredSize(Size(kListWidth, total + titleHeight));
  updateListTouch();
}

// Fits the list into the space down to worldY. With the panel's origin at world y 700, worldY 400
// and scale 1, the room is 300 - 44 = 256; the result is held between 100 and 300. A scale of zero
// or less cannot be divided by and takes the full height.
void NotesTaskVorn::keepAbove(float worldY)
{
  const float top = convertToWorldSpace(Vec2::ZERO).y;
  const float scale = getNodeToWorldAffineTransform().d;
  const float room = scale > 0 ? (top - worldY) / scale - titleHeight : kListHeight;
  listRoom = std::clamp(room, kMinListHeight, kListHeight);
  // The shorter list opens at its first lines.
  if (scrollView) {
    // With no old view the rebuild has no offset to save or restore.
    scrollView->removeFromParent();
    scrollView = nullptr;
  }
  bool divider = false;
  rebuildTaskList(currentLines(divider), divider);
}

// Call it after a change to shown or to either size of the scroll view.
void NotesTaskVorn::updateListTouch()
{
  // The panel lies over the floor: only an open list that scrolls takes the taps under it.
  if (scrollView) scrollView->setTouchEnabled(shown && scrollView->getContentSize().height > scrollView->getViewSize().height);
}

// Reaches 40 points left of the drawn button. The button is a direct child of the panel, so its
// box is already in the space the touch handlers convert to.
Rect NotesTaskVorn::foldArea() const
{
  const Rect box = foldButton->getBoundingBox();
  return Rect(box.origin.x - 40, box.origin.y, box.size.width + 40, box.size.height);
}

Rect NotesTaskVorn::magnifierArea() const
{
  const Rect box = magnifierButton->getBoundingBox();
  return Rect(box.origin.x, box.origin.y, box.size.width + 90, box.size.height);
}

bool NotesTaskVorn::onTouchBegan(Touch* touch, Event* /*event*/)
{
  const Vec2 at = convertToNodeSpace(touch->getLocation());
  return foldArea().containsPoint(at) || magnifierArea().containsPoint(at);
}

// The area under the release decides, whichever area the touch began in. The fold area is tested
// first and wins where the two overlap. The listener ignores the return value.
bool NotesTaskVorn::onTouchEnded(Touch* touch, Event* /*event*/)
{
  const Vec2 at = convertToNodeSpace(touch->getLocation());
  if (foldArea().containsPoint(at)) {
    contentNode->setVisible(true);
    SoundController::PlaySoundWithType(kButtonSound);
    if (expanded) {
      expanded = false;
      foldButton->setSpriteFrame("ui_missioninfo_btn_unfold.png");
      foldButton->removeAllChildren();
      pushAnimation();
    } else {
      expanded = true;
      foldButton->setSpriteFrame("ui_missioninfo_btn_fold.png");
      pullAnimation();
    }
  } else if (magnifierArea().containsPoint(at)) {
    SoundController::PlaySoundWithType(kButtonSound);
    NewTaskManager::getInstance()->openedInDungeon = NewTaskManager::playerInDungeon();
    Scene* scene = Director::getInstance()->getRunningScene();
    if (NotesRootLayer* board = scene ? NotesRootLayer::create() : nullptr) scene->addChild(board, kBoardZOrder);
  }
  return true;
}

// The content hangs down from y 0, so it shrinks towards the header. Touch goes off at once, not
// after the animation.
void NotesTaskVorn::pushAnimation()
{
  contentNode->runAction(ScaleTo::create(kFoldTime, 1, 0));
  shown = false;
  updateListTouch();
}

void NotesTaskVorn::pullAnimation()
{
  contentNode->runAction(ScaleTo::create(kFoldTime, 1, 1));
  shown = true;
  updateListTouch();
}

// Does nothing on a panel the player has folded, so autoFolded stays false and a later unfoldPanel
// leaves it folded.
void NotesTaskVorn::foldPanel()
{
  if (autoFolded || !shown) return;
  pushAnimation();
  foldButton->setSpriteFrame("ui_missioninfo_btn_unfold.png");
  foldButton->removeAllChildren();
  shown = false;
  autoFolded = true;
  updateListTouch();
}

void NotesTaskVorn::unfoldPanel()
{
  if (!autoFolded) return;
  autoFolded = false;
  shown = true;
  expanded = true;
  foldButton->setSpriteFrame("ui_missioninfo_btn_fold.png");
  pullAnimation();
}
