/*
 * Answers payments from a list of prepared outcomes or an environment setting, and keeps approved
 * ones in a text file until they are finished. Each public call that touches the queue loads it
 * first, once per store. A change is made on a copy, written out, and only then taken into memory.
 * Answers to the game are put off through the scheduler, and those that need the queue share
 * ownership of it instead of pointing at the store.
 */
#include "SandboxStore.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/base/Scheduler.h"
#include "cocos2d/io/FileUtils.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace {

// Answers arrive on a later frame, as the store's do.
void later(std::function<void()> step)
{
  cocos2d::Director::getInstance()->getScheduler()->performFunctionInCocosThread(std::move(step));
}

// Queue lines: transaction id, product id, receipt ("-" for none, else "+" and its bytes in
// hexadecimal) and the legacy receipt in hexadecimal, split by tabs.
std::string hex(const std::string& bytes)
{
  static const char digits[] = "0123456789abcdef";
  std::string text;
  for (unsigned char c : bytes) {
    text += digits[c >> 4];
    text += digits[c & 15];
  }
  return text;
}

std::optional<std::string> unhex(const std::string& text)
{
  // An odd length would leave half a byte, so the text is refused whole.
  if (text.size() % 2 != 0) return std::nullopt;
  const auto digit = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  std::string bytes;
  for (size_t i = 0; i < text.size(); i += 2) {
    const int high = digit(text[i]);
    const int low = digit(text[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    // "2b" gives 2 * 16 + 11 = 43, the byte that hex started from.
    bytes += static_cast<char>(high * 16 + low);
  }
  return bytes;
}

// The mark before the receipt keeps "no receipt" ("-") apart from an empty one ("+" alone). Ids
// are written as they are, so they must hold no tab or line break.
std::string lineOf(const StoreTransaction& transaction)
{
  return transaction.transactionId + "\t" + transaction.productId + "\t" +
         (transaction.receipt ? "+" + hex(*transaction.receipt) : std::string("-")) + "\t" +
         hex(transaction.legacyReceipt) + "\n";
}

std::optional<StoreTransaction> parseLine(const std::string& line)
{
  // Starting with one empty field makes three tabs give four fields, even when nothing follows the
  // last tab. An empty legacy receipt therefore reads back as empty.
  std::vector<std::string> fields(1);
  for (char c : line) {
    if (c == '\t') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  // Only the legacy receipt may be empty; the other three fields always have text in a line that
  // can be read back.
  if (fields.size() != 4 || fields[0].empty() || fields[1].empty() || fields[2].empty()) return std::nullopt;
  StoreTransaction transaction;
  transaction.transactionId = fields[0];
  transaction.productId = fields[1];
  if (fields[2] != "-") {
    std::optional<std::string> receipt = fields[2][0] == '+' ? unhex(fields[2].substr(1)) : std::nullopt;
    if (!receipt) return std::nullopt;
    transaction.receipt = std::move(receipt);
  }
  std::optional<std::string> legacy = unhex(fields[3]);
  if (!legacy) return std::nullopt;
  transaction.legacyReceipt = std::move(*legacy);
  return transaction;
}

bool approves(SandboxStore::Outcome outcome)
{
  return outcome == SandboxStore::Outcome::Purchased || outcome == SandboxStore::Outcome::NoReceipt ||
         outcome == SandboxStore::Outcome::UnknownProduct;
}

}  // namespace

SandboxStore::SandboxStore(std::string queuePath) : _queuePath(std::move(queuePath)) {}

std::optional<SandboxStore::Answer> SandboxStore::parse(const std::string& text)
{
  static const std::map<std::string, Outcome> names = {
      {"purchased", Outcome::Purchased},     {"restored", Outcome::Restored},
      {"restored-orphan", Outcome::RestoredOrphan}, {"cancelled", Outcome::Cancelled},
      {"no-receipt", Outcome::NoReceipt},    {"empty-ids", Outcome::EmptyIds},
      {"unknown-product", Outcome::UnknownProduct},
  };
  // "failed:no network" gives the message "no network"; "failed:" alone, 7 characters, is no
  // outcome.
  if (text.rfind("failed:", 0) == 0 && text.size() > 7) return Answer{Outcome::Failed, text.substr(7)};
  const auto found = names.find(text);
  if (found == names.end()) return std::nullopt;
  return Answer{found->second, found->second == Outcome::Cancelled ? kCancelledMessage : ""};
}

SandboxStore::Answer SandboxStore::fromSetting()
{
  const char* setting = std::getenv(kSetting);
  if (setting && *setting) {
    if (auto answer = parse(setting)) return *answer;
    cocos2d::log("sandbox store: %s=\"%s\" is not an outcome; purchases are cancelled", kSetting, setting);
  }
  return Answer{Outcome::Cancelled, kDefaultMessage};
}

SandboxStore::Answer SandboxStore::next()
{
  // Prepared answers are used up first, oldest first. After that the setting is read afresh for
  // each payment.
  if (_queued.empty()) return fromSetting();
  Answer answer = _queued.front();
  _queued.pop_front();
  return answer;
}

std::string SandboxStore::newTransactionId()
{
  static int serial = 0;
  const auto now = std::chrono::duration_cast<std::chrono::microseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  // The time keeps ids of different runs apart, and the serial those made within the same
  // microsecond.
  return "sandbox-" + std::to_string(now) + "-" + std::to_string(++serial);
}

const std::string& SandboxStore::queuePath()
{
  if (_queuePath.empty()) _queuePath = cocos2d::FileUtils::getInstance()->getWritablePath() + kQueueFile;
  return _queuePath;
}

void SandboxStore::loadQueue()
{
  if (_queueLoaded) return;
  // Set before reading, so a file that is missing or not a queue counts as loaded and empty and is
  // not tried again.
  _queueLoaded = true;
  const std::string& path = queuePath();
  // What a write stopped before its rename left behind.
  std::error_code error;
  const std::filesystem::path file(path);
  const std::string partial = file.filename().string() + ".tmp-";
  // With an error code, a folder that cannot be opened yields no entries instead of throwing.
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), error)) {
    if (entry.path().filename().string().rfind(partial, 0) == 0) std::filesystem::remove(entry.path(), error);
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return;
  std::string line;
  if (!std::getline(in, line) || line != kQueueHeader) {
    cocos2d::log("sandbox store: %s is not a queue of transactions; it is read as empty", path.c_str());
    return;
  }
  while (std::getline(in, line)) {
    // Each line stands alone, so a damaged one costs one transaction and the rest still load in
    // order.
    if (std::optional<StoreTransaction> transaction = parseLine(line)) {
      _unfinished->push_back(std::move(*transaction));
    } else {
      cocos2d::log("sandbox store: a damaged line of %s is skipped", path.c_str());
    }
  }
}

