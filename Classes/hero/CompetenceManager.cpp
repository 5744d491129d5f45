/*
 * Turns the two privilege tables into groups of units and sums the units of the active groups into
 * the totals. refreshPrivileges() does this work and has to run before getPrivilegeData() can find
 * a group. Whether a privilege is active is asked of the installed PrivilegeSource, and only
 * function type 1 can be answered with yes. The manager, the source and the groups live in
 * function-local statics, so they are made on first use.
 */
#include "hero/CompetenceManager.h"

#include "data/DataController.h"
#include "data/TableRange.h"
#include "data/ValueLookup.h"
#include "ui/LocalString.h"
#include "state/GameController.h"

#include "cocos2d/io/FileUtils.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <map>

namespace {

constexpr int kSeasonPassPaidTrack = 1;
constexpr const char* kDayUnitText = "521178";

CompetenceManager*& instanceSlot()
{
  static CompetenceManager* instance = nullptr;
  return instance;
}

PrivilegeSource*& sourceSlot()
{
  static PrivilegeSource* installed = nullptr;
  return installed;
}

// Groups handed out stay valid after later refreshes replace the list.
std::vector<std::unique_ptr<CompetenceUnitGroup>>& allGroups()
{
  // This list owns the groups, while the manager holds bare pointers to them. Each group has its
  // own allocation, so those pointers stay good when the vector grows.
  static std::vector<std::unique_ptr<CompetenceUnitGroup>> groups;
  return groups;
}

const cocos2d::Value& valueOf(const cocos2d::ValueMap& entry, const char* key)
{
  // A shared empty value allows a missing key to be returned by reference; it reads as 0 or as an
  // empty text.
  static const cocos2d::Value none;
  const auto found = entry.find(key);
  return found == entry.end() ? none : found->second;
}

}  // namespace

void CompetenceData::initData(const std::string& unitId, const cocos2d::ValueMap& contents)
{
  const auto found = contents.find(unitId);
  // An unknown id leaves the unit at type 0 with no amount, which the summing switch passes over.
  if (unitId.empty() || found == contents.end() || found->second.getType() != cocos2d::Value::Type::MAP) {
    return;
  }
  type = valueOf(found->second.asValueMap(), "type").asInt();
  num = valueOf(found->second.asValueMap(), "num").asString();
}

void CompetenceUnitGroup::initData(const std::string& key, const cocos2d::ValueMap& privileges,
                                   const cocos2d::ValueMap& contents)
{
  const auto found = privileges.find(key);
  if (key.empty() || found == privileges.end() || found->second.getType() != cocos2d::Value::Type::MAP) {
    return;
  }
  const cocos2d::ValueMap& entry = found->second.asValueMap();
  units.clear();
  functionType = valueOf(entry, "functionType").asInt();
  des = LocalString::getLocalString(valueOf(entry, "des").asString());
  // One privilege can name several units: "3;5" gives a unit for id 3 and one for id 5.
  for (const std::string& piece : ValueLookup::fields(valueOf(entry, "privilegeId").asString(), ';')) {
    auto unit = std::make_unique<CompetenceData>();
    unit->initData(piece, contents);
    units.push_back(std::move(unit));
  }
}

void CompetenceUnitGroup::refreshState()
{
  const CompetenceManager* manager = CompetenceManager::getInstance();
  setActivation(manager->isPrivilegeSourceActive(functionType));
  setOnceOwned(manager->isPrivilegeActive(functionType));
  // Has to follow setActivation(), because the description reads the group's activation flag and
  // answers zero days while it is off.
  setRemainingDays(manager->getPrivilegeDescription(functionType));
}

