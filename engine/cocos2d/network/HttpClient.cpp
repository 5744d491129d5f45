#include "cocos2d/network/HttpClient.h"

#include "cocos2d/base/Scheduler.h"
#include "cocos2d/network/HttpClientEngine.h"
#include "cocos2d/network/HttpTransfer.h"

#include <curl/curl.h>

#include <cctype>
#include <functional>

NS_CC_BEGIN
namespace network {

struct HttpClient::Job {
  Job(HttpRequest* request, HttpTransfer::Settings settings) : request(request), transfer(*request, std::move(settings))
  {
  }

  HttpRequest* request;  // retained by the client; touched on the main thread only
  HttpTransfer transfer;
  std::thread thread;  // for sendImmediate
};

HttpClient* HttpClient::s_instance = nullptr;

HttpClient* HttpClient::getInstance()
{
  if (!s_instance) {
    s_instance = new HttpClient();
  }
  return s_instance;
}

void HttpClient::destroyInstance()
{
  delete s_instance;
  s_instance = nullptr;
}

HttpClient::HttpClient()
{
  curl_global_init(CURL_GLOBAL_DEFAULT);
}

HttpClient::~HttpClient()
{
  {
    std::lock_guard<std::mutex> lock(_mutex);
    _quit = true;
  }
  _wakeWorker.notify_all();
  for (const auto& lane : _lanes) {
    lane->thread.join();
  }
  for (const JobPtr& job : _immediate) {
    job->thread.join();
  }
  // Every undelivered job now sits in one of the two queues.
  for (const auto& lane : _lanes) {
    for (const JobPtr& job : lane->pending) {
      job->request->release();
    }
  }
  for (const JobPtr& job : _finished) {
    job->request->release();
  }
  CC_SAFE_RELEASE(_scheduler);
}

void HttpClient::enableCookies(const char* cookieFile)
{
  _cookieFilename = cookieFile ? cookieFile : httpWritableFolder() + "cookieFile.txt";
}

void HttpClient::send(HttpRequest* request)
{
  if (!request) {
    return;
  }
  JobPtr job = makeJob(request);
  {
    std::lock_guard<std::mutex> lock(_mutex);
    laneFor(request->getUrl()).pending.push_back(job);
  }
  _wakeWorker.notify_all();
}

void HttpClient::sendImmediate(HttpRequest* request)
{
  if (!request) {
    return;
  }
  JobPtr job = makeJob(request);
  _immediate.push_back(job);
  job->thread = std::thread([this, job] {
    job->transfer.perform(_quit);
    finish(job);
  });
}

HttpClient::JobPtr HttpClient::makeJob(HttpRequest* request)
{
  followDirectorScheduler();
  request->retain();
  const int timeout = request->getTimeout();
  HttpTransfer::Settings settings{timeout ? timeout : _timeoutForConnect, timeout ? timeout : _timeoutForRead,
                                  _maxResponseSize, _maxRedirects, _cookieFilename, _sslCaFilename, nullptr, nullptr};
  return std::make_shared<Job>(request, std::move(settings));
}

// A new director brings a new scheduler; replies go to the one running now.
void HttpClient::followDirectorScheduler()
{
  Scheduler* current = httpReplyScheduler();
  std::lock_guard<std::mutex> lock(_mutex);
  if (current != _scheduler) {
    CC_SAFE_RETAIN(current);
    CC_SAFE_RELEASE(_scheduler);
    _scheduler = current;
  }
}

namespace {

// "scheme://host:port" of an address, lower case; the whole text when it has no "://".
std::string serverOf(const std::string& url)
{
  const size_t scheme = url.find("://");
  const size_t end = scheme == std::string::npos ? url.size() : url.find_first_of("/?#", scheme + 3);
  std::string server = url.substr(0, end);
  for (char& c : server) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return server;
}

}  // namespace

// Under the lock. A new server gets a worker of its own until kMaxWorkers run; then it shares the
// least used one, and keeps it.
HttpClient::Lane& HttpClient::laneFor(const std::string& url)
{
  const std::string server = serverOf(url);
  if (auto found = _laneOfServer.find(server); found != _laneOfServer.end()) {
    return *found->second;
  }
  Lane* lane = nullptr;
  if (_lanes.size() < kMaxWorkers) {
    _lanes.push_back(std::make_unique<Lane>());
    lane = _lanes.back().get();
    lane->thread = std::thread(&HttpClient::runWorker, this, std::ref(*lane));
  } else {
    lane = _lanes.front().get();
    for (const auto& candidate : _lanes) {
      if (candidate->pending.size() < lane->pending.size()) {
        lane = candidate.get();
      }
    }
  }
  _laneOfServer[server] = lane;
  return *lane;
}

void HttpClient::runWorker(Lane& lane)
{
  for (;;) {
    JobPtr job;
    {
      std::unique_lock<std::mutex> lock(_mutex);
      _wakeWorker.wait(lock, [this, &lane] { return _quit || !lane.pending.empty(); });
      if (_quit) {
        return;
      }
      job = lane.pending.front();
      lane.pending.pop_front();
    }
    job->transfer.perform(_quit);
    finish(job);
  }
}

// Worker side: queue the reply and ask the main thread to deliver whatever is queued.
void HttpClient::finish(const JobPtr& job)
{
  std::lock_guard<std::mutex> lock(_mutex);
  _finished.push_back(job);
  if (_scheduler) {
    _scheduler->performFunctionInCocosThread([] {
      if (s_instance) {
        s_instance->dispatchResponseCallbacks();
      }
    });
  }
}

void HttpClient::dispatchResponseCallbacks()
{
  std::deque<JobPtr> finished;
  {
    std::lock_guard<std::mutex> lock(_mutex);
    finished.swap(_finished);
  }
  for (const JobPtr& job : finished) {
    retireImmediate(job);
    deliver(*job);
  }
}

void HttpClient::deliver(Job& job)
{
  HttpRequest* request = job.request;
  auto* response = new HttpResponse(request);
  job.transfer.fill(*response);
  // Copies, so that a callback may replace itself.
  if (ccHttpRequestCallback callback = request->getCallback()) {
    callback(this, response);
  } else if (Ref* target = request->getTarget(); target && request->getSelector()) {
    SEL_HttpResponse selector = request->getSelector();
    target->retain();
    (target->*selector)(this, response);
    target->release();
  }
  response->release();
  request->release();
}

void HttpClient::retireImmediate(const JobPtr& job)
{
  if (job->thread.joinable()) {
    job->thread.join();
    _immediate.remove(job);
  }
}

}  // namespace network
NS_CC_END
