/*
 * Builds the card of one scene kind, with its title, its current record and a button that opens
 * the picker. A tap on the cover plays or stops the preview, or opens the picker when the entry
 * has no record; a tap on the list button opens it too. The picker reports a stored choice through
 * the refresh event, on which RecordLayer drops this card and builds new ones, so the card doesn't
 * update its own record.
 */
#include "home/RecordSetUpCell.h"

#include "home/RecordPickLayer.h"
#include "state/GameController.h"
#include "ui/LabelFit.h"

using namespace cocos2d;
namespace kit = HomeScreenKit;

namespace {
const Color3B kPaperText(50, 36, 5);
constexpr int kNoRecordTitle = 540004;
}  // namespace

RecordSetUpCell* RecordSetUpCell::create(RecordData* entry, std::function<void(RecordSetUpCell*)> beforePlay,
                                         extension::ScrollView* scrollView)
{
  auto* cell = new (std::nothrow) RecordSetUpCell();
  if (!cell || !cell->init(entry, std::move(beforePlay), scrollView)) {
    delete cell;
    return nullptr;
  }
  cell->autorelease();
  return cell;
}

// Kinds 1 to 7 map to the text ids 554000 to 554006, so kind 3 gives 554002. Other kinds give 0,
// which init turns into an empty title.
int RecordSetUpCell::titleOf(int sceneKind) { return sceneKind >= 1 && sceneKind <= 7 ? 554000 + sceneKind - 1 : 0; }

bool RecordSetUpCell::init(RecordData* entry, std::function<void(RecordSetUpCell*)> beforePlay, extension::ScrollView* scrollView)
{
  setName("RecordSetUpCell");
  _data = entry;
  _beforePlay = std::move(beforePlay);
  _scrollView = scrollView;
  setAnchorPoint(Vec2(0.5f, 0.5f));
  _background = Sprite::createWithSpriteFrameName("ui_record_pattern.png");
  const Size size = _background->getContentSize();
  setContentSize(size);
  _background->setPosition(size.width / 2, size.height / 2);
  addChild(_background);
  const int titleId = titleOf(entry->id);
  Label* title = kit::label(kit::kTitleFont, titleId ? kit::text(titleId) : "", Color3B::WHITE, 0.7f);
  title->setName("SceneTitle");
  title->setAnchorPoint(Vec2(0.5f, 1));
  title->setPosition(size.width / 2, size.height - 15.5f);
  LabelFit::shrinkInto(title, Size(145, 28), 0.7f);
  // Over the paper, which reaches up to the title's line.
  _background->addChild(title, 1);
  Sprite* paper = Sprite::createWithSpriteFrameName("ui_record_bg_paper.png");
  paper->setAnchorPoint(Vec2(0.5f, 0));
  paper->setPosition(size.width / 2, 10);
  _background->addChild(paper);
  const Size paperSize = paper->getContentSize();
  // An entry named "0" has no record and gets the fixed title; its id becomes a string so that
  // both branches have one type.
  Label* name = kit::label(kit::kTextFont, kit::text(entry->name == "0" ? std::to_string(kNoRecordTitle) : entry->name), kPaperText, 0.6f);
  name->setName("RecordName");
  name->setPosition(paperSize.width / 2, paperSize.height - 30);
  LabelFit::shrinkInto(name, Size(172, 24), 0.6f);
  paper->addChild(name);
  addDisc(_background, Vec2(size.width / 2, 158), Vec2(163, 149));
  _listButton = Sprite::createWithSpriteFrameName("ui_record_btn_list.png");
  _listButton->setName("ListButton");
  _listButton->setPosition(size.width / 2, 51);
  _background->addChild(_listButton);
  refreshPlayState();
  listenToTouches();
  return true;
}

void RecordSetUpCell::tapped(const Vec2& world)
{
  if (visibleHit(_cover, world)) {
    kit::playButtonSound();
    if (_data->resource.empty() || _data->resource == "0") {
      openRecordListLayer();
    } else if (_isPlaying) {
      stopSound();
    } else {
      // Other cards stop first, as their stopSound would otherwise hit the sound started here.
      if (_beforePlay) _beforePlay(this);
      playSound();
    }
  } else if (visibleHit(_listButton, world)) {
    kit::playButtonSound();
    openRecordListLayer();
  }
}

void RecordSetUpCell::openRecordListLayer()
{
  // Sent first, so that a playing card is silent before the picker's own previews can begin.
  Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(RecordPickLayer::kRecordEvent);
  // The callback captures nothing, because the refresh it sends removes this card.
  kit::addToScene(RecordPickLayer::create(_data, [] {
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(RecordPickLayer::kRefreshEvent);
  }));
}
