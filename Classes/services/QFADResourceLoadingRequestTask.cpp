/*
 * Connects the loading requests of a streamed asset to one video task that downloads the real
 * address. Requests are kept in a list under a mutex and passed to the task with the range they
 * need; cancelling or removing one takes it out of both places. The cache-finished flag is
 * likewise kept here and forwarded to the task.
 */
#include "services/QFADResourceLoadingRequestTask.h"

#include <algorithm>

std::shared_ptr<QFADResourceLoadingRequestTask> QFADResourceLoadingRequestTask::initWithAdvertModel(
    const QFADAdvertModel& advertModel)
{
  std::shared_ptr<QFADResourceLoadingRequestTask> loader(new QFADResourceLoadingRequestTask());
  loader->_taskURL = advertModel.videoUrl;
  loader->_resourceTask = QFADVideoTask::create();
  loader->_resourceTask->setDelegate(loader);
  loader->_resourceTask->setAdvertModel(advertModel);
  return loader;
}

std::string QFADResourceLoadingRequestTask::streamingAddress(const std::string& videoUrl)
{
  const size_t colon = videoUrl.find("://");
  return colon == std::string::npos ? "streaming://" + videoUrl : "streaming" + videoUrl.substr(colon);
}

bool QFADResourceLoadingRequestTask::shouldWaitForLoadingOfRequestedResource(
    const std::shared_ptr<QFADLoadingRequest>& request)
{
  addLoadingRequest(request);
  return true;
}

void QFADResourceLoadingRequestTask::didCancelLoadingRequest(const std::shared_ptr<QFADLoadingRequest>& request)
{
  _resourceTask->setIsCancel(true);
  removeLoadingRequest(request);
}

void QFADResourceLoadingRequestTask::addLoadingRequest(const std::shared_ptr<QFADLoadingRequest>& request)
{
  // Held across the calls into the task; the mutex is recursive, so a call back into this loader
  // on the same thread does not deadlock.
  std::lock_guard<std::recursive_mutex> lock(_mutex);
  _requestList.push_back(request);
  _resourceTask->setLoadingRequest(request);
  _resourceTask->addTask(_taskURL, request->currentOffset(), request->requestedLength(), request);
}

void QFADResourceLoadingRequestTask::removeLoadingRequest(const std::shared_ptr<QFADLoadingRequest>& request)
{
  {
    // The lock ends with this block, so the task is called without it. A request that is not in
    // the list changes nothing here.
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    _requestList.erase(std::remove(_requestList.begin(), _requestList.end(), request), _requestList.end());
  }
  _resourceTask->removeLoadingRequest(request);
}

void QFADResourceLoadingRequestTask::stopDownload() { _resourceTask->setIsCancel(true); }

void QFADResourceLoadingRequestTask::setCacheFinished(bool finished)
{
  {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    _cacheFinished = finished;
  }
  _resourceTask->setCacheFinish(finished);
}

bool QFADResourceLoadingRequestTask::cacheFinished() const
{
  std::lock_guard<std::recursive_mutex> lock(_mutex);
  return _cacheFinished;
}

std::size_t QFADResourceLoadingRequestTask::requestCount() const
{
  std::lock_guard<std::recursive_mutex> lock(_mutex);
  return _requestList.size();
}

void QFADResourceLoadingRequestTask::requestTaskDidUpdateCache(QFADVideoTask& /*task*/) {}

void QFADResourceLoadingRequestTask::requestTaskDidReceiveResponse() {}

void QFADResourceLoadingRequestTask::requestTaskDidFailWithError(const std::string& /*error*/) {}