namespace {

// Unit types are 1 to 3. Every privilege gets its group, whatever its function type; unit ids
// are only looked up (an unknown one gives an empty unit) and amounts are added as they are.
constexpr const char* kPrivilegeTable = "privilege.plist";
constexpr const char* kContentTable = "privilegeContentId.plist";
constexpr TableRange kUnitTypeRange{1, 3, 0};

// A unit of an unknown type is left out (its id gives an empty unit, which adds nothing).
cocos2d::ValueMap checkedContents(cocos2d::ValueMap table)
{
  leaveOutRowsRefused(table, [](const std::string& id, cocos2d::ValueMap& row) {
    return kUnitTypeRange.admitsCell(row, "type", kContentTable, id);
  });
  return table;
}

// A whole amount as text, saturated at the int range; a text that is no number is 0.
int wholeAmount(const std::string& text)
{
  // Reading stops at the first character that is no digit, so "12x" gives 12. "3000000000" is cut
  // to 2147483647 by the clamp.
  const long long value = std::strtoll(text.c_str(), nullptr, 10);
  return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int saturatedSum(int total, int amount)
{
  // Added as long long, so the sum cannot overflow before it is clamped: 2147483647 plus 5 stays
  // 2147483647.
  return static_cast<int>(std::clamp<long long>(static_cast<long long>(total) + amount, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

}  // namespace

PrivilegeSource& CompetenceManager::source()
{
  // Stands in while no source is installed and reports a locked track and no purchases, so callers
  // need no null test.
  static PrivilegeSource none;
  return sourceSlot() ? *sourceSlot() : none;
}

// The pointer is not owned: the source must outlive its use here or be taken out again with
// nullptr.
void CompetenceManager::setSource(PrivilegeSource* source) { sourceSlot() = source; }

CompetenceManager* CompetenceManager::getInstance()
{
  if (!instanceSlot()) {
    instanceSlot() = new CompetenceManager();
  }
  return instanceSlot();
}

void CompetenceManager::resetInstance()
{
  // Pointers to the old manager end here, but the groups and the installed source stay. The next
  // getInstance() reads the tables again and has no groups until it is refreshed.
  delete instanceSlot();
  instanceSlot() = nullptr;
}

CompetenceManager::CompetenceManager()
{
  privilegeTable = cocos2d::FileUtils::getInstance()->getValueMapFromFile(kPrivilegeTable);
  privilegeContentTable = checkedContents(cocos2d::FileUtils::getInstance()->getValueMapFromFile(kContentTable));
}

void CompetenceManager::refreshPrivileges()
{
  groups.clear();
  // The totals start from zero, so repeated refreshes do not pile up.
  ghostChallengesNumber = 0;
  crackStabilizerNumber = 0;
  addExp = 0.0f;
  addGold = 0.0f;
  for (const auto& [key, entry] : privilegeTable) {
    allGroups().push_back(std::make_unique<CompetenceUnitGroup>());
    CompetenceUnitGroup* group = allGroups().back().get();
    group->initData(key, privilegeTable, privilegeContentTable);
    // The group joins the list before refreshState(), which asks the manager about it and is
    // answered by a search of this list.
    groups.push_back(group);
    group->refreshState();
  }
  for (const CompetenceUnitGroup* group : groups) {
    if (!group->activation) {
      continue;
    }
    for (const auto& unit : group->units) {
      switch (unit->type) {
        case 1: ghostChallengesNumber = saturatedSum(ghostChallengesNumber, wholeAmount(unit->num)); break;
        case 2: crackStabilizerNumber = saturatedSum(crackStabilizerNumber, wholeAmount(unit->num)); break;
        case 3: {
          // One amount feeds both totals: active units of "10" and "5" give 15 for experience and
          // 15 for gold.
          const float amount = static_cast<float>(std::atof(unit->num.c_str()));
          addExp += amount;
          addGold += amount;
          break;
        }
        default: break;
      }
    }
  }
}

bool CompetenceManager::isPrivilegeSourceActive(int functionType) const
{
  return functionType == kSeasonPassPaidTrack && source().isPaidTrackUnlocked();
}

bool CompetenceManager::isPrivilegeActive(int functionType) const
{
  return getPrivilegeData(functionType) && functionType == kSeasonPassPaidTrack && source().getPurchaseCount() > 0;
}

CompetenceUnitGroup* CompetenceManager::getPrivilegeData(int functionType) const
{
  // With several groups of one function type, the first in the list answers for them all.
  for (CompetenceUnitGroup* group : groups) {
    if (group->functionType == functionType) {
      return group;
    }
  }
  return nullptr;
}

std::string CompetenceManager::getPrivilegeDescription(int functionType) const
{
  const CompetenceUnitGroup* group = getPrivilegeData(functionType);
  // The activation flag dates from the last refresh, unlike isPrivilegeSourceActive(), which asks
  // the source each time.
  if (!group || !group->activation || functionType != kSeasonPassPaidTrack) {
    return "0" + LocalString::getLocalString(kDayUnitText);
  }
  const long long reset = std::atoll(source().getResetTime().c_str());
  // The time left is a plain difference: a reset at 5000 seen at network time 2000 passes 3000 to
  // the formatter.
  return GameController::formatDuration(reset - DataController::getNetworkTime());
}
