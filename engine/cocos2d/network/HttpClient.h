#pragma once

#include "cocos2d/network/HttpRequest.h"
#include "cocos2d/network/HttpResponse.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

NS_CC_BEGIN

class Scheduler;

namespace network {

// The shared HTTP client. send() queues a request on the worker thread of its server (scheme, host
// and port), so requests to one server run in order and a server that stalls delays no other;
// past kMaxWorkers servers, later ones share the workers. sendImmediate() runs a request on a
// thread of its own. Replies reach the request's callback on the main thread, from the
// scheduler. Call it from the main thread only.
class HttpClient {
 public:
  static constexpr size_t kMaxWorkers = 8;

  static HttpClient* getInstance();
  // Stops the threads, cutting transfers in flight short. Requests not yet delivered are dropped:
  // their callbacks never run and the client's references to them are released.
  static void destroyInstance();

  // Keeps cookies in a file (by default "cookieFile.txt" in the writable folder).
  void enableCookies(const char* cookieFile);
  const std::string& getCookieFilename() const { return _cookieFilename; }

  // Peers are always verified; this names the CA bundle to verify them with.
  void setSSLVerification(const std::string& caFile) { _sslCaFilename = caFile; }
  const std::string& getSSLVerification() const { return _sslCaFilename; }

  // Retains the request until its reply is delivered. The settings in force now apply to it.
  void send(HttpRequest* request);
  void sendImmediate(HttpRequest* request);

  // Seconds. The connect time-out is one setting for every request (30 by default); the read
  // time-out bounds the whole transfer (60 by default), so an unanswered request ends.
  void setTimeoutForConnect(int value) { _timeoutForConnect = value; }
  int getTimeoutForConnect() const { return _timeoutForConnect; }
  void setTimeoutForRead(int value) { _timeoutForRead = value; }
  int getTimeoutForRead() const { return _timeoutForRead; }

  // Bytes of a reply body (and of its header lines) past which the transfer stops and the reply
  // fails as too large; 0 for no limit. 16 MiB by default.
  void setMaxResponseSize(size_t bytes) { _maxResponseSize = bytes; }
  size_t getMaxResponseSize() const { return _maxResponseSize; }
  // Redirects followed before a reply fails (5 by default).
  void setMaxRedirects(int count) { _maxRedirects = count; }
  int getMaxRedirects() const { return _maxRedirects; }

 private:
  struct Job;
  using JobPtr = std::shared_ptr<Job>;
  // One worker thread and the requests waiting for it.
  struct Lane {
    std::deque<JobPtr> pending;
    std::thread thread;
  };

  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  JobPtr makeJob(HttpRequest* request);
  void followDirectorScheduler();
  Lane& laneFor(const std::string& url);
  void runWorker(Lane& lane);
  void finish(const JobPtr& job);
  void dispatchResponseCallbacks();
  void deliver(Job& job);
  void retireImmediate(const JobPtr& job);

  static HttpClient* s_instance;

  int _timeoutForConnect = 30;
  int _timeoutForRead = 60;
  size_t _maxResponseSize = 16u << 20;
  int _maxRedirects = 5;
  std::string _cookieFilename;
  std::string _sslCaFilename;

  std::mutex _mutex;  // guards the queues and the scheduler pointer
  std::condition_variable _wakeWorker;
  std::vector<std::unique_ptr<Lane>> _lanes;
  std::map<std::string, Lane*> _laneOfServer;
  std::deque<JobPtr> _finished;
  Scheduler* _scheduler = nullptr;  // retained
  std::atomic<bool> _quit{false};
  std::list<JobPtr> _immediate;  // sendImmediate jobs not yet joined; main thread only
};

}  // namespace network
NS_CC_END
