/*
 * Builds one row of widgets once and lets small setters repaint parts of it. init places the
 * sprites and labels with starting frames and empty texts; after that the setters swap frames,
 * texts and visibility, so the same row can serve another player. Two of them lean on state stored
 * by others: setRank words its text by isMe, and setBoardType prints the stored score again. A
 * caller filling a row therefore sets the score before the board type.
 */
#include "modes/ClientLeaderboardEntry.h"

#include "modes/LeaderboardRanking.h"
#include "state/GameController.h"
#include "ui/MyUtil.h"
#include "web/WebSprite.h"

USING_NS_CC;

namespace {

const Color3B kInk(57, 42, 0);
constexpr float kAvatarSide = 44;
// Where the players' downloaded heads are kept, under the writable folder.
const char* const kHeadIconFolder = "HeadIcons";

bool chinese() { return GameController::getLanguage() == 1; }

// Keeps the present picture when the name is empty or the cache holds no such frame.
void setFrame(Sprite* sprite, const std::string& frame)
{
  if (!sprite || frame.empty()) return;
  if (SpriteFrame* found = SpriteFrameCache::getInstance()->getSpriteFrameByName(frame)) sprite->setSpriteFrame(found);
}

}  // namespace

ClientLeaderboardEntry* ClientLeaderboardEntry::create()
{
  auto* entry = new (std::nothrow) ClientLeaderboardEntry();
  if (entry && entry->init()) {
    entry->autorelease();
    return entry;
  }
  delete entry;
  return nullptr;
}

ClientLeaderboardEntry::~ClientLeaderboardEntry() = default;

bool ClientLeaderboardEntry::init()
{
  if (!TableViewCell::init()) return false;
  WebSprite::setCacheFolderName(kHeadIconFolder);
  backgroundFrame = LeaderboardRanking::backgroundFrame(false, false);
  background = Sprite::createWithSpriteFrameName(backgroundFrame);
  // An empty sprite stands in for a frame that isn't loaded, so the code below and the setters
  // need no null check.
  if (!background) background = Sprite::create();
  background->setAnchorPoint(Vec2(0.5f, 0.5f));
  setContentSize(background->getBoundingBox().size);
  const float w = getContentSize().width;
  const float h = getContentSize().height;
  background->setPosition(w / 2, h / 2);
  addChild(background);

  rankIconFrame = LeaderboardRanking::rankIconFrame(0);
  rankIcon = Sprite::createWithSpriteFrameName(rankIconFrame);
  if (!rankIcon) rankIcon = Sprite::create();
  rankIcon->setAnchorPoint(Vec2(0, 0.5f));
  rankIcon->setPosition(14, h * 0.546875f);
  addChild(rankIcon);
  const Rect rankBox = rankIcon->getBoundingBox();
  rankLabel = Label::createWithBMFont(kFont, "");
  rankLabel->setName("LeaderboardRank");
  rankLabel->setPosition(rankBox.getMidX(), rankBox.getMinY() + rankBox.size.height * 0.45f);
  rankLabel->setScale(0.65f);
  rankLabel->setColor(kInk);
  addChild(rankLabel);

  // Centre of the avatar: the icon's right edge, a gap of 5 and half the avatar's side. An icon 40
  // wide starts at 14 and ends at 54, so x is 54 + 5 + 22 = 81.
  const Vec2 head(rankBox.getMaxX() + 5 + kAvatarSide / 2, h * 0.57f);
  avatar = WebSprite::create();
  avatar->setAnchorPoint(Vec2(0.5f, 0.5f));
  avatar->setPosition(head);
  avatar->setDimensions(Size(kAvatarSide, kAvatarSide));
  addChild(avatar);
  // Added after the avatar at the same spot, so it covers the avatar for as long as it is visible.
  defaultHead = Sprite::createWithSpriteFrameName("ui_noticeboard_banner_head.png");
  if (!defaultHead) defaultHead = Sprite::create();
  defaultHead->setName("LeaderboardDefaultHead");
  defaultHead->setAnchorPoint(Vec2(0.5f, 0.5f));
  defaultHead->setPosition(head);
  addChild(defaultHead);
  if (auto* cover = Sprite::createWithSpriteFrameName("ui_noticeboard_banner_head_cover.png")) {
    const Rect box = defaultHead->getBoundingBox();
    cover->setPosition(box.getMidX(), box.getMidY());
    addChild(cover);
  }

  nameLabel = Label::createWithSystemFont("", "Helvetica-Bold", 25);
  nameLabel->setName("LeaderboardName");
  nameLabel->setAnchorPoint(Vec2(0, 0.5f));
  nameLabel->setPosition(defaultHead->getBoundingBox().getMaxX() + 5, h * 0.58f);
  nameLabel->setDimensions(200, 30);
  nameLabel->setTextColor(Color4B(kInk));
  addChild(nameLabel);

  kindIcon = Sprite::create();
  kindIcon->setAnchorPoint(Vec2(0.5f, 0.5f));
  kindIcon->setPosition(345, h * 0.575f);
  addChild(kindIcon);
  scoreLabel = Label::createWithBMFont(kFont, "");
  scoreLabel->setName("LeaderboardScore");
  scoreLabel->setPosition(400, h * 0.575f);
  scoreLabel->setScale(0.6f);
  scoreLabel->setColor(kInk);
  addChild(scoreLabel);
  return true;
}

void ClientLeaderboardEntry::setPlayerName(const std::string& shown)
{
  name = shown;
  nameLabel->setString(shown);
}

void ClientLeaderboardEntry::setRank(int place)
{
  rank = place;
  rankLabel->setString(LeaderboardRanking::rankText(place, isMe));
  rankIconFrame = LeaderboardRanking::rankIconFrame(place);
  setFrame(rankIcon, rankIconFrame);
}

void ClientLeaderboardEntry::setScore(std::uint32_t value)
{
  score = value;
  scoreLabel->setString(MyUtil::getAdjustedNumberStringB(static_cast<int>(value)));
}

void ClientLeaderboardEntry::setIconUrl(const std::string& url)
{
  avatar->setUrl(url);
  // The default head goes as soon as there is a url, without waiting for the picture to arrive.
  defaultHead->setVisible(url.empty());
}

void ClientLeaderboardEntry::setBoardType(int kind)
{
  boardType = kind;
  kindIconFrame = LeaderboardRanking::kindIconFrame(kind, chinese());
  setFrame(kindIcon, kindIconFrame);
  kindIcon->setScale(0.9f);
  // Replaces the text setScore wrote with the plain digits, so the later of the two calls decides
  // the format shown.
  scoreLabel->setString(std::to_string(score));
}

void ClientLeaderboardEntry::setIsMe(bool me)
{
  isMe = me;
  backgroundFrame = LeaderboardRanking::backgroundFrame(me, chinese());
  setFrame(background, backgroundFrame);
  // Corrects a rank text written while isMe was still false: place 25 set first becomes "20+"
  // here. A place within the limit keeps its text.
  if (rank > LeaderboardRanking::kShownPlaces && me) rankLabel->setString("20+");
}
