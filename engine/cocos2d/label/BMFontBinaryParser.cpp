// The binary form of a .fnt file: "BMF", a version byte, then blocks of a type byte, a
// little-endian 32-bit size and that many bytes.
#include "cocos2d/label/BMFontConfiguration.h"

#include "cocos2d/base/Log.h"

#include <string_view>

// Turns the bytes of a version 3 binary .fnt into a BMFontData. parseBinary checks the signature
// and version, then walks the blocks in file order, checks each size against the bytes left and
// hands the body to readBlock, which fills the shared BMFontData through a ByteReader. Glyphs are
// checked against the page list, so the common block has to come before the chars block.
// Structural damage gives an empty BMFontData, while a single bad glyph is only skipped.
NS_CC_BEGIN

namespace {

constexpr int kBinaryVersion = 3;
// The face name starts after this many bytes and runs to its first zero byte.
constexpr size_t kInfoFixedSize = 14;
constexpr size_t kCommonSize = 15;
constexpr size_t kCharSize = 20;
constexpr size_t kKerningSize = 10;
enum BlockType { kInfoBlock = 1, kCommonBlock = 2, kPagesBlock = 3, kCharsBlock = 4, kKerningsBlock = 5 };

// Puts little-endian numbers together byte by byte, so neither alignment nor the byte order of the
// machine matters. It checks no bounds: callers test the size of the block before they read.
class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes) : _bytes(bytes) {}
  // Without the cast, bytes from 0x80 up would turn negative where char is signed.
  unsigned u8(size_t at) const { return static_cast<unsigned char>(_bytes[at]); }
  unsigned u16(size_t at) const { return u8(at) | (u8(at + 1) << 8); }
  // The same two bytes read as a signed number: FE FF gives 65534 from u16 and -2 here.
  int s16(size_t at) const { return static_cast<int16_t>(u16(at)); }
  uint32_t u32(size_t at) const { return u16(at) | (uint32_t(u16(at + 2)) << 16); }

 private:
  std::string_view _bytes;
};

bool readBlock(BMFontData& data, int type, std::string_view block, std::string& error)
{
  const ByteReader in(block);
  switch (type) {
    case kInfoBlock: {
      if (block.size() < kInfoFixedSize) {
        error = "info block too short";
        return false;
      }
      // The size may be stored as a negative number; only its magnitude is kept, so -32 becomes
      // 32.
      const int size = in.s16(0);
      data.fontSize = size < 0 ? -size : size;
      const std::string_view name = block.substr(kInfoFixedSize);
      data.face = std::string(name.substr(0, name.find('\0')));
      return true;
    }
    case kCommonBlock: {
      if (block.size() < kCommonSize || in.u16(0) == 0) {
        error = "common block too short or without line height";
        return false;
      }
      data.lineHeight = int(in.u16(0));
      data.base = int(in.u16(2));
      data.scaleW = int(in.u16(4));
      data.scaleH = int(in.u16(6));
      // The declared pages exist from here on with empty names. The chars block checks page
      // numbers against this count, even when the pages block comes later.
      data.pageFiles.resize(in.u16(8));
      return true;
    }
    case kPagesBlock: {
      std::vector<std::string> names;
      for (size_t pos = 0; pos < block.size();) {
        const size_t end = block.find('\0', pos);
        if (end == std::string_view::npos) {
          error = "page name without its terminating zero";
          return false;
        }
        names.emplace_back(block.substr(pos, end - pos));
        pos = end + 1;
      }
      // Padding keeps the list from shrinking below the declared count, so page numbers already
      // accepted stay in range. With 3 pages declared and 1 named, pages 1 and 2 have empty names.
      if (names.size() < data.pageFiles.size()) {
        names.resize(data.pageFiles.size());
      }
      data.pageFiles = std::move(names);
      return true;
    }
    case kCharsBlock: {
      if (block.size() % kCharSize != 0) {
        error = "chars block is not a whole number of glyphs";
        return false;
      }
      for (size_t at = 0; at < block.size(); at += kCharSize) {
        BMFontGlyph glyph;
        glyph.charID = in.u32(at);
        glyph.x = int(in.u16(at + 4));
        glyph.y = int(in.u16(at + 6));
        glyph.width = int(in.u16(at + 8));
        glyph.height = int(in.u16(at + 10));
        glyph.xOffset = in.s16(at + 12);
        glyph.yOffset = in.s16(at + 14);
        glyph.xAdvance = in.s16(at + 16);
        glyph.page = int(in.u8(at + 18));
        // One bad record costs only its own glyph, and the loop goes on with the next.
        if (glyph.charID > 0x10FFFF || glyph.xAdvance < 0 || size_t(glyph.page) >= data.pageFiles.size()) {
          log("BMFont: skipped glyph %u: code point, advance or page out of range", glyph.charID);
          continue;
        }
        // A repeated code point replaces the earlier glyph.
        data.glyphs[glyph.charID] = glyph;
      }
      return true;
    }
    case kKerningsBlock: {
      if (block.size() % kKerningSize != 0) {
        error = "kerning block is not a whole number of pairs";
        return false;
      }
      for (size_t at = 0; at < block.size(); at += kKerningSize) {
        data.kernings[BMFontData::kerningKey(in.u32(at), in.u32(at + 4))] = in.s16(at + 8);
      }
      return true;
    }
    default:
      return true;  // unknown blocks are skipped
  }
}

}  // namespace

BMFontData BMFontConfiguration::parseBinary(const std::string& bytes, const std::string& fntPathForLog)
{
  const char* path = fntPathForLog.c_str();
  if (bytes.size() < 4 || bytes.compare(0, 3, "BMF") != 0) {
    log("BMFont %s: not a binary font", path);
    return {};
  }
  const int version = static_cast<unsigned char>(bytes[3]);
  if (version != kBinaryVersion) {
    log("BMFont %s: binary format version %d is not supported (only version %d is read)", path, version,
        kBinaryVersion);
    return {};
  }
  BMFontData data;
  const std::string_view all(bytes);
  const ByteReader in(all);
  size_t pos = 4;
  bool commonSeen = false;
  while (pos < all.size()) {
    // A block header takes 5 bytes. pos is below the total here, so the subtraction cannot wrap.
    if (all.size() - pos < 5) {
      log("BMFont %s: binary block header cut short at byte %zu", path, pos);
      return {};
    }
    const int type = int(in.u8(pos));
    const uint32_t size = in.u32(pos + 1);
    pos += 5;
    // Compares with the bytes left, because pos + size could wrap where size_t has 32 bits.
    if (size > all.size() - pos) {
      log("BMFont %s: binary block %d of %u bytes runs past the end", path, type, size);
      return {};
    }
    if (type == kCharsBlock && !commonSeen) {
      log("BMFont %s: binary chars block before the common block", path);
      return {};
    }
    std::string error;
    if (!readBlock(data, type, all.substr(pos, size), error)) {
      log("BMFont %s: binary block %d: %s", path, type, error.c_str());
      return {};
    }
    commonSeen = commonSeen || type == kCommonBlock;
    pos += size;
  }
  if (!commonSeen) {
    // The data is still returned, but its line height is 0, so isUsable turns it down.
    log("BMFont %s: no common block", path);
  }
  return data;
}

NS_CC_END
