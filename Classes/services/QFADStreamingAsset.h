#pragma once

#include "services/QFADLoadingRequest.h"

#include "cocos2d/video/MovieDecoder.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The loader a streamed asset asks for its bytes; called on the asset's serial queue.
class QFADResourceLoaderDelegate {
 public:
  virtual ~QFADResourceLoaderDelegate() = default;
  virtual bool shouldWaitForLoadingOfRequestedResource(const std::shared_ptr<QFADLoadingRequest>& request) = 0;
  virtual void didCancelLoadingRequest(const std::shared_ptr<QFADLoadingRequest>& request) = 0;
};

// A movie whose address the player cannot load itself: every byte range the decoder needs becomes a
// loading request handed to the resource-loader delegate. The first request asks for 2 bytes and the
// content information (the length); a read outside what arrived or is on its way asks for the rest
// of the movie from there. Requests still open when the asset stops are cancelled.
class QFADStreamingAsset : public cocos2d::MovieDecoder::Reader,
                           public QFADLoadingReceiver,
                           public std::enable_shared_from_this<QFADStreamingAsset> {
 public:
  // A read gives up when no byte has arrived for this long.
  static constexpr std::chrono::seconds kReadWait{30};
  // A request already under way is waited for when the read lies at most this far past its progress.
  static constexpr std::uint64_t kReachAhead = 512 * 1024;
  static constexpr std::uint64_t kMaxBytes = 64ULL * 1024 * 1024;

  static std::shared_ptr<QFADStreamingAsset> create(std::string address);
  ~QFADStreamingAsset() override;

  const std::string& address() const { return _address; }
  // The delegate is kept; its calls run in order on a thread of their own named by the label.
  void setResourceLoaderDelegate(std::shared_ptr<QFADResourceLoaderDelegate> delegate, const std::string& queueLabel);

  long read(std::uint64_t offset, std::uint8_t* bytes, std::size_t length) override;
  long long size() override;
  void stop() override;

  // The length from the content information, 0 until known; the bytes held from the start on.
  std::uint64_t contentLength() const;
  std::uint64_t loadedFromStart() const;
  bool loadedWhole() const;
  // True while a read waits for bytes that have not arrived: the player's buffer ran empty.
  bool isWaitingForBytes() const { return _waiting.load() > 0; }
  // Every request made so far, oldest first.
  std::vector<std::shared_ptr<QFADLoadingRequest>> requests() const;

  void requestReceived(QFADLoadingRequest& request, std::uint64_t offset, const unsigned char* bytes,
                       std::size_t length) override;
  void requestFinished(QFADLoadingRequest& request) override;

 private:
  class Queue;
  explicit QFADStreamingAsset(std::string address);
  // Called with the lock held; hands the request to the delegate without it.
  std::shared_ptr<QFADLoadingRequest> ask(std::unique_lock<std::mutex>& lock, std::uint64_t offset,
                                          std::uint64_t length, bool information);
  bool knowLength(std::unique_lock<std::mutex>& lock);
  std::uint64_t coveredEnd(std::uint64_t offset) const;
  bool onItsWay(std::uint64_t offset) const;
  void cover(std::uint64_t offset, std::uint64_t length);

  const std::string _address;
  std::shared_ptr<QFADResourceLoaderDelegate> _delegate;
  std::unique_ptr<Queue> _queue;
  mutable std::mutex _mutex;
  std::condition_variable _arrived;
  std::vector<std::shared_ptr<QFADLoadingRequest>> _requests;
  std::shared_ptr<QFADLoadingRequest> _informationRequest;
  std::uint64_t _length = 0;
  std::vector<unsigned char> _bytes;
  // Ranges held, start -> end, never touching.
  std::map<std::uint64_t, std::uint64_t> _covered;
  std::uint64_t _arrivals = 0;
  bool _stopped = false;
  std::atomic<int> _waiting{0};
};
