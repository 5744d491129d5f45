/*
 * Checks the quantity slider, the time and number texts, the name bars and the label fitting of
 * the game's UI helpers. The fixture keeps the slider's root node, its inner cell and a list of
 * the values passed to the slider's callback. A slider test builds first, then sets a value, then
 * taps or drags, with the list emptied in between so that it shows what the gesture itself
 * reported. The label tests use the same fixture but build no slider.
 */
#include "ui/LabelFit.h"
#include "state/GameController.h"
#include "ui/CommonControlSliderCell.h"

#include "ToolkitTestSupport.h"
#include "ui/LocalString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

USING_NS_CC;

namespace {

class QuantitySliderTest : public ToolkitSceneTest {
 public:
  // May run twice in a test: the earlier slider stays in the scene at the same place, while slider
  // and cell move on to the new one. reported carries over, so clear it before checking it.
  void build(int minimum, int maximum)
  {
    slider = GameController::createControlSlider(minimum, maximum, [this](int value) { reported.push_back(value); });
    slider->setPosition(320, 568);
    scene->addChild(slider);
    cell = static_cast<CommonControlSliderCell*>(slider->getChildByName("ccsCell"));
    ASSERT_NE(cell, nullptr);
    driver.step();
  }

  // Clears the list after the change, because setting the slider's value is reported too and would
  // be counted as the button's report.
  void setValue(float value)
  {
    cell->getSlider()->setValue(value);
    reported.clear();
  }

  void press(const char* button)
  {
    auto* menu = static_cast<Menu*>(slider->getChildByName(button));
    ASSERT_NE(menu, nullptr);
    driver.tap(slider->convertToWorldSpace(menu->getPosition()));
    driver.step();
  }

  float value() const { return cell->getSlider()->getValue(); }

  Node* slider = nullptr;
  CommonControlSliderCell* cell = nullptr;
  std::vector<int> reported;
};

TEST_F(QuantitySliderTest, ButtonsSitBesideTheCellWithGap)
{
  build(1, 10);
  const float half = cell->getContentSize().width / 2;
  auto* minus = slider->getChildByName("minus");
  auto* plus = slider->getChildByName("plus");
  ASSERT_NE(minus, nullptr);
  ASSERT_NE(plus, nullptr);
  // The width comes from the menu's first item, since a menu's own size is not that of its button.
  // With a cell 200 wide and a button 40 wide the centres would stand at -144 and 144, that is 20
  // + 100 + 24.
  const float itemHalf = static_cast<Menu*>(plus)->getChildren().at(0)->getContentSize().width / 2;
  EXPECT_FLOAT_EQ(minus->getPositionX(), -(itemHalf + half + 24));
  EXPECT_FLOAT_EQ(plus->getPositionX(), itemHalf + half + 24);
  saveScreenshot("quantity_slider");
}

TEST_F(QuantitySliderTest, MinusStopsAboveZeroAndAtTheMinimum)
{
  build(1, 10);
  setValue(1);
  press("minus");
  EXPECT_FLOAT_EQ(value(), 1);
  EXPECT_TRUE(reported.empty());

  // Here 0 lies within the range, yet a press at 1 stays at 1, so the button's floor is separate
  // from the slider's minimum.
  build(0, 5);
  setValue(1);
  press("minus");
  EXPECT_FLOAT_EQ(value(), 1) << "the minus button never goes to 0";
}

TEST_F(QuantitySliderTest, PlusAtMaximumStaysAndStillReports)
{
  build(1, 10);
  setValue(10);
  press("plus");
  EXPECT_FLOAT_EQ(value(), 10);
  EXPECT_EQ(reported, std::vector<int>{10});
}

TEST_F(QuantitySliderTest, StepsKeepTheFractionAndReportRounded)
{
  build(1, 10);
  setValue(3.4f);
  press("minus");
  EXPECT_NEAR(value(), 2.4f, 1e-5);
  // setValue drops the report of the minus press, so one entry remains: 3.6 + 1 = 4.6, reported as
  // 5.
  setValue(3.6f);
  press("plus");
  EXPECT_EQ(reported, std::vector<int>{5});
  // The half goes up: 2.49 reports 2, 2.5 reports 3.
  reported.clear();
  cell->getSlider()->setValue(2.49f);
  cell->getSlider()->setValue(2.5f);
  EXPECT_EQ(reported, (std::vector<int>{2, 3}));
}

// A finger dragging the thumb past either end of the bar reports the range's end: 10 on the
// right and 0 on the left for the range 0 to 10.
TEST_F(QuantitySliderTest, DraggingTheThumbToAnEndReportsThatEndOfTheRange)
{
  build(0, 10);
  setValue(5);
  auto* bar = cell->getSlider();
  const Vec2 thumb = bar->convertToWorldSpace(bar->getThumbSprite()->getPosition());
  const Rect track = RectApplyAffineTransform(Rect(Vec2::ZERO, bar->getContentSize()), bar->getNodeToWorldAffineTransform());
  for (const auto& [end, expected] : {std::pair{track.getMaxX() + 40, 10}, std::pair{track.getMinX() - 40, 0}}) {
    SCOPED_TRACE(expected);
    reported.clear();
    // The thumb is looked up again on each pass: the first pass leaves it at the right end, where
    // the second has to pick it up.
    driver.touchDown(bar->convertToWorldSpace(bar->getThumbSprite()->getPosition()));
    driver.step();
    driver.touchMove(Vec2(end, thumb.y));
    driver.step();
    driver.touchUp(Vec2(end, thumb.y));
    driver.step();
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.back(), expected);
  }
}

