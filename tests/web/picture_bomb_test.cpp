// Pictures from outside: a size past the limit is refused from the header, before any pixel is
// decoded, and a compressed body never inflates past its cap. Memory is measured around each case.
#include "WebFixture.h"

#include "cocos2d/base/Log.h"
#include "cocos2d/render/Image.h"
#include "cocos2d/render/PictureDecoder.h"
#include "cocos2d/testing/TestDriver.h"
#include "data/DataController.h"
#include "web/DiscoveryDataManager.h"
#include "web/WebSprite.h"

#include <filesystem>
#include <fstream>
#include <zlib.h>

using namespace web_test;
using cocos2d::PictureDecoder::kMaxSide;
using cocos2d::testing::TestDriver;

namespace {

void put32(std::string& out, uint32_t v)
{
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

void chunk(std::string& png, const char* type, const std::string& body)
{
  put32(png, static_cast<uint32_t>(body.size()));
  const std::string typed = std::string(type, 4) + body;
  png += typed;
  put32(png, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()))));
}

// Streams `rawBytes` bytes of `rows` through deflate without holding them; gzip wrapping on request.
std::string deflated(size_t rawBytes, const std::string& row, bool gzip)
{
  z_stream z{};
  deflateInit2(&z, 9, Z_DEFLATED, gzip ? 15 + 16 : 15, 9, Z_DEFAULT_STRATEGY);
  std::string out;
  std::vector<unsigned char> buffer(1 << 16);
  size_t fed = 0;
  while (true) {
    const bool last = fed + row.size() >= rawBytes;
    const size_t take = last ? rawBytes - fed : row.size();
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(row.data()));
    z.avail_in = static_cast<uInt>(take);
    fed += take;
    do {
      z.next_out = buffer.data();
      z.avail_out = static_cast<uInt>(buffer.size());
      deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
      out.append(reinterpret_cast<char*>(buffer.data()), buffer.size() - z.avail_out);
    } while (z.avail_out == 0);
    if (last) break;
  }
  deflateEnd(&z);
  return out;
}

// A whole one-bit grey PNG of width x height: real pixel data, a few bytes per row once deflated.
std::string greyPng(uint32_t width, uint32_t height)
{
  std::string png("\x89PNG\r\n\x1a\n", 8);
  std::string header;
  put32(header, width);
  put32(header, height);
  header += std::string("\x01\x00\x00\x00\x00", 5);  // depth 1, grey, deflate, no filter, no interlace
  chunk(png, "IHDR", header);
  const std::string row(1 + (width + 7) / 8, '\0');
  chunk(png, "IDAT", deflated(size_t(height) * row.size(), row, false));
  chunk(png, "IEND", "");
  return png;
}

