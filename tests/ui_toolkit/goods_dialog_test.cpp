/*
 * Builds the goods dialog from different contents and checks where the layout puts goods, currency
 * icons, buttons and title. The fixture replaces the real goods views with squares of a known
 * width, so that positions can be worked out by hand. Cases fill a content record, call the
 * fixture's build and then read the nodes back, either from the returned result or by child name.
 * Building again replaces the fixture's pointers, so a case that builds twice removes the old
 * dialog first.
 */
#include "ui/GoodsDialogLayout.h"

#include "ToolkitTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

USING_NS_CC;

namespace {

constexpr float kViewWidth = 60;

class GoodsDialogTest : public ToolkitSceneTest {
 public:
  void SetUp() override
  {
    for (const char* sheet : {"ui_tips.plist", "general_ui_symbol.plist", "ui_tips_btn.plist"}) {
      SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    }
    FileUtils::getInstance()->addSearchPath("ResourcesEN");
  }

  // Makes a fresh dialog and fresh buttons for each call and hands them to the layout, which
  // places them. The view factory ignores the goods id, so the ids in the cases affect neither
  // size nor position.
  GoodsDialogLayout::Result build(const GoodsDialogContent& content)
  {
    dialog = Layer::create();
    scene->addChild(dialog);
    confirm = button("ui_tips_btn_ok.png");
    cancel = button("ui_tips_btn_cancel.png");
    // Fixed-size views make the positions exact.
    return GoodsDialogLayout::build(dialog, content, confirm, cancel, [](int) {
      Sprite* view = Sprite::create();
      view->setTextureRect(Rect(0, 0, kViewWidth, kViewWidth));
      return GoodsDialogLayout::GoodsViewPiece{view, kViewWidth};
    });
  }

  static Menu* button(const char* frame)
  {
    return Menu::create(MenuItemSprite::create(Sprite::createWithSpriteFrameName(frame),
                                               Sprite::createWithSpriteFrameName(frame)),
                        nullptr);
  }

  // Goods may hang on the dialog itself or in its goodsContainer child, so both are searched. The
  // container is expected to exist after every build, even one without goods.
  std::vector<Vec2> goodsPositions() const
  {
    std::vector<Vec2> positions;
    for (Node* parent : {static_cast<Node*>(dialog), dialog->getChildByName("goodsContainer")}) {
      for (Node* child : parent->getChildren()) {
        if (child->getName() == "goods") {
          positions.push_back(child->getPosition());
        }
      }
    }
    // Child order is not part of the contract; sorting by x makes index i the i-th piece from the
    // left.
    std::sort(positions.begin(), positions.end(), [](const Vec2& a, const Vec2& b) { return a.x < b.x; });
    return positions;
  }

