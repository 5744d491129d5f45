#pragma once

#include "services/QFADAdvertModel.h"
#include "services/QFADStreamingAsset.h"
#include "services/QFADVideoTask.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class QFADResourceLoadingRequestTask;

// What the loader may tell the player; nothing sends either yet.
class QFADResourceLoadingDelegate {
 public:
  virtual ~QFADResourceLoadingDelegate() = default;
  virtual void loaderCacheProgress(QFADResourceLoadingRequestTask& loader, double progress) = 0;
  virtual void loaderFailLoadingWithError(QFADResourceLoadingRequestTask& loader, const std::string& error) = 0;
};

// Plays an uncached ad video while it downloads: every loading request of the streamed asset is
// taken at once and answered by a ranged download of the real address. Once the player has seen
// the whole video loaded, the downloaded file is handed over to the video cache.
class QFADResourceLoadingRequestTask : public QFADResourceLoaderDelegate,
                                       public QFADVideoTaskDelegate,
                                       public std::enable_shared_from_this<QFADResourceLoadingRequestTask> {
 public:
  static std::shared_ptr<QFADResourceLoadingRequestTask> initWithAdvertModel(const QFADAdvertModel& advertModel);

  bool shouldWaitForLoadingOfRequestedResource(const std::shared_ptr<QFADLoadingRequest>& request) override;
  void didCancelLoadingRequest(const std::shared_ptr<QFADLoadingRequest>& request) override;
  void addLoadingRequest(const std::shared_ptr<QFADLoadingRequest>& request);
  void removeLoadingRequest(const std::shared_ptr<QFADLoadingRequest>& request);
  void stopDownload();
  void setCacheFinished(bool finished);
  bool cacheFinished() const;

  void requestTaskDidUpdateCache(QFADVideoTask& task) override;
  void requestTaskDidReceiveResponse() override;
  void requestTaskDidFailWithError(const std::string& error) override;

  void setAdvertModel(const QFADAdvertModel& advertModel) { _advertModel = advertModel; }
  const QFADAdvertModel& advertModel() const { return _advertModel; }
  void setDelegate(QFADResourceLoadingDelegate* delegate) { _delegate = delegate; }
  QFADResourceLoadingDelegate* delegate() const { return _delegate; }
  const std::string& taskURL() const { return _taskURL; }
  const std::shared_ptr<QFADVideoTask>& resourceTask() const { return _resourceTask; }
  std::size_t requestCount() const;

  // The streamed address of a video address: its scheme replaced by "streaming".
  static std::string streamingAddress(const std::string& videoUrl);

 private:
  QFADResourceLoadingRequestTask() = default;

  std::string _taskURL;
  std::shared_ptr<QFADVideoTask> _resourceTask;
  mutable std::recursive_mutex _mutex;
  std::vector<std::shared_ptr<QFADLoadingRequest>> _requestList;
  bool _cacheFinished = false;
  QFADAdvertModel _advertModel;
  QFADResourceLoadingDelegate* _delegate = nullptr;
};
