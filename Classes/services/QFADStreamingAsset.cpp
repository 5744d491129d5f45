/*
 * Serves a movie to a decoder that reads by offset while its bytes are still arriving out of
 * order. A read blocks until the map of covered ranges holds its offset, and asks the delegate for
 * more when no open request will get there soon. Requests go out on the serial queue; their bytes
 * come back through requestReceived, which copies them into one buffer, raises the arrival counter
 * and wakes the readers. One mutex guards the buffer, ranges, requests and stop flag, and it is
 * released around calls to the delegate and to cancel.
 */
#include "services/QFADStreamingAsset.h"

#include <pthread.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <thread>

// Runs jobs one after another on its own thread; the jobs still queued run before it ends.
class QFADStreamingAsset::Queue {
 public:
  explicit Queue(const std::string& label)
      : _thread([this, label] {
          // Linux allows a thread name of 15 characters plus the terminator and refuses a longer
          // one, so the label is cut.
          pthread_setname_np(pthread_self(), label.substr(0, 15).c_str());
          run();
        })
  {
  }
  // Blocks until the queued jobs have run, so it must be called from another thread: a thread
  // cannot join itself.
  ~Queue()
  {
    {
      std::lock_guard<std::mutex> lock(_mutex);
      _ending = true;
    }
    _wake.notify_all();
    _thread.join();
  }
  void async(std::function<void()> job)
  {
    {
      std::lock_guard<std::mutex> lock(_mutex);
      _jobs.push_back(std::move(job));
    }
    _wake.notify_all();
  }

 private:
  void run()
  {
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;) {
      _wake.wait(lock, [this] { return _ending || !_jobs.empty(); });
      // Ending alone does not stop the loop; it returns once the list is empty too, which is how
      // late cancel notices still get delivered.
      if (_jobs.empty()) return;
      auto job = std::move(_jobs.front());
      _jobs.pop_front();
      // The job runs unlocked so that other threads, or the job itself, can call async meanwhile.
      lock.unlock();
      job();
      lock.lock();
    }
  }
  std::mutex _mutex;
  std::condition_variable _wake;
  std::deque<std::function<void()>> _jobs;
  bool _ending = false;
  // Declared last because the thread starts in the constructor and uses the members above at once.
  std::thread _thread;
};

std::shared_ptr<QFADStreamingAsset> QFADStreamingAsset::create(std::string address)
{
  // The constructor is private, which rules out make_shared; shared ownership is needed because
  // ask() calls weak_from_this().
  return std::shared_ptr<QFADStreamingAsset>(new QFADStreamingAsset(std::move(address)));
}

QFADStreamingAsset::QFADStreamingAsset(std::string address) : _address(std::move(address)) {}

QFADStreamingAsset::~QFADStreamingAsset()
{
  stop();
  // Joins the queue's thread while the other members still exist; left to member destruction, the
  // mutex would go before the queue.
  _queue.reset();
}

void QFADStreamingAsset::setResourceLoaderDelegate(std::shared_ptr<QFADResourceLoaderDelegate> delegate,
                                                   const std::string& queueLabel)
{
  std::lock_guard<std::mutex> lock(_mutex);
  _delegate = std::move(delegate);
  // A later call swaps the delegate but keeps the first queue and its label.
  if (!_queue) _queue = std::make_unique<Queue>(queueLabel);
}

std::shared_ptr<QFADLoadingRequest> QFADStreamingAsset::ask(std::unique_lock<std::mutex>& lock, std::uint64_t offset,
                                                            std::uint64_t length, bool information)
{
  auto request = std::make_shared<QFADLoadingRequest>(offset, length, information, weak_from_this());
  // Listed before the lock is dropped, so stop() can find it and onItsWay() counts it for other
  // reads.
  _requests.push_back(request);
  auto delegate = _delegate;
  Queue* queue = _queue.get();
  lock.unlock();
  if (delegate && queue) {
    queue->async([delegate, request] {
      // A request the loader does not take stays unanswered, and the read waiting on it gives up.
      if (!delegate->shouldWaitForLoadingOfRequestedResource(request)) request->cancel();
    });
  }
  lock.lock();
  return request;
}

