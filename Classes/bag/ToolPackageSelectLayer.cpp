/*
 * Spreads a fixed number of picks over the reward entries of a choice package and grants the
 * result. Init takes the number from the package copy, and the view makes one row per usable
 * entry. A row's buttons come back through changeRow, which refuses to go over the number and then
 * refreshes the determine button and the total line. The rows hold the only record of the picks,
 * so each check adds them up anew. Only a successful grant calls the callback; the other ways of
 * closing just remove the dialog.
 */
#include "bag/ToolPackageSelectLayer.h"

#include "bag/ToolPackageCell.h"
#include "bag/ToolPackageGrant.h"
#include "items/GoodsData.h"
#include "items/GoodsView.h"
#include "ui/BackKey.h"
#include "ui/FrameButton.h"
#include "ui/LabelFit.h"
#include "ui/LocalString.h"
#include "ui/ModalFrameLayer.h"
#include "ui/SafeFormat.h"

USING_NS_CC;

namespace {

const Color3B kDialogColour(50, 36, 3);
constexpr float kRowHalfHeight = 47.5f;
constexpr float kNameScale = 0.9f;
const char* const kSheets[] = {"toolpackage.plist", "toolpackage_btn.plist"};

}  // namespace

ToolPackageSelectLayer* ToolPackageSelectLayer::create(GoodsData* packageCopy, Callback callback)
{
  auto* layer = new (std::nothrow) ToolPackageSelectLayer();
  if (layer && layer->init(packageCopy, std::move(callback))) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

ToolPackageSelectLayer::~ToolPackageSelectLayer()
{
  // The destructor also runs after a failed init, when no package was stored yet.
  if (_package) _package->release();
  for (const char* sheet : kSheets) SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(sheet);
}

bool ToolPackageSelectLayer::init(GoodsData* packageCopy, Callback callback)
{
  if (!Layer::init() || !packageCopy) return false;
  setName("ToolPackageSelectLayer");
  for (const char* sheet : kSheets) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
  _package = packageCopy;
  // The dialog holds its own reference to the copy, given back in the destructor.
  _package->retain();
  _total = packageCopy->getHaveNum();
  _callback = std::move(callback);
  const Size size = Director::getInstance()->getWinSize();
  // The dialog takes every touch; a tap that begins and ends outside it closes it.
  ModalFrameLayer* frame = ModalFrameLayer::addTo(this, Color4B(0, 0, 0, 150));
  _background = Sprite::createWithSpriteFrameName("ui_toolpackage_bg.png");
  _background->setPosition(size.width / 2, size.height / 2);
  addChild(_background);
  // Closing this way does not call the callback, unlike a finished grant.
  const auto close = [this] { removeFromParent(); };
  frame->closeOnTapOutside(ModalFrameLayer::centredInWindow(_background), close);
  BackKey::bind(this, close);
  refreshView();
  return true;
}

void ToolPackageSelectLayer::refreshView()
{
  const Size box = _background->getContentSize();
  const Vec2 iconAt(box.width / 2 - 90, box.height - 83);
  if (GoodsView* icon = GoodsView::create(_package, nullptr)) {
    icon->setName("ToolPackageIcon");
    icon->setPosition(iconAt);
    _background->addChild(icon);
    icon->registerTouchListener();
  }
  Label* name = Label::createWithBMFont("font_text_content.fnt", _package->getName(), TextHAlignment::CENTER);
  name->setName("ToolPackageName");
  name->setColor(kDialogColour);
  name->setScale(kNameScale);
  name->setPosition(iconAt.x + 123, iconAt.y);
  // Wrapped at its words, smaller where a long word would not fit the line.
  LabelFit::wrapInto(name, Size(145, 42), kNameScale);
  _background->addChild(name);
  Label* count = Label::createWithBMFont("font_text_content.fnt",
                                         SafeFormat::fill(LocalString::getLocalString("700164"), {std::to_string(_total)}),
                                         TextHAlignment::CENTER);
  count->setName("ToolPackageCount");
  count->setColor(kDialogColour);
  count->setScale(0.8f);
  count->setPosition(box.width / 2, box.height - 152);
  _background->addChild(count);

  _list = Layer::create();
  _list->setContentSize(Size(kViewWidth, kViewHeight));
  _scroll = extension::ScrollView::create(Size(kViewWidth, kViewHeight), _list);
  _scroll->setDirection(extension::ScrollView::Direction::VERTICAL);
  _scroll->setDelegate(this);
  _scroll->setPosition(box.width / 2 - 203, 112);
  _background->addChild(_scroll);

  _rows.clear();
  // The final height is unknown while rows are made, so they are first laid out downwards from 0
  // at negative heights. The first row gets -(47.5 + 4 + 4) = -55.5.
  float cursor = 4.0f;
  for (const toolpackage::Entry& entry : toolpackage::entriesOf(_package->getRewardValue())) {
    ToolPackageCell* row = ToolPackageCell::create(
        entry.text, [this](ToolPackageCell* cell, int delta) { changeRow(cell, delta); }, _scroll);
    // A skipped entry leaves no gap, because the cursor has not moved yet.
    if (!row) continue;
    row->setPosition(kViewWidth / 2, -(kRowHalfHeight + 4 + cursor));
    _list->addChild(row);
    _rows.pushBack(row);
    cursor += ToolPackageCell::kHeight + 8;
  }
  // The list is never shorter than the view, so a few rows still start at the top. All rows are
  // then raised by the height: at 328 the first one ends at 272.5.
  const float height = std::max(cursor, kViewHeight);
  _list->setContentSize(Size(kViewWidth, height));
  for (ToolPackageCell* row : _rows) row->setPositionY(row->getPositionY() + height);
  _list->setPosition(0, 0);
  _scroll->setContentSize(Size(kViewWidth, height));
  // The offset that shows the top of the list; a height of 400 gives 328 - 400 = -72.
  _scroll->setContentOffset(Vec2(0, kViewHeight - height), false);

  auto* later = FrameButton::create("ui_toolpackage_btn_next.png", [this](Ref*) { removeFromParent(); });
  later->setName("ToolPackageLater");
  auto* laterMenu = Menu::create(later, nullptr);
  laterMenu->setPosition(box.width / 2 - 110, 52);
  _background->addChild(laterMenu);
  _determine = FrameButton::create("ui_toolpackage_btn_determine.png", [this](Ref*) { receiveAward(); });
  _determine->setDisabledImage(Sprite::createWithSpriteFrameName("ui_toolpackage_btn_determine_gray.png"));
  _determine->setName("ToolPackageDetermine");
  auto* determineMenu = Menu::create(_determine, nullptr);
  determineMenu->setPosition(box.width / 2 + 110, 52);
  _background->addChild(determineMenu);
  _totalLine = Label::createWithBMFont("font_text_content.fnt", "", TextHAlignment::CENTER);
  _totalLine->setColor(kDialogColour);
  _totalLine->setScale(0.65f);
  _totalLine->setPosition(box.width / 2 + 110, 88);
  _background->addChild(_totalLine);
  // Has to follow the creation of the button and the total line, since it writes to both.
  refreshDetermine();
}

int ToolPackageSelectLayer::getSelectedTotal() const
{
  int sum = 0;
  for (ToolPackageCell* row : _rows) sum += row->getCount();
  return sum;
}

void ToolPackageSelectLayer::changeRow(ToolPackageCell* row, int delta)
{
  // Checked against the sum after the change: with 10 of 10 picked, one more would make 11 and is
  // ignored. A negative delta passes this test while the sum is within the total.
  if (_total >= getSelectedTotal() + delta) row->addCount(delta);
  refreshDetermine();
}

void ToolPackageSelectLayer::refreshDetermine()
{
  const int sum = getSelectedTotal();
  _determine->setEnabled(sum == _total);
  _totalLine->setString(LocalString::getLocalString("700165") + ": " + std::to_string(sum) + "/" + std::to_string(_total));
}

void ToolPackageSelectLayer::receiveAward()
{
  // The method is public, so the sum is checked here too and not only through the button's enabled
  // state.
  if (getSelectedTotal() != _total) return;
  std::vector<std::string> entries;
  std::vector<int> picks;
  // Both lists are filled in one pass, so an entry and its pick share the same index. Rows with no
  // picks are passed on as well.
  for (ToolPackageCell* row : _rows) {
    entries.push_back(row->getEntry());
    picks.push_back(row->getCount());
  }
  // A refused grant leaves the dialog open with its picks as they were.
  if (!toolpackage::grant(toolpackage::picked(entries, picks), _opened, _total).granted) return;
  // Keeps the layer alive through the callback and its own removal.
  retain();
  if (_callback) _callback(_total);
  removeFromParent();
  release();
}
