/*
 * Builds TipsLayer dialogs through their static creators, shows them in a test scene and checks
 * the layout, the buttons, the touch and key handling and the closing. A test usually creates a
 * dialog, changes its fields while it is still unshown, and passes it to shown(), which names it
 * and runs a frame. After that the test reads nodes through button() or by name, and drives taps,
 * keys and time through the driver. The control switch and the sprite frame cache outlive a single
 * dialog, so tests that depend on them reset them.
 */
#include "ui/LocalString.h"
#include "ui/TipsLayer.h"

#include "cocos2d/extension/ScrollView.h"

#include "ToolkitTestSupport.h"
#include "cocos2d/testing/LogGuard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

USING_NS_CC;

namespace {

std::string lines(int count)
{
  std::string text;
  for (int i = 0; i < count; ++i) text += (i ? "\nline " : "line ") + std::to_string(i + 1);
  return text;
}

class TipsDialogTest : public ToolkitSceneTest {
 public:
  void SetUp() override { FileUtils::getInstance()->addSearchPath("ResourcesEN"); }
  // The switch is static and may hold a lambda that refers to a test's local variables, so it must
  // be cleared before the next test can trigger it.
  void TearDown() override { TipsLayer::setControlSwitch(nullptr); }

  // Shows the dialog under a name that driver.findNode() can look up later, then runs one frame
  // before the caller reads the layout. Fields that shape the layout are set before this call.
  TipsLayer* shown(TipsLayer* dialog, const std::string& name = "Dialog")
  {
    dialog->setName(name);
    dialog->show();
    driver.step();
    return dialog;
  }

  // Looks only in the menus that are direct children of the dialog and gives null when no item has
  // the name. The item's parent is its Menu, which is what the position checks below read.
  Node* button(TipsLayer* dialog, const char* name)
  {
    for (Node* child : dialog->getChildren()) {
      if (auto* menu = dynamic_cast<Menu*>(child)) {
        if (Node* item = menu->getChildByName(name)) return item;
      }
    }
    return nullptr;
  }

  // Whether an item's normal image is drawn from the named frame.
  static bool showsFrame(MenuItemSprite* item, const char* name)
  {
    auto* shown = static_cast<Sprite*>(item->getNormalImage())->getSpriteFrame();
    auto* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    // Texture and rectangle are compared instead of the frame pointers, so two frame objects for
    // the same picture count as equal. A missing frame on either side gives false.
    return shown && frame && shown->getTexture() == frame->getTexture() && shown->getRect().equals(frame->getRect());
  }