// Returns with the lock held, but may release it while asking or waiting, so callers must look at
// shared state afresh afterwards. False means stopped, no usable length, or 30 seconds of silence.
bool QFADStreamingAsset::knowLength(std::unique_lock<std::mutex>& lock)
{
  if (_length > 0) return true;
  if (!_informationRequest) _informationRequest = ask(lock, 0, 2, true);
  const auto request = _informationRequest;
  // Taken after ask() has relocked; anything that came in before is caught by the checks at the
  // top of the loop, ahead of the first wait.
  std::uint64_t seen = _arrivals;
  for (;;) {
    if (_stopped) return false;
    if (_length > 0) return true;
    if (request->isFinished() || request->isCancelled()) {
      const auto information = request->contentInformation();
      if (!information || information->contentLength <= 0 ||
          static_cast<std::uint64_t>(information->contentLength) > kMaxBytes) {
        return false;
      }
      _length = static_cast<std::uint64_t>(information->contentLength);
      // The whole movie is allocated at once, which is why a length above kMaxBytes is turned down
      // first.
      _bytes.assign(static_cast<std::size_t>(_length), 0);
      return true;
    }
    if (!_arrived.wait_for(lock, kReadWait, [&] { return _stopped || _arrivals != seen || request->isFinished(); }) &&
        _arrivals == seen) {
      return false;
    }
    seen = _arrivals;
  }
}

// Gives -1 on failure or stop, 0 at or past the end, else the bytes held from the offset, possibly
// fewer than asked. With 0 to 600 covered, a read of 200 at 500 returns 100.
long QFADStreamingAsset::read(std::uint64_t offset, std::uint8_t* bytes, std::size_t length)
{
  std::unique_lock<std::mutex> lock(_mutex);
  if (!knowLength(lock)) return -1;
  if (offset >= _length) return 0;
  std::uint64_t seen = _arrivals;
  for (;;) {
    if (_stopped) return -1;
    const std::uint64_t end = coveredEnd(offset);
    if (end > offset) {
      const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(length, end - offset));
      std::memcpy(bytes, _bytes.data() + offset, count);
      return static_cast<long>(count);
    }
    if (!onItsWay(offset)) ask(lock, offset, _length - offset, false);
    // A count rather than a flag, since several reads may wait together; being atomic, it can be
    // polled without the lock.
    ++_waiting;
    // The counter was noted before ask() let go of the lock, so bytes that landed in between end
    // this wait at once instead of being missed.
    const bool arrived = _arrived.wait_for(lock, kReadWait, [&] { return _stopped || _arrivals != seen; });
    --_waiting;
    if (!arrived) return -1;
    // Any arrival, even for another range, starts a new 30-second wait.
    seen = _arrivals;
  }
}

long long QFADStreamingAsset::size()
{
  std::unique_lock<std::mutex> lock(_mutex);
  return knowLength(lock) ? static_cast<long long>(_length) : -1;
}

void QFADStreamingAsset::stop()
{
  std::vector<std::shared_ptr<QFADLoadingRequest>> open;
  std::shared_ptr<QFADResourceLoaderDelegate> delegate;
  {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_stopped) return;
    // Set once and not cleared: waiting reads wake with -1 and bytes that come later are dropped.
    _stopped = true;
    for (const auto& request : _requests) {
      if (!request->isFinished() && !request->isCancelled()) open.push_back(request);
    }
    delegate = _delegate;
  }
  _arrived.notify_all();
  // Done without the lock, because the mutex is not recursive and a callback into this asset would
  // block on it.
  for (const auto& request : open) {
    request->cancel();
    if (delegate && _queue) _queue->async([delegate, request] { delegate->didCancelLoadingRequest(request); });
  }
}

