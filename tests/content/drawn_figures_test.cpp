// The hero home's furniture and record player, its dock's boat, the tavern's record player and the card book's open book and flourish, loaded and
// drawn the way their screens draw them: each is a figure the room shows around (clear at two
// corners or more of its rectangle at the least), shaded in many colours, never a box of tiles
// filling its rectangle with or without a word on it.
#include "cocos2d/scene/Scene.h"
#include "cocos2d/sprite/Sprite.h"
#include "cocos2d/sprite/SpriteFrameCache.h"
#include "cocos2d/spine/spine-cocos2dx.h"
#include "cocos2d/testing/TestDriver.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <utility>

namespace {

constexpr float kFigureScreen = 480.0f;
constexpr float kFigureCentre = kFigureScreen / 2;

struct FigurePicture {
  const char* file;   // the skeleton (a slot of it) or the sheet (a frame of it)
  const char* name;   // the slot, or the frame
  const char* bone;   // the slot's bone; none for a frame
  int width, height;  // the picture's rectangle
};

const FigurePicture kFigurePictures[] = {
    {"home", "door", "door", 110, 170},
    {"home", "banzi", "indoor-level0-banzi", 300, 110},
    {"home", "shafa", "sofa", 170, 80},
    {"home", "zhuangbeitai", "indoor-level0-zhuangbeitai", 300, 40},
    {"home", "shuzuo", "table", 120, 80},
    {"home", "chaung", "bed", 180, 90},
    {"ecord_player", "body", "body", 80, 110},
    {"pub_ecord_player", "body", "body", 88, 128},
    {"mostercard_bookopen", "book", "root", 260, 180},
    {"home_global_ui", "ui_outer_build_boat.png", nullptr, 160, 120},
    {"card_ui", "ui_card_decoration.png", nullptr, 160, 40},
    {"role_npc_ghostisland_boat", "body", "body", 280, 128},
    {"home_global_ui", "ui_outer_build_house01.png", nullptr, 160, 160},
};

// The home skeleton's slots besides the furniture: the room behind it and the level's extras.
const char* const kHomeSlots[] = {"back", "lower_room", "upper_room", "ceiling", "door", "banzi", "shafa",
                                   "zhuangbeitai", "shuzuo", "chaung", "rat", "bag"};

bool clearPixel(const cocos2d::Color4B& c) { return c.r == 0 && c.g == 0 && c.b == 0; }

}  // namespace



TEST(DrawnFigures, HomeFurnitureDockBoatAndCardBookAreFiguresNotBoards)
{
  cocos2d::testing::TestDriver driver(cocos2d::Size(kFigureScreen, kFigureScreen), cocos2d::Size(kFigureScreen, kFigureScreen));
  for (const FigurePicture& picture : kFigurePictures) {
    const std::string label = std::string(picture.file) + " " + picture.name;
    cocos2d::Scene* scene = cocos2d::Scene::create();
    if (picture.bone) {
      auto* skeleton = spine::SkeletonAnimation::createWithFile(std::string(picture.file) + ".json",
                                                                std::string(picture.file) + ".atlas", 1.0f);
      ASSERT_NE(skeleton, nullptr) << label;
      skeleton->setToSetupPose();
      for (const char* slot : kHomeSlots) {
        if (slot != std::string(picture.name)) skeleton->setAttachment(slot, "");
      }
      scene->addChild(skeleton);
      driver.runWithScene(scene);
      driver.step(1);
      const spine::spBone* bone = skeleton->findBone(picture.bone);
      ASSERT_NE(bone, nullptr) << label;
      skeleton->setPosition(cocos2d::Vec2(kFigureCentre - bone->worldX, kFigureCentre - bone->worldY));
    } else {
      cocos2d::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(std::string(picture.file) + ".plist");
      cocos2d::Sprite* sprite = cocos2d::Sprite::createWithSpriteFrameName(picture.name);
      ASSERT_NE(sprite, nullptr) << label;
      ASSERT_EQ(sprite->getContentSize().width, static_cast<float>(picture.width)) << label;
      ASSERT_EQ(sprite->getContentSize().height, static_cast<float>(picture.height)) << label;
      sprite->setPosition(kFigureCentre, kFigureCentre);
      scene->addChild(sprite);
      driver.runWithScene(scene);
    }
    driver.step(1);
    const float left = kFigureCentre - picture.width / 2.0f + 0.5f, bottom = kFigureCentre - picture.height / 2.0f + 0.5f;
    auto at = [&](int x, int y) { return driver.readPixel(cocos2d::Vec2(left + static_cast<float>(x), bottom + static_cast<float>(y))); };
    int drawn = 0;
    std::set<std::tuple<int, int, int>> shades;
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        const cocos2d::Color4B c = at(x, y);
        if (clearPixel(c)) continue;
        ++drawn;
        shades.insert({c.r / 12, c.g / 12, c.b / 12});
      }
    }
    const int area = picture.width * picture.height;
    EXPECT_GT(drawn * 100, area * 15) << label << ": the figure fills too little of its rectangle";
    EXPECT_LT(drawn * 100, area * 95) << label << ": a box filling its rectangle";
    int clearCorners = 0;
    for (const auto& [cx, cy] : {std::pair{0, 0}, std::pair{picture.width - 2, 0}, std::pair{0, picture.height - 2},
                                 std::pair{picture.width - 2, picture.height - 2}}) {
      clearCorners += clearPixel(at(cx, cy)) && clearPixel(at(cx + 1, cy)) && clearPixel(at(cx, cy + 1)) && clearPixel(at(cx + 1, cy + 1));
    }
    EXPECT_GE(clearCorners, 2) << label << ": the room does not show around it";
    EXPECT_GE(shades.size(), 20u) << label << ": flat";
  }
}

