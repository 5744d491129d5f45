/*
 * Lists the races that may perform, lets the player pick as many as the song's peopleLimit and
 * starts the performance. init slides the panel in, and showView fills it with sorted cells. A tap
 * on a cell reaches onCellTapped, which rebuilds _chosen from the cells' selected flags and has
 * updateChosenHeads redraw the avatars. onPerform checks the remaining performances and the
 * choice, waits for the server time, then hands the song's position and the joined race ids to
 * SongVenueManager. On closing, _callback runs before the layer is removed.
 */
#include "songvenue/SelectSongLayer.h"

#include "data/ValueLookup.h"
#include "hero/BarCell.h"
#include "hero/StoneTrainingPanels.h"
#include "hero/ZevuziDodOrazeru.h"
#include "items/MultifunctionControlManager.h"
#include "songvenue/SongVenueData.h"
#include "songvenue/SongVenueManager.h"
#include "ui/BackKey.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"

#include <algorithm>
#include <cstdlib>
#include <new>

USING_NS_CC;

namespace {

constexpr int kTapSound = 140;
constexpr float kListWidth = 466;
constexpr float kListHeight = 640;
constexpr float kRowHeight = 326;
constexpr float kHeadsY = 828;

void tip(const char* textId)
{
  if (TipsLayer* tips = TipsLayer::createSingle(LocalString::getLocalString(textId), "", nullptr, "CENTER")) tips->show();
}

// A race with no table row gives 0, so the sort in showView needs no case for a missing row.
int qualityOf(int raceId)
{
  const ValueMap& table = ZevuziDodOrazeru::getInstance()->getRaceTable();
  const ValueMap* row = ValueLookup::findMap(&table, std::to_string(raceId));
  return row ? ValueLookup::intAt(*row, "quality") : 0;
}

}  // namespace

SelectSongLayer* SelectSongLayer::create(SongVenueData* song, std::function<void()> callback)
{
  auto* layer = new (std::nothrow) SelectSongLayer();
  if (layer && layer->init(song, std::move(callback))) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

// A time reply that arrives later holds its own reference to this flag and checks it before
// touching the layer.
SelectSongLayer::~SelectSongLayer() { *_alive = false; }

bool SelectSongLayer::mayPerform(int raceId)
{
  ZevuziDodOrazeru* races = ZevuziDodOrazeru::getInstance();
  // The default race passes without a record once getSetOffRace() is nonzero. Otherwise it takes
  // the same test as the others: a record must exist and its setOff must be 0.
  if (raceId == ZevuziDodOrazeru::kDefaultRaceId && races->getSetOffRace()) return true;
  const RaceData* race = races->getRaceById(raceId);
  return race && race->setOff == 0;
}

bool SelectSongLayer::init(SongVenueData* song, std::function<void()> callback)
{
  if (!Layer::init() || !song) return false;
  setName("SelectSongLayer");
  for (const char* sheet : {"race.plist", "race_btn.plist", "ui_tips.plist", "ui_btn_racehangup.plist", "ui_racehangup.plist",
                            "general_icon_race.plist"}) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
  }
  _callback = std::move(callback);
  // The song is borrowed, not owned. Cell taps, the heads and the start of the performance all
  // read it, so it must outlive the layer.
  _song = song;
  const Size win = Director::getInstance()->getWinSize();
  addChild(LayerColor::create(Color4B(0, 0, 0, 150), win.width, win.height));
  _panel = Sprite::createWithSpriteFrameName("ui_tavern_bg.png");
  const float height = _panel->getContentSize().height;
  _panel->setPosition(win.width / 2, win.height + height / 2);
  addChild(_panel);
  showView();

  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](Touch* touch, Event*) {
    // A touch that begins while the panel still slides in is never armed, so its release cannot
    // close the layer.
    if (_closeEnabled) _tapArmed = true;
    _touchStart = touch->getLocation();
    return true;
  };
  listener->onTouchMoved = [this](Touch* touch, Event*) {
    // Once a touch has strayed 10 units it stays disarmed, even if the finger comes back, so a
    // drag does not count as a closing tap.
    if (touch->getLocation().distance(_touchStart) >= kTapSlop) _tapArmed = false;
  };
  listener->onTouchEnded = [this](Touch* touch, Event*) {
    if (!_tapArmed || panelRect().containsPoint(convertToNodeSpace(touch->getLocation()))) return;
    _tapArmed = false;
    if (_callback) _callback();
    removeFromParent();
  };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
  BackKey::bind(this, [this] {
    if (_callback) _callback();
    removeFromParent();
  });

  // Slides down to rest, a little past it and back, then may be closed.
  const float lift = Director::getInstance()->getSafeAreaRect().origin.y > 30 ? 0 : 127;
  // Without lift the panel's top edge rests on the window's top; with it, 127 above. A panel 900
  // high in a window 1136 high starts centred at 1586 and rests at 686 or 813.
  const float rest = _panel->getPositionY() - height + lift;
  _panel->runAction(Sequence::create(MoveTo::create(0.1f, Vec2(win.width / 2, rest + 10)),
                                     MoveTo::create(0.05f, Vec2(win.width / 2, rest)),
                                     CallFunc::create([this] { _closeEnabled = true; }), nullptr));
  return true;
}

