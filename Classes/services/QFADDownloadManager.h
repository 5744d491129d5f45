#pragma once

#include <functional>
#include <memory>
#include <string>

// Downloads an ad video to a path, whole or in ranges. The body goes to "<path>.part" first and
// takes the path's place only once its length matches what the server announced, it starts as an
// MP4 file and a picture decodes from it. A ranged download that stops keeps its part file and the
// next download of the same path resumes from its end. Callbacks run on the main thread.
class QFADDownloadManager : public std::enable_shared_from_this<QFADDownloadManager> {
 public:
  enum class Failure { None, Transport, Status, Length, NotAMovie };
  using Progress = std::function<void(long long have, long long total)>;
  using Done = std::function<void(Failure failure)>;

  static constexpr long long kDefaultChunk = 256 * 1024;
  // Bodies past this size are refused.
  static constexpr long long kMaxVideoBytes = 64LL * 1024 * 1024;

  static std::shared_ptr<QFADDownloadManager> create();

  void downloadURL(const std::string& url, const std::string& path, Progress progress, Done done);
  void downloadRanged(const std::string& url, const std::string& path, long long chunk, Progress progress, Done done);

  static std::string partPath(const std::string& path) { return path + ".part"; }
  // The checks a finished part file passes before it is stored.
  [[nodiscard]] static Failure checkMovie(const std::string& path, long long expectedLength);

 private:
  QFADDownloadManager() = default;
  void nextRange();
  void finish(Failure failure);

  std::string _url;
  std::string _path;
  long long _chunk = kDefaultChunk;
  long long _total = -1;
  Progress _progress;
  Done _done;
};