  // The frame has to be in the cache already, or a null pointer is followed here; both callers
  // create a dialog first.
  static Size panelSize() { return SpriteFrameCache::getInstance()->getSpriteFrameByName("ui_tips_banner.png")->getOriginalSize(); }
};

// The panel's height follows the message's lines; the message and the buttons follow the panel.
TEST_F(TipsDialogTest, PanelIsSizedByTheMessageLines)
{
  struct Case {
    int lines;
    bool titled;
    double scaleY;
    double offsetY;
  };
  const Case cases[] = {
      {1, false, 0.55, 28}, {2, false, 0.68, 37}, {3, false, 0.75, 55}, {4, false, 0.8, 65},
      {5, false, 1, 0},     {0, true, 0.75, 0},   {1, true, 0.85, 0},   {2, true, 1, 0},
  };
  for (const Case& c : cases) {
    // A count of 0 passes an empty message, and the label is still expected to exist, with no
    // lines.
    TipsLayer* dialog = shown(TipsLayer::createNormal(c.lines ? lines(c.lines) : "", c.titled ? "Title" : "", nullptr,
                                                      nullptr, "CENTER"));
    ASSERT_NE(dialog->contentLabel, nullptr);
    ASSERT_NE(dialog->background, nullptr);
    EXPECT_EQ(dialog->contentLabel->getStringNumLines(), c.lines);
    EXPECT_DOUBLE_EQ(dialog->backgroundScaleY, c.scaleY) << c.lines << " " << c.titled;
    EXPECT_DOUBLE_EQ(dialog->contentOffsetY, c.offsetY) << c.lines << " " << c.titled;
    EXPECT_FLOAT_EQ(dialog->background->getScaleY(), static_cast<float>(c.scaleY));
    const Size visible = dialog->visibleSize;
    // A quarter of the height that the panel loses by scaling. A panel 400 high at scale 0.55
    // would give 400 * 0.45 / 4 = 45; at full scale dy is 0.
    const float dy = panelSize().height * static_cast<float>(1 - c.scaleY) / 4;
    EXPECT_FLOAT_EQ(dialog->contentLabel->getPositionX(), visible.width / 2 + 3);
    // The text hangs from the top of a 550 x 300 box (scaled 0.95) centred on the rule's place.
    EXPECT_NEAR(dialog->contentLabel->getPositionY(), visible.height / 2 - dy - 60 + c.scaleY * c.offsetY + 300 * 0.95 / 2,
                1e-3);
    // With the anchor at the top centre, the y checked above is the text's upper edge, and further
    // lines grow downwards. For one untitled line that edge is -60 + 0.55 * 28 + 142.5 = 97.9
    // above the middle of the screen, less dy.
    EXPECT_EQ(dialog->contentLabel->getAnchorPoint(), Vec2(0.5f, 1));
    if (c.titled) {
      // The title: centred at (V.width / 3 + dx + 110, panel y - dy + 125), dx 0 at the full width.
      auto* title = dynamic_cast<Label*>(dialog->getChildByName("title"));
      ASSERT_NE(title, nullptr);
      EXPECT_EQ(title->getPosition(), Vec2(visible.width / 3 + 110, visible.height / 2 - dy + 125));
      EXPECT_EQ(title->getAnchorPoint(), Vec2(0.5f, 0.5f));
      EXPECT_EQ(title->getLocalZOrder(), 22);
    }
    Node* confirm = button(dialog, "ConfirmButton");
    Node* cancel = button(dialog, "CancelButton");
    ASSERT_TRUE(confirm && cancel);
    // Here dy is added, while the text has it taken off: as the panel gets lower, buttons and text
    // both move towards its middle. The position is the menu's, not the item's.
    EXPECT_EQ(confirm->getParent()->getPosition(), Vec2(visible.width / 2 - 110, visible.height / 2 - 80 + dy));
    EXPECT_EQ(cancel->getParent()->getPosition(), Vec2(visible.width / 2 + 110, visible.height / 2 - 80 + dy));
    dialog->removeFromParent();
  }
}

// What the player sees: the message inside its panel, the buttons on it, nothing overlapping.
TEST_F(TipsDialogTest, MessageDialogsPassTheScreenCheck)
{
  // Titled messages of three and four lines are covered here too; the size table above stops at
  // two lines for them.
  for (int count : {1, 2, 3, 4}) {
    for (bool titled : {false, true}) {
      TipsLayer* dialog = shown(TipsLayer::createNormal(lines(count), titled ? "Title" : "", nullptr, nullptr, "CENTER"));
      if (count == 1 && titled) saveScreenshot("tips_dialog_titled");
      if (count == 3 && !titled) saveScreenshot("tips_dialog_three_lines");
      // The lines are English whatever language an earlier case left set.
      cocos2d::testing::ScreenCheck::Expect expect;
      expect.script = cocos2d::testing::ScreenCheck::Script::Latin;
      // ADD_FAILURE does not stop the test, so every fault of every combination is reported in one
      // run.
      for (const std::string& fault : driver.checkScreen(expect)) ADD_FAILURE() << count << " " << titled << ": " << fault;
      dialog->removeFromParent();
    }
  }
}

// A creator's panel scale stays when the line count has no rule; dx moves the buttons inwards.
TEST_F(TipsDialogTest, BasisKeepsItsScaleAndPlacesOneButtonByTheWidthRule)
{
  // The 1 asks for a confirm button alone, the vector is the panel's scale, and the false leaves
  // touches unswallowed.
  TipsLayer* dialog = TipsLayer::createBasis(1, Vec2(0.8f, 0.6f), false);
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->hasConfirm);
  EXPECT_FALSE(dialog->hasCancel);
  EXPECT_FALSE(dialog->swallowTouches);
  EXPECT_TRUE(dialog->content.empty() && dialog->title.empty());
  // Six lines have no entry in the size rules, so the 0.6 given to the creator must survive the
  // layout. The content has to be in place before the dialog is shown.
  dialog->content = lines(6);
  shown(dialog);
  EXPECT_FLOAT_EQ(static_cast<float>(dialog->backgroundScaleY), 0.6f);
  const float dx = panelSize().width * (1 - 0.8f) / 4;
  const float dy = panelSize().height * (1 - 0.6f) / 4;
  Node* confirm = button(dialog, "ConfirmButton");
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(button(dialog, "CancelButton"), nullptr);
  const Size visible = dialog->visibleSize;
  // The single button shifts right by dx / 4 and the text left by the same amount. For a panel 400
  // wide, dx is 400 * 0.2 / 4 = 20, so the button stands 5 right of the middle and the text 5 left
  // of it, plus its fixed 3.
  EXPECT_NEAR(confirm->getParent()->getPositionX(), visible.width / 2 + dx / 4, 1e-3);
  EXPECT_NEAR(confirm->getParent()->getPositionY(), visible.height / 2 - 80 + dy, 1e-3);
  EXPECT_NEAR(dialog->contentLabel->getPositionX(), visible.width / 2 - dx / 4 + 3, 1e-3);
}

