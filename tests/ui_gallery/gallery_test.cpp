/*
 * Drives the widget gallery frame by frame and judges it by tapped buttons, pixels read back and
 * the texts and nodes of its widgets. gtest builds a new fixture for each test, so each one starts
 * on a new gallery, and page changes go through its Next button or showPage. Frames are stepped
 * after a change, before the page is photographed or measured. The language tests add a locale,
 * which has to be set before the gallery is created.
 */
#include "GalleryFixture.h"

#include "ui/FilterSprite.h"
#include "dungeon/views/GameItemLayer.h"
#include "dungeon/runtime/ItemGame.h"
#include "ui/LocalString.h"

#include "../support/TestLanguages.h"

USING_NS_CC;

namespace {

using GalleryTest = GalleryFixture;

// Page numbers must run from 0 without gaps: each tap has to raise getPage by exactly one, and the
// tap on the last page wraps round to TIPS.
TEST_F(GalleryTest, NextTurnsThroughEveryWidgetPage)
{
  // Indexed by page number, so the names must keep the order of the page enum. A new page without
  // a name here leaves a null pointer, which saveShot cannot turn into a string.
  const char* shots[WidgetGalleryScene::PAGE_COUNT] = {"gallery_tip", "gallery_panel", "gallery_wealth",
                                                       "gallery_bill_hint", "gallery_goods_card", "gallery_reward",
                                                       "gallery_filter",     "gallery_item_bar", "gallery_battle",  "gallery_buffs",
                                                       "gallery_damage", "gallery_goods",    "gallery_hero_unlock", "gallery_competence",
                                                       "gallery_cards", "gallery_card_picker", "gallery_card_refine",
                                                       "gallery_card_obtained", "gallery_codex", "gallery_cherubs",
                                                       "gallery_cherub_growth", "gallery_cherub_choice", "gallery_cherub_box",
                                                       "gallery_pets"};
  Node* menu = _gallery->getChildByName("GalleryMenu");
  ASSERT_NE(menu, nullptr);
  // Looked up once and tapped on every page, so the menu and its first item must outlive page
  // changes.
  Node* next = menu->getChildren().at(0);
  for (int page = 0; page < WidgetGalleryScene::PAGE_COUNT; ++page) {
    EXPECT_EQ(_gallery->getPage(), page);
    run(0.6f);
    // The tip page is exempt, because a tip floats in the gallery itself and need not leave a page
    // node.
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
  // The reddest point of the plain potion, and the same point of the greyed one.
  Vec2 offset;
  // Lower than any difference of two 8-bit channels (at least -255), so the first sample always
  // sets the offset.
  int redness = -256;
  for (float dy = -48; dy <= 48; dy += 4) {
    for (float dx = -48; dx <= 48; dx += 4) {
      const Color4B c = _driver.readPixel(Vec2(std::round(win().width / 3) + dx, std::round(win().height / 2) + dy));
      if (c.r - c.g > redness) {
        redness = c.r - c.g;
        offset = Vec2(dx, dy);
      }
    }
  }
  // The same offset is applied at one third and two thirds of the width. The comparison holds only
  // while both sprites show the same picture, centred at those points.
  const Vec2 plain = Vec2(std::round(win().width / 3), std::round(win().height / 2)) + offset;
  const Vec2 grey = Vec2(std::round(win().width * 2 / 3), std::round(win().height / 2)) + offset;
  const Color4B red = _driver.readPixel(plain);
  const Color4B filtered = _driver.readPixel(grey);
  // Also guards the grey checks below: equal channels prove something only where the unfiltered
  // picture is strongly coloured.
  EXPECT_GT(red.r, red.g + 100) << "identity keeps the colour";
  EXPECT_NEAR(filtered.r, filtered.g, 2);
  EXPECT_NEAR(filtered.g, filtered.b, 2);

  // The greyed sprite is found by position, as the page node's second child. The cast is
  // unchecked, so reordering the page's children breaks this.
  auto* sprite = static_cast<FilterSprite*>(_gallery->getPageNode()->getChildren().at(1));
  sprite->setFilterMat(FilterSprite::identityMatrix());
  _driver.step();
  const Color4B back = _driver.readPixel(grey);
  EXPECT_EQ(back.r, red.r);
  EXPECT_EQ(back.g, red.g);
}

}  // namespace

namespace {

// Every page as a player would see it, in each of the seven languages.
class GalleryLanguageTest : public GalleryFixture, public ::testing::WithParamInterface<test_support::TestLanguage> {
 protected:
  // The locale is chosen and LocalString reset before the base SetUp creates the gallery, so the
  // first page is already built in the tested language.
  void SetUp() override
  {
    test_support::useLocale(GetParam().locale);
    LocalString::reset();
    GalleryFixture::SetUp();
  }
  // The string state is static and outlives the fixture; without this reset the last language
  // could carry over into the next test.
  void TearDown() override { LocalString::reset(); }

