#include "SpineTestSupport.h"

#include "cocos2d/render/Texture2D.h"
#include "cocos2d/testing/LogGuard.h"

using namespace spine;

namespace {

const char* const kJson = "fighter.json";
const char* const kAtlas = "fighter.atlas";

// Nodes of one GL context share one read while the texture cache serves its page; a new context
// drops the textures, so the next get reads the files again and its nodes draw with the new page.
TEST(SkeletonDataCacheTest, ReadsOncePerContextAndAgainAfterANewOne)
{
  spSkeletonData* earlier = nullptr;
  for (int context = 0; context < 2; ++context) {
    SCOPED_TRACE(context);
    cocos2d::testing::TestDriver driver(cocos2d::Size(200, 200), cocos2d::Size(200, 200));
    spine_test::placeFighterFiles();
    const int before = SkeletonDataCache::reads(kJson, kAtlas);
    spSkeletonData* data = SkeletonDataCache::get(kJson, kAtlas);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(SkeletonDataCache::get(kJson, kAtlas), data);
    EXPECT_EQ(SkeletonDataCache::reads(kJson, kAtlas), before + 1);
    if (context > 0) {
      EXPECT_NE(data, earlier) << "the earlier context's page is not drawn from";
    }
    earlier = data;

    // Its body draws with the page this context's texture cache serves.
    const spAttachment* body = spSkin_getAttachment(data->defaultSkin, spSkeletonData_findSlotIndex(data, "body"), "body");
    ASSERT_NE(body, nullptr);
    const spAtlasRegion* region = static_cast<const spRegionAttachment*>(body)->region;
    ASSERT_NE(region, nullptr);
    const cocos2d::Texture2D* served =
        cocos2d::Director::getInstance()->getTextureCache()->getTextureForKey(spine_test::dataDir() + "fighter.png");
    ASSERT_NE(served, nullptr);
    EXPECT_EQ(region->page->rendererObject, served);
  }
}

// A missing file gives no data, and the failure is kept: the files are not looked for again.
TEST(SkeletonDataCacheTest, AMissingFileIsNullAndNotReadAgain)
{
  cocos2d::testing::TestDriver driver(cocos2d::Size(200, 200), cocos2d::Size(200, 200));
  spine_test::placeFighterFiles();
  const cocos2d::testing::LogAllowance missing("absent.json");
  EXPECT_EQ(SkeletonDataCache::get("absent.json", kAtlas), nullptr);
  EXPECT_EQ(SkeletonDataCache::get("absent.json", kAtlas), nullptr);
  EXPECT_EQ(SkeletonDataCache::reads("absent.json", kAtlas), 1);
  // Another scale is another entry.
  spSkeletonData* once = SkeletonDataCache::get(kJson, kAtlas);
  spSkeletonData* twice = SkeletonDataCache::get(kJson, kAtlas, 2);
  ASSERT_TRUE(once && twice);
  EXPECT_NE(once, twice);
  EXPECT_FLOAT_EQ(spSkeletonData_findBone(twice, "body")->y, 2 * spSkeletonData_findBone(once, "body")->y);
}

}  // namespace
