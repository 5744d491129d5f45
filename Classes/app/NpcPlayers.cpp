#include "app/NpcPlayers.h"

#include "ui/AUtils.h"
#include "ui/GoodsInfoSource.h"

#include "cocos2d/io/FileUtils.h"

#include <algorithm>

USING_NS_CC;

namespace {

const char* const kEquipmentSlots[] = {"weapon", "helm", "armor", "pant", "boot", "globe", "amulet", "ring"};

int number(const ValueMap& entry, const char* key)
{
  const auto found = entry.find(key);
  return found == entry.end() ? 0 : found->second.asInt();
}

}  // namespace

std::vector<int> NpcPlayers::pickEntries(int entryCount, const Draw& draw)
{
  std::vector<int> picks;
  for (int i = 1; i < entryCount; i += 5) {
    picks.push_back(draw(i, std::min(i + 5, entryCount)));
  }
  return picks;
}

std::array<int, 4> NpcPlayers::splitBestPlay(int bestPlay)
{
  std::array<int, 4> floors{};
  int rest = bestPlay;
  for (int& floor : floors) {
    floor = std::clamp(rest, 0, 100);
    rest = std::max(rest - 100, 0);
  }
  return floors;
}

NpcPlayerRecord NpcPlayers::buildRecord(const ValueMap& entry, const Draw& draw,
                                        const std::function<bool(int)>& hasEquipment)
{
  NpcPlayerRecord record;
  record.maxGameFloor = splitBestPlay(number(entry, "bestplay"));
  record.characterLevel = number(entry, "level");
  record.totalGameFloor = number(entry, "totalplay");
  record.achievementPoint = number(entry, "achievementpoint");
  record.wealth = number(entry, "gold");
  record.monsterKillCount = number(entry, "kill");
  record.modelEye = 1000 + draw(1, 10);
  record.modelHelm = 3000 - draw(1, 10);
  record.modelMouth = 2000 + draw(1, 10);
  for (const char* slot : kEquipmentSlots) {
    const int id = number(entry, slot);
    if (hasEquipment(id)) {
      record.equipmentIds.push_back(id);
    }
  }
  return record;
}

std::vector<NpcPlayerRecord> NpcPlayers::buildFromTable(const ValueMap& table, const Draw& draw,
                                                        const std::function<bool(int)>& hasEquipment)
{
  std::vector<NpcPlayerRecord> records;
  for (int pick : pickEntries(static_cast<int>(table.size()), draw)) {
    const auto found = table.find(std::to_string(pick));
    if (found != table.end() && found->second.getType() == Value::Type::MAP) {
      records.push_back(buildRecord(found->second.asValueMap(), draw, hasEquipment));
    }
  }
  return records;
}

std::vector<NpcPlayerRecord> NpcPlayers::loadNpcPlayers()
{
  const ValueMap table = FileUtils::getInstance()->getValueMapFromFile("npcdate.plist");
  return buildFromTable(table, AUtils::getRandomInt, [](int id) {
    return id > 0 && GoodsInfoSource::getInstance()->findGoods(id).has_value();
  });
}

bool NpcPlayers::shouldInstall(const std::vector<NpcPlayerRecord>& records, int location)
{
  return !records.empty() && location != 1;
}
