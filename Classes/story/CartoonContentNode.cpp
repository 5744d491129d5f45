/*
 * Plays one comic from a Spine skeleton and lays its speech over it. init finds the comic's row,
 * loads the skeleton and starts the first page; in reading mode showPage plays a page's entrance,
 * whose completion marks the page as shown, starts its idle loop and calls showLabel. Touches go
 * to turnPage, which compares _shownPage with _currentPage to choose between speeding up and
 * moving on. Review mode skips the entrances and the touch listener.
 */
#include "story/CartoonContentNode.h"

#include "data/GameSettings.h"
#include "net/ScreenKind.h"
#include "ui/LocalString.h"

#include "cocos2d/spine/spine-cocos2dx.h"

#include <algorithm>
#include <new>

USING_NS_CC;

namespace {
// A page's entrance plays on the track of its index and its idle loop on 100 plus that index:
// index 2 uses tracks 2 and 102. The two ranges stay apart while a comic has at most 100 pages.
constexpr int kIdleTrackBase = 100;
constexpr int kCloseZ = 999;
constexpr float kFastPage = 3;
constexpr float kTextDelay = 0.05f;
constexpr float kTextFade = 0.5f;
constexpr float kSmallestTextScale = 0.9f;
const Vec2 kSkeletonPosition(320, 568);
const Vec2 kPadInset(61, -58);
const Color3B kTextColour(57, 42, 0);
const char* const kChineseSkeletons[] = {"comic108", "comic109", "comic110", "comic124"};

// Page 3 with "idle" gives "03-idle"; callers add 1 to their index, which starts at 0.
std::string pageAnimation(int pageFromOne, const char* kind)
{
  return StringUtils::format("%02d-%s", pageFromOne, kind);
}
}  // namespace

CartoonContentNode::CartoonContentNode()
{
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("comic.plist");
  _lines = FileUtils::getInstance()->getValueMapFromFile("comic_lines.plist");
}

CartoonContentNode::~CartoonContentNode() = default;

CartoonContentNode* CartoonContentNode::create(int comicId, bool review)
{
  auto* node = new (std::nothrow) CartoonContentNode();
  if (node && node->init(comicId, review)) {
    node->autorelease();
    return node;
  }
  delete node;
  return nullptr;
}

// Only the listed skeletons have a Chinese variant: comic108 becomes comic108_cn, while a name
// outside the list is returned unchanged in either language.
std::string CartoonContentNode::skeletonName(const std::string& spine, bool chinese)
{
  if (!chinese) return spine;
  for (const char* name : kChineseSkeletons) {
    if (spine == name) return spine + "_cn";
  }
  return spine;
}