TEST(LabelTexts, ClockDurationAndDecimalTexts)
{
  struct Clock {
    int seconds;
    const char* text;
  };
  // 3725 is 1 x 3600 + 2 x 60 + 5. Negative time shows as zero, and hours run past two digits
  // instead of turning into days: 360000 / 3600 = 100.
  for (const Clock& c : {Clock{3725, "01:02:05"}, Clock{-5, "00:00:00"}, Clock{360000, "100:00:00"},
                         Clock{86399, "23:59:59"}}) {
    EXPECT_EQ(GameController::transformationTimeString(c.seconds), c.text) << c.seconds;
  }
  // Units come from the English text table: "d", "h", "min".
  FileUtils::getInstance()->addSearchPath("ResourcesEN");
  LocalString::reset();  // read with that folder, whatever an earlier case loaded
  // The remainder is cut, not rounded: 90061 is a day, an hour, a minute and a second, shown as
  // 1d1h, and 59 seconds is 0min. A zero second unit stays, as in 1d0h.
  for (const Clock& c : {Clock{90061, "1d1h"}, Clock{3700, "1h1min"}, Clock{86400, "1d0h"}, Clock{59, "0min"},
                         Clock{-10, "0min"}}) {
    EXPECT_EQ(GameController::transformationTimeDHM(c.seconds), c.text) << c.seconds;
  }
  EXPECT_EQ(GameController::ltos(-42), "-42");
  EXPECT_EQ(GameController::ltos(9000000000LL), "9000000000");
}

}  // namespace

