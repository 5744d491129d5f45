/*
 * Loads a picture in stages: the file's bytes go to initWithImageData, which unwraps a CCZ or gzip
 * envelope, detects the format from the resulting bytes and decodes only the accepted ones. A
 * stage that fails ends the load with false.
 */
#include "ui/MyImage.h"

#include "cocos2d/io/FileUtils.h"
#include "cocos2d/render/ZipUtils.h"

#include <cstdlib>
#include <memory>

USING_NS_CC;

namespace {

struct FreeDeleter {
  void operator()(unsigned char* bytes) const { std::free(bytes); }
};

bool isPictureFormat(Image::Format format)
{
  switch (format) {
    case Image::Format::JPG:
    case Image::Format::PNG:
    case Image::Format::TIFF:
    case Image::Format::WEBP:
    case Image::Format::PVR:
    case Image::Format::ETC:
    case Image::Format::S3TC:
    case Image::Format::ATITC:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool MyImage::initWithImageFile(const std::string& path)
{
  const Data bytes = FileUtils::getInstance()->getDataFromFile(path);
  if (bytes.getSize() <= 0) {
    return false;
  }
  return initWithImageData(bytes.getBytes(), bytes.getSize());
}

bool MyImage::initWithImageData(const unsigned char* data, ssize_t dataLen)
{
  if (!data || dataLen <= 0) {
    return false;
  }
  unsigned char* inflated = nullptr;
  ssize_t length = dataLen;
  if (ZipUtils::isCCZBuffer(data, dataLen)) {
    length = ZipUtils::inflateCCZBuffer(data, dataLen, &inflated);
  } else if (ZipUtils::isGZipBuffer(data, dataLen)) {
    length = ZipUtils::inflateMemory(const_cast<unsigned char*>(data), dataLen, &inflated);
  }
  // Owns the inflated buffer so that each return below frees it; for plain data it holds null and
  // frees nothing. It must live until decoding ends, because bytes may point into it.
  const std::unique_ptr<unsigned char, FreeDeleter> owned(inflated);
  const unsigned char* bytes = inflated ? inflated : data;
  // Catches a failed inflation, where bytes may have fallen back to the data still in its wrapper.
  if (length <= 0) {
    return false;
  }
  // Stored before the check, so the detected format remains in _fileType even when the picture is
  // turned down.
  _fileType = detectFormat(bytes, length);
  // Another format is no failure of the game's: the caller decides (the downloader drops the file).
  if (!isPictureFormat(_fileType)) {
    return false;
  }
  return decodeWithSDL(bytes, length);
}
