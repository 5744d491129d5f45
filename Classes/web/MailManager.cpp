/*
 * Applies the mailbox rules to mails that WebRequestController owns; what is managed here is the
 * stored list of read ids and the id of the mail to open. Marking a mail stores its id first, then
 * syncReadMails copies the list's marks onto the listed mails and prunes ids that are no longer
 * listed. Lookups and sorting hand out pointers into the controller's list, so they must not be
 * kept once that list changes.
 */
#include "web/MailManager.h"

#include "web/WebRequestController.h"

#include "data/DataController.h"
#include "data/ValueLookup.h"
#include "web/IdList.h"


#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <ctime>

namespace {

constexpr long long kServerZoneSeconds = 8 * 3600;

std::string readList() { return DataController::getMailsHasRead(); }

void storeList(const std::string& text) { DataController::setMailsHasRead(text); }

// The device's offset from UTC in seconds. mktime reads both breakdowns as local time, so their
// difference is the offset: 28800 on a device at UTC+8.
long long zoneOffset(std::time_t at)
{
  std::tm local{};
  std::tm utc{};
  localtime_r(&at, &local);
  gmtime_r(&at, &utc);
  // Both sides need the same daylight flag, or mktime could shift one of them by an hour.
  utc.tm_isdst = local.tm_isdst;
  return static_cast<long long>(std::difftime(std::mktime(&local), std::mktime(&utc)));
}

}  // namespace

MailManager* MailManager::getInstance()
{
  static MailManager instance;
  return &instance;
}

void MailManager::init()
{
  openMailId = 0;
  WebRequestController::getInstance()->forgetMails();
}

bool MailManager::isMailHandled(const WebMail& mail)
{
  return mail.rewards.empty() ? mail.hasRead : mail.hasReceivedReward;
}

bool MailManager::isClaimable(const WebMail& mail) { return !mail.rewards.empty() && !mail.hasReceivedReward; }

// Null when no mail has the id; if several do, the last one is returned.
const WebMail* MailManager::getMailDataById(int id) const
{
  const std::vector<WebMail>& mails = WebRequestController::getInstance()->getMails();
  const WebMail* found = nullptr;
  for (const WebMail& mail : mails) {
    if (mail.id == id) found = &mail;
  }
  return found;
}

bool MailManager::hasUnhandledMail() const
{
  const std::vector<WebMail>& mails = WebRequestController::getInstance()->getMails();
  return std::any_of(mails.begin(), mails.end(), [](const WebMail& mail) { return !isMailHandled(mail); });
}

bool MailManager::hasUnreceivedReward() const
{
  const std::vector<WebMail>& mails = WebRequestController::getInstance()->getMails();
  return std::any_of(mails.begin(), mails.end(), isClaimable);
}

int MailManager::getFirstPendingMailId() const
{
  for (const WebMail& mail : WebRequestController::getInstance()->getMails()) {
    if (mail.showType == 1 && !mail.hasRead) return mail.id;
  }
  return 0;
}

// An unhandled mail with one attachment comes before a handled one with three. The sort is stable,
// so ties keep the order they came in.
void MailManager::sortMails(std::vector<const WebMail*>& mails)
{
  std::stable_sort(mails.begin(), mails.end(), [](const WebMail* a, const WebMail* b) {
    const bool aHandled = isMailHandled(*a);
    if (aHandled != isMailHandled(*b)) return !aHandled;
    return a->rewards.size() > b->rewards.size();
  });
}

std::vector<const WebMail*> MailManager::sortedMails() const
{
  std::vector<const WebMail*> sorted;
  for (const WebMail& mail : WebRequestController::getInstance()->getMails()) sorted.push_back(&mail);
  sortMails(sorted);
  return sorted;
}

std::string MailManager::withReadId(const std::string& stored, int id) { return IdList::with(stored, id, '_'); }

void MailManager::markMailRead(int id)
{
  // Must be stored before the sync, which reads the list back from storage.
  storeList(withReadId(readList(), id));
  syncReadMails();
}

// With "12_15_40" stored and only mails 12 and 40 listed, both are marked read and "12_40" is
// returned.
std::string MailManager::applyReadList(std::vector<WebMail>& mails, const std::string& stored)
{
  std::string kept;
  for (const std::string& piece : ValueLookup::fields(stored, '_')) {
    bool listed = false;
    const int id = std::atoi(piece.c_str());
    for (WebMail& mail : mails) {
      if (mail.id != id) continue;
      mail.hasRead = true;
      listed = true;
    }
    if (listed) kept += (kept.empty() ? "" : "_") + piece;
  }
  return kept;
}

void MailManager::syncReadMails()
{
  const std::string stored = readList();
  const std::string kept = WebRequestController::getInstance()->applyReadList(
      [&stored](std::vector<WebMail>& mails) { return applyReadList(mails, stored); });
  // Writes only when pruning changed something.
  if (kept != stored) storeList(kept);
}

std::string MailManager::formatMailTime(long long seconds)
{
  const std::time_t now = std::time(nullptr);
  // localtime_r adds the device's offset again, so it is taken off here and eight hours put in. At
  // UTC+1 this adds 25200 seconds, and the local breakdown supplies the other 3600.
  const std::time_t shifted = static_cast<std::time_t>(seconds - (zoneOffset(now) - kServerZoneSeconds) + 60);
  std::tm local{};
  localtime_r(&shifted, &local);
  char text[64];
  std::snprintf(text, sizeof text, "%d-%02d-%02d %02d:%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                local.tm_hour, local.tm_min);
  return text;
}