// A baseline JPEG header whose frame claims width x height, and no image data.
std::string jpegClaiming(unsigned width, unsigned height)
{
  std::string jpeg("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 20);
  jpeg += std::string("\xFF\xC0\x00\x11\x08", 5);
  jpeg += static_cast<char>(height >> 8);
  jpeg += static_cast<char>(height & 0xFF);
  jpeg += static_cast<char>(width >> 8);
  jpeg += static_cast<char>(width & 0xFF);
  jpeg += std::string("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 10);
  jpeg += std::string("\xFF\xD9", 2);
  return jpeg;
}

void putLe32(std::string& out, uint32_t v)
{
  for (int shift = 0; shift <= 24; shift += 8) out += static_cast<char>((v >> shift) & 0xFF);
}

// A version 3 PVR header for width x height pixels of one 8-bit channel per name ("l", "rgba").
std::string pvr3Header(uint32_t width, uint32_t height, const std::string& channels)
{
  std::string pvr;
  putLe32(pvr, 0x03525650);
  putLe32(pvr, 0);
  std::string names = channels + std::string(4 - channels.size(), '\0');
  std::string bits(4, '\0');
  for (size_t i = 0; i < channels.size(); ++i) bits[i] = 8;
  pvr += names + bits;
  for (uint32_t v : {0u, 0u, height, width, 1u, 1u, 1u, 1u, 0u}) putLe32(pvr, v);
  return pvr;
}

// The header and its pixels (zero bytes), deflated as gzip or wrapped in CCZ, never held whole.
std::string wrappedPvr(uint32_t width, uint32_t height, const std::string& channels, bool ccz)
{
  const std::string header = pvr3Header(width, height, channels);
  const size_t pixels = size_t(width) * height * channels.size();
  // The header goes in front of a stream of zero rows: deflate both as one body.
  z_stream z{};
  deflateInit2(&z, 9, Z_DEFLATED, ccz ? 15 : 15 + 16, 9, Z_DEFAULT_STRATEGY);
  std::string out;
  std::vector<unsigned char> buffer(1 << 16);
  const std::string zeros(1 << 20, '\0');
  auto feed = [&](const char* data, size_t size, int flush) {
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    z.avail_in = static_cast<uInt>(size);
    do {
      z.next_out = buffer.data();
      z.avail_out = static_cast<uInt>(buffer.size());
      deflate(&z, flush);
      out.append(reinterpret_cast<char*>(buffer.data()), buffer.size() - z.avail_out);
    } while (z.avail_out == 0);
  };
  feed(header.data(), header.size(), Z_NO_FLUSH);
  for (size_t fed = 0; fed < pixels;) {
    const size_t take = std::min(zeros.size(), pixels - fed);
    fed += take;
    feed(zeros.data(), take, fed == pixels ? Z_FINISH : Z_NO_FLUSH);
  }
  deflateEnd(&z);
  if (!ccz) return out;
  std::string wrapped = "CCZ!";
  wrapped += std::string("\x00\x00\x00\x02", 4);  // zlib, version 2
  put32(wrapped, 0);
  put32(wrapped, static_cast<uint32_t>(header.size() + pixels));
  return wrapped + out;
}

// A WebP header whose lossless size reads width x height, followed by another format's body.
std::string webpHeaderOver(uint32_t width, uint32_t height, const std::string& body)
{
  std::string chunkBody("\x2F", 1);
  putLe32(chunkBody, (width - 1) | (height - 1) << 14);
  chunkBody += body;
  std::string webp = "RIFF";
  putLe32(webp, static_cast<uint32_t>(12 + chunkBody.size()));
  webp += "WEBPVP8L";
  putLe32(webp, static_cast<uint32_t>(chunkBody.size()));
  return webp + chunkBody;
}

std::string svgOf(unsigned side)
{
  const std::string n = std::to_string(side);
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + n + "\" height=\"" + n + "\"><rect width=\"" + n +
         "\" height=\"" + n + "\" fill=\"#f00\"/></svg>";
}

// An uncompressed 24-bit BMP of width x height (rows padded to four bytes).
std::string bmpOf(uint32_t width, uint32_t height, bool withPixels)
{
  const uint32_t row = (width * 3 + 3) / 4 * 4;
  std::string bmp = "BM";
  putLe32(bmp, 54 + row * height);
  putLe32(bmp, 0);
  putLe32(bmp, 54);
  putLe32(bmp, 40);
  putLe32(bmp, width);
  putLe32(bmp, height);
  bmp += std::string("\x01\x00\x18\x00", 4);
  for (int i = 0; i < 6; ++i) putLe32(bmp, 0);
  if (withPixels) bmp += std::string(size_t(row) * height, '\x40');
  return bmp;
}

// A GIF whose screen and first image claim width x height.
std::string gifClaiming(unsigned width, unsigned height)
{
  std::string gif = "GIF89a";
  gif += static_cast<char>(width & 0xFF);
  gif += static_cast<char>(width >> 8);
  gif += static_cast<char>(height & 0xFF);
  gif += static_cast<char>(height >> 8);
  gif += std::string("\x00\x00\x00\x2C\x00\x00\x00\x00", 8);
  gif += static_cast<char>(width & 0xFF);
  gif += static_cast<char>(width >> 8);
  gif += static_cast<char>(height & 0xFF);
  gif += static_cast<char>(height >> 8);
  gif += std::string("\x00\x02\x02\x4C\x01\x00\x3B", 7);
  return gif;
}

// The process's peak resident memory, in MiB, since the last reset.
long peakMiB()
{
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6)) / 1024;
  }
  return -1;
}

void resetPeak()
{
  std::ofstream("/proc/self/clear_refs") << "5";
}

struct Bomb {
  const char* name;
  std::string bytes;
};

class PictureBombTest : public WebFixture {
 protected:
  std::string url(const std::string& path) const { return server.baseUrl() + path; }
  TestDriver driver;
};