TEST_F(TipsDialogTest, TheTouchLayerIsClearFullSizeAndHoldsTheTouches)
{
  int under = 0;
  // The sheet must be loaded before the sprites below can be made from its frame names.
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_tips_btn.plist");
  auto* item = MenuItemSprite::create(Sprite::createWithSpriteFrameName("ui_tips_btn_ok.png"),
                                      Sprite::createWithSpriteFrameName("ui_tips_btn_ok.png"), [&](Ref*) { ++under; });
  auto* menu = Menu::create(item, nullptr);
  menu->setPosition(100, 100);
  scene->addChild(menu);
  // The second round is the control: the same tap at the same place does reach the item when the
  // dialog lets touches through, so the 0 of the first round comes from swallowing and not from a
  // tap that missed.
  for (bool swallow : {true, false}) {
    TipsLayer* dialog = TipsLayer::createSingle("hello", "", nullptr, "CENTER");
    dialog->swallowBool(swallow);
    shown(dialog);
    ASSERT_NE(dialog->touchLayer, nullptr);
    EXPECT_EQ(dialog->touchLayer->getColor(), Color3B(255, 255, 255));
    // Opacity 0 makes the layer invisible, yet it must still hold the touches.
    EXPECT_EQ(dialog->touchLayer->getOpacity(), 0);
    EXPECT_EQ(dialog->touchLayer->getContentSize(), dialog->visibleSize);
    EXPECT_EQ(dialog->getLocalZOrder(), TipsLayer::kZOrder);
    under = 0;
    driver.tap(Vec2(100, 100));
    driver.step();
    EXPECT_EQ(under, swallow ? 0 : 1) << swallow;
    dialog->removeFromParent();
  }
}

// The back key cancels only a shown cancel button in style 0 that was not shielded.
TEST_F(TipsDialogTest, TheBackKeyCancelsOnlyInStyleZeroWithACancelButton)
{
  struct Case {
    const char* what;
    bool single;
    int style;
    bool shielded;
    bool closes;
  };
  const Case cases[] = {
      {"normal", false, 0, false, true},   {"single", true, 0, false, false},  {"go/refuse", false, 1, false, false},
      {"clean", false, 2, false, false},   {"close", false, 3, false, false},  {"retry", false, 4, false, false},
      {"shielded", false, 0, true, false}, {"unknown style", false, 9, false, false},
  };
  for (const Case& c : cases) {
    int cancelled = 0;
    int confirmed = 0;
    // A single-button dialog takes no cancel callback, so cancelled stays 0 for it in any event;
    // what counts there is that the dialog stays open.
    TipsLayer* dialog = c.single ? TipsLayer::createSingle("x", "", [&] { ++confirmed; }, "CENTER")
                                 : TipsLayer::createNormal("x", "", [&] { ++confirmed; }, [&] { ++cancelled; }, "LEFT");
    dialog->switchBtImage(c.style);
    dialog->setShieldBackStatus(c.shielded);
    shown(dialog);
    driver.pressKey(EventKeyboard::KeyCode::KEY_BACK);
    driver.step(2);
    // The dialog is looked up by name because the pointer may no longer be valid once the back key
    // has closed it.
    EXPECT_EQ(driver.findNode("Dialog") == nullptr, c.closes) << c.what;
    EXPECT_EQ(cancelled, c.closes ? 1 : 0) << c.what;
    EXPECT_EQ(confirmed, 0) << c.what;
    // A dialog that stayed open is taken out here; otherwise the next case's lookup of the same
    // name could find this one.
    if (Node* left = driver.findNode("Dialog")) left->removeFromParent();
  }
}

