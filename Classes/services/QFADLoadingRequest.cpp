/*
 * Tracks how much of one byte range has been answered and hands accepted pieces to the receiver.
 * One mutex guards the offset, the content information and the two end flags. The receiver is held
 * weakly and called outside the lock; once it is gone, pieces are still counted but go nowhere.
 */
#include "services/QFADLoadingRequest.h"

#include <algorithm>

QFADLoadingRequest::QFADLoadingRequest(std::uint64_t requestedOffset, std::uint64_t requestedLength,
                                       bool asksContentInformation, std::weak_ptr<QFADLoadingReceiver> receiver)
    : _requestedOffset(requestedOffset),
      _requestedLength(requestedLength),
      _asksContentInformation(asksContentInformation),
      _receiver(std::move(receiver)),
      _currentOffset(requestedOffset)
{
}

std::uint64_t QFADLoadingRequest::currentOffset() const
{
  std::lock_guard<std::mutex> lock(_mutex);
  return _currentOffset;
}

void QFADLoadingRequest::respondWithData(const unsigned char* bytes, std::size_t length)
{
  std::uint64_t offset = 0;
  {
    std::lock_guard<std::mutex> lock(_mutex);
    const std::uint64_t end = _requestedOffset + _requestedLength;
    if (_finished || _cancelled || !bytes || _currentOffset >= end) return;
    // With offset 100 and length 50 the end is 150; 30 bytes arriving at 140 are cut to 10, and
    // the next piece is dropped.
    length = static_cast<std::size_t>(std::min<std::uint64_t>(length, end - _currentOffset));
    offset = _currentOffset;
    _currentOffset += length;
  }
  // The receiver may call back into currentOffset or finishLoading, which would deadlock if the
  // mutex were still held.
  if (auto receiver = _receiver.lock()) receiver->requestReceived(*this, offset, bytes, length);
}

void QFADLoadingRequest::fillContentInformation(const ContentInformation& information)
{
  std::lock_guard<std::mutex> lock(_mutex);
  if (_asksContentInformation && !_finished && !_cancelled) _information = information;
}

std::optional<QFADLoadingRequest::ContentInformation> QFADLoadingRequest::contentInformation() const
{
  std::lock_guard<std::mutex> lock(_mutex);
  return _information;
}

void QFADLoadingRequest::finishLoading()
{
  {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_finished || _cancelled) return;
    // Set under the lock, so only one of several concurrent calls reaches requestFinished.
    _finished = true;
  }
  if (auto receiver = _receiver.lock()) receiver->requestFinished(*this);
}

void QFADLoadingRequest::cancel()
{
  std::lock_guard<std::mutex> lock(_mutex);
  // Whichever end comes first wins; cancelling does not notify the receiver.
  if (!_finished) _cancelled = true;
}

bool QFADLoadingRequest::isFinished() const
{
  std::lock_guard<std::mutex> lock(_mutex);
  return _finished;
}

bool QFADLoadingRequest::isCancelled() const
{
  std::lock_guard<std::mutex> lock(_mutex);
  return _cancelled;
}