Rect SelectSongLayer::panelRect() const
{
  const Size win = Director::getInstance()->getWinSize();
  return Rect(win.width / 2 - 320 + 60, win.height / 2 - 568 + 127, 520, _panel->getContentSize().height);
}

void SelectSongLayer::showView()
{
  if (_scrollView) _scrollView = nullptr;
  _panel->removeAllChildren();
  // removeAllChildren has dropped the old heads node. A pointer kept here would make
  // updateChosenHeads call into a freed node.
  _heads = nullptr;
  const Size size = _panel->getContentSize();
  Sprite* shade = Sprite::createWithSpriteFrameName("ui_tavern_black.png");
  shade->setAnchorPoint(Vec2(0.5f, 1));
  shade->setPosition(size.width / 2, size.height);
  _panel->addChild(shade, -1);
  Label* title = Label::createWithBMFont("font_title.fnt", LocalString::getLocalString("5193018"));
  title->setPosition(size.width / 2, size.height - 208);
  _panel->addChild(title, 2);
  Sprite* line = Sprite::createWithSpriteFrameName("ui_tavern_line.png");
  line->setPosition(size.width / 2, size.height - 377);
  _panel->addChild(line, 1);
  Label* subtitle = Label::createWithBMFont("font_title.fnt", LocalString::getLocalString("5193019"));
  subtitle->setScale(0.8f);
  subtitle->setPosition(line->getPosition());
  _panel->addChild(subtitle, 2);

  _cells.clear();
  Layer* content = Layer::create();
  content->setContentSize(Size(kListWidth, kListHeight));
  _scrollView = extension::ScrollView::create(Size(kListWidth, kListHeight), content);
  _scrollView->setDirection(extension::ScrollView::Direction::VERTICAL);
  _scrollView->setPosition(size.width / 2 - kListWidth / 2, 132);
  _scrollView->setDelegate(this);
  _scrollView->setName("SongRaceList");
  _panel->addChild(_scrollView, 1);
  for (const auto& [key, row] : ZevuziDodOrazeru::getInstance()->getRaceTable()) {
    const int raceId = std::atoi(key.c_str());
    if (!mayPerform(raceId)) continue;
    BarCell* cell = BarCell::create(BarCell::kSelection, raceId, [this](BarCell* tapped) { onCellTapped(tapped); }, _scrollView);
    if (!cell) continue;
    cell->setName("SongRace" + std::to_string(raceId));
    content->addChild(cell);
    _cells.push_back(cell);
  }
  // The race table is an unordered map, so the sort is what fixes the order: higher quality first,
  // then the higher race id.
  std::sort(_cells.begin(), _cells.end(), [](const BarCell* a, const BarCell* b) {
    const int qa = qualityOf(a->getRaceId());
    const int qb = qualityOf(b->getRaceId());
    return qa != qb ? qa > qb : a->getRaceId() > b->getRaceId();
  });
  // Two cells share a row, rounded up: 5 cells give 3 rows and a height of 3 * 326 + 14 = 992. An
  // empty list is handled apart because size() - 1 would wrap around. The height never drops below
  // the view's 640, so a short list still starts at the top.
  const size_t rows = _cells.empty() ? 1 : (_cells.size() - 1) / 2 + 1;
  const float height = std::max(static_cast<float>(rows) * kRowHeight + 14, kListHeight);
  content->setContentSize(Size(kListWidth, height));
  for (size_t i = 0; i < _cells.size(); ++i) {
    BarCell* cell = _cells[i];
    const float below = 7 + cell->getContentSize().height / 2 + static_cast<float>(i / 2) * kRowHeight;
    cell->setPosition(111 + static_cast<float>(i % 2) * 244, height - below);
  }
  // The offset places the content's lower edge, so a height of 992 needs -352 to show the first
  // row.
  _scrollView->setContentOffset(Vec2(0, kListHeight - height), false);

  Menu* perform = StoneTrainingPanels::button("ui_btn_race_Performance.png", "ui_btn_race_Performance.png",
                                              Vec2(size.width / 2, 102), [this] { onPerform(); }, nullptr);
  perform->setName("SongPerform");
  _panel->addChild(perform, 3);
  updateChosenHeads();
}