TEST_F(TipsDialogTest, ButtonStylesSetBothPicturesAndKeepTheStyleNumber)
{
  struct Case {
    int style;
    const char* confirm;
    const char* cancel;
  };
  // Styles 5 and -1 fall back to the pictures of style 0 but keep their own number. That number
  // matters to the back key, which does nothing for an unknown style. Style 0 comes after 4, so it
  // has to set its pictures back and cannot pass on the initial ones.
  const Case cases[] = {
      {1, "ui_tips_btn_go.png", "ui_tips_btn_refuse.png"},   {2, "ui_tips_btn_clean.png", "ui_tips_btn_discard.png"},
      {3, "ui_tips_btn_close.png", "ui_tips_btn_close.png"}, {4, "ui_tips_btn_retry.png", "ui_tips_btn_close.png"},
      {0, "ui_tips_btn_ok.png", "ui_tips_btn_cancel.png"},   {5, "ui_tips_btn_ok.png", "ui_tips_btn_cancel.png"},
      {-1, "ui_tips_btn_ok.png", "ui_tips_btn_cancel.png"},
  };
  TipsLayer* dialog = TipsLayer::createNormal("x", "", nullptr, nullptr, "CENTER");
  for (const Case& c : cases) {
    dialog->switchBtImage(c.style);
    EXPECT_EQ(dialog->buttonStyle, c.style);
    EXPECT_EQ(dialog->confirmImage, c.confirm) << c.style;
    EXPECT_EQ(dialog->cancelImage, c.cancel) << c.style;
  }
  // The layout draws the chosen pictures.
  dialog->switchBtImage(2);
  // Shown only after the last switchBtImage(), so the menu items are built from the pictures of
  // style 2.
  shown(dialog);
  auto* confirm = dynamic_cast<MenuItemSprite*>(button(dialog, "ConfirmButton"));
  auto* cancel = dynamic_cast<MenuItemSprite*>(button(dialog, "CancelButton"));
  ASSERT_TRUE(confirm && cancel);
  EXPECT_TRUE(showsFrame(confirm, "ui_tips_btn_clean.png"));
  EXPECT_TRUE(showsFrame(cancel, "ui_tips_btn_discard.png"));
  EXPECT_FLOAT_EQ(confirm->getSelectedImage()->getScale(), 1.1f);
}

TEST_F(TipsDialogTest, TheDialogLoadsItsNineSheets)
{
  const char* const sheets[] = {"ui_tips.plist",           "ui_tips_btn.plist",
                                "box_quality_sheet.plist", "general_icon_item.plist",
                                "general_icon_equipment.plist", "general_icon_equipment_2.plist",
                                "general_icon_misc.plist", "general_ui_symbol.plist",
                                "pet_icon_equipment.plist"};
  auto* cache = SpriteFrameCache::getInstance();
  // Earlier tests may have loaded these sheets already; dropping them first makes sure that the
  // creator below is what loads them. The dialog is never shown, so creating it must be enough.
  for (const char* sheet : sheets) cache->removeSpriteFramesFromFile(sheet);
  TipsLayer::createSingle("x", "", nullptr, "CENTER");
  for (const char* sheet : sheets) EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded(sheet)) << sheet;
}

