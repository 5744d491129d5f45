/*
 * Keeps an id and keyed items as plain files, by default in a folder beside the game's writable
 * folder, so clearing that one leaves them in place. The id is written with a closing newline that
 * reading strips, while items come back as stored. Writers create the folder first.
 */
#include "services/QFADDeviceIdStore.h"

#include "cocos2d/io/FileUtils.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

constexpr const char* kFileName = "UUID";
constexpr const char* kFolderSuffix = ".device";
constexpr const char* kItemPrefix = "item-";

// Any key names a plain file: no separators, no dots of its own.
std::string itemFileName(const std::string& key)
{
  static const char* const hex = "0123456789abcdef";
  std::string name = kItemPrefix;
  // Unsigned bytes keep the table index from going negative. Two digits for each byte keep
  // different keys apart: "a/b" becomes item-612f62.
  for (unsigned char c : key) {
    name += hex[c >> 4];
    name += hex[c & 15];
  }
  return name;
}

}  // namespace

QFADDeviceIdStore::QFADDeviceIdStore() : _folder(defaultFolder()) {}

QFADDeviceIdStore::QFADDeviceIdStore(std::string folder) : _folder(std::move(folder))
{
  if (!_folder.empty() && _folder.back() != '/') _folder += '/';
}

std::string QFADDeviceIdStore::defaultFolder()
{
  std::string data = cocos2d::FileUtils::getInstance()->getWritablePath();
  while (data.size() > 1 && data.back() == '/') data.pop_back();
  // With its closing slash removed, "/home/data/" gives "/home/data.device/"; otherwise the folder
  // would land inside the data folder.
  return data + kFolderSuffix + "/";
}

std::string QFADDeviceIdStore::read() const
{
  std::ifstream in(_folder + kFileName, std::ios::binary);
  // Empty text means no id, whether the file is missing or blank.
  if (!in) return {};
  std::string id((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  while (!id.empty() && (id.back() == '\n' || id.back() == '\r')) id.pop_back();
  return id;
}

bool QFADDeviceIdStore::write(const std::string& id)
{
  std::error_code error;
  // The error argument prevents a throw; the result comes from the write below.
  std::filesystem::create_directories(_folder, error);
  return cocos2d::FileUtils::getInstance()->writeStringToFile(id + "\n", _folder + kFileName);
}

std::optional<std::string> QFADDeviceIdStore::readItem(const std::string& key) const
{
  std::ifstream in(_folder + itemFileName(key), std::ios::binary);
  if (!in) return std::nullopt;
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool QFADDeviceIdStore::writeItem(const std::string& key, const std::string& data)
{
  std::error_code error;
  std::filesystem::create_directories(_folder, error);
  return cocos2d::FileUtils::getInstance()->writeStringToFile(data, _folder + itemFileName(key));
}

bool QFADDeviceIdStore::removeItem(const std::string& key)
{
  std::error_code error;
  std::filesystem::remove(_folder + itemFileName(key), error);
  // Judged by absence, so removing an item that never existed also gives true.
  return !std::filesystem::exists(_folder + itemFileName(key), error);
}
