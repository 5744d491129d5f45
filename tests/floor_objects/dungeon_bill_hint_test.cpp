// The dungeon screen's bill hint: hidden while no purchase waits to be restored, shown with the
// count within a second of one waiting; a confirmed tap pauses the screen under the restore
// dialog, and the dialog's close resumes it and reads the count again.
#include "FloorObjectsSupport.h"

#include "../support/TestLanguages.h"

#include "app/AppDelegate.h"
#include "ui/BillhintLayer.h"
#include "ui/LocalString.h"

#include "cocos2d/io/FileUtils.h"
#include "cocos2d/label/Label.h"
#include "cocos2d/menu/Menu.h"

#include <filesystem>

using namespace floorobjects;
USING_NS_CC;

namespace {

// Runs the whole test once for each language, on a floor built anew each time.
class DungeonBillHint : public FloorObjectsTest, public ::testing::WithParamInterface<test_support::TestLanguage> {
 protected:
  void SetUp() override
  {
    // Saved before the search paths are changed, so that TearDown can put them back for other
    // tests. The locale and paths are set ahead of the base SetUp, because that is where the
    // dungeon screen is built.
    paths = FileUtils::getInstance()->getSearchPaths();
    test_support::useLocale(GetParam().locale);
    AppDelegate::setResourceSearchPaths();
    FloorObjectsTest::SetUp();
    // Reads the member at each call, so a test changes the number of waiting purchases just by
    // assigning pending.
    BillhintLayer::setRestoreCounter([this] { return pending; });
  }
  void TearDown() override
  {
    // The maker refers to locals of the test body, which are gone by now, and the counter refers
    // to this fixture. Both are dropped before the base takes the floor down.
    GameLayer::setPayStatusMaker(nullptr);
    BillhintLayer::setRestoreCounter(nullptr);
    FloorObjectsTest::TearDown();
    FileUtils::getInstance()->setSearchPaths(paths);
    test_support::useLocale(test_support::kEnglish.locale);
    LocalString::reset();
  }
  // What a player would see wrong, and the frame saved.
  std::string faultsOf(const std::string& name)
  {
    // An empty result means no faults, which is why callers compare it with an empty string.
    std::string found;
    for (const std::string& fault : driver.checkScreen()) found += "\n  " + fault;
    std::filesystem::create_directories(VORN_TEST_OUTPUT);
    // The language code in the name keeps one language's frame from overwriting another's. A
    // failed save is reported without stopping, as a fatal assertion cannot be used in a function
    // that returns a value.
    EXPECT_TRUE(driver.saveFrame(std::string(VORN_TEST_OUTPUT) + "/" + name + "_" + GetParam().code + ".png"));
    return found;
  }
  void tapHint()
  {
    Node* button = layer->getBillhint()->getMenu()->getChildren().at(0);
    // Half the content size in the button's own space is its centre, whatever its anchor point.
    driver.tap(button->convertToWorldSpace(Vec2(button->getContentSize().width / 2, button->getContentSize().height / 2)));
    driver.step(2);
  }
  // The confirmation's text, when one is showing.
  std::string askedText()
  {
    // The cast gives null both when no such node exists and when it is not a label, and either way
    // the text is empty.
    auto* content = dynamic_cast<Label*>(driver.findNode("Content"));
    return content ? content->getString() : std::string();
  }

  int pending = 0;
  std::vector<std::string> paths;
  AppDelegate app;
};

TEST_P(DungeonBillHint, AConfirmedTapPausesTheScreenUnderTheRestoreDialogUntilItCloses)
{
  BillhintLayer* hint = layer->getBillhint();
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->getParent(), layer);
  EXPECT_EQ(hint->getLocalZOrder(), 995);
  EXPECT_FALSE(hint->getMenu()->isVisible()) << "nothing waits to be restored";
  pending = 2;
  // At 60 frames a second this is just over one second, enough for the hint to read the count
  // again.
  driver.step(62);
  ASSERT_TRUE(hint->getMenu()->isVisible()) << "shown within a second";
  EXPECT_EQ(hint->getCountLabel()->getString(), "2");
  EXPECT_EQ(faultsOf("dungeon_bill_hint"), "");

  int made = 0;
  std::function<void()> closed;
  // Keeps the closing callback instead of calling it, so the test chooses when the dialog closes.
  // The name lets the driver find the node.
  GameLayer::setPayStatusMaker([&](std::function<void()> onClosed) -> Node* {
    ++made;
    closed = std::move(onClosed);
    auto* dialog = Node::create();
    dialog->setName("RestoreDialog");
    return dialog;
  });
  tapHint();
  EXPECT_EQ(askedText(), LocalString::getLocalString("700083")) << "the tap asks first";
  driver.step(30);
  EXPECT_EQ(faultsOf("dungeon_bill_hint_asked"), "");
  ASSERT_TRUE(press("CancelButton"));
  EXPECT_EQ(made, 0) << "cancelled: nothing opens";
  EXPECT_TRUE(layer->isRunning());

  tapHint();
  ASSERT_TRUE(press("ConfirmButton"));
  EXPECT_EQ(made, 1);
  Node* dialog = driver.findNode("RestoreDialog");
  ASSERT_NE(dialog, nullptr);
  // The dialog hangs on the scene and not on the dungeon layer, whose children would stop along
  // with it.
  EXPECT_EQ(dialog->getParent(), Director::getInstance()->getRunningScene());
  EXPECT_FALSE(layer->isRunning()) << "the dungeon screen waits under the dialog";

  // Set before closing, because the close itself reads the count. No frame is stepped afterwards,
  // so the hint cannot have been hidden by its regular reading.
  pending = 0;
  ASSERT_TRUE(closed);
  closed();
  EXPECT_TRUE(layer->isRunning());
  EXPECT_FALSE(hint->getMenu()->isVisible()) << "the count is read again at once";
}

INSTANTIATE_TEST_SUITE_P(Languages, DungeonBillHint, ::testing::ValuesIn(test_support::kAllLanguages),
                         test_support::LanguageName());

}  // namespace