TEST_F(PictureBombTest, PicturesPastTheLimitAreRefusedBeforeTheirPixelsAreDecoded)
{
  std::string headerOnly("\x89PNG\r\n\x1a\n", 8);
  std::string ihdr;
  put32(ihdr, 30000);
  put32(ihdr, 30000);
  ihdr += std::string("\x08\x06\x00\x00\x00", 5);
  chunk(headerOnly, "IHDR", ihdr);
  chunk(headerOnly, "IDAT", deflated(30000 * 4 + 1, std::string(30000 * 4 + 1, '\0'), false));
  chunk(headerOnly, "IEND", "");

  const std::vector<Bomb> bombs = {
      {"header of 30000x30000", headerOnly},
      {"real 15000x15000", greyPng(15000, 15000)},
      {"one column past the side", greyPng(kMaxSide + 1, 1)},
      {"one row past the side", greyPng(1, kMaxSide + 1)},
      {"gzip of 256 MiB", deflated(size_t(256) << 20, std::string(1 << 20, '\0'), true)},
      {"gzip around a 15000x15000 PNG", deflated(greyPng(15000, 15000).size(), greyPng(15000, 15000), true)},
      {"JPEG claiming 60000x60000", jpegClaiming(60000, 60000)},
  };
  std::vector<std::string> logged;
  cocos2d::setLogSink([&](const std::string& line) { logged.push_back(line); });
  WebSprite* sprite = WebSprite::create();
  sprite->retain();
  for (size_t i = 0; i < bombs.size(); ++i) {
    ASSERT_LT(bombs[i].bytes.size(), size_t(1) << 20) << bombs[i].name << " must fit one reply";
    const std::string path = "bomb/" + std::to_string(i) + ".png";
    server.on("GET /" + path, CannedReply{200, bombs[i].bytes, "image/png"});
    logged.clear();
    resetPeak();
    const long before = peakMiB();
    sprite->setUrl(url(path));
    ASSERT_TRUE(allAnswered());
    // The largest legal picture is 64 MiB of pixels; a refused one needs far less.
    EXPECT_LT(peakMiB() - before, 160) << bombs[i].name;
    EXPECT_EQ(sprite->getPicture(), nullptr) << bombs[i].name;
    const auto refusals = std::count_if(logged.begin(), logged.end(), [](const std::string& line) {
      return line.find("refused") != std::string::npos;
    });
    EXPECT_EQ(refusals, 1) << bombs[i].name;
  }
  cocos2d::setLogSink(nullptr);
  for (const auto& entry : std::filesystem::directory_iterator(WebSprite::getCacheFolder())) {
    ADD_FAILURE() << "cached " << entry.path();
  }
  sprite->release();
}

// The recommended-games pictures: whatever format the bytes claim and whatever another library would
// sniff them as, a picture past the limit is refused, shown as missing and never kept; one at the
// limit is kept. The decoder tells each refusal once; a format the game does not keep (GIF, BMP) is
// refused without a word.
TEST_F(PictureBombTest, HostileMoreGamesPicturesAreRefusedWhateverTheirBytesClaim)
{
  struct Case {
    const char* name;
    std::string bytes;
    bool kept;
    bool refusalLogged = !kept;
  };
  const std::vector<Case> cases = {
      {"WebP header of 258x258 over an SVG of 8192", webpHeaderOver(258, 258, svgOf(8192)), false},
      {"gzip PVR of 8191x8191", wrappedPvr(8191, 8191, "l", false), false},
      {"CCZ PVR of 8191x8191", wrappedPvr(8191, 8191, "l", true), false},
      {"gzip PVR one column past the side", wrappedPvr(kMaxSide + 1, 1, "rgba", false), false},
      {"GIF claiming 5000x5000", gifClaiming(5000, 5000), false, false},
      {"BMP one column past the side", bmpOf(kMaxSide + 1, 1, false), false, false},
      {"PNG header over a JPEG body", std::string("\x89PNG\r\n\x1a\n", 8) + jpegClaiming(9000, 9000), false},
      {"gzip PVR at the side", wrappedPvr(kMaxSide, 2, "rgba", false), true},
      {"CCZ PVR at the side", wrappedPvr(2, kMaxSide, "rgba", true), true},
      {"PNG at the side", greyPng(kMaxSide, 2), true},
  };
  std::vector<std::string> logged;
  cocos2d::setLogSink([&](const std::string& line) { logged.push_back(line); });
  const std::string folder = DiscoveryDataManager::getDownFilePath();
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    ASSERT_LT(c.bytes.size(), size_t(1) << 20) << c.name << " must fit one reply";
    const std::string path = "moregame/" + std::to_string(i) + ".png";
    server.on("GET /" + path, CannedReply{200, c.bytes, "image/png"});
    server.on("GET /moregamesSwitch/",
              CannedReply{200, R"({"1":{"version":")" + std::to_string(i + 1) + R"(","picname":"p.png","picURL":")" +
                                   url(path) + R"(","identify":"","downloadURL":"https://store.example/x","value":"5"}})"});
    DataController::setMoreGameInNetwork(false);
    logged.clear();
    resetPeak();
    const long before = peakMiB();
    web()->httpRequestMoreGame();
    ASSERT_TRUE(stepUntil([&] { return server.requestsTo("/" + path).size() == 1; })) << c.name;
    ASSERT_TRUE(allAnswered()) << c.name;
    // The largest legal picture is 64 MiB of pixels and its inflated body as much again.
    EXPECT_LT(peakMiB() - before, 200) << c.name;
    const std::string kept = folder + "moregame_" + md5(url(path)) + ".png";
    EXPECT_EQ(std::filesystem::exists(kept), c.kept) << c.name;
    const auto refusals = std::count_if(logged.begin(), logged.end(), [](const std::string& line) {
      return line.find("refused") != std::string::npos;
    });
    EXPECT_EQ(refusals, c.refusalLogged ? 1 : 0) << c.name;
    std::error_code ignored;
    std::filesystem::remove(kept, ignored);
  }
  cocos2d::setLogSink(nullptr);
}

