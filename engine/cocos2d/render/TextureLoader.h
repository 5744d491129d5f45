#pragma once

#include "cocos2d/base/Macros.h"

#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

NS_CC_BEGIN

class Image;
class Texture2D;
class TextureCache;

// Decodes image files on a worker thread ahead of their first use and hands them to a texture
// cache in the director's updates, at the earliest in the frame after the one that asked (a
// release of unused textures asked for that frame cannot drop them): the frame that first draws
// such a texture finds it cached and decodes nothing. A texture handed over is the cache's like
// any other (removeUnusedTextures drops it when nothing holds it).
// The worker runs only while there is work; a process forked while it runs forgets it.
class TextureLoader {
 public:
  explicit TextureLoader(TextureCache* cache);
  ~TextureLoader();
  TextureLoader(const TextureLoader&) = delete;
  TextureLoader& operator=(const TextureLoader&) = delete;

  // Queues the file, resolved here as the cache resolves it, unless it is queued already. A
  // texture cached already is held until a later frame instead, so a release of unused textures
  // at the end of this one keeps it. False when the file cannot be found.
  bool prefetch(const std::string& file);
  // Files queued, decoded or held and not yet handed over.
  size_t pending() const;

 private:
  struct Job {
    std::string key;  // the full path the cache keys the texture by
    Image* image = nullptr;  // decoded; null when the decode failed
    Texture2D* held = nullptr;  // cached when asked for, held until handed over
    unsigned int askedInFrame = 0;
  };

  void startWorker();
  void joinWorker();
  void work();
  void handOver();

  TextureCache* _cache;
  mutable std::mutex _mutex;
  std::deque<Job> _queue;
  std::vector<Job> _done;
  std::set<std::string> _keys;  // queued, decoding or waiting to be handed over
  std::unique_ptr<std::thread> _worker;
  pid_t _workerPid = 0;  // a forked child has the handle but not the thread
  bool _working = false;
  bool _stopping = false;
  bool _scheduled = false;
};

NS_CC_END
