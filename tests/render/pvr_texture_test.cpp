// PVR textures (container versions 2 and 3) in their CCZ wrapper, each pixel format read back.
#include "RenderTestSupport.h"

#include "cocos2d/render/Image.h"
#include "cocos2d/render/PvrDecoder.h"
#include "cocos2d/render/Texture2D.h"
#include "cocos2d/render/TextureCache.h"
#include "cocos2d/scene/Scene.h"
#include "cocos2d/sprite/Sprite.h"

#include <zlib.h>

#include <array>
#include <fstream>

using namespace cocos2d;
using render_test::LogCapture;

namespace {

using Bytes = std::vector<unsigned char>;

void put32(Bytes& out, uint32_t v)
{
  for (int i = 0; i < 4; ++i) {
    out.push_back(static_cast<unsigned char>(v >> (8 * i)));
  }
}

// Version 3: tag, flags, pixel format (channel names, then bit counts), colour space, channel
// type, height, width, depth, surfaces, faces, mipmaps, metadata size; metadata; pixels.
Bytes pvr3(const std::string& channels, std::array<unsigned char, 4> bits, uint32_t flags, uint32_t width,
           uint32_t height, const Bytes& pixels, const Bytes& metadata = {})
{
  Bytes out = {'P', 'V', 'R', 3};
  put32(out, flags);
  for (size_t i = 0; i < 4; ++i) {
    out.push_back(i < channels.size() ? static_cast<unsigned char>(channels[i]) : 0);
  }
  out.insert(out.end(), bits.begin(), bits.end());
  for (uint32_t v : {0u, 0u, height, width, 1u, 1u, 1u, 1u, uint32_t(metadata.size())}) {
    put32(out, v);
  }
  out.insert(out.end(), metadata.begin(), metadata.end());
  out.insert(out.end(), pixels.begin(), pixels.end());
  return out;
}

// Version 2: header length 52, height, width, mipmaps, flags (pixel type in the low byte), data
// length, bits per pixel, four channel masks, "PVR!", surfaces.
Bytes pvr2(uint32_t type, uint32_t bitsPerPixel, uint32_t width, uint32_t height, const Bytes& pixels)
{
  Bytes out;
  for (uint32_t v : {52u, height, width, 0u, type | 0x8000u, uint32_t(pixels.size()), bitsPerPixel, 0u, 0u, 0u, 0u}) {
    put32(out, v);
  }
  out.insert(out.end(), {'P', 'V', 'R', '!'});
  put32(out, 1);
  out.insert(out.end(), pixels.begin(), pixels.end());
  return out;
}

// "CCZ!", zlib (0) and version 2 as big-endian 16-bit words, a reserved word, the big-endian
// inflated length, then the zlib stream.
Bytes ccz(const Bytes& body)
{
  uLongf length = compressBound(body.size());
  Bytes packed(length);
  compress(packed.data(), &length, body.data(), body.size());
  packed.resize(length);
  const auto size = static_cast<uint32_t>(body.size());
  const unsigned char header[16] = {'C', 'C', 'Z', '!', 0, 0, 0, 2, 0, 0, 0, 0, static_cast<unsigned char>(size >> 24),
                                    static_cast<unsigned char>(size >> 16), static_cast<unsigned char>(size >> 8),
                                    static_cast<unsigned char>(size)};
  Bytes out(sizeof(header) + packed.size());
  std::copy(std::begin(header), std::end(header), out.begin());
  std::copy(packed.begin(), packed.end(), out.begin() + sizeof(header));
  return out;
}

std::string writeFile(const std::string& name, const Bytes& bytes)
{
  const std::string path = render_test::dataDir() + name;
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return path;
}

struct FormatCase {
  const char* name;
  Bytes file;
  int components;  // 4: premultiplied RGBA, 3: RGB
  Bytes expected;  // two pixels
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

// Two pixels each: a full red, then a second colour whose expansion to 8 bits is worked out per
// format (value * 255 / max, rounded), premultiplied by its alpha unless the file says it is.
std::vector<FormatCase> formatCases()
{
  return {
      {"Rgba8888", pvr3("rgba", {8, 8, 8, 8}, 0, 2, 1, {255, 0, 0, 255, 0, 255, 0, 128}), 4,
       {255, 0, 0, 255, 0, 128, 0, 128}},
      {"Rgba8888Premultiplied", pvr3("rgba", {8, 8, 8, 8}, 2, 2, 1, {255, 0, 0, 255, 0, 100, 0, 128}), 4,
       {255, 0, 0, 255, 0, 100, 0, 128}},
      // 0xF00F: r 15, a 15. 0x0F08: g 15, a 8 -> 136, so g 255 * 136 / 255.
      {"Rgba4444", pvr3("rgba", {4, 4, 4, 4}, 0, 2, 1, {0x0F, 0xF0, 0x08, 0x0F}), 4, {255, 0, 0, 255, 0, 136, 0, 136}},
      // 0xF801: r 31, a 1. 0x0021: b 16 -> 132, a 1.
      {"Rgba5551", pvr3("rgba", {5, 5, 5, 1}, 0, 2, 1, {0x01, 0xF8, 0x21, 0x00}), 4, {255, 0, 0, 255, 0, 0, 132, 255}},
      // 0xF800: r 31. 0x0400: g 32 of 63 -> 130.
      {"Rgb565", pvr3("rgb", {5, 6, 5, 0}, 0, 2, 1, {0x00, 0xF8, 0x00, 0x04}), 3, {255, 0, 0, 0, 130, 0}},
      {"A8", pvr3("a", {8, 0, 0, 0}, 0, 2, 1, {255, 64}), 4, {0, 0, 0, 255, 0, 0, 0, 64}},
      {"V2Rgba8888", pvr2(0x12, 32, 2, 1, {255, 0, 0, 255, 0, 255, 0, 128}), 4, {255, 0, 0, 255, 0, 128, 0, 128}},
      {"V2Rgba4444", pvr2(0x10, 16, 2, 1, {0x0F, 0xF0, 0x08, 0x0F}), 4, {255, 0, 0, 255, 0, 136, 0, 136}},
      {"V2Rgba5551", pvr2(0x11, 16, 2, 1, {0x01, 0xF8, 0x21, 0x00}), 4, {255, 0, 0, 255, 0, 0, 132, 255}},
      {"V2Rgb565", pvr2(0x13, 16, 2, 1, {0x00, 0xF8, 0x00, 0x04}), 3, {255, 0, 0, 0, 130, 0}},
      {"V2A8", pvr2(0x1B, 8, 2, 1, {255, 64}), 4, {0, 0, 0, 255, 0, 0, 0, 64}},
      {"V2Bgra8888", pvr2(0x1A, 32, 2, 1, {0, 0, 255, 255, 255, 0, 0, 255}), 4, {255, 0, 0, 255, 0, 0, 255, 255}},
  };
}

class PvrFormat : public ::testing::TestWithParam<FormatCase> {};

}  // namespace

TEST_P(PvrFormat, ReadsBackFromACczFile)
{
  const FormatCase& c = GetParam();
  const std::string path = writeFile(std::string("pvr_") + c.name + ".pvr.ccz", ccz(c.file));
  auto* image = new Image();
  const bool loaded = image->initWithImageFile(path);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(image->getFileType(), Image::Format::PVR);
  EXPECT_EQ(image->getWidth(), 2);
  EXPECT_EQ(image->getHeight(), 1);
  EXPECT_EQ(image->hasAlpha(), c.components == 4);
  const Bytes data(image->getData(), image->getData() + image->getDataLen());
  EXPECT_EQ(data, c.expected);
  image->release();
}

INSTANTIATE_TEST_SUITE_P(Table, PvrFormat, ::testing::ValuesIn(formatCases()),
                         [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

TEST(PvrTexture, TheCacheLoadsThePvrWhenNoPngLiesBesideIt)
{
  FileUtils::getInstance()->addSearchPath(render_test::dataDir(), true);
  TextureCache cache;
  const Bytes pixels(size_t(4) * 3 * 2, 0xFF);
  writeFile("only_pvr.pvr.ccz", ccz(pvr3("rgba", {4, 4, 4, 4}, 0, 4, 3, pixels)));
  Texture2D* texture = cache.addImage("only_pvr.pvr.ccz");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->getContentSize(), Size(4, 3));

  // Both present: the png (5 x 5 here) still wins.
  writeFile("both.pvr.ccz", ccz(pvr3("rgba", {4, 4, 4, 4}, 0, 4, 3, pixels)));
  render_test::writeSolidPng("both.png", 5, 5, Color4B::WHITE);
  Texture2D* both = cache.addImage("both.pvr.ccz");
  ASSERT_NE(both, nullptr);
  EXPECT_EQ(both->getContentSize(), Size(5, 5));
}

TEST(PvrTexture, UnreadableFilesAreRefusedWithTheReason)
{
  const Bytes four(8, 0);
  Bytes compressedV3 = pvr3("", {0, 0, 0, 0}, 0, 2, 2, four);
  compressedV3[8] = 6;  // ETC1
  Bytes metadataPastEnd = pvr3("rgba", {8, 8, 8, 8}, 0, 1, 1, {1, 2, 3, 4});
  metadataPastEnd[48] = 200;
  const struct {
    const char* name;
    Bytes file;
    const char* reason;
  } cases[] = {
      {"Pvrtc", pvr2(0x19, 4, 4, 4, four), "compressed PVRTC"},
      {"Etc", compressedV3, "compressed PVR pixel format 6"},
      {"CutPixels", pvr3("rgba", {8, 8, 8, 8}, 0, 4, 4, four), "cut short"},
      {"MetadataPastEnd", metadataPastEnd, "metadata runs past the end"},
      {"HugeSide", pvr3("a", {8, 0, 0, 0}, 0, 1u << 20, 1, four), "past the limit"},
      {"OddLayout", pvr3("rgba", {3, 3, 3, 3}, 0, 2, 1, four), "channel layout"},
  };
  for (const auto& c : cases) {
    const Bytes& file = c.file;
    PvrDecoder::Pixels pixels;
    std::string error;
    EXPECT_FALSE(PvrDecoder::decode(file.data(), ssize_t(file.size()), pixels, error)) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    // Through the image loader the reason reaches the log.
    const std::string path = writeFile(std::string("bad_") + c.name + ".pvr.ccz", ccz(file));
    LogCapture logs;
    auto* image = new Image();
    EXPECT_FALSE(image->initWithImageFile(path)) << c.name;
    EXPECT_TRUE(logs.contains(error)) << c.name;
    image->release();
  }
}

// The whole path: a sprite names the .pvr.ccz, the frame shows its texels.
TEST(PvrTexture, ASpriteDrawsThePvrTexels)
{
  FileUtils::getInstance()->addSearchPath(render_test::dataDir(), true);
  cocos2d::testing::TestDriver driver(Size(40, 40), Size(40, 40));
  // RGB565: 0xF800 red, 0x07E0 green.
  writeFile("drawn.pvr.ccz", ccz(pvr3("rgb", {5, 6, 5, 0}, 0, 2, 1, {0x00, 0xF8, 0xE0, 0x07})));
  auto* scene = Scene::create();
  driver.runWithScene(scene);
  auto* sprite = Sprite::create("drawn.pvr.ccz");
  ASSERT_NE(sprite, nullptr);
  sprite->getTexture()->setAliasTexParameters();
  sprite->setScale(10);  // 20 x 10 points over x 10..30
  sprite->setPosition(20, 20);
  scene->addChild(sprite);
  driver.step();
  EXPECT_EQ(driver.readPixel(Vec2(14, 20)), Color4B(255, 0, 0, 255));
  EXPECT_EQ(driver.readPixel(Vec2(26, 20)), Color4B(0, 255, 0, 255));
  Director::getInstance()->getTextureCache()->removeAllTextures();
}