// The room and its furniture do not rock: half-way through the room's, the furniture's and the
// dark overlay's animations, as the home plays them, every bone stands as set up.
TEST(DrawnFigures, TheHomeRoomStandsStillThroughItsAnimations)
{
  cocos2d::testing::TestDriver driver(cocos2d::Size(kFigureScreen, kFigureScreen), cocos2d::Size(kFigureScreen, kFigureScreen));
  auto* room = spine::SkeletonAnimation::createWithFile("home.json", "home.atlas", 1.0f);
  ASSERT_NE(room, nullptr);
  room->setAnimation(0, "default_level2_2", true);
  room->setAnimation(40, "default_level1_shafa1", true);
  room->setAnimation(41, "default_level1_shuzuo1", true);
  room->setAnimation(42, "default_level1_chaung1", true);
  room->setAnimation(30, "default_black", true);
  room->update(1.0f);  // half of the two-second clips
  for (const char* bone : {"lower_room", "upper_room", "ceiling", "door", "indoor-level0-banzi", "sofa",
                           "indoor-level0-zhuangbeitai", "table", "bed", "ecord_player"}) {
    const spine::spBone* b = room->findBone(bone);
    ASSERT_NE(b, nullptr) << bone;
    EXPECT_NEAR(b->worldRotation, 0.0f, 0.01f) << bone << " leans";
  }
  // The record player the home stands on its lower floor.
  auto* player = spine::SkeletonAnimation::createWithFile("ecord_player.json", "ecord_player.atlas", 1.0f);
  ASSERT_NE(player, nullptr);
  player->setAnimation(0, "idle", true);
  player->update(0.5f);
  EXPECT_NEAR(player->findBone("body")->worldRotation, 0.0f, 0.01f) << "the record player leans";
}

// A full lamp's prize tells itself from a filling one's: half-way through "getable" the holder
// stands higher than half-way through "idle", with a glow shown behind it that "idle" hides.
TEST(DrawnFigures, AFullLampsPrizeGlowsAndHops)
{
  cocos2d::testing::TestDriver driver(cocos2d::Size(kFigureScreen, kFigureScreen), cocos2d::Size(kFigureScreen, kFigureScreen));
  auto* item = spine::SkeletonAnimation::createWithFile("fx_dailybonus_item.json", "fx_dailybonus_light.atlas", 1.0f);
  ASSERT_NE(item, nullptr);
  const auto pose = [item](const char* clip) {
    item->setAnimation(0, clip, true);
    item->update(0.5f);  // half of the one-second clips
    const spine::spSlot* glow = item->findSlot("glow");
    const std::string shown = glow && glow->attachment ? glow->attachment->name : std::string();
    const spine::spBone* holder = item->findBone("holder");
    return std::make_pair(holder ? holder->worldY : 0.0f, shown);
  };
  const auto [idleY, idleGlow] = pose("idle");
  const auto [getableY, getableGlow] = pose("getable");
  EXPECT_EQ(idleGlow, "") << "a filling lamp's prize glows";
  EXPECT_FALSE(getableGlow.empty()) << "a full lamp's prize shows no glow";
  EXPECT_GT(getableY, idleY + 4.0f) << "a full lamp's prize does not hop";
}
