/*
 * Looks up developer overrides in a fixed table of menu keys and in one plist read from the
 * writable folder. The key table answers questions about titles, kinds and display order without
 * an instance, while values need the shared object, which getInstance builds and initialises in
 * one step. Two rare-monster settings are copied from the map into public fields by init, and
 * integer reads of those keys go to the fields. Without a file the map is empty and the field
 * defaults stand.
 */
#include "app/TestConfig.h"

#include "state/GameController.h"

#include "cocos2d/io/FileUtils.h"

USING_NS_CC;

namespace {

// One line of the developer menu: the plist key, the label shown for it, and the kind, which
// getSecondKeys compares with "text".
struct KeyRow {
  const char* key;
  const char* title;
  const char* kind;
};

// The order here is the order getKeys returns. A key missing from this table can still be read
// from the plist, but it has no title or kind.
const KeyRow kKeyRows[] = {
    {"goToLevel", "想去哪层", "text"},
    {"difficulty", "解锁难度(1普通,2噩梦,3地狱,4炼狱)", "text"},
    {"mode", "解锁游戏模式(1,正常,2梦境)", "text"},
    {"addGold", "加金币", "text"},
    {"addDiamond", "加钻石", "text"},
    {"addExp", "加经验", "text"},
    {"addRunes", "加符文书", "text"},
    {"addEndless", "加副本门票", "text"},
    {"enableDeadyHero", "英雄攻击999999", "switch"},
    {"enableUndeadHero", "英雄打不死", "switch"},
    {"enableUndeadMonster", "怪物打不死", "switch"},
    {"equipmentIds", "装备ID(eg:10300;20310;)", "text"},
    {"itemIds", "道具ID(eg:90010:10;90130:10;)", "text"},
    {"advanceItemIds", "猫饭ID(eg:110010;110020;)", "text"},
    {"skillIds", "技能ID(eg:2005:1;2019:1;)", "text"},
    {"suitSkillIds", "套装技能ID(eg:11901;12101;)", "text"},
    {"showCoordinate", "显示地图坐标", "switch"},
    {"iSeeDeadPeople", "全开地图", "switch"},
    {"showBackRoomEntrance", "小地图显示密室入口", "switch"},
    {"showRareMonster", "小地图显示精英怪", "switch"},
    {"rareMonsterCount", "精英怪个数", "text"},
    {"rareMonsterRare", "精英怪稀有度", "text"},
    {"addBuff", "获取BUFF(eg:5000001)", "text"},
    {"addEvent", "刷出事件(eg:2000101)", "text"},
    {"newPet", "新增宠物", "text"},
    {"addPetExp", "增加宠物经验", "text"},
    {"addPetHp", "增加宠物HP", "text"},
};

// Returns a pointer into the static table, so it stays valid for the whole run; an unknown key
// gives null, which the callers turn into an empty string.
const KeyRow* findRow(const std::string& key)
{
  for (const KeyRow& row : kKeyRows) {
    if (key == row.key) {
      return &row;
    }
  }
  return nullptr;
}

// The fallback covers a missing key only. A key that is present with text that is no number reads
// as 0.
int intValue(const ValueMap& values, const char* key, int fallback)
{
  const auto found = values.find(key);
  return found == values.end() ? fallback : found->second.asInt();
}

}  // namespace

TestConfig* TestConfig::getInstance()
{
  // The location is asked once, by the first call, and the file chosen then serves for the rest of
  // the run.
  static TestConfig* instance = [] {
    auto* config = new TestConfig(GameController::getInstance()->getLocation());
    config->init();
    return config;
  }();
  return instance;
}

std::string TestConfig::getConfigFileName(int location)
{
  return location == 2 ? "TestConfig_Vorn.plist" : "TestConfig_Town.plist";
}

const std::vector<std::string>& TestConfig::getKeys()
{
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> all;
    for (const KeyRow& row : kKeyRows) {
      all.emplace_back(row.key);
    }
    return all;
  }();
  return keys;
}

const std::vector<std::string>& TestConfig::getSecondKeys()
{
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> text;
    for (const KeyRow& row : kKeyRows) {
      // Both sides are wrapped in std::string so that the characters are compared, not the
      // pointers.
      if (std::string(row.kind) == "text" && std::string(row.key) != "rareMonsterRare") {
        text.emplace_back(row.key);
      }
    }
    return text;
  }();
  return keys;
}

std::string TestConfig::getTitle(const std::string& key)
{
  const KeyRow* row = findRow(key);
  return row ? row->title : "";
}

std::string TestConfig::getKind(const std::string& key)
{
  const KeyRow* row = findRow(key);
  return row ? row->kind : "";
}

TestConfig::TestConfig(int location) : _fileName(getConfigFileName(location)) {}

std::string TestConfig::getWritableConfigPath() const
{
  std::string folder = FileUtils::getInstance()->getWritablePath();
  // One trailing slash is taken off before the separator is added, so "/data/" and "/data" both
  // give "/data/TestConfig_Town.plist".
  if (!folder.empty() && folder.back() == '/') {
    folder.pop_back();
  }
  return folder + "/" + _fileName;
}

void TestConfig::init()
{
  auto* files = FileUtils::getInstance();
  const std::string writable = getWritableConfigPath();
  // Only a developer's own copy in the data folder counts: one on the search path (the bundle)
  // would change every player's floors.
  _values = files->isFileExist(writable) ? files->getValueMapFromFile(writable) : ValueMap();
  // Each field is its own fallback, so an absent key keeps the default. A file with only
  // rareMonsterCount 3 gives 3 and 1, which is enough for hasRareMonsterOverride.
  rareMonsterCount = intValue(_values, "rareMonsterCount", rareMonsterCount);
  rareMonsterRare = intValue(_values, "rareMonsterRare", rareMonsterRare);
}

std::string TestConfig::getValueText(const std::string& key) const
{
  const auto found = _values.find(key);
  return found == _values.end() ? "" : found->second.asString();
}

int TestConfig::getIntValue(const std::string& key) const
{
  // The fields answer here because their defaults differ from a plain missing value: with no file,
  // rareMonsterRare reads 1 here, while getValueText gives "" for it.
  if (key == "rareMonsterCount") {
    return rareMonsterCount;
  }
  if (key == "rareMonsterRare") {
    return rareMonsterRare;
  }
  const auto found = _values.find(key);
  return found == _values.end() ? 0 : found->second.asInt();
}