// Fails on an unknown comic id, a row that is no map or a skeleton that does not load; create then
// deletes the node and returns null.
bool CartoonContentNode::init(int comicId, bool review)
{
  if (!Node::init()) return false;
  auto it = _lines.find(std::to_string(comicId));
  if (it == _lines.end() || it->second.getType() != Value::Type::MAP) return false;
  _comic = it->second.asValueMap();
  auto spine = _comic.find("spine");
  const std::string name = skeletonName(spine == _comic.end() ? std::string() : spine->second.asString(), GameSettings::language() == 1);
  _skeleton = spine::SkeletonAnimation::createWithFile(name + ".json", name + ".atlas", 1);
  if (!_skeleton) return false;
  addChild(_skeleton);
  _skeleton->setPosition(kSkeletonPosition);
  _skeleton->update(0);
  _skeleton->setCompleteListener([this](int track, int /*loops*/) {
    // A looping animation also reports completion at the end of each loop, so idle tracks must be
    // left out or they would be taken for pages.
    if (track >= kIdleTrackBase) return;
    _shownPage = track;
    _skeleton->setAnimation(kIdleTrackBase + track, pageAnimation(track + 1, "idle"), true);
    showLabel(track);
  });
  auto num = _comic.find("num");
  _pageCount = num == _comic.end() ? 0 : num->second.asInt();

  if (review) {
    for (int i = 0; i < _pageCount; ++i) showPage(i, true);
  } else {
    showPage(_currentPage, false);
    _listener = EventListenerTouchOneByOne::create();
    _listener->setSwallowTouches(true);
    // Claiming the touch is what makes onTouchEnded arrive.
    _listener->onTouchBegan = [](Touch*, Event*) { return true; };
    _listener->onTouchEnded = [this](Touch*, Event*) { turnPage(); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(_listener, this);
  }

  Sprite* picture = Sprite::createWithSpriteFrameName("ui_comic_btn_close.png");
  const Vec2 centre = closeButtonCentre(picture->getContentSize());
  if (review) {
    picture->setPosition(centre);
    addChild(picture, kCloseZ);
  } else {
    Sprite* pressed = Sprite::createWithSpriteFrameName("ui_comic_btn_close.png");
    pressed->setScale(1.1f);
    const Size n = picture->getContentSize();
    const Size p = pressed->getBoundingBox().size;
    // MenuItemSprite places its pictures by their lower left corner, so half the size difference
    // keeps the centres together: 100 wide against 110 pressed gives -5.
    pressed->setPosition((n.width - p.width) / 2, (n.height - p.height) / 2);
    auto* item = MenuItemSprite::create(picture, pressed, [this](Ref*) { close(); });
    item->setName("ComicCloseButton");
    _closeMenu = Menu::create(item, nullptr);
    addChild(_closeMenu, kCloseZ);
    _closeMenu->setPosition(centre);
    // A comic of one page shows the button at once, because turnPage returns before it could
    // reveal it.
    _closeMenu->setVisible(_currentPage >= _pageCount - 1);
  }
  return true;
}

// Lower right corner. With a window 640 wide and a picture of 80 by 60 the centre is (600, 30);
// the iPad inset moves it to (539, 88), its negative y raising the button.
Vec2 CartoonContentNode::closeButtonCentre(const Size& picture) const
{
  const float width = Director::getInstance()->getWinSize().width;
  const Vec2 inset = isIPadScreen() ? kPadInset : Vec2::ZERO;
  return Vec2(width - inset.x - picture.width / 2, picture.height / 2 - inset.y);
}

void CartoonContentNode::showPage(int page, bool idle)
{
  if (idle) {
    if (page > 0) _skeleton->clearTrack(kIdleTrackBase - 1 + page);
    _skeleton->setAnimation(kIdleTrackBase + page, pageAnimation(page + 1, "idle"), true);
    showLabel(page);
    return;
  }
  // Stops both tracks of the page before: for index 2 these are 1 and 101.
  if (page > 0) {
    _skeleton->clearTrack(page - 1);
    _skeleton->clearTrack(kIdleTrackBase - 1 + page);
  }
  // Not looped, and on the track of the page's index, from which the complete listener learns
  // which page has come in.
  _skeleton->setAnimation(page, pageAnimation(page + 1, "showup"), false);
}

void CartoonContentNode::turnPage()
{
  // The last page neither turns nor speeds up.
  if (_currentPage >= _pageCount - 1) return;
  // The entrance is still running, so the touch only triples the speed; that speed lasts until the
  // next turn sets it back to 1.
  if (_shownPage < _currentPage) {
    _skeleton->setTimeScale(kFastPage);
    return;
  }
  _skeleton->setTimeScale(1);
  ++_currentPage;
  showPage(_currentPage, false);
  if (_currentPage == _pageCount - 1 && _closeMenu) _closeMenu->setVisible(true);
}

// Removes the grandparent, so the node must sit two levels below what is to close; without a
// grandparent nothing happens. The removal may free this node, so no member may be used after it.
void CartoonContentNode::close()
{
  Node* parent = getParent();
  Node* host = parent ? parent->getParent() : nullptr;
  if (host) host->removeFromParentAndCleanup(true);
}

bool CartoonContentNode::textBox(int page, int text, Rect* box) const
{
  // Attachment names count from 1: page 0 and text 1 look up "1-2".
  const Rect found = _skeleton->getAttachmentBoundingBox(StringUtils::format("%d-%d", page + 1, text + 1));
  if (found.size.width <= 0 || found.size.height <= 0) return false;
  // A null box only asks whether the text has one.
  if (!box) return true;
  *box = Rect(found.origin.x * _skeleton->getScaleX() + _skeleton->getPositionX(),
              found.origin.y * _skeleton->getScaleY() + _skeleton->getPositionY(), found.size.width * _skeleton->getScaleX(),
              found.size.height * _skeleton->getScaleY());
  return true;
}

void CartoonContentNode::showLabel(int page)
{
  // These keys use the page index as it is, unlike the attachments: page 0 reads "text_list0" but
  // the boxes "1-1", "1-2" and so on.
  auto list = _comic.find(StringUtils::format("text_list%d", page));
  if (list == _comic.end() || list->second.getType() != Value::Type::VECTOR) return;
  const ValueVector ids = list->second.asValueVector();
  // A leading id of 0 stands for a page without text.
  if (ids.empty() || ids.front().asInt() == 0) return;
  // The ids are captured by value because the call runs after this method has returned. The action
  // belongs to this node and ends with it, which keeps the captured this valid.
  runAction(Sequence::create(DelayTime::create(kTextDelay), CallFunc::create([this, page, ids] {
                               for (size_t j = 0; j < ids.size(); ++j) {
                                 Rect box;
                                 // A text without its box in the skeleton is not shown.
                                 if (!textBox(page, static_cast<int>(j), &box)) continue;
                                 Label* label = Label::createWithBMFont("font_text_content.fnt", LocalString::getLocalString(ids[j].asString()),
                                                                        TextHAlignment::CENTER);
                                 addChild(label);
                                 label->setPosition(box.getMidX(), box.getMidY());
                                 label->setColor(kTextColour);
                                 label->setAlignment(TextHAlignment::CENTER);
                                 label->setWidth(box.size.width);
                                 const float height = label->getContentSize().height;
                                 // Shrinks tall text, but not below 0.9: in a box 100 high, text
                                 // of 105 is scaled to about 0.95, while text of 125 would need
                                 // 0.8, stays at 0.9 and overhangs the box.
                                 if (height > box.size.height) label->setScale(std::max(kSmallestTextScale, box.size.height / height));
                                 label->setName(StringUtils::format("text %d-%d", page + 1, static_cast<int>(j) + 1));
                                 // FadeIn starts from the current opacity, so without this the
                                 // text would appear at full strength at once.
                                 label->setOpacity(0);
                                 label->runAction(FadeIn::create(kTextFade));
                               }
                             }),
                             nullptr));
}