// The goods creators: title, buttons, style, currency amounts, warning and panel scale.
TEST_F(TipsDialogTest, GoodsCreatorsFillTheGoodsLayout)
{
  // No goods table is loaded here: the goods have no icon frame.
  const cocos2d::testing::LogAllowance noIcon("frame '' not found");
  const std::vector<int> goods = {10100, 10200};
  struct Case {
    const char* what;
    TipsLayer* dialog;
    const char* titleId;
    bool cancel;
    int style;
    bool warning;
  };
  // In the full-bag rows the cancel callback decides the rest: null gives a lone confirm button in
  // style 0, a callable one gives two buttons in style 2. The row "new full" pairs kinds 0, 13, 1,
  // -1 with 120, 5, 7, 9, so only 120 and 7 are kept. "new not full" lists kind 1 before 0, and
  // each amount must still land at its own index.
  const Case cases[] = {
      {"full, ok only", TipsLayer::createProductShotFull(goods, 120, 7, [] {}, nullptr), "700050", false, 0, true},
      {"full, clean/discard", TipsLayer::createProductShotFull(goods, 120, 7, [] {}, [] {}), "700050", true, 2, true},
      {"new full", TipsLayer::createNewProductShotFull(goods, {0, 13, 1, -1}, {120, 5, 7, 9}, [] {}, [] {}), "700050",
       true, 2, true},
      {"not full", TipsLayer::createProductShotNotFull(goods, 120, 7, [] {}), "700067", false, 0, false},
      {"new not full", TipsLayer::createNewProductShotNotFull(goods, {1, 0}, {7, 120}, [] {}), "700067", false, 0, false},
  };
  for (const Case& c : cases) {
    TipsLayer* dialog = c.dialog;
    ASSERT_NE(dialog, nullptr) << c.what;
    EXPECT_EQ(dialog->layoutKind, 2) << c.what;
    EXPECT_EQ(dialog->title, LocalString::getLocalString(c.titleId)) << c.what;
    EXPECT_TRUE(dialog->hasConfirm) << c.what;
    EXPECT_EQ(dialog->hasCancel, c.cancel) << c.what;
    EXPECT_EQ(dialog->buttonStyle, c.style) << c.what;
    EXPECT_EQ(dialog->showWarning, c.warning) << c.what;
    EXPECT_EQ(static_cast<bool>(dialog->cancelCallback), c.cancel) << c.what;
    EXPECT_FLOAT_EQ(static_cast<float>(dialog->backgroundScaleY), 0.82f) << c.what;
    EXPECT_TRUE(dialog->swallowTouches) << c.what;
    // The braces set all 13 entries to zero, so the comparison also catches an amount that was
    // written to a wrong kind.
    std::array<int, 13> amounts{};
    amounts[0] = 120;
    amounts[1] = 7;
    EXPECT_EQ(dialog->currencyAmounts, amounts) << c.what << ": kinds outside 0-12 are skipped";
    EXPECT_EQ(dialog->goods, goods) << c.what;
  }
  // One case is enough for the drawn layout: the second has the warning and the cancel button with
  // a style other than 0.
  TipsLayer* full = shown(cases[1].dialog, "Full");
  ASSERT_NE(full->goodsContainer, nullptr);
  ASSERT_NE(full->background, nullptr);
  EXPECT_FLOAT_EQ(full->background->getScaleY(), 0.82f);
  EXPECT_NE(full->getChildByName("warning"), nullptr);
  auto* cancel = dynamic_cast<MenuItemSprite*>(button(full, "CancelButton"));
  ASSERT_NE(cancel, nullptr);
  EXPECT_TRUE(showsFrame(cancel, "ui_tips_btn_discard.png"));
}

// Seven goods or more: the goods list tells the dialog of its scrolling, and the goods layout
// shows its panel whatever the dialog's own panel switch says.
TEST_F(TipsDialogTest, TheGoodsListScrollsForTheDialogAndItsPanelStaysShown)
{
  const cocos2d::testing::LogAllowance noIcon("frame '' not found");
  // Seven copies of one id: repeated goods count separately towards the number that makes the list
  // scroll.
  TipsLayer* dialog = TipsLayer::createProductShotFull(std::vector<int>(7, 10100), 0, 0, [] {}, nullptr);
  ASSERT_NE(dialog, nullptr);
  dialog->setBgImageIsVisible(false);
  shown(dialog, "SevenGoods");
  ASSERT_NE(dialog->goodsContainer, nullptr);
  auto* list = dynamic_cast<extension::ScrollView*>(dialog->goodsContainer->getChildByName("goodsList"));
  ASSERT_NE(list, nullptr);
  // The cast turns the dialog into its delegate base, so that both sides are pointers of the same
  // type.
  EXPECT_EQ(list->getDelegate(), static_cast<extension::ScrollViewDelegate*>(dialog));
  ASSERT_NE(dialog->background, nullptr);
  EXPECT_TRUE(dialog->background->isVisible());
}

