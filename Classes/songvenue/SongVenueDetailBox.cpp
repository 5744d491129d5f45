/*
 * Draws the details of one song on a banner and opens the performer selection from there.
 * updateView is the single path for content: it clears the banner and rebuilds the title, text
 * lines, award icons and buttons from the song it is given. The song pointer is borrowed from
 * SongVenueManager, which owns the records, so the box must be given another song or null once the
 * songs are replaced.
 */
#include "songvenue/SongVenueDetailBox.h"

#include "hero/StoneTrainingPanels.h"
#include "songvenue/SelectSongLayer.h"
#include "songvenue/SongVenueManager.h"
#include "state/GameController.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"

#include <algorithm>
#include <cmath>
#include <new>

USING_NS_CC;

namespace {

constexpr int kTapSound = 140;
constexpr float kLeft = 26;
constexpr float kBulletText = 42;
constexpr float kRewardsBelow = 329;
constexpr float kAwardGap = 4;
const Color3B kHeading(58, 43, 1);
const Color3B kLine(129, 110, 73);

// A second row of awards reaches down past the select button: the node shrinks, its top kept,
// until its lowest icon or count clears the button.
void fitAbove(Node* awards, float floor)
{
  // The union is built in the node's own unscaled coordinates. The first box replaces the empty
  // rect instead of being united with it, because a rect at the origin would stretch the result to
  // (0, 0).
  Rect drawn;
  bool any = false;
  const auto take = [&](const Rect& box) {
    drawn = any ? drawn.unionWithRect(box) : box;
    any = true;
  };
  for (Node* child : awards->getChildren()) {
    take(child->getBoundingBox());
    // Counts and marks may hang past the icon's own box.
    for (Node* part : child->getChildren()) {
      if (!part->isVisible()) continue;
      const Rect box = part->getBoundingBox();
      // A part's box is in its parent icon's space, so both corners travel through world space
      // into the space of the awards node before they can join the union.
      const Vec2 low = awards->convertToNodeSpace(child->convertToWorldSpace(box.origin));
      const Vec2 high = awards->convertToNodeSpace(child->convertToWorldSpace(Vec2(box.getMaxX(), box.getMaxY())));
      take(Rect(std::min(low.x, high.x), std::min(low.y, high.y), std::abs(high.x - low.x), std::abs(high.y - low.y)));
    }
  }
  if (!any || drawn.size.height <= 0) return;
  const float top = awards->getPositionY() + drawn.getMaxY();
  if (awards->getPositionY() + drawn.getMinY() >= floor) return;
  // Scaling works around the node's origin, so the position is moved to hold the top edge still.
  // With the node at 150, content from -140 to 20 and a floor of 50, the top is 170 and the scale
  // 120 / 160 = 0.75; the node moves to 155 and its lowest point lands on 50.
  const float scale = std::max(0.0f, (top - floor) / drawn.size.height);
  awards->setScale(scale);
  awards->setPositionY(top - drawn.getMaxY() * scale);
}

Label* text(Node* banner, const std::string& content, float x, float below, const Color3B& colour, float scale)
{
  Label* made = Label::createWithBMFont("font_text_content.fnt", content);
  made->setColor(colour);
  made->setScale(scale);
  made->setAnchorPoint(Vec2(0, 0.5f));
  // The wrap width applies before the label is scaled, hence the division: on a banner 300 wide, x
  // 26 and scale 0.65 give 260 / 0.65 = 400, which is drawn 260 wide and leaves 14 at the right.
  made->setMaxLineWidth((banner->getContentSize().width - x - 14) / scale);
  made->setPosition(x, banner->getContentSize().height - below);
  banner->addChild(made, 2);
  return made;
}

void bulletLine(Node* banner, const std::string& content, float below)
{
  Sprite* bullet = Sprite::createWithSpriteFrameName("ui_iteminfo_icon_point.png");
  bullet->setPosition(kLeft, banner->getContentSize().height - below);
  banner->addChild(bullet, 2);
  text(banner, content, kBulletText, below, kLine, 0.6f);
}

}  // namespace

