/*
 * Builds a notice board on a dimming mask and refills its list from the notice store. A tab click,
 * or a toggle inside a cell, ends in refreshPanel, which drops the old scroll view and makes new
 * cells for the current kind. Whether a notice is expanded lives in the store's record and not in
 * the cell, so it survives each rebuild. The mask's press, move and release together decide
 * whether a tap closes the board, and leaving the scene may put the user agreement on the running
 * scene.
 */
#include "quests/AnnouncementLayer.h"

#include "quests/TouchBinding.h"
#include "quests/AnnouncementPanelCell.h"
#include "data/DataController.h"
#include "state/GameController.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"
#include "web/AnnouncementDataManager.h"
#include "web/UserAgreementLayer.h"
#include "web/WebRequestController.h"

USING_NS_CC;

namespace {

const Color3B kEmptyColour(50, 36, 3);
constexpr float kTapSlop = 10;
constexpr int kSimplifiedChinese = 1;

}  // namespace

AnnouncementLayer::AnnouncementLayer()
{
  // The sheets go in before init runs, because init makes its sprites by frame name. This class
  // does not unload them.
  SpriteFrameCache* frames = SpriteFrameCache::getInstance();
  frames->addSpriteFramesWithFile("ui_announcement_btn2.plist");
  frames->addSpriteFramesWithFile("ui_announcement2.plist");
  // The board.
  frames->addSpriteFramesWithFile("ui_bg_missionboard.plist");
}

