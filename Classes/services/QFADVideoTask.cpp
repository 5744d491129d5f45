/*
 * Downloads byte ranges of an ad's video, each on a detached thread, and gives every accepted
 * chunk both to a loading request and to the image of a temporary file. addTask queues a record,
 * startTask moves it into _dict under a DataTask key, and run performs the transfer and reports
 * back through didReceiveResponse, didReceiveData and didComplete. A transfer ends early when its
 * DataTask is marked cancelled or its record has left _dict. One recursive mutex guards the shared
 * fields, and delegates are called after it is released. The image goes to the cache once
 * setCacheFinish(true) has been called and all its bytes are written.
 */
#include "services/QFADVideoTask.h"

#include "cocos2d/network/HttpRequest.h"
#include "cocos2d/network/HttpTransfer.h"

#include <pthread.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <semaphore>
#include <thread>

namespace {

// Counts transfers over all tasks. It goes up before the thread is started and down as the last
// step of run, so a transfer that has not begun its work yet is counted too.
std::atomic<int> g_transfers{0};

// The callbacks of every task: at most three at a time.
std::counting_semaphore<QFADVideoTask::kMaxCallbacksAtOnce>& callbackSlots()
{
  // Built on first use, which C++ makes safe when several download threads arrive together.
  static std::counting_semaphore<QFADVideoTask::kMaxCallbacksAtOnce> slots(QFADVideoTask::kMaxCallbacksAtOnce);
  return slots;
}

// Holds one callback slot for as long as it lives, waiting in the constructor while all are taken.
// It cannot be copied, because a copy would release the same slot twice. Delegates are called with
// a slot held, so a slow one delays the callbacks of other tasks.
struct Slot {
  Slot() { callbackSlots().acquire(); }
  ~Slot() { callbackSlots().release(); }
  Slot(const Slot&) = delete;
  Slot& operator=(const Slot&) = delete;
};

std::string lower(std::string text)
{
  // The cast to unsigned char is needed: tolower has no defined result for a negative char, which
  // bytes above 127 can be.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string trim(const std::string& text)
{
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// The value of a header line of a reply's header block; empty when absent.
std::string headerValue(const std::string& block, const std::string& name)
{
  const std::string wanted = lower(name);
  size_t start = 0;
  while (start < block.size()) {
    size_t end = block.find('\n', start);
    if (end == std::string::npos) end = block.size();
    const std::string line = block.substr(start, end - start);
    const size_t colon = line.find(':');
    // The first colon splits the line, so a value may contain more of them. trim also removes the
    // "\r" left by cutting at "\n". A status line such as "HTTP/1.1 200 OK" has no colon and is
    // passed over.
    if (colon != std::string::npos && lower(trim(line.substr(0, colon))) == wanted) return trim(line.substr(colon + 1));
    start = end + 1;
  }
  return {};
}

// The integer behind the last "/" of a header value (the whole value without one).
long long afterLastSlash(const std::string& value)
{
  const size_t slash = value.rfind('/');
  return std::atoll((slash == std::string::npos ? value : value.substr(slash + 1)).c_str());
}

}  // namespace

std::string QFADURLRequest::header(const std::string& name) const
{
  for (const std::string& line : headers) {
    const size_t colon = line.find(':');
    if (colon != std::string::npos && lower(line.substr(0, colon)) == lower(name)) return trim(line.substr(colon + 1));
  }
  return {};
}

// The task has to live in a shared_ptr, because startTask calls shared_from_this to keep it alive
// on the download thread.
std::shared_ptr<QFADVideoTask> QFADVideoTask::create() { return std::shared_ptr<QFADVideoTask>(new QFADVideoTask()); }

QFADVideoTask::~QFADVideoTask() = default;

int QFADVideoTask::transfersRunning() { return g_transfers.load(); }

std::string QFADVideoTask::typeIdentifierForMimeType(const std::string& mimeType)
{
  // Parameters are cut off first, so "video/mp4; codecs=x" still maps to "public.mpeg-4". An
  // unlisted type such as "video/webm" becomes "dyn.video/webm", and an empty one stays empty.
  const std::string type = lower(trim(mimeType.substr(0, mimeType.find(';'))));
  if (type == "video/mp4") return "public.mpeg-4";
  if (type == "video/quicktime") return "com.apple.quicktime-movie";
  if (type == "video/x-m4v") return "com.apple.m4v-video";
  return type.empty() ? std::string() : "dyn." + type;
}

void QFADVideoTask::setAdvertModel(const QFADAdvertModel& advertModel)
{
  std::lock_guard<std::recursive_mutex> lock(_mutex);
  _advertModel = advertModel;
}

QFADAdvertModel QFADVideoTask::advertModel() const
{
  std::lock_guard<std::recursive_mutex> lock(_mutex);
  return _advertModel;
}

void QFADVideoTask::setDelegate(std::weak_ptr<QFADVideoTaskDelegate> delegate)
{
  std::lock_guard<std::recursive_mutex> lock(_mutex);
  // Held weakly: the task does not keep its delegate alive, and each use locks the pointer and
  // skips the call when the delegate is gone.
  _delegate = std::move(delegate);
}

void QFADVideoTask::setLoadingRequest(const std::shared_ptr<QFADLoadingRequest>& request)
{
  std::lock_guard<std::recursive_mutex> lock(_mutex);
  // Also weak. Once its owner drops the request, didReceiveData finds none and cancels the
  // transfer that delivered the chunk.
  _loadingRequest = request;
}

std::shared_ptr<QFADLoadingRequest> QFADVideoTask::loadingRequest() const
{
  std::lock_guard<std::recursive_mutex> lock(_mutex);
  return _loadingRequest.lock();
}

std::uint64_t QFADVideoTask::fileLength() const
{
  std::lock_guard<std::recursive_mutex> lock(_mutex);
  return _fileLength;
}

std::string QFADVideoTask::mimeType() const
{
  std::lock_guard<std::recursive_mutex> lock(_mutex);
  return _mimeType;
}

bool QFADVideoTask::cacheFinish() const
{
  std::lock_guard<std::recursive_mutex> lock(_mutex);
  return _cacheFinish;
}

bool QFADVideoTask::isCreateData() const
{
  std::lock_guard<std::recursive_mutex> lock(_mutex);
  return _isCreateData;
}

bool QFADVideoTask::isCancel() const
{
  std::lock_guard<std::recursive_mutex> lock(_mutex);
  return _isCancel;
}

void QFADVideoTask::setIsCancel(bool cancel)
{
  std::lock_guard<std::recursive_mutex> lock(_mutex);
  _isCancel = cancel;
}

std::size_t QFADVideoTask::pendingCount() const
{
  std::lock_guard<std::recursive_mutex> lock(_mutex);
  return _requestArr.size();
}

std::size_t QFADVideoTask::runningCount() const
{
  std::lock_guard<std::recursive_mutex> lock(_mutex);
  return _dict.size();
}

void QFADVideoTask::addTask(const std::string& url, std::uint64_t offset, std::uint64_t length,
                            const std::shared_ptr<QFADLoadingRequest>& loadingReuqest)
{
  QFADDownloadData data;
  data.urlRequest.url = url;
  data.urlRequest.cachePolicy = NSURLRequestReloadIgnoringLocalCacheData;
  data.urlRequest.timeoutInterval = kTimeoutSeconds;
  if (length != 0) {
    // The end of a byte range is inclusive, hence the minus one: offset 1000 and length 500 ask
    // for "bytes=1000-1499". A length of 0 sends no Range header and so asks for the whole file.
    data.urlRequest.headers.push_back("Range: bytes=" + std::to_string(offset) + "-" + std::to_string(offset + length - 1));
  }
  data.loadingRequest = loadingReuqest;
  data.receivedDataLength = 0;
  // The place in the whole file where the next chunk belongs; didReceiveData moves it on with each
  // chunk.
  data.offset = offset;
  {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    _requestArr.push_back(std::move(data));
  }
  startTask();
}

void QFADVideoTask::startTask()
{
  std::shared_ptr<DataTask> task;
  QFADURLRequest request;
  {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    // Cleared even when the queue turns out to be empty.
    _isCancel = false;
    if (_requestArr.empty()) return;
    QFADDownloadData data = std::move(_requestArr.front());
    _requestArr.erase(_requestArr.begin());
    data.urlRequest.cachePolicy = NSURLRequestReloadIgnoringLocalAndRemoteCacheData;
    // Copied before the record moves into _dict, so the thread has its own request and needs no
    // lock to read it.
    request = data.urlRequest;
    task = std::make_shared<DataTask>();
    _dict.emplace(task, std::move(data));
  }
  // A session of its own; it keeps this task alive until its transfer has ended.
  ++g_transfers;
  std::thread(run, shared_from_this(), task, std::move(request)).detach();
}

void QFADVideoTask::run(std::shared_ptr<QFADVideoTask> self, std::shared_ptr<DataTask> task, QFADURLRequest request)
{
  // The name has 14 characters; Linux refuses thread names longer than 15.
  pthread_setname_np(pthread_self(), "qf.ad.download");
  auto* http = new cocos2d::network::HttpRequest();
  http->setRequestType(cocos2d::network::HttpRequest::Type::GET);
  http->setUrl(request.url);
  http->setHeaders(request.headers);
  cocos2d::network::HttpTransfer::Settings settings;
  // The time-out is the request's idle time: a long video may take longer as a whole, a stalled
  // one ends.
  settings.connectTimeout = static_cast<int>(request.timeoutInterval);
  settings.idleTimeout = static_cast<int>(request.timeoutInterval);
  settings.readTimeout = 0;
  settings.onResponse = [&](long code, const std::string& header) {
    Response response;
    response.status = code;
    response.mimeType = trim(headerValue(header, "Content-Type").substr(0, headerValue(header, "Content-Type").find(';')));
    response.contentRange = headerValue(header, "Content-Range");
    const std::string length = headerValue(header, "Content-Length");
    // -1 marks a missing length, which didReceiveResponse turns into a file length of 0.
    response.expectedContentLength = length.empty() ? -1 : std::atoll(length.c_str());
    // Taken after the headers are parsed, so the parsing holds up no other task's callback.
    Slot slot;
    return !task->cancelled && self->didReceiveResponse(task, response);
  };
  settings.onChunk = [&](const char* bytes, size_t length) {
    // Checked before asking for a slot, so a cancelled transfer does not queue for one. The flag
    // is read again after the chunk because didReceiveData may have set it.
    if (task->cancelled) return false;
    {
      Slot slot;
      self->didReceiveData(task, reinterpret_cast<const unsigned char*>(bytes), length);
    }
    return !task->cancelled.load();
  };
  cocos2d::network::HttpTransfer transfer(*http, std::move(settings));
  http->release();
  transfer.perform(task->cancelled);
  std::string error;
  // Cancellation outweighs the transfer's own result. A transfer stopped because its request was
  // served in full also ends here with "cancelled".
  if (task->cancelled) {
    error = "cancelled";
  } else if (!transfer.succeeded()) {
    error = transfer.error().empty() ? "download failed" : transfer.error();
  }
  {
    Slot slot;
    self->didComplete(task, error);
  }
  --g_transfers;
}

bool QFADVideoTask::didReceiveResponse(const std::shared_ptr<DataTask>& task, const Response& response)
{
  std::shared_ptr<QFADVideoTaskDelegate> delegate;
  {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    // False stops the transfer: its record was removed while the reply was on its way.
    if (!_dict.count(task)) return false;
    if (response.status < 200 || response.status > 299) return false;
    _mimeType = response.mimeType;
    // A partial reply's content length covers just that part. With "bytes 0-499/5000" and a
    // content length of 500 the file length is 5000; the content length is used when no total is
    // given.
    long long total = afterLastSlash(response.contentRange);
    if (total <= 0) total = response.expectedContentLength;
    _fileLength = total > 0 ? static_cast<std::uint64_t>(total) : 0;
    // Without a known length, or above the limit, no image is made. _written then stays empty and
    // handOff stores nothing.
    if (!_isCreateData && _fileLength > 0 && _fileLength <= QFADVideoFileManager::kMaxImageBytes) {
      // The image of the temporary file is made once, at the first length known.
      _writeFileManage.createFile(_fileLength);
      _written.assign(static_cast<std::size_t>(_fileLength), false);
      _writtenCount = 0;
    }
    _isCreateData = true;
    // Locked under the mutex but called after it is released, so the delegate does not run with
    // the task's state locked.
    delegate = _delegate.lock();
  }
  if (delegate) delegate->requestTaskDidReceiveResponse();
  return true;
}

// The caller holds _mutex. The length filled in is that of the whole file, not of the range being
// loaded.
void QFADVideoTask::fillContentLocked(const std::shared_ptr<QFADLoadingRequest>& request)
{
  if (!request || !request->asksContentInformation()) return;
  QFADLoadingRequest::ContentInformation information;
  information.contentType = typeIdentifierForMimeType(_mimeType);
  information.byteRangeAccessSupported = true;
  information.contentLength = static_cast<long long>(_fileLength);
  request->fillContentInformation(information);
}

void QFADVideoTask::didReceiveData(const std::shared_ptr<DataTask>& task, const unsigned char* bytes, std::size_t length)
{
  std::lock_guard<std::recursive_mutex> lock(_mutex);
  const auto found = _dict.find(task);
  const auto current = _loadingRequest.lock();
  // The current request acts as a gate: with none, or with one that asks for 0 bytes, the transfer
  // is cancelled and the chunk dropped. The bytes themselves go to the request stored in the
  // transfer's own record, which may be a different one.
  const std::uint64_t gate = current ? current->requestedLength() : 0;
  if (found == _dict.end() || gate == 0) {
    task->cancelled = true;
    return;
  }
  fillContentLocked(current);
  QFADDownloadData& record = found->second;
  if (current->requestedLength() != 0) {
    record.loadingRequest->respondWithData(bytes, length);
    record.offset += length;
    record.receivedDataLength += length;
    QFADVideoFileManager::Range range;
    // The offset has already moved past the chunk, so its length is taken off again: 1000 plus a
    // chunk of 200 is 1200, and the write starts at 1000.
    range.location = record.offset - length;
    range.length = length;
    _writeFileManage.writeFile(QFADVideoFileManager::tempPath(), bytes, range);
    markWritten(range.location, range.length);
  }
  const std::uint64_t wanted = record.loadingRequest->requestedLength();
  // A request for 500 bytes is finished by chunks of 300 and 200.
  if (wanted != 0 && record.receivedDataLength >= wanted) {
    task->cancelled = true;
    // A pointer of its own is needed, because removeLoadingRequestLocked erases the record that
    // the reference points into. The record must not be touched after that call.
    const auto served = record.loadingRequest;
    served->finishLoading();
    removeLoadingRequestLocked(served);
  }
}

void QFADVideoTask::markWritten(std::uint64_t location, std::uint64_t length)
{
  if (location >= _written.size()) return;
  // Clipped to the image, so bytes past its end are not counted.
  const std::uint64_t end = std::min<std::uint64_t>(location + length, _written.size());
  for (std::uint64_t at = location; at < end; ++at) {
    // Each byte counts once, however often it arrives: ranges 0-99 and 50-149 give 150, not 200.
    // handOff's test for a whole image depends on this.
    if (!_written[at]) {
      _written[at] = true;
      ++_writtenCount;
    }
  }
}

void QFADVideoTask::removeLoadingRequest(const std::shared_ptr<QFADLoadingRequest>& request)
{
  std::lock_guard<std::recursive_mutex> lock(_mutex);
  removeLoadingRequestLocked(request);
}

void QFADVideoTask::removeLoadingRequestLocked(const std::shared_ptr<QFADLoadingRequest>& request)
{
  for (auto it = _dict.begin(); it != _dict.end(); ++it) {
    if (it->second.loadingRequest == request) {
      // Marked before the erase, so the thread stops at its next check. The loop has to end here,
      // as erasing makes the iterator invalid.
      it->first->cancelled = true;
      _dict.erase(it);
      return;
    }
  }
}

void QFADVideoTask::didComplete(const std::shared_ptr<DataTask>& /*task*/, const std::string& error)
{
  if (!error.empty()) {
    std::shared_ptr<QFADVideoTaskDelegate> delegate;
    {
      std::lock_guard<std::recursive_mutex> lock(_mutex);
      delegate = _delegate.lock();
    }
    if (delegate) delegate->requestTaskDidFailWithError(error);
    return;
  }
  std::lock_guard<std::recursive_mutex> lock(_mutex);
  // Covers a transfer that ends after setCacheFinish(true); the call in setCacheFinish covers the
  // opposite order.
  if (_cacheFinish) handOff();
}

void QFADVideoTask::setCacheFinish(bool finished)
{
  std::lock_guard<std::recursive_mutex> lock(_mutex);
  _cacheFinish = finished;
  if (finished) handOff();
}

// Both callers hold _mutex, which keeps the image and its count from changing during the save.
void QFADVideoTask::handOff()
{
  // Only a whole image is a video; a partial one would be stored as a broken cache file.
  if (!_isCreateData || _written.empty() || _writtenCount < _written.size()) return;
  // The image has to be saved to the temporary path first, since the next step caches that file. A
  // failed save ends here and leaves the cache as it was.
  if (!_writeFileManage.saveFileToPath(QFADVideoFileManager::tempPath())) return;
  // The cache name comes from the advert's video address, so setAdvertModel has to be called
  // before the hand-off.
  QFADVideoFileManager::cacheTempFileWithFileName(QFADVideoFileManager::cacheName(_advertModel.videoUrl));
}