  Layer* dialog = nullptr;
  Menu* confirm = nullptr;
  Menu* cancel = nullptr;
};

TEST_F(GoodsDialogTest, OneRowIsCentredAndTouching)
{
  // The row is centred on x 320. Three pieces of 60 start at 260 with the middle one on the
  // centre; four start at 230 and end at 410, with the centre between the second and third.
  for (auto [count, first] : {std::pair{3, 320 - kViewWidth}, std::pair{4, 320 - 1.5f * kViewWidth}}) {
    GoodsDialogContent content;
    content.goods.assign(count, 10100);
    build(content);
    const auto positions = goodsPositions();
    ASSERT_EQ(positions.size(), static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      EXPECT_FLOAT_EQ(positions[i].x, first + kViewWidth * static_cast<float>(i)) << count;
    }
    // Takes the dialog off the scene before the next round overwrites the only pointer to it.
    dialog->removeFromParent();
  }
}

TEST_F(GoodsDialogTest, SevenGoodsUseTheListWithLowerButtonsAndSmallerTitle)
{
  GoodsDialogContent content;
  content.goods.assign(9, 10100);
  content.title = "Rewards";
  const auto result = build(content);
  saveScreenshot("goods_dialog_list");
  ASSERT_NE(result.scrollView, nullptr);
  // Nine pieces need less height than the view has, so the content is stretched to 175 and there
  // is nothing to scroll.
  EXPECT_EQ(result.scrollView->getContentSize().height, 175) << "two rows are padded to the view height";
  EXPECT_FLOAT_EQ(result.scrollView->getContentOffset().y, 0);
  EXPECT_EQ(result.background->getSpriteFrame()->getOriginalSize(),
            SpriteFrameCache::getInstance()->getSpriteFrameByName("ui_tips_banner_01.png")->getOriginalSize());
  const Vec2 panel = result.background->getPosition();
  EXPECT_EQ(confirm->getPosition(), Vec2(panel.x - 110, panel.y - 140));
  EXPECT_EQ(cancel->getPosition(), Vec2(panel.x + 110, panel.y - 140));
  EXPECT_FLOAT_EQ(result.title->getScale(), 0.8f);
  // The title ends up 145 units above the background's position.
  EXPECT_FLOAT_EQ(result.title->getPositionY(), panel.y + 120 - 10 + 35);

  content.goods.assign(13, 10100);
  dialog->removeFromParent();
  const auto longer = build(content);
  EXPECT_EQ(longer.scrollView->getContentSize().height, 231);
  // The offset places the content's lower edge, so showing the first row needs a negative value:
  // 175 - 231 = -56 brings the two upper edges together.
  EXPECT_FLOAT_EQ(longer.scrollView->getContentOffset().y, 175 - 231) << "starts at the first row";
}

TEST_F(GoodsDialogTest, CurrencyRowStartsByCountAndSpaces125)
{
  GoodsDialogContent content;
  content.goods.assign(2, 10100);
  // The index is the currency kind and the value its amount; here kinds 0, 1, 3 and 11 are above
  // zero.
  content.amounts = {100, 5, 0, 3, 0, 0, 0, 0, 0, 0, 0, 7};
  build(content);
  // The start moves 50 to the left for each kind after the first, so four kinds give 320 - 70 -
  // 150 = 100.
  const float x0 = 320 - 70 - 3 * 50;
  EXPECT_FLOAT_EQ(x0, 100);
  // Counts the icons shown, not the kinds: kind 11 is the fourth icon and stands at 100 + 3 * 125
  // = 475, with no gap for the kinds at zero.
  int j = 0;
  for (int kind : {0, 1, 3, 11}) {
    Node* icon = dialog->getChildByName("currency" + std::to_string(kind));
    ASSERT_NE(icon, nullptr) << kind;
    EXPECT_FLOAT_EQ(icon->getPositionX(), x0 + 125 * static_cast<float>(j++)) << kind;
  }
}

TEST_F(GoodsDialogTest, WithoutGoodsTheConfirmButtonSitsHigher)
{
  GoodsDialogContent content;
  content.showWarning = true;
  content.title = "Bag full";
  const auto result = build(content);
  EXPECT_EQ(result.goodsOffsetY, -35);
  // Compares the two buttons with each other, so the check holds wherever the pair is placed.
  EXPECT_FLOAT_EQ(confirm->getPositionY() - cancel->getPositionY(), 17);
  EXPECT_NE(dialog->getChildByName("warning"), nullptr);
  EXPECT_TRUE(goodsPositions().empty());
}

TEST_F(GoodsDialogTest, GoldAndDiamondsWithSecondListUseTwoRows)
{
  GoodsDialogContent content;
  content.goods = {10100, 10200};
  content.goods2 = {10300};
  content.amounts[0] = 50;
  content.amounts[1] = 2;
  build(content);
  // With a second goods list the two currencies leave the 125 spacing: kind 1 stands at 375 and
  // kind 0 at 250.
  EXPECT_FLOAT_EQ(dialog->getChildByName("currency1")->getPositionX(), 320 + 55);
  EXPECT_FLOAT_EQ(dialog->getChildByName("currency0")->getPositionX(), 320 - 70);
  // Two pieces of the first list and one of the second must all be found.
  EXPECT_EQ(goodsPositions().size(), 3u);
}

}  // namespace
