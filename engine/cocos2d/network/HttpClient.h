#pragma once

#include "cocos2d/network/HttpRequest.h"
#include "cocos2d/network/HttpResponse.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

NS_CC_BEGIN

class Scheduler;

namespace network {

// The shared HTTP client. send() queues requests for one worker thread; sendImmediate() runs a
// request on a thread of its own. Replies reach the request's callback on the main thread, from
// the scheduler. Call it from the main thread only.
class HttpClient {
 public:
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

 private:
  struct Job;
  using JobPtr = std::shared_ptr<Job>;

  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  JobPtr makeJob(HttpRequest* request);
  void followDirectorScheduler();
  void runWorker();
  void finish(const JobPtr& job);
  void dispatchResponseCallbacks();
  void deliver(Job& job);
  void retireImmediate(const JobPtr& job);

  static HttpClient* s_instance;

  int _timeoutForConnect = 30;
  int _timeoutForRead = 60;
  std::string _cookieFilename;
  std::string _sslCaFilename;

  std::mutex _mutex;  // guards the queues and the scheduler pointer
  std::condition_variable _wakeWorker;
  std::deque<JobPtr> _pending;
  std::deque<JobPtr> _finished;
  Scheduler* _scheduler = nullptr;  // retained
  std::atomic<bool> _quit{false};
  std::thread _worker;
  std::list<JobPtr> _immediate;  // sendImmediate jobs not yet joined; main thread only
};

}  // namespace network
NS_CC_END
