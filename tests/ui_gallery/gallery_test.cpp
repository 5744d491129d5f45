#include "GalleryFixture.h"

#include "app/FilterSprite.h"
#include "ui/LocalString.h"

#include "../support/TestLanguages.h"

USING_NS_CC;

namespace {

using GalleryTest = GalleryFixture;

TEST_F(GalleryTest, NextTurnsThroughEveryWidgetPage)
{
  const char* shots[WidgetGalleryScene::PAGE_COUNT] = {"gallery_tip", "gallery_panel", "gallery_wealth",
                                                       "gallery_bill_hint", "gallery_goods_card", "gallery_reward",
                                                       "gallery_filter", "gallery_cards", "gallery_card_picker",
                                                       "gallery_card_refine", "gallery_card_obtained", "gallery_codex"};
  Node* menu = _gallery->getChildByName("GalleryMenu");
  ASSERT_NE(menu, nullptr);
  Node* next = menu->getChildren().at(0);
  for (int page = 0; page < WidgetGalleryScene::PAGE_COUNT; ++page) {
    EXPECT_EQ(_gallery->getPage(), page);
    run(0.6f);
    if (page != WidgetGalleryScene::TIPS) {
      EXPECT_NE(_gallery->getPageNode(), nullptr) << page;
    }
    saveShot(shots[page]);
    _driver.tap(next->convertToWorldSpace(Vec2(next->getContentSize() / 2)));
    _driver.step();
  }
  EXPECT_EQ(_gallery->getPage(), WidgetGalleryScene::TIPS);
}

}  // namespace

namespace {

TEST_F(GalleryFixture, FilterPageGreysOneSpriteAndIdentityTurnsItBack)
{
  _gallery->showPage(WidgetGalleryScene::FILTER);
  _driver.step();
  const Vec2 plain(win().width / 3, win().height / 2 - 40);
  const Vec2 grey(win().width * 2 / 3, win().height / 2 - 40);
  const Color4B red = _driver.readPixel(plain);
  const Color4B filtered = _driver.readPixel(grey);
  EXPECT_GT(red.r, red.g + 100) << "identity keeps the colour";
  EXPECT_NEAR(filtered.r, filtered.g, 2);
  EXPECT_NEAR(filtered.g, filtered.b, 2);

  auto* sprite = static_cast<FilterSprite*>(_gallery->getPageNode()->getChildren().at(1));
  sprite->setFilterMat(FilterSprite::identityMatrix());
  _driver.step();
  const Color4B back = _driver.readPixel(grey);
  EXPECT_EQ(back.r, red.r);
  EXPECT_EQ(back.g, red.g);
}

}  // namespace

namespace {

// Every page as a player would see it, in English and in Chinese.
class GalleryLanguageTest : public GalleryFixture, public ::testing::WithParamInterface<test_support::TestLanguage> {
 protected:
  void SetUp() override
  {
    test_support::useLocale(GetParam().locale);
    LocalString::reset();
    GalleryFixture::SetUp();
  }
  void TearDown() override { LocalString::reset(); }

  AppDelegate _app;  // the language is the application's
};

TEST_P(GalleryLanguageTest, EveryPagePassesTheScreenCheck)
{
  const std::string code = GetParam().code;
  EXPECT_EQ(LocalString::getSuffixPath(), code);
  const char* names[WidgetGalleryScene::PAGE_COUNT] = {"tip",        "panel",  "wealth", "bill_hint",
                                                       "goods_card", "reward", "filter",
                                                       "cards", "card_picker", "card_refine", "card_obtained", "codex"};
  for (int page = 0; page < WidgetGalleryScene::PAGE_COUNT; ++page) {
    EXPECT_EQ(WidgetGalleryScene::pageForName(names[page]), page);
    EXPECT_EQ(WidgetGalleryScene::pageForName(std::to_string(page + 1)), page);
    _gallery->showPage(WidgetGalleryScene::Page(page));
    run(1.0f);
    saveShot(std::string("page_") + names[page] + "_" + code);
    std::string faults;
    for (const std::string& fault : _driver.checkScreen()) {
      faults += "\n  " + fault;
    }
    EXPECT_TRUE(faults.empty()) << names[page] << ":" << faults;
  }
  for (const std::string& wrong : {std::string("0"), std::to_string(WidgetGalleryScene::PAGE_COUNT + 1), std::string(),
                                  std::string("Tip"), std::string("1x")}) {
    EXPECT_EQ(WidgetGalleryScene::pageForName(wrong), -1) << wrong;
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, GalleryLanguageTest,
                         ::testing::Values(test_support::kEnglish, test_support::kChinese));

}  // namespace