std::uint64_t QFADStreamingAsset::contentLength() const
{
  std::lock_guard<std::mutex> lock(_mutex);
  return _length;
}

std::uint64_t QFADStreamingAsset::loadedFromStart() const
{
  std::lock_guard<std::mutex> lock(_mutex);
  // Touching ranges are merged, so the entry starting at 0 reaches exactly to the first gap.
  const auto first = _covered.find(0);
  return first == _covered.end() ? 0 : first->second;
}

bool QFADStreamingAsset::loadedWhole() const
{
  std::lock_guard<std::mutex> lock(_mutex);
  const auto first = _covered.find(0);
  return _length > 0 && first != _covered.end() && first->second >= _length;
}

std::vector<std::shared_ptr<QFADLoadingRequest>> QFADStreamingAsset::requests() const
{
  std::lock_guard<std::mutex> lock(_mutex);
  return _requests;
}

std::uint64_t QFADStreamingAsset::coveredEnd(std::uint64_t offset) const
{
  // Steps back to the last range starting at or before the offset. Answering the offset itself
  // means that byte is not held.
  auto it = _covered.upper_bound(offset);
  if (it == _covered.begin()) return offset;
  --it;
  return it->second > offset ? it->second : offset;
}

bool QFADStreamingAsset::onItsWay(std::uint64_t offset) const
{
  for (const auto& request : _requests) {
    if (request->isFinished() || request->isCancelled()) continue;
    const std::uint64_t at = request->currentOffset();
    const std::uint64_t end = request->requestedOffset() + request->requestedLength();
    // With a request for 0 to 4 MiB that has reached 1 MiB, a read at 1.25 MiB waits for it, while
    // one at 1.75 MiB is beyond the 512 KiB reach and gets its own request.
    if (at <= offset && offset < end && offset - at <= kReachAhead) return true;
  }
  return false;
}

// Merges the new range with those it overlaps or touches. With 0-100 and 200-300 held, covering
// 100 bytes at 100 first joins the left one to make 0-200, then takes in the right one, leaving
// 0-300.
void QFADStreamingAsset::cover(std::uint64_t offset, std::uint64_t length)
{
  std::uint64_t start = offset;
  std::uint64_t end = offset + length;
  auto it = _covered.upper_bound(start);
  if (it != _covered.begin()) {
    auto before = std::prev(it);
    if (before->second >= start) {
      start = before->first;
      end = std::max(end, before->second);
      it = _covered.erase(before);
    }
  }
  while (it != _covered.end() && it->first <= end) {
    end = std::max(end, it->second);
    it = _covered.erase(it);
  }
  _covered[start] = end;
}

void QFADStreamingAsset::requestReceived(QFADLoadingRequest& request, std::uint64_t offset, const unsigned char* bytes,
                                         std::size_t length)
{
  {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_stopped) return;
    if (_length == 0) {
      // The content information comes with the first bytes.
      const auto information = request.contentInformation();
      if (information && information->contentLength > 0 &&
          static_cast<std::uint64_t>(information->contentLength) <= kMaxBytes) {
        _length = static_cast<std::uint64_t>(information->contentLength);
        _bytes.assign(static_cast<std::size_t>(_length), 0);
      }
    }
    if (_length > 0 && offset < _length) {
      // Bytes past the announced length are cut off: 200 bytes at 900 of a 1000-byte movie store
      // 100.
      const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(length, _length - offset));
      std::memcpy(_bytes.data() + offset, bytes, count);
      cover(offset, count);
    }
    // Counted even when nothing was stored, since it shows that the loader is still delivering.
    ++_arrivals;
  }
  _arrived.notify_all();
}

void QFADStreamingAsset::requestFinished(QFADLoadingRequest& /*request*/)
{
  {
    std::lock_guard<std::mutex> lock(_mutex);
    // An end counts as an arrival, so a read whose request ended short of its offset wakes and can
    // ask again.
    ++_arrivals;
  }
  _arrived.notify_all();
}
