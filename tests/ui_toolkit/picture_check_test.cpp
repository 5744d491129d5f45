/*
 * Checks which files the picture loader accepts: PNG and JPEG, plain or gzipped, but not TGA, web
 * pages, text, empty files or missing ones. The fixtures are written to a scratch folder at run
 * time, the pictures by the engine itself. The last case adds that refusing another format leaves
 * no line in the log.
 */
#include "ui/MyImage.h"
#include "../support/LogCapture.h"

#include "cocos2d/io/FileUtils.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

USING_NS_CC;

namespace {

// Needs VORN_DATA_DIR to be set, since a string cannot be built from a null pointer.
std::string scratch(const std::string& name)
{
  return std::string(std::getenv("VORN_DATA_DIR")) + "/" + name;
}

void writeBytes(const std::string& path, const std::string& bytes)
{
  // The stream is a temporary and closes at the end of the statement, so the file is complete when
  // the caller goes on. Binary mode keeps line-end bytes as they are.
  std::ofstream(path, std::ios::binary) << bytes;
}

// A file that cannot be opened reads as an empty string.
std::string readBytes(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A 2 x 2 picture saved through the engine.
std::string savedPicture(const char* name)
{
  // Four pixels of four bytes each, all with the same value.
  const std::vector<unsigned char> pixels(2 * 2 * 4, 200);
  Image image;
  EXPECT_TRUE(image.initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), 2, 2, 8));
  // The engine chooses the format by the file extension, so the name passed in decides between PNG
  // and JPEG.
  const std::string path = scratch(name);
  EXPECT_TRUE(image.saveToFile(path, false));
  return path;
}

std::string gzipped(const std::string& source)
{
  // The ending is added to the full name, so the plain file stays beside the packed one.
  const std::string path = source + ".gz";
  gzFile out = gzopen(path.c_str(), "wb");
  const std::string bytes = readBytes(source);
  gzwrite(out, bytes.data(), static_cast<unsigned>(bytes.size()));
  // Closing writes out what is still buffered; before that the file may be incomplete.
  gzclose(out);
  return path;
}

// An uncompressed 1 x 1 true-colour TGA.
std::string tgaPicture()
{
  // The header is 18 bytes long and starts as zeros, so only the fields that differ are set: the
  // image type, the low bytes of width and height, and 24 bits per pixel.
  std::string bytes(18, '\0');
  bytes[2] = 2;
  bytes[12] = 1;
  bytes[14] = 1;
  bytes[16] = 24;
  // One pixel of 24 bits is three bytes; the length is given so that the string does not depend on
  // a terminator.
  bytes += std::string("\x10\x20\x30", 3);
  const std::string path = scratch("picture.tga");
  writeBytes(path, bytes);
  return path;
}

TEST(PictureCheck, AcceptsPicturesPlainOrGzipped)
{
  for (const std::string& path : {savedPicture("a.png"), savedPicture("a.jpg")}) {
    MyImage plain;
    EXPECT_TRUE(plain.initWithImageFile(path)) << path;
    EXPECT_EQ(plain.getWidth(), 2);
    MyImage packed;
    EXPECT_TRUE(packed.initWithImageFile(gzipped(path))) << path;
  }
}

TEST(PictureCheck, RejectsWhatIsNoPicture)
{
  writeBytes(scratch("page.html"), "<html><body>404 Not Found</body></html>");
  writeBytes(scratch("note.txt"), "just some text");
  writeBytes(scratch("empty.png"), "");
  const std::string tga = tgaPicture();
  Image engineImage;
  // Proves that the fixture is a valid picture, so its refusal below is the loader's decision and
  // not the result of a broken file.
  ASSERT_TRUE(engineImage.initWithImageFile(tga)) << "the engine itself reads the TGA fixture";
  for (const std::string& path : {tga, scratch("page.html"), scratch("note.txt"), scratch("empty.png"),
                                  scratch("missing.png")}) {
    MyImage image;
    EXPECT_FALSE(image.initWithImageFile(path)) << path;
  }
  // A null pointer must be refused even when the length claims there is data.
  MyImage image;
  EXPECT_FALSE(image.initWithImageData(nullptr, 10));
}

// A file of another format is refused without a word: no line of the log tells of it.
TEST(PictureCheck, AnotherFormatIsRefusedSilently)
{
  writeBytes(scratch("page.html"), "<html><body>404 Not Found</body></html>");
  for (const std::string& path : {tgaPicture(), scratch("page.html")}) {
    // The capture starts after the fixtures are written and is new for each path, so its lines can
    // only come from this one load.
    test_support::LogCapture log;
    MyImage image;
    EXPECT_FALSE(image.initWithImageFile(path)) << path;
    EXPECT_TRUE(log.lines.empty()) << path << ": " << (log.lines.empty() ? "" : log.lines.front());
  }
}

}  // namespace
