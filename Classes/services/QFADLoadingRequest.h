#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class QFADLoadingRequest;

// Who gets the bytes a loading request is answered with (the asset that asked for them).
class QFADLoadingReceiver {
 public:
  virtual ~QFADLoadingReceiver() = default;
  virtual void requestReceived(QFADLoadingRequest& request, std::uint64_t offset, const unsigned char* bytes,
                               std::size_t length) = 0;
  virtual void requestFinished(QFADLoadingRequest& request) = 0;
};

// One byte range a streamed movie asks its loader for, answered piece by piece from any thread.
// Bytes past the requested range, and any after the request was finished or cancelled, are dropped.
class QFADLoadingRequest {
 public:
  struct ContentInformation {
    std::string contentType;
    long long contentLength = 0;
    bool byteRangeAccessSupported = false;
  };

  QFADLoadingRequest(std::uint64_t requestedOffset, std::uint64_t requestedLength, bool asksContentInformation,
                     std::weak_ptr<QFADLoadingReceiver> receiver);

  std::uint64_t requestedOffset() const { return _requestedOffset; }
  std::uint64_t requestedLength() const { return _requestedLength; }
  std::uint64_t currentOffset() const;
  bool asksContentInformation() const { return _asksContentInformation; }

  void respondWithData(const unsigned char* bytes, std::size_t length);
  // Sets the content information, when the request asks for it.
  void fillContentInformation(const ContentInformation& information);
  std::optional<ContentInformation> contentInformation() const;
  void finishLoading();
  void cancel();
  bool isFinished() const;
  bool isCancelled() const;

 private:
  const std::uint64_t _requestedOffset;
  const std::uint64_t _requestedLength;
  const bool _asksContentInformation;
  std::weak_ptr<QFADLoadingReceiver> _receiver;
  mutable std::mutex _mutex;
  std::uint64_t _currentOffset;
  std::optional<ContentInformation> _information;
  bool _finished = false;
  bool _cancelled = false;
};
