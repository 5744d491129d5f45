#include "services/QFADDeviceIdStore.h"

#include "cocos2d/io/FileUtils.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

constexpr const char* kFileName = "UUID";
constexpr const char* kFolderSuffix = ".device";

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
  return data + kFolderSuffix + "/";
}

std::string QFADDeviceIdStore::read() const
{
  std::ifstream in(_folder + kFileName, std::ios::binary);
  if (!in) return {};
  std::string id((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  while (!id.empty() && (id.back() == '\n' || id.back() == '\r')) id.pop_back();
  return id;
}

bool QFADDeviceIdStore::write(const std::string& id)
{
  std::error_code error;
  std::filesystem::create_directories(_folder, error);
  return cocos2d::FileUtils::getInstance()->writeStringToFile(id + "\n", _folder + kFileName);
}
