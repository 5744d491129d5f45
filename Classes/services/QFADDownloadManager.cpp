/*
 * Fetches a movie into a part file, either in one request or range by range, and renames it into
 * place once it has been checked. Both entry points store the request's state in the object and
 * end in finish(), which checks the part file, deletes or keeps it and reports one result. The
 * ranged path is a loop through callbacks: nextRange() takes its position from the part file's
 * size, appends the reply and calls itself again. The reply handlers hold a shared pointer to the
 * object, so it lives until its last reply is handled.
 */
#include "services/QFADDownloadManager.h"

#include "services/QFADHTTPRequest.h"

#include "cocos2d/video/MovieDecoder.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// An HTTP status that answers the request with an error (a cut transfer keeps its 2xx status).
bool isErrorStatus(long status) { return status >= 300; }

// A missing or unreadable file counts as 0 bytes, so a first ranged download starts at byte 0 with
// no special case.
long long fileSize(const std::string& path)
{
  std::error_code error;
  const auto size = fs::file_size(path, error);
  return error ? 0 : static_cast<long long>(size);
}

bool writeBytes(const std::string& path, const std::string& bytes, bool append)
{
  std::ofstream out(path, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// "bytes 0-99/1234": the total after the slash, -1 when unreadable.
long long totalOfContentRange(const std::string& value)
{
  // For "bytes 262144-524287/1000000" this gives 1000000. A "*" after the slash means the server
  // does not know the length, and it counts as unreadable.
  const size_t slash = value.find('/');
  if (slash == std::string::npos || value.compare(slash + 1, std::string::npos, "*") == 0) return -1;
  return std::atoll(value.c_str() + slash + 1);
}

// The offset the range starts at: 262144 for "bytes 262144-524287/1000000", because atoll stops at
// the dash. Without a space it gives -1, which equals no file size.
long long firstOfContentRange(const std::string& value)
{
  const size_t space = value.find(' ');
  return space == std::string::npos ? -1 : std::atoll(value.c_str() + space + 1);
}

}  // namespace

std::shared_ptr<QFADDownloadManager> QFADDownloadManager::create()
{
  // The constructor is private, so make_shared cannot reach it; shared_from_this() needs the
  // object to be owned by a shared_ptr.
  return std::shared_ptr<QFADDownloadManager>(new QFADDownloadManager());
}

QFADDownloadManager::Failure QFADDownloadManager::checkMovie(const std::string& path, long long expectedLength)
{
  // A negative expected length skips the size check.
  if (expectedLength >= 0 && fileSize(path) != expectedLength) return Failure::Length;
  char head[8] = {};
  std::ifstream in(path, std::ios::binary);
  // An MP4 file opens with a four-byte box size followed by the type "ftyp", hence bytes 4 to 7. A
  // file shorter than 8 bytes fails the read and is refused here, before a decoder is opened.
  if (!in.read(head, sizeof head) || std::string(head + 4, 4) != "ftyp") return Failure::NotAMovie;
  auto decoder = cocos2d::MovieDecoder::open(path, 0, 0, nullptr);
  if (!decoder || !decoder->pictureAt(0.0, std::chrono::milliseconds(3000))) return Failure::NotAMovie;
  return Failure::None;
}

void QFADDownloadManager::downloadURL(const std::string& url, const std::string& path, Progress progress, Done done)
{
  _url = url;
  _path = path;
  _progress = std::move(progress);
  _done = std::move(done);
  auto self = shared_from_this();
  QFADHTTPRequest::get(url, {}, [self](const QFADReply& reply) {
    // The status is tested before the transfer: a 404 is a Status failure whatever ok says, while
    // a 200 cut midway falls through to Transport on the next line.
    if (isErrorStatus(reply.status) || (reply.ok && reply.status != 200)) return self->finish(Failure::Status);
    if (!reply.ok) return self->finish(Failure::Transport);
    const std::string announced = reply.header("Content-Length");
    // A reply without Content-Length is refused too, since nothing else here would show that the
    // body is whole.
    if (announced.empty() || std::atoll(announced.c_str()) != static_cast<long long>(reply.body.size()) ||
        static_cast<long long>(reply.body.size()) > kMaxVideoBytes) {
      return self->finish(Failure::Length);
    }
    // finish() compares the part file's size with this total.
    self->_total = static_cast<long long>(reply.body.size());
    if (!writeBytes(partPath(self->_path), reply.body, false)) return self->finish(Failure::Transport);
    if (self->_progress) self->_progress(self->_total, self->_total);
    self->finish(Failure::None);
  });
}

void QFADDownloadManager::downloadRanged(const std::string& url, const std::string& path, long long chunk,
                                         Progress progress, Done done)
{
  _url = url;
  _path = path;
  // A chunk of zero or less would make a range that ends before it starts, so the default is used.
  _chunk = chunk > 0 ? chunk : kDefaultChunk;
  _progress = std::move(progress);
  _done = std::move(done);
  nextRange();
}

void QFADDownloadManager::nextRange()
{
  // The position is read from the file on each round, which is what lets a later download resume
  // after the ranges already appended.
  const long long have = fileSize(partPath(_path));
  if (_total >= 0 && have >= _total) return finish(Failure::None);
  // Both ends of a range are inclusive, hence the -1: with 262144 bytes stored and the default
  // chunk this asks for 262144-524287.
  const std::string range = "Range: bytes=" + std::to_string(have) + "-" + std::to_string(have + _chunk - 1);
  auto self = shared_from_this();
  QFADHTTPRequest::get(_url, {range}, [self, have](const QFADReply& reply) {
    // 416 means that the range starts past the end. It is accepted only while the total is
    // unknown, that is, on a resumed download's first request.
    if (reply.status == 416 && self->_total < 0) {
      // The part file already holds everything: the check decides.
      self->_total = have;
      return self->finish(Failure::None);
    }
    if (isErrorStatus(reply.status) || (reply.ok && reply.status != 206)) return self->finish(Failure::Status);
    if (!reply.ok) return self->finish(Failure::Transport);
    const std::string contentRange = reply.header("Content-Range");
    const long long total = totalOfContentRange(contentRange);
    const std::string announced = reply.header("Content-Length");
    // The reply must start exactly where the part file ends, or the append would leave a gap or a
    // repeat. The total must also stay the same between ranges, as a change means that the file on
    // the server is another one.
    if (total < 0 || total > kMaxVideoBytes || firstOfContentRange(contentRange) != have ||
        (self->_total >= 0 && total != self->_total) ||
        (!announced.empty() && std::atoll(announced.c_str()) != static_cast<long long>(reply.body.size()))) {
      return self->finish(Failure::Length);
    }
    self->_total = total;
    if (!writeBytes(partPath(self->_path), reply.body, true)) return self->finish(Failure::Transport);
    const long long now = have + static_cast<long long>(reply.body.size());
    if (self->_progress) self->_progress(now, total);
    // An empty body short of the total would leave the file size unchanged and ask for the same
    // range without end.
    if (reply.body.empty() && now < total) return self->finish(Failure::Length);
    self->nextRange();
  });
}

void QFADDownloadManager::finish(Failure failure)
{
  const std::string part = partPath(_path);
  if (failure == Failure::None) {
    failure = checkMovie(part, _total);
    std::error_code error;
    if (failure == Failure::None) {
      fs::rename(part, _path, error);
      // A failed rename counts as Transport, so the checked part file is kept.
      if (error) failure = Failure::Transport;
    }
  }
  // A refused body is dropped; a cut transfer keeps what arrived for the next attempt.
  if (failure == Failure::Length || failure == Failure::NotAMovie || failure == Failure::Status) {
    std::error_code error;
    fs::remove(part, error);
  }
  // The callback is taken out of the object before it runs, so it is called at most once and what
  // it captured is released with the local copy.
  Done done = std::move(_done);
  _done = nullptr;
  if (done) done(failure);
}
