/*
 * Moves file reading and decoding off the main thread while leaving texture creation on it.
 * prefetch resolves a name and queues a job, work decodes it into _done, and handOver, run by the
 * scheduler, passes the picture to the cache. The mutex guards the queues, _keys, _working and
 * _stopping; the cache, _scheduled and the thread handle are used without it, so prefetch,
 * handOver and the destructor belong on one thread.
 */
#include "cocos2d/render/TextureLoader.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/base/Scheduler.h"
#include "cocos2d/io/FileUtils.h"
#include "cocos2d/render/Image.h"
#include "cocos2d/render/Texture2D.h"
#include "cocos2d/render/TextureCache.h"

#include <cstdio>
#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

NS_CC_BEGIN

namespace {

constexpr const char* kScheduleKey = "texture-loader";

// The whole file, read without FileUtils (whose caches belong to the main thread).
bool readWholeFile(const std::string& path, std::string& bytes)
{
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    return false;
  }
  char buffer[1 << 16];
  size_t got = 0;
  // A zero count means either the end or an error, which ferror tells apart afterwards. An empty
  // file counts as a failure too.
  while ((got = std::fread(buffer, 1, sizeof(buffer), file)) > 0) {
    bytes.append(buffer, got);
  }
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  return !failed && !bytes.empty();
}

}  // namespace

TextureLoader::TextureLoader(TextureCache* cache) : _cache(cache) {}

TextureLoader::~TextureLoader()
{
  {
    // The lock must be gone before the join, since the worker needs it to store its result and see
    // the flag. It checks between jobs, so at most the current decode is waited for. Jobs left in
    // _queue own no references.
    std::lock_guard<std::mutex> lock(_mutex);
    _stopping = true;
  }
  joinWorker();
  for (Job& job : _done) {
    if (job.image) {
      job.image->release();
    }
    if (job.held) {
      job.held->release();
    }
  }
  if (_scheduled) {
    // The scheduled callback captures this, so it must not outlive the loader.
    Director::getInstance()->getScheduler()->unschedule(kScheduleKey, this);
  }
}

bool TextureLoader::prefetch(const std::string& file)
{
  auto* files = FileUtils::getInstance();
  const std::string resolved = TextureCache::resolveTextureFile(file);
  const std::string key = files->isAbsolutePath(resolved) ? resolved : files->fullPathForFilename(resolved);
  if (key.empty() || !files->isFileExist(key)) {
    log("TextureLoader: image '%s' not found", file.c_str());
    return false;
  }
  const unsigned int frame = Director::getInstance()->getTotalFrames();
  Texture2D* cached = _cache->getTextureForKey(key);
  {
    std::lock_guard<std::mutex> lock(_mutex);
    // The insert doubles as the duplicate test. A key stays in the set from here until handOver
    // erases it, so asking again meanwhile succeeds without a second job.
    if (!_keys.insert(key).second) {
      return true;
    }
    if (cached) {
      cached->retain();
      _done.push_back({key, nullptr, cached, frame});
    } else {
      _queue.push_back({key, nullptr, nullptr, frame});
    }
  }
  if (!cached) {
    startWorker();
  }
  if (!_scheduled) {
    _scheduled = true;
    Director::getInstance()->getScheduler()->schedule([this](float) { handOver(); }, this, 0.0f, false,
                                                      kScheduleKey);
  }
  return true;
}

size_t TextureLoader::pending() const
{
  std::lock_guard<std::mutex> lock(_mutex);
  return _keys.size();
}

void TextureLoader::startWorker()
{
  // A fork copies _working as true without the thread behind it. joinWorker clears it; otherwise
  // the test below would return and the queue would never be worked off.
  if (_worker && _workerPid != getpid()) {
    joinWorker();
  }
  {
    std::lock_guard<std::mutex> lock(_mutex);
    // The worker clears _working under the same lock in which it finds the queue empty. A job
    // pushed before this call is therefore either seen by the running worker or given a new one.
    if (_working) {
      return;
    }
    _working = true;
  }
  // A worker that found the queue empty has left its loop; it only has to return.
  joinWorker();
  _workerPid = getpid();
  _worker = std::make_unique<std::thread>(&TextureLoader::work, this);
}

void TextureLoader::joinWorker()
{
  // The handle is let go, not destroyed: a std::thread that is still joinable terminates the
  // process in its destructor.
  if (_worker && _workerPid != getpid()) {
    (void)_worker.release();  // the parent's thread: this process never had it
    std::lock_guard<std::mutex> lock(_mutex);
    _working = false;
  } else if (_worker) {
    _worker->join();
    _worker.reset();
  }
}

void TextureLoader::work()
{
  for (;;) {
    Job job;
    {
      std::lock_guard<std::mutex> lock(_mutex);
      if (_stopping || _queue.empty()) {
        _working = false;
        return;
      }
      job = std::move(_queue.front());
      _queue.pop_front();
    }
    std::string bytes;
    auto* image = new Image();
    // Reading and decoding run without the lock, so prefetch and pending do not wait for them. A
    // failed job still goes to _done with a null image, so its key gets cleared.
    if (!readWholeFile(job.key, bytes) ||
        !image->initWithImageData(reinterpret_cast<const unsigned char*>(bytes.data()),
                                  static_cast<ssize_t>(bytes.size()))) {
      image->release();
      image = nullptr;
    }
    std::lock_guard<std::mutex> lock(_mutex);
    job.image = image;
    _done.push_back(std::move(job));
  }
}

void TextureLoader::handOver()
{
  const unsigned int frame = Director::getInstance()->getTotalFrames();
  std::vector<Job> ready;
  {
    std::lock_guard<std::mutex> lock(_mutex);
    for (auto it = _done.begin(); it != _done.end();) {
      // A job asked for in frame 10 is passed over during frame 10, even if decoded by then, and
      // taken in frame 11 at the earliest.
      if (it->askedInFrame < frame) {
        ready.push_back(std::move(*it));
        it = _done.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (Job& job : ready) {
    if (job.held) {
      job.held->release();
    } else if (job.image) {
      // A texture loaded meanwhile by a draw stays; the cache returns it.
      (void)_cache->addImage(job.image, job.key);
      job.image->release();
    } else {
      log("TextureLoader: cannot load image '%s'", job.key.c_str());
    }
  }
  std::lock_guard<std::mutex> lock(_mutex);
  for (const Job& job : ready) {
    _keys.erase(job.key);
  }
  // With no keys left the callback stops; the next prefetch schedules it again.
  if (_keys.empty() && _scheduled) {
    _scheduled = false;
    Director::getInstance()->getScheduler()->unschedule(kScheduleKey, this);
  }
  // The decodes' files and pictures were the worker's heap: once all are handed over, its freed
  // pages go back rather than staying with a thread that has nothing more to do.
#ifdef __GLIBC__
  if (!ready.empty() && _keys.empty()) {
    malloc_trim(0);
  }
#endif
}

NS_CC_END
