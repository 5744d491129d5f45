/*
 * Parses atlas text, from a fixture file or from inline strings, and checks the pages, regions and
 * texture coordinates that come out. The tests go through parse(), whose result owns the whole
 * atlas, so page and region pointers taken from it hold only while that local is alive. Texture
 * coordinates are pixel positions divided by the page size.
 */
#include "SpineTestSupport.h"

using namespace spine;

namespace {

struct AtlasDeleter {
  void operator()(spAtlas* atlas) const { spAtlas_dispose(atlas); }
};
using AtlasPtr = std::unique_ptr<spAtlas, AtlasDeleter>;

// The directory is passed without a slash, yet the atlas is expected to report "pages/". On
// malformed text the result is null, with the reason in error if one was given.
AtlasPtr parse(const std::string& text, std::string* error = nullptr)
{
  return AtlasPtr(spAtlas_parse(text, "pages", error));
}

}  // namespace

TEST(AtlasTest, ReadsPagesRegionsAndTheirTextureCoordinates)
{
  const AtlasPtr atlas = parse(spine_test::readFixture("fighter.atlas"));
  ASSERT_NE(atlas, nullptr);
  ASSERT_EQ(atlas->pages.size(), 1u);
  const spAtlasPage* page = atlas->pages[0].get();
  EXPECT_EQ(page->name, "fighter.png");
  EXPECT_EQ(atlas->dir, "pages/");
  EXPECT_EQ(page->width, 64);
  EXPECT_EQ(page->height, 64);
  EXPECT_EQ(atlas->regions.size(), 4u);

  const spAtlasRegion* body = spAtlas_findRegion(atlas.get(), "body");
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->page, page);
  EXPECT_FLOAT_EQ(body->u2, 0.5f);
  EXPECT_FLOAT_EQ(body->v2, 0.5f);

  // Without orig the untrimmed size is the size.
  const spAtlasRegion* arm = spAtlas_findRegion(atlas.get(), "arm");
  ASSERT_NE(arm, nullptr);
  EXPECT_EQ(arm->originalWidth, 16);
  EXPECT_EQ(arm->originalHeight, 16);
  EXPECT_EQ(arm->index, -1);

  // A rotated region covers height x width pixels of the page.
  const spAtlasRegion* sword = spAtlas_findRegion(atlas.get(), "sword");
  ASSERT_NE(sword, nullptr);
  EXPECT_TRUE(sword->rotate);
  EXPECT_EQ(sword->width, 32);
  EXPECT_EQ(sword->height, 16);
  EXPECT_EQ(sword->originalWidth, 40);
  EXPECT_EQ(sword->offsetX, 4);
  EXPECT_EQ(sword->offsetY, 2);
  EXPECT_EQ(sword->index, 3);
  // On the 64 x 64 page the stored region is 16 wide and 32 high: u runs from 0 to 16/64 and v
  // from 32/64 to 64/64.
  EXPECT_FLOAT_EQ(sword->u, 0.0f);
  EXPECT_FLOAT_EQ(sword->v, 0.5f);
  EXPECT_FLOAT_EQ(sword->u2, 0.25f);
  EXPECT_FLOAT_EQ(sword->v2, 1.0f);

  EXPECT_EQ(spAtlas_findRegion(atlas.get(), "missing"), nullptr);
}

TEST(AtlasTest, EachBlankLineStartsANewPage)
{
  const AtlasPtr atlas = parse("a.png\nsize: 8,8\nfirst\n  xy: 0, 0\n  size: 8, 8\n\n\nb.png\nsize: 16, 16\n"
                               "repeat: xy\nsecond\n  xy: 8, 8\n  size: 8, 8\n");
  ASSERT_NE(atlas, nullptr);
  ASSERT_EQ(atlas->pages.size(), 2u);
  const spAtlasRegion* second = spAtlas_findRegion(atlas.get(), "second");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->page->name, "b.png");
  EXPECT_EQ(second->page->uWrap, "Repeat");
  // The region starts at 8 on a 16-pixel page, so u is 8/16; it ends at 8 + 8, so v2 is 16/16.
  EXPECT_FLOAT_EQ(second->u, 0.5f);
  EXPECT_FLOAT_EQ(second->v2, 1.0f);
  EXPECT_EQ(spAtlas_findRegion(atlas.get(), "first")->page->name, "a.png");
}

TEST(AtlasTest, MalformedNumbersAreRejectedWithTheLine)
{
  // In order: a missing second number, a letter, a negative size, trailing text after a digit, and
  // a value too large for a 32-bit int.
  const char* cases[] = {
      "p.png\nsize: 8\n",
      "p.png\nsize: 8,8\nr\n  xy: a, 1\n",
      "p.png\nsize: 8,8\nr\n  size: -1, 4\n",
      "p.png\nsize: 8,8\nr\n  xy: 1, 2x\n",
      "p.png\nsize: 8,8\nr\n  xy: 99999999999, 2\n",
  };
  for (const char* text : cases) {
    std::string error;
    EXPECT_EQ(parse(text, &error), nullptr) << text;
    EXPECT_NE(error.find("line "), std::string::npos) << text;
  }
}
