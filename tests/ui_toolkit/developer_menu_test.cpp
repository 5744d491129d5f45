/*
 * Tests the developer menu: which row each entry gets, where the rows put their controls, and how
 * edits travel back to the host. The fixture's open gives the menu its entries, reloads it and
 * shows it. Rows write straight into the entry objects, and leaving through done passes the list
 * and an edited flag to the host's callback. A counter row, which the menu itself does not choose,
 * is tested on its own.
 */
#include "app/TestConfig.h"
#include "app/devmenu/TestHelperButtonCell.h"
#include "app/devmenu/TestHelperCounterCell.h"
#include "app/devmenu/TestHelperSwitchCell.h"
#include "app/devmenu/TestHelperTextCell.h"
#include "app/devmenu/TestHelperViewController.h"

#include "ToolkitTestSupport.h"

#include <gtest/gtest.h>

USING_NS_CC;

namespace {

// The title is looked up by key, so entries sharing a key also share a title, whatever their kind.
TestHelperConfigModel* entry(const char* key, const char* type, const char* value)
{
  auto* model = TestHelperConfigModel::model();
  model->key = key;
  model->title = TestConfig::getTitle(key);
  model->type = type;
  model->value = value;
  return model;
}

class DeveloperMenuTest : public ToolkitSceneTest {
 public:
  TestHelperViewController* open(const TestHelperViewController::Models& models)
  {
    menu = TestHelperViewController::create();
    menu->models = models;
    // Needed after the entries are set: the rows are built from the list by reload, not by the
    // assignment.
    menu->reload();
    scene->addChild(menu);
    driver.step();
    return menu;
  }

