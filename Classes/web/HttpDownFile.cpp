/*
 * Fetches the pictures of one batch of recommended games and switches the list over when the last
 * entry is handled. Each good answer is stored and counted, and when the count reaches the batch
 * size the flag is set and the list reread. A failed fetch is not counted, so the flag then stays
 * false and the list is not switched.
 */
#include "web/HttpDownFile.h"

#include "data/DataController.h"
#include "ui/MyImage.h"
#include "web/DiscoveryDataManager.h"
#include "ui/FileUtil.h"
#include "web/MoreGameItemData.h"
#include "web/WebRequestFrame.h"
#include "web/WebSettings.h"

#include <cstdio>

USING_NS_CC;

HttpDownFile* HttpDownFile::getInstance()
{
  static HttpDownFile* instance = new HttpDownFile();
  return instance;
}

void HttpDownFile::doHttpRequest(__Array* items)
{
  if (!items || items->count() == 0) {
    return;
  }
  DataController::setMoreGameInNetwork(false);
  for (__Array* old : {_requested, _finished}) {
    if (old) old->release();
  }
  // A copy of the array fixes the batch size that finishOne compares against, whatever the caller
  // does with its own.
  _requested = __Array::createWithArray(items);
  _requested->retain();
  _finished = __Array::create();
  _finished->retain();
  // Each request remembers its batch number: a late answer from batch 1 finds 2 here and is
  // ignored.
  const int generation = ++_generation;
  FileUtil::createDirectory(DiscoveryDataManager::getDownFilePath());
  // An entry without a picture address cannot be downloaded: it counts as handled at once, after
  // the others have been sent.
  std::vector<MoreGameItemData*> unreachable;
  for (ssize_t i = 0; i < _requested->count(); ++i) {
    auto* item = static_cast<MoreGameItemData*>(_requested->getObjectAtIndex(i));
    const std::string url = MoreGameItemData::textOf(item->picURL);
    if (!WebSettings::isWebUrl(url)) {
      unreachable.push_back(item);
      continue;
    }
    // A new batch releases the old arrays, so each request holds its entry itself until its
    // callback has run.
    item->retain();
    WebRequestFrame::fetch(url, [this, item, generation](const WebReply& reply) {
      if (generation == _generation && reply.isOk()) {
        onPicture(item, std::vector<char>(reply.body().begin(), reply.body().end()));
      }
      item->release();
    });
  }
  // When no entry has a usable address, this loop alone completes the batch.
  for (MoreGameItemData* item : unreachable) {
    finishOne(item);
  }
}

void HttpDownFile::onPicture(MoreGameItemData* item, const std::vector<char>& bytes)
{
  const std::string name = item->getPictureFileName();
  auto* image = new MyImage();
  // Decoding only tests that the bytes are a picture; the raw bytes are what gets saved.
  const bool isPicture = image->initWithImageData(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                  static_cast<ssize_t>(bytes.size()));
  image->release();
  if (!name.empty() && isPicture) {
    const std::string path = DiscoveryDataManager::getDownFilePath() + name;
    const std::string temporary = path + ".part";
    // Writing beside the target and renaming keeps a half-written picture from ever standing under
    // the final name.
    if (!FileUtil::writeFile(temporary, bytes) || std::rename(temporary.c_str(), path.c_str()) != 0) {
      std::remove(temporary.c_str());
    }
  }
  finishOne(item);
}

void HttpDownFile::finishOne(MoreGameItemData* item)
{
  _finished->addObject(item);
  if (item->id == 1) {
    DiscoveryDataManager::shareDiscoveryDataManager()->updateMoreGameReceiveVersion(item);
  }
  if (_finished->count() == _requested->count()) {
    // The flag must be set before the reread, which would otherwise choose the built-in list.
    DataController::setMoreGameInNetwork(true);
    DiscoveryDataManager::shareDiscoveryDataManager()->readMoreGameData();
  }
}