  // Constructed before SetUp runs and after the base fixture's driver, so it exists by the time
  // the strings are first asked for.
  AppDelegate _app;  // the language is the application's
};

TEST_P(GalleryLanguageTest, EveryPagePassesTheScreenCheck)
{
  const std::string code = GetParam().code;
  EXPECT_EQ(LocalString::getSuffixPath(), code);
  const char* names[WidgetGalleryScene::PAGE_COUNT] = {"tip",        "panel",  "wealth", "bill_hint",
                                                       "goods_card", "reward", "filter", "item_bar",
                                                       "battle",     "buffs",  "damage", "goods",
                                                       "hero_unlock", "competence", "cards", "card_picker",
                                                       "card_refine", "card_obtained", "codex", "cherubs",
                                                       "cherub_growth", "cherub_choice", "cherub_box", "pets"};
  for (int page = 0; page < WidgetGalleryScene::PAGE_COUNT; ++page) {
    EXPECT_EQ(WidgetGalleryScene::pageForName(names[page]), page);
    // Numbers given as text count from 1, so "1" is page 0 and the text of PAGE_COUNT is the last
    // page.
    EXPECT_EQ(WidgetGalleryScene::pageForName(std::to_string(page + 1)), page);
    _gallery->showPage(WidgetGalleryScene::Page(page));
    run(1.0f);
    saveShot(std::string("page_") + names[page] + "_" + code);
    // The dodge is the Latin word in every language; the experience mark is the language's own.
    cocos2d::testing::ScreenCheck::Expect expect;
    expect.foreignTexts = {"Miss"};
    expect.readability = true;
    // The card screens are shown at the gallery's page scale, between its title and its "Next".
    expect.smallLabels = {
        {"desLabel", "a card's attribute name at scale 0.6 of the text font and at most 90 wide"},
        {"frame/plate/name", "the card cell's name at scale 0.65, fitted into 130 x 30"},
        {"goldGain", "the refine's gold experience text at scale 0.55 of the text font"},
        {"diamondGain", "the refine's diamond experience text at scale 0.55 of the text font"},
        {"gainsCaption", "the refine's gains caption at scale 0.75, at most 120 wide"}};
    // Each entry pairs a label's node path with the reason it is accepted. The card name is in
    // both lists, since being small and being covered are separate findings.
    expect.coveredLabels = {
        {"cherubHead/level", "the head cell's level hangs from (-33, 33), under the battle mark at (29, 29) and "
                             "the check box centred on the cell"},
        {"frame/plate/name", "the card cell's name plate lies under the activation band of a casting card"}};
    // Faults are gathered into one message per page, so a failing page reports them all and the
    // loop still reaches the later pages.
    std::string faults;
    for (const std::string& fault : _driver.checkScreen(expect)) {
      faults += "\n  " + fault;
    }
    EXPECT_TRUE(faults.empty()) << names[page] << ":" << faults;
  }
  // Just outside the range on both sides, then a name in the wrong case and a number with a
  // trailing letter: matching is exact, and -1 means no page.
  for (const std::string& wrong : {std::string("0"), std::to_string(WidgetGalleryScene::PAGE_COUNT + 1), std::string(),
                                  std::string("Tip"), std::string("1x")}) {
    EXPECT_EQ(WidgetGalleryScene::pageForName(wrong), -1) << wrong;
  }
}

// The item bar folded out with an entry selected: its name and description read clear of the entries.
TEST_P(GalleryLanguageTest, TheFoldedOutItemBarShowsTheSelectedEntrysTexts)
{
  _gallery->showPage(WidgetGalleryScene::ITEM_BAR);
  auto* bar = dynamic_cast<GameItemLayer*>(_gallery->getPageNode());
  ASSERT_NE(bar, nullptr);
  run(0.5f);
  bar->clickFold();
  // Gives the fold half a second, 30 frames, to open before an entry is selected.
  run(0.5f);
  ASSERT_EQ(bar->getListEntries().size(), 9u);
  ItemGame* potion = bar->getListEntries().at(0);
  bar->clickItemGame(potion);
  run(0.2f);
  EXPECT_EQ(bar->getNameLabel()->getString(), LocalString::getLocalString("621001"));
  EXPECT_EQ(bar->getDescriptionLabel()->getString(), LocalString::getLocalString("621501"));
  saveShot(std::string("page_item_bar_open_") + GetParam().code);
  std::string faults;
  // No exceptions are passed here, unlike in the page check, so small, covered or foreign texts
  // get no special allowance.
  for (const std::string& fault : _driver.checkScreen()) faults += "\n  " + fault;
  EXPECT_TRUE(faults.empty()) << faults;
}

// Each TEST_P above runs once for every entry of the table, so a language added there is covered
// without changes here.
INSTANTIATE_TEST_SUITE_P(Languages, GalleryLanguageTest, ::testing::ValuesIn(test_support::kAllLanguages));

}  // namespace

#include "battle/BattleLayer.h"
#include "battle/BuffLayer.h"

namespace {

// The battle page read back: the sample monster's banner, health, panel, bars and buff icons.
TEST_F(GalleryFixture, BattlePageShowsTheSampleFight)
{
  _gallery->showPage(WidgetGalleryScene::BATTLE);
  run(0.2f);
  BattleLayer* view = BattleLayer::current();
  ASSERT_NE(view, nullptr);
  // Ties the static current view to this page, so the values read below are not those of some
  // other battle.
  EXPECT_EQ(view->getParent(), _gallery->getPageNode());
  EXPECT_EQ(view->getNameLabel()->getString(), LocalString::getLocalString("740153"));
  EXPECT_EQ(view->getHpLabel()->getString(), "640/1000");
  EXPECT_EQ(view->getSkillSlots().size(), 3);
  EXPECT_EQ(view->getPetSkillSlots().size(), 3);
  EXPECT_EQ(view->getBeanIcons().size(), 5);
  EXPECT_EQ(view->getElementAttackRow()->getChildrenCount(), 4);
  EXPECT_EQ(view->getBuffBar()->shownCount(), 2u);
  // The sample hero's 20 mana pays every sample skill; two beans pay pet skills 1 and 2 only.
  for (Sprite* slot : view->getSkillSlots()) EXPECT_EQ(slot->getTag(), -1);
  // An affordable slot keeps the node's default tag of -1, while one that cannot be paid carries
  // disabledTag. Index 2 is pet skill 3, beyond the two beans.
  EXPECT_EQ(view->getPetSkillSlots().at(2)->getTag(), view->disabledTag());
  // Leaving the page ends the view and the sample hero with it.
  _gallery->showPage(WidgetGalleryScene::DAMAGE);
  // From here on the old view pointer must not be used; only the static accessor is asked.
  run(0.1f);
  EXPECT_EQ(BattleLayer::current(), nullptr);
}

}  // namespace
