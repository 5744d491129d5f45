/*
 * Checks image decoding and saving by writing small files, loading them and comparing pixels byte
 * by byte. The helpers produce a PNG with known pixels, read it into memory and wrap it in a CCZ
 * or gzip container, so the same picture can enter by path or by buffer. Pixels with alpha are
 * held premultiplied in memory and written straight to disk, and the round trip depends on both
 * conversions. Rejected input must return false and leave a log message.
 */
#include "RenderTestSupport.h"

#include "cocos2d/render/Image.h"

#include <zlib.h>

#include <fstream>
#include <iterator>

using namespace cocos2d;
using render_test::LogCapture;

namespace {

// Binary mode and stream buffer iterators keep all bytes as they are, with no newline translation
// or skipped whitespace. A file that cannot be opened gives an empty vector.
std::vector<unsigned char> readFile(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// A 3x2 image: opaque red, green, blue on top; half-transparent white, transparent, opaque gray below.
std::string writeSamplePng()
{
  const Color4B pixels[2][3] = {{Color4B(255, 0, 0, 255), Color4B(0, 255, 0, 255), Color4B(0, 0, 255, 255)},
                                {Color4B(255, 255, 255, 128), Color4B(10, 20, 30, 0), Color4B(90, 90, 90, 255)}};
  return render_test::writePng("sample.png", 3, 2, [&](int x, int y) { return pixels[y][x]; });
}

// Assumes tightly packed rows of 4 bytes per pixel with alpha and 3 without. In a 3-wide image
// with alpha, pixel (0, 1) starts at byte (1 * 3 + 0) * 4 = 12.
const unsigned char* pixelAt(Image* image, int x, int y)
{
  const int components = image->hasAlpha() ? 4 : 3;
  return image->getData() + (y * image->getWidth() + x) * components;
}

std::vector<unsigned char> cczWrap(const std::vector<unsigned char>& payload)
{
  // Starts as the worst-case size; compress() replaces it with the real length, and the buffer is
  // then trimmed to that.
  uLongf compressedLength = compressBound(payload.size());
  std::vector<unsigned char> out(16 + compressedLength);
  compress(out.data() + 16, &compressedLength, payload.data(), payload.size());
  out.resize(16 + compressedLength);
  const auto length = static_cast<uint32_t>(payload.size());
  // The last four bytes hold the uncompressed length, high byte first: 300 is stored as 0, 0, 1,
  // 44.
  const unsigned char header[16] = {'C', 'C', 'Z', '!', 0, 0, 0, 2, 0, 0, 0, 0,
                                    static_cast<unsigned char>(length >> 24), static_cast<unsigned char>(length >> 16),
                                    static_cast<unsigned char>(length >> 8), static_cast<unsigned char>(length)};
  std::copy(header, header + 16, out.begin());
  return out;
}

std::vector<unsigned char> gzipWrap(const std::vector<unsigned char>& payload)
{
  // Zeroing the struct leaves the allocator hooks null, which makes zlib use its default ones.
  z_stream stream{};
  // 15 selects the largest window, and adding 16 makes zlib write a gzip header and trailer
  // instead of its own.
  deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  // The buffer covers the worst case, so a single deflate() call with Z_FINISH can complete the
  // stream.
  std::vector<unsigned char> out(deflateBound(&stream, payload.size()) + 32);
  stream.next_in = const_cast<unsigned char*>(payload.data());
  stream.avail_in = static_cast<uInt>(payload.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

}  // namespace

TEST(Image, PngLoadsPremultipliedAndSavesBackStraight)
{
  const std::string path = writeSamplePng();
  auto* image = new Image();
  ASSERT_TRUE(image->initWithImageFile(path));
  EXPECT_EQ(image->getFileType(), Image::Format::PNG);
  EXPECT_EQ(image->getWidth(), 3);
  EXPECT_EQ(image->getHeight(), 2);
  EXPECT_TRUE(image->hasAlpha());
  EXPECT_TRUE(image->hasPremultipliedAlpha());
  EXPECT_EQ(image->getDataLen(), 3 * 2 * 4);
  // Rows top-down; colour scaled by alpha.
  const unsigned char* red = pixelAt(image, 0, 0);
  EXPECT_EQ(std::vector<int>(red, red + 4), (std::vector<int>{255, 0, 0, 255}));
  // White at alpha 128 becomes 255 * 128 / 255 = 128 in each colour channel.
  const unsigned char* halfWhite = pixelAt(image, 0, 1);
  EXPECT_EQ(std::vector<int>(halfWhite, halfWhite + 4), (std::vector<int>{128, 128, 128, 128}));
  // The source colour (10, 20, 30) is lost here, as alpha 0 scales it to zero.
  const unsigned char* clear = pixelAt(image, 1, 1);
  EXPECT_EQ(std::vector<int>(clear, clear + 4), (std::vector<int>{0, 0, 0, 0}));

  // Saved with alpha, the file holds straight colours again.
  const std::string copy = render_test::dataDir() + "copy.png";
  ASSERT_TRUE(image->saveToFile(copy, false));
  auto* reloaded = new Image();
  ASSERT_TRUE(reloaded->initWithImageFile(copy));
  // Equal bytes prove the file held straight colours: had the premultiplied 128 been saved as it
  // was, loading would scale it again to about 64.
  EXPECT_EQ(std::vector<unsigned char>(reloaded->getData(), reloaded->getData() + reloaded->getDataLen()),
            std::vector<unsigned char>(image->getData(), image->getData() + image->getDataLen()));
  reloaded->release();

  // isToRGB drops the alpha channel.
  const std::string rgb = render_test::dataDir() + "rgb.png";
  ASSERT_TRUE(image->saveToFile(rgb, true));
  auto* opaque = new Image();
  ASSERT_TRUE(opaque->initWithImageFile(rgb));
  EXPECT_FALSE(opaque->hasAlpha());
  EXPECT_EQ(opaque->getRenderFormat(), Texture2D::PixelFormat::RGB888);
  // This pixel is opaque, so premultiplying left it at 90 and dropping alpha does not change it.
  const unsigned char* gray = pixelAt(opaque, 2, 1);
  EXPECT_EQ(std::vector<int>(gray, gray + 3), (std::vector<int>{90, 90, 90}));
  opaque->release();
  image->release();
}

TEST(Image, JpegSavesAndLoadsWithoutAlpha)
{
  auto* image = new Image();
  ASSERT_TRUE(image->initWithImageFile(render_test::writeSolidPng("solid.png", 16, 8, Color4B(200, 40, 40, 255))));
  const std::string jpeg = render_test::dataDir() + "solid.jpg";
  ASSERT_TRUE(image->saveToFile(jpeg));
  image->release();

  auto* loaded = new Image();
  ASSERT_TRUE(loaded->initWithImageFile(jpeg));
  EXPECT_EQ(loaded->getFileType(), Image::Format::JPG);
  EXPECT_FALSE(loaded->hasAlpha());
  EXPECT_FALSE(loaded->hasPremultipliedAlpha());
  EXPECT_EQ(loaded->getWidth(), 16);
  EXPECT_EQ(loaded->getHeight(), 8);
  // JPEG is lossy, so channels are compared within a tolerance of 6 even for a solid colour.
  EXPECT_NEAR(pixelAt(loaded, 5, 5)[0], 200, 6);
  EXPECT_NEAR(pixelAt(loaded, 5, 5)[1], 40, 6);
  loaded->release();
}

TEST(Image, DecodesCczAndGzipWrappedImages)
{
  const std::vector<unsigned char> png = readFile(writeSamplePng());
  auto* plain = new Image();
  // The unwrapped PNG is decoded first and serves as the reference for both containers.
  ASSERT_TRUE(plain->initWithImageData(png.data(), static_cast<ssize_t>(png.size())));
  for (const auto& wrapped : {cczWrap(png), gzipWrap(png)}) {
    auto* image = new Image();
    ASSERT_TRUE(image->initWithImageData(wrapped.data(), static_cast<ssize_t>(wrapped.size())));
    // The reported type is that of the picture inside, not of the wrapper.
    EXPECT_EQ(image->getFileType(), Image::Format::PNG);
    EXPECT_EQ(std::vector<unsigned char>(image->getData(), image->getData() + image->getDataLen()),
              std::vector<unsigned char>(plain->getData(), plain->getData() + plain->getDataLen()));
    image->release();
  }
  plain->release();
}

TEST(Image, BadInputIsLoggedAndRejected)
{
  const std::vector<unsigned char> png = readFile(writeSamplePng());
  const std::vector<unsigned char> truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
  const std::vector<unsigned char> garbage = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
  std::vector<unsigned char> badCcz = cczWrap(png);
  // Index 20 lies beyond the 16-byte header, so the header stays valid and the damage falls in the
  // compressed data.
  badCcz[20] ^= 0xFF;
  const std::vector<unsigned char>* badInputs[] = {&truncated, &garbage, &badCcz};
  for (const auto* data : badInputs) {
    // A fresh capture per input makes each one produce its own message.
    LogCapture logs;
    auto* image = new Image();
    EXPECT_FALSE(image->initWithImageData(data->data(), static_cast<ssize_t>(data->size())));
    EXPECT_FALSE(logs.lines.empty());
    image->release();
  }

  LogCapture logs;
  auto* image = new Image();
  EXPECT_FALSE(image->initWithImageFile("no_such_image.png"));
  EXPECT_TRUE(logs.contains("no_such_image.png"));
  // The load above failed, so there are no pixels to save.
  EXPECT_FALSE(image->saveToFile(render_test::dataDir() + "empty.png"));
  // The same object is loaded again after a failure, and it must still accept good data.
  EXPECT_TRUE(image->initWithImageData(png.data(), static_cast<ssize_t>(png.size())));
  // The image now has pixels, so the refusal comes from the file extension.
  EXPECT_FALSE(image->saveToFile(render_test::dataDir() + "picture.gif"));
  EXPECT_TRUE(logs.contains("picture.gif"));
  image->release();
}
