/*
 * Turns the saved choices and the catalogue of records into the one background track that plays.
 * The text useMusics ("kind,resource" pairs joined by semicolons) is what gets stored;
 * useMusicList is worked out from it and the catalogue, so a change to either must be followed by
 * rebuildUseMusicList. A scene's track is looked up in that list and handed to startMusic, which
 * stops the old track and leaves the new audio id in SoundController.
 */
#include "ui/RecordManager.h"

#include "data/DataController.h"
#include "data/GameSettings.h"
#include "data/HeaderStringConstants.h"
#include "ui/SoundController.h"

#include "cocos2d/audio/AudioEngine.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/base/StringUtils.h"
#include "cocos2d/io/FileUtils.h"

#include <algorithm>
#include <cstdlib>

using cocos2d::experimental::AudioEngine;

namespace {

std::unique_ptr<RecordManager>& instance()
{
  static std::unique_ptr<RecordManager> manager;
  return manager;
}

// Kept apart from the instance, so the installed check outlives resetInstance and serves the next
// manager too.
std::function<bool(int)>& achievementCheck()
{
  static std::function<bool(int)> check;
  return check;
}

// Empty fields are dropped: "1,1001;;2,1001;" gives two pairs, while "3," gives a single field,
// which the readers of pairs skip.
std::vector<std::string> pieces(const std::string& text, char separator)
{
  return cocos2d::StringUtils::split(text, separator, cocos2d::StringUtils::EmptyFields::Drop);
}

int asInt(const std::string& text) { return std::atoi(text.c_str()); }

std::string textOf(const cocos2d::ValueMap& row, const char* key)
{
  const auto found = row.find(key);
  return found == row.end() ? std::string() : found->second.asString();
}

bool musicOn() { return GameSettings::shared().isOn(GameSettings::Switch::Music); }

// The file of the track startMusic last played: its decoded samples go once another track replaces it.
std::string s_musicFile;

}  // namespace

RecordManager* RecordManager::getInstance()
{
  if (!instance()) instance() = std::make_unique<RecordManager>();
  return instance().get();
}

void RecordManager::resetInstance() { instance().reset(); }

void RecordManager::setAchievementCheck(std::function<bool(int)> check) { achievementCheck() = std::move(check); }

RecordManager::RecordManager()
{
  cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
  if (files->isFileExist(kCatalogueFile)) recordConfig = files->getValueMapFromFile(kCatalogueFile);
  // The start choices play until the save's row is read.
  rebuildUseMusicList();
}

bool RecordManager::initTable()
{
  const std::string sql = cocos2d::StringUtils::format(
      "create table if not exists %s ( %s integer primary key default 1 , %s text default '', %s text default '');", kTable,
      "id", "unlockMusics", "useMusics");
  return DataController::excSqlVec({{sql, {}}});
}

bool RecordManager::loadData(int /*unused*/)
{
  RecordManager* manager = getInstance();
  const auto rows = DataController::selectExc(
      {std::string("select id, unlockMusics, useMusics from ") + kTable + " where id = 1", {}}, kSaveDatabaseName);
  // With no row this loop does nothing and the strings stay as they were; the rebuild and the true
  // result follow either way.
  for (const SqlRow& row : rows) {
    manager->unlockMusics = row.at("unlockMusics");
    manager->useMusics = row.at("useMusics");
  }
  manager->rebuildUseMusicList();
  return true;
}

bool RecordManager::saveData() const
{
  const bool saved = DataController::excSqlVec({
      {std::string("delete from ") + kTable + " where id = 1;", {}},
      {std::string("insert into ") + kTable + " (id, unlockMusics, useMusics) values (1, ?, ?);", {unlockMusics, useMusics}},
  });
  if (!saved) cocos2d::log("records: the music records were not saved");
  return saved;
}

void RecordManager::dropTable()
{
  if (!DataController::excSqlVecNoUseTransaction({{std::string("drop table if exists ") + kTable + ";", {}}})) {
    cocos2d::log("records: the music record table was not dropped");
  }
  // Runs even when the drop failed. It destroys the manager, so a pointer got from getInstance
  // earlier must not be used after this.
  resetInstance();
}

void RecordManager::rebuildUseMusicList()
{
  // Empty or pairless text leaves the former list standing; it is cleared once there are pairs to
  // read.
  if (useMusics.empty()) return;
  const std::vector<std::string> pairs = pieces(useMusics, ';');
  if (pairs.empty()) return;
  useMusicList.clear();
  for (const std::string& pair : pairs) {
    const std::vector<std::string> fields = pieces(pair, ',');
    if (fields.size() < 2) continue;
    auto entry = std::make_unique<RecordData>();
    entry->id = asInt(fields[0]);
    entry->resource = fields[1];
    // The saved text names a record by its resource, so the row is found by that value and its key
    // copied into configKey. An entry with no matching row still joins the list, with isUnlock
    // false, and playSceneMusic plays it by its resource unless that is "0".
    for (const auto& [key, value] : recordConfig) {
      if (value.getType() != cocos2d::Value::Type::MAP) continue;
      const cocos2d::ValueMap& row = value.asValueMap();
      if (textOf(row, "resource") != entry->resource) continue;
      entry->configKey = key;
      entry->name = textOf(row, "name");
      entry->image = textOf(row, "image");
      entry->isUnlock = true;
      break;
    }
    useMusicList.push_back(std::move(entry));
  }
  // Pairs of the same kind keep their order in the text, and playSceneMusic takes the first of
  // them whose resource is not "0".
  std::stable_sort(useMusicList.begin(), useMusicList.end(), [](const auto& a, const auto& b) { return a->id < b->id; });
}