// Full-bag dialogs take the dungeon's controls away; every close gives them back unless told not to.
TEST_F(TipsDialogTest, ClosingGivesTheTouchControlsBack)
{
  // No goods table is loaded here: the goods have no icon frame.
  const cocos2d::testing::LogAllowance noIcon("frame '' not found");
  std::vector<bool> calls;
  TipsLayer::setControlSwitch([&](bool enable) { calls.push_back(enable); });
  TipsLayer* full = TipsLayer::createProductShotFull({10100}, 0, 0, [] {}, nullptr);
  // The controls go off when the dialog is created, before it is shown.
  EXPECT_EQ(calls, std::vector<bool>{false});
  shown(full, "Full");
  Node* ok = button(full, "ConfirmButton");
  ASSERT_NE(ok, nullptr);
  // The item's position is in its menu's coordinates, so the menu does the conversion to the world
  // point that the driver taps.
  driver.tap(ok->getParent()->convertToWorldSpace(ok->getPosition() + ok->getContentSize() / 2));
  driver.step();
  EXPECT_EQ(driver.findNode("Full"), nullptr);
  EXPECT_EQ(calls, (std::vector<bool>{false, true}));

  calls.clear();
  // Style 0 with a cancel button and no shield, so the back key may close it. The empty list at
  // the end also shows that creating a normal dialog leaves the switch alone.
  TipsLayer* kept = TipsLayer::createNormal("x", "", nullptr, [] {}, "CENTER");
  kept->restoreControlOnClose = false;
  shown(kept, "Kept");
  driver.pressKey(EventKeyboard::KeyCode::KEY_BACK);
  driver.step();
  EXPECT_EQ(driver.findNode("Kept"), nullptr);
  EXPECT_TRUE(calls.empty());
}

// A callback runs while its dialog is still in the scene, hidden; the dialog goes after it.
TEST_F(TipsDialogTest, TheCallbackRunsWhileTheDialogIsHidden)
{
  bool sawHidden = false;
  TipsLayer* dialog = TipsLayer::createSingle("x", "", nullptr, "CENTER");
  dialog->confirmCallback = [&] {
    Node* self = driver.findNode("Dialog");
    sawHidden = self && !self->isVisible();
    // shown() runs a frame of its own, so here a frame passes inside the callback while the old
    // dialog is still closing. Afterwards only the old dialog may be gone.
    shown(TipsLayer::createSingle("next", "", nullptr, "CENTER"), "Next");
  };
  shown(dialog);
  Node* ok = button(dialog, "ConfirmButton");
  ASSERT_NE(ok, nullptr);
  driver.tap(ok->getParent()->convertToWorldSpace(ok->getPosition() + ok->getContentSize() / 2));
  driver.step();
  EXPECT_TRUE(sawHidden);
  EXPECT_EQ(driver.findNode("Dialog"), nullptr);
  EXPECT_NE(driver.findNode("Next"), nullptr);
}

// The waiting note's dots cycle every 0.2 s on the scheduler's clock.
TEST_F(TipsDialogTest, TheWaitingNoteCyclesItsDots)
{
  TipsLayer* dialog = TipsLayer::createProgress("700040");
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->hasConfirm || dialog->hasCancel);
  shown(dialog);
  auto* label = dynamic_cast<Label*>(driver.findNode("waitingText"));
  ASSERT_NE(label, nullptr);
  const std::string text = LocalString::getLocalString("700040");
  EXPECT_EQ(dialog->waitingText, text);
  Node* note = label->getParent();
  EXPECT_EQ(note->getPosition(), Vec2(320, 568));
  EXPECT_EQ(note->getLocalZOrder(), 3);
  EXPECT_EQ(label->getPosition(), Vec2(0, -50));
  EXPECT_EQ(label->getString(), text);
  // Each round lasts 0.205 s, so the clock gains 0.005 s a round on the ticks. Counted from the
  // loop's start, round five begins at 0.82, its first step ends at 0.92 and its second at 1.025,
  // with the tick at 1.0 in between. After three dots the text goes back to none.
  for (const char* dots : {".", "..", "...", "", "."}) {
    // A little over 0.2 s a cycle, so each tick falls between the two steps.
    driver.step(1, 0.1f);
    // If the tick came early, in the first step, this text would already equal the one after the
    // second step and the last check would fail.
    const std::string before = label->getString();
    driver.step(1, 0.105f);
    EXPECT_EQ(label->getString(), text + dots);
    EXPECT_NE(before, label->getString()) << "changes only at 0.2 s";
  }
}

}  // namespace