// Memory changes only after the write has succeeded; on false it still holds the previous queue.
// It is assigned in place, so callbacks already scheduled see the new contents.
bool SandboxStore::saveQueue(const std::vector<StoreTransaction>& queue)
{
  std::string text = std::string(kQueueHeader) + "\n";
  for (const StoreTransaction& transaction : queue) text += lineOf(transaction);
  if (!cocos2d::FileUtils::getInstance()->writeStringToFile(text, queuePath())) return false;
  *_unfinished = queue;
  return true;
}

std::vector<StoreTransaction> SandboxStore::unfinished()
{
  loadQueue();
  return *_unfinished;
}

// Schedules one call for each transaction waiting now. The observer itself is not kept: payments
// approved later reach the game through their own callback.
void SandboxStore::setTransactionObserver(std::function<void(const StoreTransaction&)> observer)
{
  loadQueue();
  if (!observer) return;
  for (const StoreTransaction& transaction : *_unfinished) {
    const std::string id = transaction.transactionId;
    // Takes the shared queue and the id, not the store or a reference into the vector, since both
    // may be gone or changed when this runs.
    later([queue = _unfinished, observer, id] {
      // Finished in the meantime: nothing to hand over.
      for (const StoreTransaction& waiting : *queue) {
        if (waiting.transactionId == id) {
          // The observer may finish the transaction at once, which replaces the vector being
          // looped over. Hence the copy, and the return straight after the call.
          const StoreTransaction copy = waiting;
          observer(copy);
          return;
        }
      }
    });
  }
}

