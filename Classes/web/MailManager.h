#pragma once

#include <string>
#include <vector>

struct WebMail;

// The mailbox's view of the server mail the web controller holds: the read marks this device keeps
// ("KEY_MAILS_HASREAD", ids joined by "_"), which mails still want the player, their display order
// and the mail time text. Main thread only.
class MailManager {
 public:
  static constexpr const char* kReadListKey = "KEY_MAILS_HASREAD";
  // Posted when the mailbox closes; the money banner refreshes its marks.
  static constexpr const char* kClosedEvent = "MAIL_BOX_EVENT_NAME";

  static MailManager* getInstance();
  // Empties the store for a reset of all game data: no listed mails, no mail to open, and a claim
  // batch that waits for nothing (replies of the batch before are ignored).
  void init();

  // The mail the mailbox opens on its next redraw; 0 shows the list.
  int openMailId = 0;

  // --- Rules on one mail ---
  // Read without attachments, or with attachments received.
  static bool isMailHandled(const WebMail& mail);
  // Has attachments not yet received.
  static bool isClaimable(const WebMail& mail);

  // --- The listed mails (the web controller's) ---
  const WebMail* getMailDataById(int id) const;
  bool hasUnhandledMail() const;
  bool hasUnreceivedReward() const;
  // The first unread mail the town pops up (show type 1); 0 for none.
  int getFirstPendingMailId() const;
  // The listed mails in display order: unhandled first, then by attachment count, most first.
  std::vector<const WebMail*> sortedMails() const;
  static void sortMails(std::vector<const WebMail*>& mails);

  // Records a mail as opened on this device, then applies the read list to the listed mails.
  void markMailRead(int id);
  void syncReadMails();
  // Marks the mails the stored read list names and returns the list pruned to listed mails.
  static std::string applyReadList(std::vector<WebMail>& mails, const std::string& stored);
  // The stored read list with the id appended once.
  static std::string withReadId(const std::string& stored, int id);

  // "2021-03-05 09:07": the time shifted to UTC+8 and one minute on, written in local fields.
  static std::string formatMailTime(long long seconds);

 private:
  MailManager() = default;
};