TEST_F(PictureBombTest, PicturesAtTheLimitAreShown)
{
  // The largest side, in both directions, and a JPEG: all decode and show at their size.
  server.on("GET /edge/wide.png", CannedReply{200, greyPng(kMaxSide, 2), "image/png"});
  server.on("GET /edge/tall.png", CannedReply{200, greyPng(2, kMaxSide), "image/png"});
  for (const auto& [path, width, height] : {std::tuple{"edge/wide.png", kMaxSide, 2}, {"edge/tall.png", 2, kMaxSide}}) {
    WebSprite* sprite = WebSprite::create();
    sprite->retain();
    sprite->setUrl(url(path));
    ASSERT_TRUE(stepUntil([&] { return sprite->getPicture() != nullptr; })) << path;
    EXPECT_EQ(sprite->getPicture()->getContentSize().width, width) << path;
    EXPECT_EQ(sprite->getPicture()->getContentSize().height, height) << path;
    sprite->release();
  }
}

TEST(PictureDecoderTest, ReadsTheSizeOfEachFormatFromItsHeader)
{
  using cocos2d::PictureDecoder::readSize;
  using cocos2d::PictureDecoder::Size;
  const std::string png = greyPng(7, 3);
  const std::string jpeg = jpegClaiming(640, 480);
  std::string bmp = "BM" + std::string(12, '\0') + std::string("\x28\x00\x00\x00", 4) +
                    std::string("\x20\x00\x00\x00\xF0\xFF\xFF\xFF", 8);  // 32 wide, 16 high top-down
  std::string gif = "GIF89a" + std::string("\x02\x00\x02\x00\x00\x00\x00", 7) +
                    std::string("\x2C\x00\x00\x00\x00\x00\x01\x09\x00\x00", 10);  // image 256x9 inside
  std::string tga(18, '\0');
  tga[2] = 2;
  tga[12] = 5;
  tga[14] = 6;
  struct Case {
    const char* name;
    std::string bytes;
    bool tga;
    long long width, height;
  };
  for (const Case& c : {Case{"png", png, false, 7, 3}, Case{"jpeg", jpeg, false, 640, 480},
                        Case{"bmp", bmp, false, 32, 16}, Case{"gif", gif, false, 256, 9},
                        Case{"tga", tga, true, 5, 6}}) {
    Size size;
    ASSERT_TRUE(readSize(reinterpret_cast<const unsigned char*>(c.bytes.data()), ssize_t(c.bytes.size()), c.tga, size))
        << c.name;
    EXPECT_EQ(size.width, c.width) << c.name;
    EXPECT_EQ(size.height, c.height) << c.name;
  }
  Size size;
  EXPECT_FALSE(readSize(reinterpret_cast<const unsigned char*>(tga.data()), ssize_t(tga.size()), false, size));
  EXPECT_FALSE(readSize(reinterpret_cast<const unsigned char*>(png.data()), 20, false, size)) << "cut header";
}

}  // namespace