void SandboxStore::finishTransaction(const StoreTransaction& transaction)
{
  loadQueue();
  std::vector<StoreTransaction> rest;
  for (const StoreTransaction& waiting : *_unfinished) {
    if (waiting.transactionId != transaction.transactionId) rest.push_back(waiting);
  }
  // An id that is not queued, such as that of a restore or one already finished, causes no write.
  if (rest.size() == _unfinished->size()) return;
  if (!saveQueue(rest)) {
    cocos2d::log("sandbox store: transaction %s could not be finished; it comes again at the next launch",
                 transaction.transactionId.c_str());
  }
}

void SandboxStore::requestProducts(const std::set<std::string>& productIds, std::function<void()> loaded,
                                   std::function<void()> failed)
{
  ++_productRequests;
  _productsAsked = productIds.size();
  // Fixed at the time of the request, so a later setProductsLoad does not change an answer on its
  // way.
  const bool loads = _productsLoad;
  later([loads, loaded, failed] {
    if (loads && loaded) loaded();
    if (!loads && failed) failed();
  });
}

void SandboxStore::addPayment(const std::string& productId, std::function<void(const StoreTransaction&)> succeeded,
                              std::function<void(const StoreTransaction&, const std::string& error)> failed)
{
  ++_payments;
  _lastProductId = productId;
  // Each payment takes one answer, whatever its outcome.
  const Answer answer = next();
  StoreTransaction transaction;
  transaction.transactionId = newTransactionId();
  transaction.productId = productId;
  transaction.receipt = "sandbox receipt " + transaction.transactionId;
  transaction.legacyReceipt = "{\"environment\" = \"Sandbox\";}";
  switch (answer.outcome) {
    case Outcome::Purchased:
      break;
    case Outcome::Restored:
    case Outcome::RestoredOrphan: {
      StoreTransaction restored;
      restored.state = StoreTransaction::kRestored;
      restored.transactionId = newTransactionId();
      restored.productId = productId;
      // The restore has an id of its own and carries the first transaction, receipt included, as
      // its original; an orphan goes out without one.
      if (answer.outcome == Outcome::Restored) restored.original = std::make_shared<StoreTransaction>(transaction);
      later([succeeded, restored] { succeeded(restored); });
      return;
    }
    case Outcome::Cancelled:
    case Outcome::Failed:
      later([failed, transaction, answer] { failed(transaction, answer.message); });
      return;
    case Outcome::NoReceipt:
      transaction.receipt.reset();
      break;
    case Outcome::EmptyIds:
      transaction.transactionId.clear();
      transaction.productId.clear();
      break;
    case Outcome::UnknownProduct:
      transaction.productId = kUnknownProductId;
      break;
  }
  // Empty ids are the one outcome that gets here without approval. They skip the queue, where
  // parseLine would refuse their line.
  if (approves(answer.outcome)) {
    // Approved once it is on disk: a payment the queue could not keep is not charged.
    loadQueue();
    // The new payment goes into a copy, so when the write fails the queue in memory never held it
    // and the game hears only the failure.
    std::vector<StoreTransaction> queue = *_unfinished;
    queue.push_back(transaction);
    if (!saveQueue(queue)) {
      later([failed, transaction] { failed(transaction, kNotKeptMessage); });
      return;
    }
  }
  later([succeeded, transaction] { succeeded(transaction); });
}
