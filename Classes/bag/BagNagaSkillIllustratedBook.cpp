/*
 * Shows the skills that belong to each pair of four pearl types, with six tabs to switch pairs. A
 * tab calls selectPage, which disables the chosen tab and has refreshList throw away the old list
 * and build a new one. The records come fresh from NagaSkillManager and are tested against two
 * pearls made on the spot, not against those the player carries. Rows hold plain pointers to the
 * records in _shownSkills, so the rows must go before the records do.
 */
#include "bag/BagNagaSkillIllustratedBook.h"

#include "bag/BagNagaSkillCell.h"
#include "bag/SkillLayerRules.h"
#include "hero/NagaSkillData.h"
#include "hero/NagaSkillManager.h"
#include "ui/BackKey.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"

#include <algorithm>

USING_NS_CC;

namespace {

struct PagePair {
  int first;
  int second;
  const char* label;
};

// The six pairs of four types without order or repeats, indexed by page - 1: page 4 is types 2 and
// 3. The label is the part of the tab's frame name that differs.
constexpr PagePair kPairs[BagNagaSkillIllustratedBook::kPages] = {{1, 2, "1_2"}, {1, 3, "1_3"}, {1, 4, "1_4"},
                                                                  {2, 3, "2_3"}, {2, 4, "2_4"}, {3, 4, "3_4"}};

}  // namespace

BagNagaSkillIllustratedBook::BagNagaSkillIllustratedBook()
{
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("race_skill.plist");
}

// Defined here, where NagaSkillData is complete, because destroying the unique_ptr records needs
// the full type and the header only declares it.
BagNagaSkillIllustratedBook::~BagNagaSkillIllustratedBook() = default;

BagNagaSkillIllustratedBook* BagNagaSkillIllustratedBook::create()
{
  auto* book = new (std::nothrow) BagNagaSkillIllustratedBook();
  if (book && book->init()) {
    book->autorelease();
    return book;
  }
  delete book;
  return nullptr;
}

bool BagNagaSkillIllustratedBook::init()
{
  // The engine layer's own init: the book takes no back key.
  if (!Layer::init()) return false;
  setName("BagNagaSkillIllustratedBook");
  const Size win = Director::getInstance()->getWinSize();
  _frame = ModalFrameLayer::addTo(this, Color4B(0, 0, 0, 128));
  _panel = Sprite::createWithSpriteFrameName("ui_race_skill_bg_12.png");
  _panel->setPosition(win.width / 2, win.height / 2);
  addChild(_panel);
  const float w = _panel->getContentSize().width;
  const float h = _panel->getContentSize().height;
  const float cx = w / 2;

  auto* titleLine = Sprite::createWithSpriteFrameName("ui_race_skill_line_02.png");
  titleLine->setPosition(cx, h - 58.0f);
  _panel->addChild(titleLine);
  Label* title = Label::createWithBMFont("font_text_content.fnt", LocalString::getLocalString(std::to_string(kTitleTextId)),
                                         TextHAlignment::CENTER);
  title->setColor(Color3B(81, 64, 19));
  title->setPosition(cx, h - 58.0f);
  _panel->addChild(title, 1);

  for (int k = 0; k < kPages; ++k) {
    const std::string normal = std::string("ui_race_skill_label_") + kPairs[k].label + ".png";
    const std::string current = std::string("ui_race_skill_label_select_") + kPairs[k].label + ".png";
    const int page = k + 1;
    // The third sprite is the disabled look: selectPage disables the current tab, which shows it
    // as selected and stops a second tap on it.
    auto* tab = MenuItemSprite::create(Sprite::createWithSpriteFrameName(normal), Sprite::createWithSpriteFrameName(normal),
                                       Sprite::createWithSpriteFrameName(current), [this, page](Ref*) {
                                         SoundController::PlaySoundWithType(SkillLayerRules::kClickSound);
                                         selectPage(page);
                                       });
    tab->setName("NagaBookTab_" + std::to_string(page));
    _tabs[static_cast<size_t>(k)] = tab;
    auto* menu = Menu::create(tab, nullptr);
    // Three tabs to a row: page 5 has k = 4, so column 1 and row 1, which puts it at cx and h -
    // 190.
    menu->setPosition(cx - 160.0f + 160.0f * (k % 3), h - 120.0f - 70.0f * (k / 3));
    _panel->addChild(menu, 1);
  }

  // A tap that begins off the book's content and ends off its panel closes it.
  const auto close = [this] { removeFromParent(); };
  _frame->closeOnTapOutside(
      [this](const Vec2& point) {
        const Size win = Director::getInstance()->getWinSize();
        const Size size = _panel->getContentSize();
        // The content area in window coordinates, 30 in from the corner of the centred panel: a
        // panel 580 wide in a window of 640 gives x = 60.
        return Rect((win.width - size.width) / 2 + 30.0f, (win.height - size.height) / 2 + 30.0f, 514.0f, 544.0f)
            .containsPoint(point);
      },
      ModalFrameLayer::centredInWindow(_panel, false), close);
  BackKey::bind(this, close);
  selectPage(1);
  return true;
}

// Calls Node's version directly, so the enter steps of BaseLayer and Layer are bypassed; onExit
// does the same, and the two should stay a pair.
void BagNagaSkillIllustratedBook::onEnter() { Node::onEnter(); }