bool RecordManager::hasUnlocked(const std::string& resource) const
{
  // Whole pieces are compared, as a plain text search would find "100" inside "1001".
  const std::vector<std::string> unlocked = pieces(unlockMusics, ';');
  return std::find(unlocked.begin(), unlocked.end(), resource) != unlocked.end();
}

RecordManager::RecordList RecordManager::getAllRecords() const
{
  RecordList records;
  for (const auto& [key, value] : recordConfig) {
    if (value.getType() != cocos2d::Value::Type::MAP) continue;
    const cocos2d::ValueMap& row = value.asValueMap();
    auto record = std::make_unique<RecordData>();
    record->configKey = key;
    record->resource = textOf(row, "resource");
    record->name = textOf(row, "name");
    record->image = textOf(row, "image");
    record->des = textOf(row, "des");
    // A row without scenes empties the field's default of all seven kinds, so getSceneRecords
    // offers that record for no scene.
    record->scenes = textOf(row, "scenes");
    record->isUnlock = hasUnlocked(record->resource);
    records.push_back(std::move(record));
  }
  // Unlocked records come first, then the keys in number order, so "9" stands before "10".
  std::stable_sort(records.begin(), records.end(), [](const auto& a, const auto& b) {
    if (a->isUnlock != b->isUnlock) return a->isUnlock;
    return asInt(a->configKey) < asInt(b->configKey);
  });
  return records;
}

RecordManager::RecordList RecordManager::getSceneRecords(const RecordData& entry) const
{
  RecordList kept;
  for (auto& record : getAllRecords()) {
    if (!record->isUnlock) continue;
    const std::vector<std::string> scenes = pieces(record->scenes, ';');
    if (std::any_of(scenes.begin(), scenes.end(), [&](const std::string& s) { return asInt(s) == entry.id; })) {
      kept.push_back(std::move(record));
    }
  }
  std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return asInt(a->configKey) < asInt(b->configKey); });
  return kept;
}

void RecordManager::setUseMusic(int sceneKind, const std::string& resource, const std::function<void()>& done)
{
  if (useMusics.empty()) return;
  const std::vector<std::string> pairs = pieces(useMusics, ';');
  if (pairs.empty()) return;
  std::string next;
  for (const std::string& pair : pairs) {
    const std::vector<std::string> fields = pieces(pair, ',');
    if (fields.size() < 2) continue;
    const int kind = asInt(fields[0]);
    // Replaces the resource of pairs already there and adds none: kind 3 with "1002" turns
    // "1,1001;3,1005" into "1,1001;3,1002", and a kind missing from the text stays missing.
    const std::string piece = std::to_string(kind) + "," + (kind == sceneKind ? resource : fields[1]);
    next += (next.empty() ? "" : ";") + piece;
  }
  useMusics = next;
  (void)saveData();
  // Replaces the entries, so RecordData pointers taken from getUseMusicList before are dead. The
  // callback comes after it and can read the new choice; the playing track is left alone.
  rebuildUseMusicList();
  if (done) done();
}

void RecordManager::checkUnlock()
{
  for (const auto& [key, value] : recordConfig) {
    if (value.getType() != cocos2d::Value::Type::MAP) continue;
    const cocos2d::ValueMap& row = value.asValueMap();
    const std::string unlock = textOf(row, "unlock");
    // A missing or "0" condition unlocks at once; otherwise the number goes to the installed
    // check, and with none installed the record stays as it was.
    const bool unlocked = unlock.empty() || unlock == "0" || (achievementCheck() && achievementCheck()(asInt(unlock)));
    if (unlocked) unlockMusic(textOf(row, "resource"));
  }
}

void RecordManager::unlockMusic(const std::string& resource)
{
  if (hasUnlocked(resource)) return;
  unlockMusics = unlockMusics.empty() ? resource : unlockMusics + ";" + resource;
  (void)saveData();
}

int RecordManager::playingSoundId() { return SoundController::getMusicTrack(); }

void RecordManager::stopEffect(int audioId)
{
  if (audioId != 0) AudioEngine::stop(audioId);
}

void RecordManager::resetPlayingSound() { SoundController::setMusicTrack(0); }

void RecordManager::startMusic(const std::string& resource, bool loop)
{
  // Must come before the new id is stored, since the old id would then be lost and its track play
  // on. The callers look at musicOn themselves; nothing here does.
  stopEffect(playingSoundId());
  const std::string file = resource + ".mp3";
  if (!s_musicFile.empty() && s_musicFile != file) AudioEngine::uncache(s_musicFile);
  s_musicFile = file;
  SoundController::setMusicTrack(AudioEngine::play2d(file, loop, 1.0f));
}

void RecordManager::playSceneMusic(int sceneKind, bool useDefault)
{
  // Stored before the switch is looked at, so getCurrentScene is right even with the music off.
  currentScene = sceneKind;
  if (!musicOn()) return;
  for (const auto& entry : useMusicList) {
    if (entry->id == sceneKind && entry->resource != kNoRecord) {
      startMusic(entry->resource, true);
      return;
    }
  }
  if (useDefault) {
    startMusic(kDefaultRecord, true);
    return;
  }
  // The id is read before it is reset to 0; the other way round there would be nothing left to
  // stop.
  stopEffect(playingSoundId());
  resetPlayingSound();
}

void RecordManager::playRecordMusic(int record)
{
  if (musicOn()) startMusic(std::to_string(record), true);
}

void RecordManager::playRecordFile(const std::string& resource, FinishCallback onFinish)
{
  if (!musicOn() || resource.empty()) return;
  startMusic(resource, false);
  // play2d gives -1 on failure, and no callback is set then. The track was started unlooped, as a
  // looping one would not reach its finish.
  if (onFinish && playingSoundId() > 0) AudioEngine::setFinishCallback(playingSoundId(), onFinish);
}
