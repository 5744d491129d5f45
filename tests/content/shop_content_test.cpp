// The shops' content: their texts, frames and chest skeleton, and stock tables whose goods exist
// and whose camp zones can always give what a draw takes.
#include "../support/FreshGameTables.h"

#include "items/EquipmentManager.h"
#include "shop/ShopIds.h"

#include "cocos2d.h"
#include "cocos2d/spine/SkeletonAnimation.h"
#include "cocos2d/testing/TestDriver.h"

#include <gtest/gtest.h>

// Holds the shops' data against the code that uses it: text ids against the language tables, stock
// entries against the equipment factory, camp zones against the draw's counts, and picture names
// against the frame cache. The fixture opens the tables anew before each test, so a test can run
// alone or in any order. Tables are read as nested value maps whose layout differs from shop to
// shop, so each loop unpacks its table in its own way. Most checks go on after a failure, so that
// one run names all the gaps it meets.
USING_NS_CC;

namespace {

class ShopContent : public ::testing::Test {
 protected:
  void SetUp() override { openFreshGameTables(); }
  static ValueMap table(const std::string& file) { return FileUtils::getInstance()->getValueMapFromFile(file); }
  // Asks the factory itself, so an id passes only if goods come back for it, not because some
  // table mentions it.
  static bool makesGoods(int goodsId) { return EquipmentManager::getInstance()->createGoodsData(1, goodsId, true, false) != nullptr; }
  // As a member it is constructed before SetUp opens the tables and lives until the test body has
  // ended.
  cocos2d::testing::TestDriver driver;
};

TEST_F(ShopContent, EveryShopTextHasEnglishAndChinese)
{
  // The loop goes by this list, not by the table: a new shop text is checked only once its id is
  // added here.
  const int ids[] = {shop::kTextDungeonTitle, shop::kTextPotionTitle, shop::kTextCampTitle, shop::kTextDreamTitle,
                     shop::kTextGhostTitle, shop::kTextEmptyStock, shop::kTextFreeRefresh, shop::kTextRefreshDue,
                     shop::kTextSellAllQuestion, shop::kTextBagFull, shop::kTextNoDiamonds, shop::kTextNoGold,
                     shop::kTextNoDreamCrystals, shop::kTextNoSoulFire, shop::kTextRefreshQuestion, shop::kTextTimeServerDown,
                     shop::kTextResetSkillsQuestion, shop::kTextResetRunesQuestion, shop::kTextSaveFailed,
                     shop::kTextRefreshesLeft, shop::kTextNoRefreshesLeft, shop::kTextPotionUseless,
                     shop::kTextPurchasesUnavailable, shop::kTextRunesRefunded,
                     260018, 260019, 521181, 521092, 521208};
  for (const char* file : {"ResourcesEN/LocalString_en.plist", "ResourcesCN/LocalString_zh.plist"}) {
    const ValueMap texts = table(file);
    for (int id : ids) {
      const auto found = texts.find(std::to_string(id));
      // A missing entry and an entry with an empty text fail alike, and the message gives the file
      // and the id.
      EXPECT_TRUE(found != texts.end() && !found->second.asString().empty()) << file << " " << id;
    }
  }
}

TEST_F(ShopContent, EveryStockTableNamesGoodsThatExist)
{
  // Keyed by shopkeeper, then by entry; the goods id is a field of the entry. An entry without
  // itemId makes at() throw, which fails the test.
  for (const auto& [keeper, entries] : table("shopinvorn.plist")) {
    for (const auto& [key, entry] : entries.asValueMap()) {
      const int goodsId = entry.asValueMap().at("itemId").asInt();
      // This one id may stand in the table without goods behind it.
      if (goodsId != shop::kSkippedDungeonGoods) {
        EXPECT_TRUE(makesGoods(goodsId)) << keeper << "/" << goodsId;
      }
    }
  }
  for (const char* file : {"pointShop_dl.plist", "explorerSupply.plist"}) {
    for (const auto& [stage, goods] : table(file)) {
      // The two tables have different shapes: here the ids are values inside each stage's Item
      // map, while in the other file they are the keys and the values are prices.
      if (std::string(file) == "explorerSupply.plist") {
        for (const auto& [key, id] : goods.asValueMap().at("Item").asValueMap()) {
          // Finding the prefix at position 0 means the key starts with it: itemID1 is taken as
          // goods, any key that starts otherwise is passed over.
          if (key.rfind("itemID", 0) == 0) {
            EXPECT_TRUE(makesGoods(id.asInt())) << file << " " << stage;
          }
        }
        continue;
      }
      for (const auto& [goodsId, price] : goods.asValueMap()) EXPECT_TRUE(makesGoods(std::stoi(goodsId))) << file << " " << goodsId;
    }
  }
  for (const auto& [goodsId, cost] : table("ghostShop.plist")) EXPECT_TRUE(makesGoods(std::stoi(goodsId))) << goodsId;
}

TEST_F(ShopContent, EveryCampBucketCanGiveThreeTwoAndTwoGoods)
{
  for (int difficulty = 1; difficulty <= 4; ++difficulty) {
    const ValueMap buckets = table("secretshop_" + std::to_string(difficulty) + ".plist");
    // An empty table would give the loop below nothing to check and pass unnoticed.
    ASSERT_FALSE(buckets.empty()) << difficulty;
    for (const auto& [bucket, goods] : buckets) {
      // Indexed by the zone number itself, so element 0 stays unused; kCampZoneCounts starts at
      // zero, hence the zone - 1 below.
      int zones[4] = {0, 0, 0, 0};
      for (const auto& [goodsId, entry] : goods.asValueMap()) {
        EXPECT_TRUE(makesGoods(std::stoi(goodsId))) << goodsId;
        const int zone = entry.asValueMap().at("zone").asInt();
        // Goods of another zone must still exist but fill no place in the draw.
        if (zone >= 1 && zone <= 3) ++zones[zone];
      }
      for (int zone = 1; zone <= 3; ++zone) {
        // A bucket may hold more goods than a draw takes from the zone, but not fewer.
        EXPECT_GE(zones[zone], shop::kCampZoneCounts[zone - 1]) << difficulty << "/" << bucket << " zone " << zone;
      }
    }
  }
}

TEST_F(ShopContent, TheShopFramesAndTheChestAreThere)
{
  auto* frames = SpriteFrameCache::getInstance();
  // The sheets go in first, because the lookup by name below sees only frames already in the
  // cache.
  for (const char* sheet : {"ui_function_vornshop.plist", "ui_camp_shop.plist", "ui_camp_shop_btn.plist", "ui_fund.plist", "ui_tips.plist"}) {
    frames->addSpriteFramesWithFile(sheet);
  }
  for (const char* frame : {"ui_vornshop_banner.png", "ui_vornshop_banner_cover.png", "ui_vornshop_arrow.png",
                            "ui_vornshop_banner_blackcover.png", "ui_vornshop_btn_refresh.png", "ui_btn_equipment_multisell.png",
                            "ui_btn_equipment_multisellenable.png", "ui_btn_equipment_sellrubbishl.png", "ui_shop_banner_potion.png",
                            "ui_shop_btn_drink.png", "ui_shop_btn_drink_disable.png", "ui_shop_icon_consumed.png",
                            "ui_shop_btn_free.png", "ui_shop_banner_sale.png", "ui_fund_bg.png", "ui_fund_figure.png",
                            "ui_fund_details.png", "ui_fund_btn.png", "ui_fund_article.png", "ui_fund_up.png",
                            "ui_tips_slide_line.png", "ui_tips_slide_block.png", "ui_tips_slide_info.png"}) {
    EXPECT_NE(frames->getSpriteFrameByName(frame), nullptr) << frame;
  }
  auto* chest = spine::SkeletonAnimation::createWithFile("effect_baoxiang_buji.json", "effect_baoxiang_buji.atlas", 1.0f);
  // The animation checks call through this pointer, so the test has to stop here when it is null.
  ASSERT_NE(chest, nullptr);
  for (const char* animation : {"begin", "idle", "trigger", "end"}) EXPECT_NE(chest->findAnimation(animation), nullptr) << animation;
}

}  // namespace
