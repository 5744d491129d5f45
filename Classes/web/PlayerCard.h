#pragma once

#include <ctime>
#include <functional>
#include <string>

// The player's identity card as the function server records it, and its verification by the
// name verification service. The age is 0 until a verification or a card read supplies it;
// the name, number and person id are kept in memory only and never logged.
class PlayerCard {
 public:
  static constexpr int kNoCardStatus = 1004;
  static constexpr const char* kVerifyPath = "t1anti/v1/realName";
  static constexpr const char* kCardPath = "vorn/v1/client/player/data";
  static constexpr int kVerifyConnectTimeout = 5;

  static PlayerCard* getInstance();

  int getAge() const { return _age; }
  void setAge(int age) { _age = age; }
  const std::string& getName() const { return _name; }
  const std::string& getIdCard() const { return _idCard; }
  const std::string& getPersonId() const { return _personId; }
  // True once per verification reply since the last call (a refused one counts too).
  [[nodiscard]] bool takeLoginReportDue();
  // Back to nothing known (a new process, tests).
  void reset();

  // Language 1 only: posts the pair to the verification service; on success derives the age,
  // records the card and reads it back, then runs onDone. A refusal shows its status in a dialog.
  void verifyIdentityInformation(const std::string& name, const std::string& idNum, std::function<void()> onDone);
  // Posts the card under the lock view, then reads it back; onDone runs after that read answers.
  void setPlayerCardInfo(int age, const std::string& name, const std::string& idCard, std::function<void()> onDone);
  // Reads the card under the lock view (over a dark backdrop when asked); onStatus hears the
  // reply's status (1004: no card yet). A reply without a status calls nothing.
  void getPlayerCardInfo(std::function<void(int)> onStatus, bool darkBackdrop);

  // The age the person id gives on the local day `today`: its first six characters are a base-26
  // number whose decimal digits read yyyymmdd; 0 when nothing sensible comes out.
  static int ageFromPersonId(const std::string& personId, const std::tm& today);
  // The player key right-aligned in 32 characters.
  static std::string accountKey();

 private:
  PlayerCard() = default;
  void setAgeFromPersonId();

  int _age = 0;
  std::string _name;
  std::string _idCard;
  std::string _personId;
  bool _loginReportDue = false;
};
