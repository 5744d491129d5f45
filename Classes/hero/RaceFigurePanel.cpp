/*
 * Puts a race figure with turning arrows and three rating bars on a board the caller supplies,
 * keeping no state between calls. addFigure dresses the figure and gives both arrows one action
 * that steps through nextFacing; addRatings stacks the nodes made by createRatingNode. All nodes
 * hang on the board, so clearing its children removes them together.
 */
#include "hero/RaceFigurePanel.h"

#include "hero/HeroFigure.h"
#include "hero/HeroManager.h"
#include "hero/ZevuziDodOrazeru.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"

#include <array>

USING_NS_CC;

namespace RaceFigurePanel {

namespace {

// Face parts for figures that do not wear the hero's own looks.
constexpr int kDefaultEye = 1001;
constexpr int kDefaultMouth = 2001;
constexpr int kDefaultHelm = 2983;

struct Rating {
  const char* titleId;
  const char* bar;
  const char* sign;
};
// The order must match the values array in addRatings: attack, survival, function.
constexpr std::array<Rating, 3> kRatings{{{"3960201", "ui_tavern_schedule_01.png", "ui_tavern_sign_01.png"},
                                         {"540005", "ui_tavern_schedule_02.png", "ui_tavern_sign_02.png"},
                                         {"540006", "ui_tavern_schedule_03.png", "ui_tavern_sign_03.png"}}};

Menu* arrow(const std::string& frame, const Vec2& at, const std::function<void()>& action)
{
  // One frame serves all three states, so the button does not change when pressed. The frame name
  // is also the item's name, by which it can be found.
  auto* item = MenuItemSprite::create(Sprite::createWithSpriteFrameName(frame), Sprite::createWithSpriteFrameName(frame),
                                      Sprite::createWithSpriteFrameName(frame), [action](Ref*) { action(); });
  item->setName(frame);
  Menu* menu = Menu::create(item, nullptr);
  menu->setPosition(at);
  return menu;
}

}  // namespace

int nextFacing(int facing)
{
  switch (facing) {
    case 0: return 2;
    case 2: return 1;
    case 1: return 3;
    case 3: return 0;
    default: return -1;
  }
}

HeroFigure* addFigure(Node* board, RaceData* race)
{
  // No race at all and race kind 1 are both drawn as the hero's own race, for which
  // createForDisplay gets null.
  const bool ownRace = !race || race->race == 1;
  HeroFigure* figure = HeroFigure::createForDisplay(ownRace ? nullptr : race, 1.2f);
  if (figure) {
    // All sides are built before setDirection chooses one, so the arrows can later turn to any of
    // them.
    figure->initBack(false);
    figure->initFront(false);
    figure->initSide(true, false);
    figure->setDirection(2);
    figure->figureNode()->setPosition(158, 436);
    figure->figureNode()->setName("RaceFigure");
    board->addChild(figure->figureNode(), 5);
    HeroManager* heroes = HeroManager::getInstance();
    // Only the own race with no other race set off wears the hero's current face. With one set off
    // it gets the default face but still follows equipSwitch; other races take just the default
    // parts.
    if (ownRace && !ZevuziDodOrazeru::getInstance()->getSetOffRace()) {
      figure->setAppearance(heroes->modelEye, heroes->modelMouth, heroes->modelHelm, heroes->equipSwitch);
    } else if (ownRace) {
      figure->setAppearance(kDefaultEye, kDefaultMouth, kDefaultHelm, heroes->equipSwitch);
    } else {
      figure->setFaceParts(kDefaultEye, kDefaultMouth, kDefaultHelm);
    }
  }
  // Both arrows share this action, so left and right turn the same way: from the starting side 2,
  // taps give 1, 3, 0 and 2 again. It holds the bare figure pointer, so the arrows must not
  // outlive the figure.
  const auto turn = [figure] {
    // Without a figure the arrows do nothing, not even click.
    if (!figure) return;
    SoundController::PlaySoundWithType(kTapSound);
    const int next = nextFacing(figure->getDirection());
    if (next >= 0) figure->setDirection(next);
    figure->runIdle();
  };
  board->addChild(arrow("ui_arrow_left.png", Vec2(68, 477), turn), 6);
  board->addChild(arrow("ui_arrow_right.png", Vec2(238, 472), turn), 6);
  return figure;
}

Node* createRatingNode(float value, int index)
{
  // Index counts from 1, the array from 0; the test keeps 0 or 4 from reading outside it.
  const Rating& row = index >= 1 && index <= 3 ? kRatings[index - 1] : kRatings[0];
  Node* node = Node::create();
  Sprite* sign = Sprite::createWithSpriteFrameName(row.sign);
  sign->setAnchorPoint(Vec2::ZERO);
  node->addChild(sign);
  Sprite* frame = Sprite::createWithSpriteFrameName("ui_tavern_schedule_bg.png");
  frame->setAnchorPoint(Vec2::ZERO);
  frame->setPosition(sign->getContentSize().width - 6, 0);
  node->addChild(frame, 10);
  Label* title = Label::createWithBMFont("font_title.fnt", LocalString::getLocalString(row.titleId));
  title->setAnchorPoint(Vec2::ZERO);
  title->setScale(0.55f);
  title->setPosition(sign->getContentSize().width + 8, 21);
  node->addChild(title, 11);
  ProgressTimer* bar = ProgressTimer::create(Sprite::createWithSpriteFrameName(row.bar));
  bar->setType(ProgressTimer::Type::BAR);
  // Midpoint at the left and change in x only make the bar grow from left to right: 40 shows its
  // left 40 percent. setPercentage limits the value to 0-100.
  bar->setMidpoint(Vec2::ZERO);
  bar->setBarChangeRate(Vec2(1, 0));
  bar->setAnchorPoint(Vec2::ZERO);
  // Centres the bar in the frame: a frame at x 34, 200 wide, with a bar of 180 gives 34 + 100 - 90
  // = 44. The lower z order puts it behind the frame.
  bar->setPosition(frame->getPositionX() + frame->getContentSize().width / 2 - bar->getContentSize().width / 2,
                   frame->getContentSize().height / 2 - bar->getContentSize().height / 2);
  bar->setPercentage(value);
  bar->setName("RatingBar");
  node->addChild(bar, 0);
  return node;
}

void addRatings(Node* board, const RaceData& race)
{
  const float values[] = {race.attackRating, race.survivalRating, race.functionRating};
  for (int i = 0; i < 3; ++i) {
    Node* rating = createRatingNode(values[i], i + 1);
    rating->setPosition(274, 518 - 50 * static_cast<float>(i));
    board->addChild(rating);
  }
}

}  // namespace RaceFigurePanel