void BagNagaSkillIllustratedBook::onExit() { Node::onExit(); }

void BagNagaSkillIllustratedBook::selectPage(int page)
{
  _currentPage = page;
  // A page out of range leaves the tabs as they are, and getPairSkills then falls back to the
  // first pair.
  if (page >= 1 && page <= kPages) {
    for (int k = 0; k < kPages; ++k) _tabs[static_cast<size_t>(k)]->setEnabled(k + 1 != page);
  }
  refreshList();
}

void BagNagaSkillIllustratedBook::refreshList()
{
  // Removing the node drops the old frame, list and rows together, while their records are still
  // held in _shownSkills.
  if (_listNode) _listNode->removeFromParent();
  _listNode = Node::create();
  _listNode->setScale(0.9f);
  _listNode->setAnchorPoint(Vec2::ZERO);
  _panel->addChild(_listNode);

  auto* frame = Sprite::createWithSpriteFrameName("ui_race_skill_bg_05.png");
  frame->setAnchorPoint(Vec2::ZERO);
  frame->setPosition(32.0f, 49.0f);
  _listNode->addChild(frame);
  Label* header = Label::createWithBMFont("font_text_content.fnt", LocalString::getLocalString(std::to_string(kHeaderTextId)),
                                          TextHAlignment::CENTER);
  header->setScale(0.9f);
  header->setColor(Color3B(57, 42, 0));
  header->setPosition(frame->getContentSize().width / 2, frame->getContentSize().height - 16.0f);
  frame->addChild(header);

  auto* inner = Layer::create();
  inner->setContentSize(Size(kViewWidth, kViewHeight));
  inner->setAnchorPoint(Vec2(0.0f, 1.0f));
  _list = extension::ScrollView::create(Size(kViewWidth, kViewHeight));
  _list->setDirection(extension::ScrollView::Direction::VERTICAL);
  _list->addChild(inner);
  _list->setAnchorPoint(Vec2::ZERO);
  _list->setPosition(frame->getPosition() + Vec2(13.0f, 7.0f));
  _list->setDelegate(this);
  _listNode->addChild(_list);

  std::vector<std::unique_ptr<NagaSkillData>> skills = getPairSkills(_currentPage);
  _cells.clear();
  for (const auto& skill : skills) {
    if (BagNagaSkillCell* cell = BagNagaSkillCell::create(skill.get(), true)) {
      inner->addChild(cell);
      _cells.push_back(cell);
    }
  }
  // The rows keep pointing at the records until the next rebuild.
  _shownSkills = std::move(skills);
  if (_cells.size() >= 2) {
    std::sort(_cells.begin(), _cells.end(),
              [](BagNagaSkillCell* a, BagNagaSkillCell* b) { return a->getSkill()->skillNumber < b->getSkill()->skillNumber; });
  }
  const float rows = static_cast<float>(_cells.size());
  // Row k's lower edge is k + 1 rows below the origin: -130, then -260. Cells 120 high leave gaps
  // of 10.
  for (size_t k = 0; k < _cells.size(); ++k) _cells[k]->setPosition(0.0f, -(static_cast<float>(k) + 1) * kRowHeight);
  inner->setContentSize(Size(kViewWidth, rows * kRowHeight));
  // At least the view's height, so that a short list starts at the top: 3 rows need 390, c is 556
  // and the first row sits at 426.
  const float c = std::max(rows * kRowHeight, kViewHeight);
  // The rows hang below the inner layer's top edge, which sits at the content's top.
  inner->setPosition(0.0f, c);
  _list->setContentSize(Size(inner->getBoundingBox().size.width, c));
  // The offset brings the content's top into view: 6 rows make c = 780 and the offset -224, while
  // a list that fits stays at 0.
  _list->setContentOffset(Vec2(0.0f, c > kViewHeight ? kViewHeight - c : 0.0f), false);
}

std::vector<std::unique_ptr<NagaSkillData>> BagNagaSkillIllustratedBook::getPairSkills(int page) const
{
  const PagePair pair = page >= 1 && page <= kPages ? kPairs[page - 1] : kPairs[0];
  std::vector<std::unique_ptr<NagaSkillData>> all = NagaSkillManager::getInstance()->createAllSkills();
  NagaBallData first;
  first.type = static_cast<NagaBallData::MagicPearlType>(pair.first);
  NagaBallData second;
  second.type = static_cast<NagaBallData::MagicPearlType>(pair.second);
  std::vector<std::unique_ptr<NagaSkillData>> kept;
  for (auto& skill : all) {
    // The owned flag serves as the match result: it is cleared first, so only a skill that
    // checkPearlPair marks for this pair is kept.
    skill->owned = false;
    skill->checkPearlPair(&first, &second);
    if (skill->owned) kept.push_back(std::move(skill));
  }
  return kept;
}

void BagNagaSkillIllustratedBook::touchBegan(const Vec2& point) { _frame->touchBegan(point); }
void BagNagaSkillIllustratedBook::touchMoved(const Vec2& point) { _frame->touchMoved(point); }
void BagNagaSkillIllustratedBook::touchEnded(const Vec2& point) { _frame->touchEnded(point); }