SongVenueDetailBox::SongVenueDetailBox()
{
  // The sheets have to be in the frame cache before init, which creates the banner by frame name.
  for (const char* sheet : {"ui_racehangup.plist", "ui_btn_racehangup.plist", "general_equip_detail.plist", "ui_tips.plist"}) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
  }
}

SongVenueDetailBox::~SongVenueDetailBox() = default;

SongVenueDetailBox* SongVenueDetailBox::create(SongVenueData* song)
{
  auto* box = new (std::nothrow) SongVenueDetailBox();
  if (box && box->init(song)) {
    box->autorelease();
    return box;
  }
  delete box;
  return nullptr;
}

bool SongVenueDetailBox::init(SongVenueData* song)
{
  if (!Node::init()) return false;
  setName("SongVenueDetailBox");
  setContentSize(Size(298, 478));
  setAnchorPoint(Vec2(0.5f, 0.5f));
  _banner = Sprite::createWithSpriteFrameName("ui_race_training_banner_iteminfo_2.png");
  _banner->setPosition(getContentSize() / 2);
  addChild(_banner);
  updateView(song);
  return true;
}

void SongVenueDetailBox::updateView(SongVenueData* song)
{
  // The banner itself stays, so _banner remains valid across updates; everything added to it below
  // is made anew.
  _banner->removeAllChildren();
  _song = song;
  if (!song) return;
  const Size size = _banner->getContentSize();
  Label* title = Label::createWithBMFont("font_text_content.fnt", song->name);
  title->setColor(kHeading);
  title->setScale(0.75f);
  title->setPosition(size.width / 2 - 20, size.height - 30);
  title->setName("SongTitle");
  _banner->addChild(title, 2);
  text(_banner, LocalString::getLocalString("5193014"), kLeft, 74, kHeading, 0.65f);
  bulletLine(_banner, GameController::formatDuration(song->showTime), 106);
  text(_banner, LocalString::getLocalString("5193015"), kLeft, 156, kHeading, 0.65f);
  int line = 0;
  // Each text id takes one bullet, 30 apart: three ids land at 188, 218 and 248, above the next
  // heading at 286.
  for (const std::string& piece : GameController::split(song->description, ",")) {
    bulletLine(_banner, LocalString::getLocalString(piece), 188 + 30 * static_cast<float>(line++));
  }
  text(_banner, LocalString::getLocalString("5193016"), kLeft, 286, kHeading, 0.65f);
  // Filled by the button factory, so the awards can be fitted above the button's actual top edge.
  MenuItemSprite* selectItem = nullptr;
  Menu* select = StoneTrainingPanels::button("ui_btn_race_selectedsong.png", "ui_btn_race_selectedsong.png",
                                             Vec2(size.width / 2, 36), [this] { onSelectSong(); }, &selectItem);
  select->setName("SongSelect");
  _banner->addChild(select, 3);
  if (Node* awards = SongVenueManager::getInstance()->createAwardNode(song)) {
    awards->setPosition(58, size.height - kRewardsBelow);
    awards->setName("SongDetailAwards");
    _banner->addChild(awards, 2);
    fitAbove(awards, selectItem ? selectItem->getBoundingBox().getMaxY() + kAwardGap : 0);
  }
  Menu* help = StoneTrainingPanels::helpButton(kHelpType, Vec2(size.width - 34, size.height - 29));
  help->setName("SongHelp");
  _banner->addChild(help, 3);
}

// Opens the selection only while performances remain today; otherwise a tip is shown. Without a
// running scene no layer is created.
void SongVenueDetailBox::onSelectSong()
{
  SoundController::PlaySoundWithType(kTapSound);
  if (SongVenueManager::getInstance()->getRemainingPerformances() > 0) {
    Scene* running = Director::getInstance()->getRunningScene();
    if (SelectSongLayer* layer = running ? SelectSongLayer::create(_song, nullptr) : nullptr) running->addChild(layer, kScreenZOrder);
    return;
  }
  if (TipsLayer* tips = TipsLayer::createSingle(LocalString::getLocalString("5193017"), "", nullptr, "CENTER")) tips->show();
}