AnnouncementLayer* AnnouncementLayer::create()
{
  auto* layer = new (std::nothrow) AnnouncementLayer();
  if (layer && layer->init()) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

bool AnnouncementLayer::init()
{
  if (!BaseLayer::init()) return false;
  setName("AnnouncementLayer");
  const Size win = Director::getInstance()->getWinSize();
  auto* mask = LayerColor::create(Color4B(0, 0, 0, 128), win.width, win.height);
  addChild(mask);
  // touchBegan returns nothing, so the wrapper answers true for a press at any point. Whether the
  // press may close the board is kept in _closeCandidate instead.
  TouchBinding::bind(
      mask, true,
      [this](const Vec2& at) {
        touchBegan(at);
        return true;
      },
      [this](const Vec2& at) { touchMoved(at); }, [this](const Vec2& at) { touchEnded(at); });
  addChild(LayerColor::create(Color4B(30, 30, 30, 170), getContentSize().width, getContentSize().height));

  _banner = Sprite::createWithSpriteFrameName("ui_noticeboard_banner.png");
  _banner->setName("AnnouncementBanner");
  _banner->setPosition(getContentSize().width / 2, getContentSize().height / 2);
  addChild(_banner);
  // Needs _banner, which the list is placed in and added to. Passing true opens the first notice.
  refreshPanel(true);

  const float width = _banner->getContentSize().width;
  _activityTabItem = addTab("ui_gonggao_activity_02.png", "ui_gonggao_activity_01.png", kActivityTabTag, width * 0.3f);
  _gameTabItem = addTab("ui_gonggao_game_02.png", "ui_gonggao_game_01.png", kGameTabTag, width * 0.7f);
  _activityTabItem->setName("AnnouncementActivityTab");
  _gameTabItem->setName("AnnouncementGameTab");
  // The disabled image is the "shown" one, so disabling a tab both marks it as current and stops
  // further clicks on it. The game tab matches the initial _currentKind.
  _gameTabItem->setEnabled(false);

  // A frame round the list, over its edges.
  auto* top = Sprite::createWithSpriteFrameName("ui_gonggao_up.png");
  top->setName("AnnouncementListFrame");
  top->setAnchorPoint(Vec2::ZERO);
  top->setPosition(32, 130);
  // Each rebuild adds a new scroll view to the banner at the default order 0. The explicit 2 keeps
  // the frame above it, whatever the order of adding.
  _banner->addChild(top, 2);
  return true;
}

MenuItemSprite* AnnouncementLayer::addTab(const char* normal, const char* shown, int tag, float x)
{
  auto* item = MenuItemSprite::create(Sprite::createWithSpriteFrameName(normal), Sprite::createWithSpriteFrameName(normal),
                                      Sprite::createWithSpriteFrameName(shown), [this](Ref* sender) { onTabClicked(sender); });
  item->setTag(tag);
  auto* menu = Menu::createWithItem(item);
  menu->setPosition(x, 63);
  _banner->addChild(menu);
  return item;
}

void AnnouncementLayer::onTabClicked(Ref* sender)
{
  auto* item = dynamic_cast<MenuItem*>(sender);
  if (!item) return;
  SoundController::PlaySoundWithType(kTabSound);
  const bool activity = item->getTag() == kActivityTabTag;
  // An unknown tag leaves the tabs, the kind and the list as they were, though the sound has
  // already played.
  if (!activity && item->getTag() != kGameTabTag) return;
  _activityTabItem->setEnabled(!activity);
  _gameTabItem->setEnabled(activity);
  _currentKind = activity ? AnnouncementDataManager::kActivityKind : AnnouncementDataManager::kGameKind;
  refreshPanel(true);
}

void AnnouncementLayer::refreshPanel(bool expandFirst)
{
  // The offset must be read before the view is removed. The cells go with the view, so _cells,
  // which owns nothing, is emptied as well.
  if (_scrollView) {
    _savedOffset = _scrollView->getContentOffset();
    _scrollView->removeFromParent();
    _scrollView = nullptr;
  }
  _cells.clear();
  if (_emptyLabel) {
    _emptyLabel->removeFromParent();
    _emptyLabel = nullptr;
  }
  auto* list = Node::create();
  list->setContentSize(Size(kListWidth, kViewHeight));
  // A copy of the store's list, in its order.
  const std::vector<AnnouncementCellData*> notices = AnnouncementDataManager::getInstance()->listOf(_currentKind);
  float total = 0;
  for (AnnouncementCellData* notice : notices) {
    if (expandFirst) {
      expandFirst = false;
      // Written to the store's record, so a later refreshPanel(false) still finds it open unless
      // the player has closed it.
      notice->isOpen = true;
    }
    AnnouncementPanelCell* cell =
        AnnouncementPanelCell::create(notice, _currentKind, notice->isOpen, [this] { refreshPanel(false); });
    if (!cell) continue;
    _cells.push_back(cell);
    total += cell->getContentSize().height;
  }
  if (!notices.empty()) {
    // A short list is laid out against the full view height, so it starts at the top. Two cells of
    // 100 and 300 give 718, and the cells sit at 718 - 105 = 613 and 718 - 405 = 313.
    total = std::max(total, kViewHeight);
    float cursor = 5;
    for (AnnouncementPanelCell* cell : _cells) {
      cell->setAnchorPoint(Vec2::ZERO);
      cursor += cell->getContentSize().height;
      cell->setPosition(1, total - cursor);
      list->addChild(cell);
    }
  } else {
    _emptyLabel = Label::createWithBMFont("font_text_content.fnt", LocalString::getLocalString(std::to_string(kEmptyText)));
    _emptyLabel->setName("AnnouncementEmpty");
    _emptyLabel->setColor(kEmptyColour);
    _emptyLabel->setScale(1.1f);
    _emptyLabel->setPosition(_banner->getContentSize().width / 2, _banner->getContentSize().height / 2);
    _banner->addChild(_emptyLabel);
  }
  _contentHeight = total;
  list->setContentSize(Size(kListWidth, std::max(total, kViewHeight)));
  _scrollView = extension::ScrollView::create(Size(kViewWidth, kViewHeight), list);
  _scrollView->setName("AnnouncementList");
  _scrollView->setDirection(extension::ScrollView::Direction::VERTICAL);
  _scrollView->setPosition(_banner->getContentSize().width / 2 - kViewWidth / 2, kListBottom);
  if (_contentHeight < kViewHeight) _contentHeight = kViewHeight;
  _scrollView->setContentSize(Size(kViewWidth, _contentHeight));
  _banner->addChild(_scrollView);
  _scrollView->setDelegate(this);
  // Offset 0 shows the bottom of the content, and view height minus content height shows its top.
  // Content of 1000 starts at 718 - 1000 = -282.
  if (_contentHeight > kViewHeight) _scrollView->setContentOffset(Vec2(0, kViewHeight - _contentHeight), false);
  // With content of 1000, a saved -100 lies between -282 and 0 and is restored, while -400 is
  // ignored and the list stays at its top. The initial _savedOffset has y = 1, which fails the
  // test, so the first build starts at the top.
  if (_savedOffset.y <= 0 && _savedOffset.y > kViewHeight - total) _scrollView->setContentOffset(_savedOffset, false);
}

Rect AnnouncementLayer::bannerArea() const
{
  const Size win = Director::getInstance()->getWinSize();
  const float height = _banner->getContentSize().height;
  // The constants cancel out to a box centred in the window, 540 wide and as high as the banner.
  // In a window 640 wide it spans x 50 to 590.
  return Rect(win.width / 2 - 320 + 50, win.height / 2 - 568 + (1136 - height) / 2, 540, height);
}

void AnnouncementLayer::touchBegan(const Vec2& location)
{
  _touchBeganPos = location;
  _closeCandidate = !bannerArea().containsPoint(convertToNodeSpace(location));
}

void AnnouncementLayer::touchMoved(const Vec2& location)
{
  // Measured from the press point. Once the finger has strayed 10 units, coming back does not make
  // it a tap again.
  if (location.distance(_touchBeganPos) >= kTapSlop) _closeCandidate = false;
}

void AnnouncementLayer::touchEnded(const Vec2& location)
{
  // Press and release must both lie outside the banner. Removal comes last, since it can free this
  // layer.
  if (_closeCandidate && !bannerArea().containsPoint(convertToNodeSpace(location))) removeFromParent();
}

void AnnouncementLayer::onExit()
{
  if (!DataController::getAgreeAgreement() && GameController::getLanguage() == kSimplifiedChinese) {
    // Set before the agreement is created, so it is not offered again even when there is no
    // running scene or the creation fails.
    DataController::setAgreeAgreement(true);
    Scene* scene = Director::getInstance()->getRunningScene();
    UserAgreementLayer* agreement = scene ? UserAgreementLayer::create() : nullptr;
    if (agreement) {
      agreement->setName("UserAgreement");
      // Added to the scene and not to this layer, which is on its way out.
      scene->addChild(agreement, kZOrder);
    }
  }
  BaseLayer::onExit();
}
