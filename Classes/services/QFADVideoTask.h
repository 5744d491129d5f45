#pragma once

#include "services/QFADAdvertModel.h"
#include "services/QFADLoadingRequest.h"
#include "services/QFADVideoFileManager.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Cache policies of a download request.
enum QFADURLRequestCachePolicy {
  NSURLRequestReloadIgnoringLocalCacheData = 1,
  NSURLRequestReloadIgnoringLocalAndRemoteCacheData = 4,
};

struct QFADURLRequest {
  std::string url;
  std::vector<std::string> headers;  // "Name: value" lines
  int cachePolicy = 0;
  double timeoutInterval = 60.0;
  std::string header(const std::string& name) const;
};

// One ranged download and the loading request it answers.
struct QFADDownloadData {
  QFADURLRequest urlRequest;
  std::shared_ptr<QFADLoadingRequest> loadingRequest;
  std::uint64_t receivedDataLength = 0;
  // Resource offset just behind the last byte passed on.
  std::uint64_t offset = 0;
};

class QFADVideoTask;

class QFADVideoTaskDelegate {
 public:
  virtual ~QFADVideoTaskDelegate() = default;
  virtual void requestTaskDidUpdateCache(QFADVideoTask& task) = 0;
  virtual void requestTaskDidReceiveResponse() {}
  virtual void requestTaskDidFailWithError(const std::string& /*error*/) {}
};

// The ranged downloads of a streamed ad video: one GET per loading request, each on a connection of
// its own started at once, answering its request chunk by chunk and writing every chunk into the
// in-memory image of the temporary file. Callbacks run on threads named "qf.ad.download", at most 3
// at a time. When the cache is finished the image goes to "tmp/VideoTemp.mp4" and is copied into
// the video cache, but only once every byte of it has arrived (a partial image is no video).
// A reply that is not a success is not taken: its bytes are not the video's.
class QFADVideoTask : public std::enable_shared_from_this<QFADVideoTask> {
 public:
  static constexpr double kTimeoutSeconds = 100.0;
  static constexpr int kMaxCallbacksAtOnce = 3;

  static std::shared_ptr<QFADVideoTask> create();
  ~QFADVideoTask();

  void setAdvertModel(const QFADAdvertModel& advertModel);
  QFADAdvertModel advertModel() const;
  void setDelegate(std::weak_ptr<QFADVideoTaskDelegate> delegate);
  // The current request: the one most recently given by the owner.
  void setLoadingRequest(const std::shared_ptr<QFADLoadingRequest>& request);
  std::shared_ptr<QFADLoadingRequest> loadingRequest() const;
  std::uint64_t fileLength() const;
  std::string mimeType() const;
  bool cacheFinish() const;
  bool isCreateData() const;
  bool isCancel() const;

  // The selector's own spelling is kept in the name of the request parameter.
  void addTask(const std::string& url, std::uint64_t offset, std::uint64_t length,
               const std::shared_ptr<QFADLoadingRequest>& loadingReuqest);
  void startTask();
  void removeLoadingRequest(const std::shared_ptr<QFADLoadingRequest>& request);
  void setCacheFinish(bool finished);
  void setIsCancel(bool cancel);

  std::size_t pendingCount() const;
  std::size_t runningCount() const;
  // Download threads alive in the process.
  static int transfersRunning();
  // The uniform type identifier of a MIME type.
  static std::string typeIdentifierForMimeType(const std::string& mimeType);

 private:
  struct DataTask {
    std::atomic<bool> cancelled{false};
  };
  struct Response {
    long status = 0;
    std::string mimeType;
    std::string contentRange;
    long long expectedContentLength = -1;
  };
  QFADVideoTask() = default;
  static void run(std::shared_ptr<QFADVideoTask> self, std::shared_ptr<DataTask> task, QFADURLRequest request);
  bool didReceiveResponse(const std::shared_ptr<DataTask>& task, const Response& response);
  void didReceiveData(const std::shared_ptr<DataTask>& task, const unsigned char* bytes, std::size_t length);
  void didComplete(const std::shared_ptr<DataTask>& task, const std::string& error);
  void removeLoadingRequestLocked(const std::shared_ptr<QFADLoadingRequest>& request);
  void fillContentLocked(const std::shared_ptr<QFADLoadingRequest>& request);
  void handOff();
  void markWritten(std::uint64_t location, std::uint64_t length);

  mutable std::recursive_mutex _mutex;
  QFADAdvertModel _advertModel;
  std::weak_ptr<QFADVideoTaskDelegate> _delegate;
  std::weak_ptr<QFADLoadingRequest> _loadingRequest;
  std::uint64_t _fileLength = 0;
  std::string _mimeType;
  std::vector<QFADDownloadData> _requestArr;
  std::map<std::shared_ptr<DataTask>, QFADDownloadData> _dict;
  QFADVideoFileManager _writeFileManage;
  // Which bytes of the image have arrived.
  std::vector<bool> _written;
  std::uint64_t _writtenCount = 0;
  bool _cacheFinish = false;
  bool _isCreateData = false;
  bool _isCancel = false;
};