namespace {

// Gives a marker text for an absent child, so an expectation fails readably and no null label is
// read. A child found under the name must be a Label, as the cast does not check.
std::string labelText(Node* bar, const char* name)
{
  auto* label = static_cast<Label*>(bar->getChildByName(name));
  return label ? label->getString() : "<none>";
}

TEST_F(QuantitySliderTest, NameBarShowsTitleAndOptionalSubtitle)
{
  FileUtils::getInstance()->addSearchPath("ResourcesEN");
  LocalString::reset();  // read with that folder, whatever an earlier case loaded
  Node* titleOnly = GameController::createTownsNameBar("731048", "", false);
  EXPECT_EQ(labelText(titleOnly, "title"), "Help");
  EXPECT_EQ(titleOnly->getChildByName("subtitle"), nullptr);

  Node* both = GameController::createTownsNameBar("731048", "521178", false);
  EXPECT_EQ(labelText(both, "subtitle"), "<d>");
  EXPECT_EQ(both->getChildByName("subtitle")->getPosition(), Vec2(0, -25));

  // Both lines in the title font at 0.55: the title pale, the subtitle yellow.
  const struct {
    const char* name;
    Color3B colour;
  } lines[] = {{"title", Color3B(252, 248, 222)}, {"subtitle", Color3B(255, 224, 14)}};
  for (const auto& line : lines) {
    auto* label = static_cast<Label*>(both->getChildByName(line.name));
    ASSERT_NE(label, nullptr) << line.name;
    EXPECT_FLOAT_EQ(label->getScale(), 0.55f) << line.name;
    EXPECT_EQ(label->getColor(), line.colour) << line.name;
    EXPECT_EQ(label->getBMFontFilePath(), "font_title.fnt") << line.name;
    EXPECT_EQ(label->getHorizontalAlignment(), TextHAlignment::LEFT) << line.name;
  }
  EXPECT_EQ(both->getChildByName("title")->getPosition(), Vec2(0, -3));

  // With the title empty, the subtitle moves up from y -25 to -3. Camp appears as given, unlike
  // the numeric keys above, which came out as table texts.
  Node* plain = GameController::createTownsNameBar("", "Camp", true);
  EXPECT_EQ(labelText(plain, "subtitle"), "Camp");
  EXPECT_EQ(plain->getChildByName("subtitle")->getPosition(), Vec2(0, -3)) << "no title: at the title's place";
}

TEST_F(QuantitySliderTest, LabelFitsIntoItsBox)
{
  Label* small = Label::createWithSystemFont("ok", "", 20);
  // False means that no shrinking was needed; the label still gets the box's width as its line
  // limit.
  EXPECT_FALSE(GameController::adapterLabelView(small, Size(300, 40)));
  EXPECT_FLOAT_EQ(small->getScale(), 1.0f);
  EXPECT_FLOAT_EQ(small->getMaxLineWidth(), 300);

  Label* large = Label::createWithSystemFont(std::string(200, 'w'), "", 28);
  const Size box(200, 60);
  EXPECT_TRUE(GameController::adapterLabelView(large, box));
  EXPECT_LT(large->getScale(), 1.0f);
  const Size shown = large->getContentSize() * large->getScale();
  EXPECT_LE(shown.width * shown.height, box.width * box.height * 1.25f);

  // The steps worked out: s = sqrt(box area / text area); the line width is the width the text
  // needs at s to fill the box's height, rounded up to a multiple of 28.5; the last scale is
  // s times the box area over the laid-out area at s, at least 0.9.
  for (const auto& [letters, box] : {std::pair{200, Size(200, 60)}, std::pair{60, Size(150, 90)}}) {
    SCOPED_TRACE(letters);
    Label* label = Label::createWithSystemFont(std::string(letters, 'w'), "", 28);
    const double w = label->getContentSize().width;
    const double h = label->getContentSize().height;
    const double W = box.width;
    const double H = box.height;
    ASSERT_GT(w * h, W * H);
    const double s = std::sqrt((W * H) / (w * h));
    // Since s squared is the ratio of the two areas, the inner term comes back to the box's width:
    // 200 / 28.5 is 7.02, rounded up to 8 x 28.5 = 228, and a width of 150 gives 6 x 28.5 = 171.
    const double lineWidth = std::ceil(((w * h * s * s) / H) / 28.5) * 28.5;
    ASSERT_TRUE(GameController::adapterLabelView(label, box));
    EXPECT_FLOAT_EQ(label->getMaxLineWidth(), static_cast<float>(lineWidth));
    const double laidOut = static_cast<double>(label->getContentSize().width) * label->getContentSize().height;
    // The floor limits the last reduction to a tenth: with a box area of 12000, s at 0.5 and a
    // laid-out area of 30000, the ratio is 0.8, so 0.9 is used and the scale becomes 0.45.
    const double k = std::max(0.9, (W * H) / (laidOut * s));
    EXPECT_NEAR(label->getScale(), s * k, 1e-5);
  }
}

TEST_F(QuantitySliderTest, WrappedCaptionsBreakOnlyBetweenWords)
{
  struct Case {
    const char* text;
    bool oneWord;  // a word of letters, never broken
  };
  // The last text has no spaces but may still break between its characters, unlike a word of
  // letters.
  const Case cases[] = {{"Drehscheibe", true}, {"Лицензия", true}, {"Erstes Geschenk", false}, {"首充礼包首充礼包首充礼包", false}};
  for (const Case& c : cases) {
    Label* label = Label::createWithSystemFont(c.text, "", 28);
    const float whole = label->getContentSize().width;
    // A box a little narrower than the text at full size, tall enough for three lines.
    const Size box(whole * 0.8f, label->getContentSize().height * 3.5f);
    LabelFit::wrapInto(label, box, 1.0f);
    const float scale = label->getScale();
    SCOPED_TRACE(c.text);
    EXPECT_LE(label->getContentSize().width * scale, box.width + 0.5f);
    if (c.oneWord) {
      EXPECT_EQ(label->getStringNumLines(), 1) << "the word stays whole";
      EXPECT_LE(whole * scale, box.width + 0.5f);
      // As the box is 0.8 of the full width, the scale has to end within one kWrapStep of 0.8; a
      // step more would overflow.
      EXPECT_GT(whole * (scale + LabelFit::kWrapStep), box.width) << "the largest scale that keeps it whole";
    } else {
      EXPECT_FLOAT_EQ(scale, 1.0f) << "the text wraps at full size";
      EXPECT_GE(label->getStringNumLines(), 2);
    }
  }
}

}  // namespace
