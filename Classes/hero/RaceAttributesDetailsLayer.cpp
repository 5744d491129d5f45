/*
 * Shows one board over a dimmed screen, filled by refreshPanel and closed by a tap that ends
 * outside it. openForRaceInUse chooses the record, builds the layer on it and then gives the layer
 * ownership if the record was made only for it. Figure and ratings come from that stored record,
 * while the slots are read again for the race in use at each refresh.
 */
#include "hero/RaceAttributesDetailsLayer.h"

#include "hero/AttributeStoneManager.h"
#include "hero/RaceAttributeTrainLayer.h"
#include "hero/RaceFigurePanel.h"
#include "hero/ZevuziDodOrazeru.h"
#include "ui/BackKey.h"
#include "ui/LocalString.h"
#include "ui/ModalFrameLayer.h"

#include <new>

USING_NS_CC;

RaceAttributesDetailsLayer::RaceAttributesDetailsLayer()
{
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("race.plist");
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_racetrain.plist");
}

RaceAttributesDetailsLayer::~RaceAttributesDetailsLayer() = default;

RaceAttributesDetailsLayer* RaceAttributesDetailsLayer::create(RaceData* shown)
{
  // The layer only borrows the record, which must outlive it; openForRaceInUse hands over
  // ownRecord for that purpose.
  return autoreleaseIfInit(new (std::nothrow) RaceAttributesDetailsLayer(),
                           [shown](RaceAttributesDetailsLayer* layer) { return layer->init(shown); });
}

RaceAttributesDetailsLayer* RaceAttributesDetailsLayer::openForRaceInUse()
{
  ZevuziDodOrazeru* races = ZevuziDodOrazeru::getInstance();
  RaceData* race = races->getSetOffRace();
  // Filled only when no race is set off. If create fails, the record is freed on return.
  std::unique_ptr<RaceData> fallback;
  if (!race) {
    fallback.reset(races->initRaceData(ZevuziDodOrazeru::kDefaultRaceId, nullptr));
    race = fallback.get();
  }
  Scene* running = Director::getInstance()->getRunningScene();
  RaceAttributesDetailsLayer* layer = create(race);
  if (!layer) return nullptr;
  // init has already stored the raw pointer. Moving a unique_ptr does not move the object, so race
  // stays valid.
  layer->ownRecord = std::move(fallback);
  // Without a running scene the layer comes back without a parent, and the caller must add or
  // retain it before the autorelease pool drops it.
  if (running) running->addChild(layer, kZOrder);
  return layer;
}

bool RaceAttributesDetailsLayer::init(RaceData* shown)
{
  if (!Layer::init()) return false;
  race = shown;
  const Size win = Director::getInstance()->getWinSize();
  ModalFrameLayer* frame = ModalFrameLayer::addTo(this, Color4B(0, 0, 0, 150));
  background = Sprite::createWithSpriteFrameName("ui_tavern_bg_05.png");
  background->setPosition(win.width / 2, win.height / 2);
  addChild(background);
  // Needs background to exist, as the panel is drawn into it.
  refreshPanel();
  const auto close = [this] { removeFromParent(); };
  frame->closeOnTapEndingOutside(ModalFrameLayer::centredInWindow(background), close);
  // Only a tap outside closes it; the back key stops here.
  BackKey::bind(this, nullptr);
  return true;
}

void RaceAttributesDetailsLayer::refreshPanel()
{
  // Clearing first makes repeated refreshes possible without doubled nodes.
  background->removeAllChildren();
  const Size size = background->getContentSize();
  Label* title = Label::createWithBMFont("font_text_content.fnt", LocalString::getLocalString("5192467"));
  title->setColor(Color3B(54, 41, 10));
  title->setScale(0.75f);
  title->setPosition(size.width / 2, size.height - 78);
  background->addChild(title);
  RaceFigurePanel::addFigure(background, race);
  // A null race still gets a figure and arrows, but there are no ratings to show.
  if (race) RaceFigurePanel::addRatings(background, *race);

  const RaceData inUse = AttributeStoneManager::raceInUse();
  const auto slots = AttributeStoneManager::getInstance()->getRaceSlotMap(inUse, AttributeStoneManager::kSlotGroup);
  int i = 0;
  for (const auto& [key, open] : slots) {
    // Rows go down in steps of 62: y is 340, 278, 216. A slot without text keeps its bare row.
    const Vec2 at(size.width / 2, 340 - 62 * static_cast<float>(i));
    Sprite* row = Sprite::createWithSpriteFrameName("ui_race_training_filter_list.png");
    row->setPosition(at);
    background->addChild(row);
    const std::string text = RaceAttributeTrainLayer::slotText(inUse, key, open);
    if (!text.empty()) {
      Label* label = Label::createWithBMFont("font_text_content.fnt", text);
      label->setScale(0.67f);
      label->setColor(Color3B(75, 56, 7));
      label->setPosition(at);
      label->setName("SlotText");
      background->addChild(label, 1);
    }
    ++i;
  }
}