  TestHelperViewController* menu = nullptr;
};

TEST_F(DeveloperMenuTest, RowKindsFollowTheEntryKind)
{
  open({});
  ASSERT_EQ(menu->getRowCount(), 1);
  EXPECT_NE(dynamic_cast<TestHelperButtonCell*>(menu->getRow(0)), nullptr) << "only the restore button";

  TestHelperViewController::Models models;
  models.pushBack(entry("iSeeDeadPeople", "switch", "0"));
  // An empty and an unfamiliar kind must end up as a text row too, not as a missing one.
  for (const char* kind : {"text", "", "number"}) {
    models.pushBack(entry("addGold", kind, "10"));
  }
  menu->models = models;
  menu->reload();
  // Four entries plus the restore button, which comes after them.
  ASSERT_EQ(menu->getRowCount(), 5);
  auto* toggle = dynamic_cast<TestHelperSwitchCell*>(menu->getRow(0));
  ASSERT_NE(toggle, nullptr);
  EXPECT_FALSE(toggle->isOn());
  for (int row = 1; row <= 3; ++row) {
    EXPECT_NE(dynamic_cast<TestHelperTextCell*>(menu->getRow(row)), nullptr) << row;
  }
  saveScreenshot("developer_menu");
}

// Row layout (row width W, height H): the title at x 10, vertically centred; the switch centred at
// (W - 50, H / 2); the text field 10 right of the title, at y 10, W - x - 10 wide and 30 high,
// its text aligned right under the placeholder "Value".
TEST_F(DeveloperMenuTest, RowsLayTheirControlsOutByTheTitle)
{
  TestHelperViewController::Models models;
  models.pushBack(entry("iSeeDeadPeople", "switch", "1"));
  models.pushBack(entry("addGold", "text", "10"));
  open(models);
  auto* toggle = dynamic_cast<TestHelperSwitchCell*>(menu->getRow(0));
  auto* text = dynamic_cast<TestHelperTextCell*>(menu->getRow(1));
  ASSERT_NE(toggle, nullptr);
  ASSERT_NE(text, nullptr);
  const float W = TestHelperBlockCell::kWidth;
  const float H = TestHelperBlockCell::kHeight;
  // The casts give both list elements the same base type; a braced list of two different pointer
  // types would not compile here.
  for (TestHelperBlockCell* row : {static_cast<TestHelperBlockCell*>(toggle), static_cast<TestHelperBlockCell*>(text)}) {
    const Rect title = row->getTitleLabel()->getBoundingBox();
    EXPECT_FLOAT_EQ(title.getMinX(), 10);
    EXPECT_FLOAT_EQ(title.getMidY(), H / 2);
  }
  Node* sw = toggle->getChildByName("switch");
  ASSERT_NE(sw, nullptr);
  EXPECT_EQ(sw->getPosition(), Vec2(W - 50, H / 2));
  ui::EditBox* field = text->getTextField();
  // Taken from the title's real right edge, since its width depends on the text and font. If the
  // title ended at 90, the field would start at 100 and be W - 110 wide, ending 10 short of the
  // row's edge.
  const float x = text->getTitleLabel()->getBoundingBox().getMaxX() + 10;
  EXPECT_FLOAT_EQ(field->getBoundingBox().getMinX(), x);
  EXPECT_FLOAT_EQ(field->getBoundingBox().getMinY(), 10);
  EXPECT_FLOAT_EQ(field->getContentSize().width, W - x - 10);
  EXPECT_FLOAT_EQ(field->getContentSize().height, 30);
  EXPECT_STREQ(field->getPlaceHolder(), "Value");
  EXPECT_EQ(field->getTextHorizontalAlignment(), TextHAlignment::RIGHT);
}

TEST_F(DeveloperMenuTest, EditsChangeTheEntriesAndDoneHandsThemOver)
{
  TestHelperViewController::Models models;
  models.pushBack(entry("enableUndeadHero", "switch", "0"));
  models.pushBack(entry("addDiamond", "text", "5"));
  open(models);
  EXPECT_FALSE(menu->modelUpdated);

  static_cast<TestHelperSwitchCell*>(menu->getRow(0))->toggle();
  // Read through the test's own list: the menu shares the entry objects, so an edit shows here
  // before done is pressed.
  EXPECT_EQ(models.at(0)->value, "1");
  auto* text = static_cast<TestHelperTextCell*>(menu->getRow(1));
  // Calls the edit box's callback directly, so no keyboard or focus is needed. The value goes from
  // 5 to 50 and back to 5.
  text->editBoxTextChanged(text->getTextField(), "50");
  text->editBoxTextChanged(text->getTextField(), "5");
  EXPECT_EQ(models.at(1)->value, "5");
  EXPECT_TRUE(menu->modelUpdated) << "typing back the old text still counts as an edit";

  bool dismissed = false;
  menu->dismissBlock = [&](const TestHelperViewController::Models& handed, bool updated) {
    dismissed = true;
    // Compares pointers: the host gets the very same entry object, not a copy with equal contents.
    EXPECT_EQ(handed.at(0), models.at(0));
    EXPECT_TRUE(updated);
  };
  // Done takes the menu out of the scene, so this reference keeps it valid for the parent check.
  menu->retain();
  driver.tap(static_cast<Menu*>(menu->getChildByName("done"))->getPosition());
  driver.step();
  EXPECT_TRUE(dismissed);
  EXPECT_EQ(menu->getParent(), nullptr);
  menu->release();
}

// The host callbacks are optional. The first restore press runs with no reloadBlock set and must
// do nothing; once it is set, the next press calls it once, so it is looked up at the press and
// not when the row is built.
TEST_F(DeveloperMenuTest, RestoreAndDoneWithoutHostCallbacksOnlyClose)
{
  open({});
  auto* restore = static_cast<TestHelperButtonCell*>(menu->getRow(0));
  restore->block();
  int reloads = 0;
  menu->reloadBlock = [&] { ++reloads; };
  restore->block();
  EXPECT_EQ(reloads, 1);
  menu->done();
  EXPECT_EQ(menu->getParent(), nullptr);
}

// The counter row (no kind of the menu chooses it): stepper and field show one value.
TEST_F(DeveloperMenuTest, TheCounterRowKeepsStepperAndFieldTogether)
{
  auto* counter = TestHelperCounterCell::create();
  scene->addChild(counter);
  std::vector<std::string> reported;
  // Records the value at every reported edit, so the final list shows both which actions report
  // and in what order.
  counter->block = [&] { reported.push_back(counter->getTestValue()); };

  counter->setTestValue("7");
  EXPECT_DOUBLE_EQ(counter->getStepperValue(), 7);
  EXPECT_EQ(std::string(counter->getTextField()->getText()), "7");
  EXPECT_TRUE(reported.empty()) << "a value set from outside is no edit";

  counter->step(1);
  EXPECT_EQ(counter->getTestValue(), "8");
  EXPECT_EQ(std::string(counter->getTextField()->getText()), "8");
  counter->editBoxTextChanged(counter->getTextField(), "42x");
  EXPECT_EQ(counter->getTestValue(), "42x") << "the typed text is kept as typed";
  // The stepper takes the leading number of the text, 42 from "42x", while the field keeps the
  // rest.
  EXPECT_DOUBLE_EQ(counter->getStepperValue(), 42);
  // Steps from the stepper's number and not from the text: 42 - 1 gives 41, and the stray letter
  // is gone.
  counter->step(-1);
  EXPECT_EQ(counter->getTestValue(), "41");

  // The stepper stays in its range, 0 to 100.
  counter->setTestValue("100");
  counter->step(1);
  EXPECT_EQ(counter->getTestValue(), "100");
  // The stepper holds -5 at its lower end, 0. The following step down stays at 0 and replaces the
  // text "-5" with "0".
  counter->setTestValue("-5");
  EXPECT_DOUBLE_EQ(counter->getStepperValue(), 0);
  counter->step(-1);
  EXPECT_EQ(counter->getTestValue(), "0");
  // Five edits, five reports. The step at 100 reports although the value did not change, and the
  // three setTestValue calls add nothing.
  EXPECT_EQ(reported, (std::vector<std::string>{"8", "42x", "41", "100", "0"}));
}

TEST_F(DeveloperMenuTest, PresentedOnlyInDeveloperBuilds)
{
  auto* presented = TestHelperViewController::present({}, nullptr, nullptr);
  // Checks both directions: a menu in a developer build and a null pointer in any other.
  EXPECT_EQ(presented != nullptr, TestConfig::isDeveloperBuild());
}

}  // namespace
