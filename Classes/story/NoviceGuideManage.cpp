/*
 * Loads guide steps from a plist once, on the first getInstance call, then serves id lookups and
 * the clearing of finished flags from that retained list. Copies of the plist are tried in search
 * path order, and one bad record rejects a whole copy, so records from two copies never mix. If no
 * copy passes, the list is empty rather than null, and lookups return null.
 */
#include "story/NoviceGuideManage.h"

#include "data/DataController.h"
#include "story/NoviceGuideEntity.h"

#include <climits>
#include <new>

USING_NS_CC;

namespace {

constexpr const char* kGuideFile = "guide.plist";

// A whole number written in decimal digits only, within int.
bool readDecimal(const std::string& text, int* out)
{
  // Nine digits hold at most 999999999, so std::stoi cannot overflow int here; ten digits are
  // refused even where the value would fit.
  if (text.empty() || text.size() > 9) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  *out = std::stoi(text);
  return true;
}

// "picId" / "locId": absent reads 0; else an integer (or integer text) from 0 up.
bool readField(const ValueMap& record, const char* key, int* out)
{
  auto it = record.find(key);
  *out = 0;
  if (it == record.end()) return true;
  const Value& value = it->second;
  if (value.getType() == Value::Type::INTEGER) {
    *out = value.asInt();
    return *out >= 0;
  }
  // Empty text passes and leaves the 0 stored above.
  if (value.getType() == Value::Type::STRING) return value.asString().empty() || readDecimal(value.asString(), out);
  return false;
}

}  // namespace

NoviceGuideManage* NoviceGuideManage::getInstance()
{
  static NoviceGuideManage* manager = [] {
    auto* made = new (std::nothrow) NoviceGuideManage();
    if (made) {
      made->_guides = loadGuideData();
      // The new array is autoreleased, so without this retain it would be freed while the manager
      // still points at it.
      if (made->_guides) made->_guides->retain();
    }
    return made;
  }();
  return manager;
}

NoviceGuideManage::~NoviceGuideManage()
{
  if (_guides) _guides->release();
}

bool NoviceGuideManage::checkGuideData(const ValueMap& root)
{
  for (const auto& [key, value] : root) {
    int id = 0, picId = 0, locId = 0;
    if (!readDecimal(key, &id) || value.getType() != Value::Type::MAP) return false;
    const ValueMap& record = value.asValueMap();
    if (!readField(record, "picId", &picId) || !readField(record, "locId", &locId)) return false;
  }
  return true;
}

ValueMap NoviceGuideManage::readCheckedFile(const std::string& fileName)
{
  FileUtils* files = FileUtils::getInstance();
  for (const std::string& folder : files->getSearchPaths()) {
    const std::string path = folder + fileName;
    if (!files->isFileExist(path)) continue;
    ValueMap root = files->getValueMapFromFile(path);
    // An empty map passes checkGuideData, having no record to fail, so emptiness is tested
    // separately; an empty copy thus gives way to the next.
    if (!root.empty() && checkGuideData(root)) return root;
    log("guides: %s failed its check and is not used", path.c_str());
  }
  return {};
}

__Array* NoviceGuideManage::loadGuideData()
{
  __Array* list = __Array::create();
  for (const auto& [key, value] : readCheckedFile(kGuideFile)) {
    int id = 0, picId = 0, locId = 0;
    const ValueMap& record = value.asValueMap();
    // Parses again to get the numbers, because checkGuideData only reports whether they are valid.
    if (!readDecimal(key, &id) || !readField(record, "picId", &picId) || !readField(record, "locId", &locId)) continue;
    if (NoviceGuideEntity* entity = NoviceGuideEntity::create(id, picId, locId)) list->addObject(entity);
  }
  return list;
}

NoviceGuideEntity* NoviceGuideManage::findGuide(int guideId) const
{
  if (!_guides) return nullptr;
  for (ssize_t i = 0; i < _guides->count(); ++i) {
    auto* entity = static_cast<NoviceGuideEntity*>(_guides->getObjectAtIndex(i));
    if (entity->guideId == guideId) return entity;
  }
  return nullptr;
}

void NoviceGuideManage::resetAllGuides()
{
  if (!_guides) return;
  for (ssize_t i = 0; i < _guides->count(); ++i) {
    DataController::setIsFinishGuide(static_cast<NoviceGuideEntity*>(_guides->getObjectAtIndex(i))->guideId, false);
  }
}