void SelectSongLayer::onCellTapped(BarCell* cell)
{
  bool changed = false;
  if (cell->selected) {
    cell->selected = false;
    if (cell->chooseButton) cell->chooseButton->setSpriteFrame("ui_btn_race_choose1.png");
    changed = true;
  } else if (static_cast<int>(_chosen.size()) < _song->peopleLimit) {
    cell->selected = true;
    if (cell->chooseButton) cell->chooseButton->setSpriteFrame("ui_btn_race_cancel1.png");
    changed = true;
  } else {
    tip("5193020");
  }
  // Rebuilt from the cells rather than appended to, so the ids, and with them the heads, follow
  // the list's order and not the order of the taps.
  _chosen.clear();
  for (const BarCell* each : _cells) {
    if (each->selected) _chosen.push_back(each->getRaceId());
  }
  if (changed) updateChosenHeads();
}

void SelectSongLayer::updateChosenHeads()
{
  if (_heads) _heads->removeFromParent();
  _heads = Node::create();
  _heads->setName("SongHeads");
  _heads->setPosition(_panel->getContentSize().width / 2 - 212, kHeadsY);
  _panel->addChild(_heads, 2);
  for (int k = 0; k < _song->peopleLimit; ++k) {
    Sprite* frame = Sprite::createWithSpriteFrameName("ui_race_training_box_head.png");
    frame->setAnchorPoint(Vec2::ZERO);
    frame->setPosition(static_cast<float>(k) * 89, 0);
    _heads->addChild(frame);
    // Places not yet filled keep their empty frame: with a limit of 3 and one race chosen, frames
    // stand at 0, 89 and 178 and only the first gets an avatar.
    if (k >= static_cast<int>(_chosen.size())) continue;
    RaceData record;
    ZevuziDodOrazeru::getInstance()->initRaceData(_chosen[static_cast<size_t>(k)], &record);
    Sprite* avatar = Sprite::createWithSpriteFrameName(record.avatar);
    avatar->setPosition(frame->getContentSize().width / 2, frame->getContentSize().height / 2 + 5);
    avatar->setName("SongHead" + std::to_string(k));
    frame->addChild(avatar);
  }
}

void SelectSongLayer::onPerform()
{
  SoundController::PlaySoundWithType(kTapSound);
  if (SongVenueManager::getInstance()->getRemainingPerformances() < 1) {
    tip("5193017");
    return;
  }
  if (_chosen.empty()) {
    tip("5193021");
    return;
  }
  // The lambda keeps the flag alive by sharing it, so it can be read even after the layer is gone.
  std::shared_ptr<bool> alive = _alive;
  MultifunctionControlManager::httpRequestTimeServer([this, alive] {
    if (!*alive) return;
    std::string races;
    // The separator goes before each id but the first: 7 and 12 become "7;12". The choice is read
    // when the reply arrives, not at the tap.
    for (int id : _chosen) races += (races.empty() ? "" : ";") + std::to_string(id);
    SongVenueManager::getInstance()->performSong(_song->pos, races, [this] {
      if (_callback) _callback();
      getEventDispatcher()->dispatchCustomEvent(kActionEvent);
      // Removal comes last because it can free the layer, which the two calls above still use.
      removeFromParent();
    });
  });
}
