/*
 * Holds the player's identity data in memory and exchanges it with two web services. A
 * verification starts a chain: its reply gives a person id, the age is derived from that, the card
 * is posted, and the stored card is read back into the same fields. Each step starts in the reply
 * handler of the one before, so a reply that is not usable ends the chain and the caller's
 * callback does not run. The card read can also be started alone.
 */
#include "web/PlayerCard.h"

#include "data/DataController.h"
#include "state/GameController.h"
#include "ui/TipsLayer.h"
#include "web/WebJsonWriter.h"
#include "web/WebRequestController.h"
#include "web/WebRequestFrame.h"
#include "web/WebUtil.h"

#include "cocos2d/base/Director.h"

#include <algorithm>
#include <cstdio>

USING_NS_CC;
using cocos2d::network::HttpRequest;

namespace {

constexpr int kPersonIdDigits = 6;
constexpr int kPersonIdBase = 26;

int playerKey() { return WebUtil::leadingInt(DataController::getWebUserID()); }

}  // namespace

PlayerCard* PlayerCard::getInstance()
{
  static PlayerCard card;
  return &card;
}

void PlayerCard::reset()
{
  _age = 0;
  _name.clear();
  _idCard.clear();
  _personId.clear();
  _loginReportDue = false;
}

bool PlayerCard::takeLoginReportDue()
{
  const bool due = _loginReportDue;
  _loginReportDue = false;
  return due;
}

std::string PlayerCard::accountKey()
{
  char key[40];
  // The width is a minimum: key 12345 becomes 27 spaces and five digits. An int needs at most 11
  // characters with its sign, so 32 characters and the terminator fit in the buffer.
  std::snprintf(key, sizeof key, "%32d", playerKey());
  return key;
}

int PlayerCard::ageFromPersonId(const std::string& personId, const std::tm& today)
{
  // A shorter identity weighs the characters it has.
  const int count = std::min(static_cast<int>(personId.size()), kPersonIdDigits);
  long long value = 0;
  for (int i = 0; i < count; ++i) {
    const int code = static_cast<unsigned char>(personId[static_cast<size_t>(i)]);
    // '0' to '9' count as 0 to 9 and 'a' to 'p' as 10 to 25. For "1hjnoh" the value runs 1, 43,
    // 1137, 29585, 769234, 20000101, which reads as 1 January 2000.
    value = value * kPersonIdBase + (code > 96 ? code - 87 : code - 48);
  }
  const std::string digits = std::to_string(value);
  // Year and month need six digits; with fewer, substr or stoi below could throw.
  if (digits.size() < 6) {
    return 0;
  }
  const int year = std::stoi(digits.substr(0, 4));
  const int month = std::stoi(digits.substr(4, 2));
  // Six digits carry no day; day 0 then makes the birthday count from the first of the month.
  const int day = digits.size() > 6 ? std::stoi(digits.substr(6)) : 0;
  int age = today.tm_year + 1900 - year;
  // Someone born on 20001015 is 19 on 14 October 2020 and 20 one day later.
  if (today.tm_mon + 1 < month || (today.tm_mon + 1 == month && today.tm_mday < day)) {
    --age;
  }
  return age > 0 ? age : 0;
}

void PlayerCard::setAgeFromPersonId()
{
  if (_personId.empty()) {
    return;
  }
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  // A result of 0 means unknown and leaves an age learned earlier in place.
  if (const int age = ageFromPersonId(_personId, today); age > 0) {
    _age = age;
  }
}

void PlayerCard::verifyIdentityInformation(const std::string& name, const std::string& idNum, std::function<void()> onDone)
{
  // In any other language neither a request nor onDone follows.
  if (GameController::getLanguage() != 1) {
    return;
  }
  WebRequestParams params;
  params.server = WebServer::AntiAddiction;
  params.type = HttpRequest::Type::POST;
  params.path = kVerifyPath;
  params.connectTimeout = kVerifyConnectTimeout;
  params.headers = {WebRequestFrame::kJsonContentType};
  params.body = WebJsonWriter().text("ai", accountKey()).text("name", name).text("idNum", idNum).finish();
  WebRequestFrame::send(params, [this, name, idNum, onDone = std::move(onDone)](const WebReply& reply) {
    if (!reply.object()) {
      return;
    }
    // Set ahead of the checks below, so their early returns still leave the report due.
    _loginReportDue = true;
    const rapidjson::Value* data = reply.data();
    if (!data || !data->IsObject()) {
      return;
    }
    // A reply without a status says nothing: no tip, no card.
    if (!web_json::member(*data, "status")) {
      return;
    }
    // A status that is present but not a 32-bit integer reads as -1 and is shown as a refusal.
    const int status = web_json::intOf(*data, "status", -1);
    if (status != 0) {
      if (Director::getInstance()->getRunningScene()) {
        TipsLayer::createSingle(StringUtils::format("实名认证失败! status = %d", status), "", nullptr, "CENTER")->show();
      }
      return;
    }
    const rapidjson::Value* pi = web_json::member(*data, "pi");
    if (!pi || !pi->IsString()) {
      return;
    }
    _personId = pi->GetString();
    setAgeFromPersonId();
    setPlayerCardInfo(_age, name, idNum, onDone);
  });
}

void PlayerCard::setPlayerCardInfo(int age, const std::string& name, const std::string& idCard, std::function<void()> onDone)
{
  WebRequestController::getInstance()->prompter().showLockView();
  WebRequestParams params;
  params.type = HttpRequest::Type::POST;
  params.path = kCardPath;
  params.connectTimeout = WebRequestFrame::kSlowConnectTimeout;
  params.headers = {WebRequestFrame::kJsonContentType};
  params.body = WebJsonWriter()
                    .text("pk", std::to_string(playerKey()))
                    .text("name", name)
                    .text("idCard", idCard)
                    .number("age", age)
                    .finish();
  WebRequestFrame::send(params, [this, onDone = std::move(onDone)](const WebReply& reply) {
    // Taken off before the first return, so a failed reply does not leave the screen locked; the
    // read below puts up its own lock view.
    WebRequestController::getInstance()->prompter().removeLockView();
    if (!reply.object()) {
      return;
    }
    getPlayerCardInfo([onDone](int) { onDone ? onDone() : void(); }, true);
  });
}

void PlayerCard::getPlayerCardInfo(std::function<void(int)> onStatus, bool darkBackdrop)
{
  WebRequestController::getInstance()->prompter().showLockViewOn(darkBackdrop);
  WebRequestParams params;
  params.path = std::string(kCardPath) + "?pk=" + std::to_string(playerKey());
  params.connectTimeout = WebRequestFrame::kSlowConnectTimeout;
  params.headers = {WebRequestFrame::kJsonContentType};
  WebRequestFrame::send(params, [this, onStatus = std::move(onStatus)](const WebReply& reply) {
    WebRequestController::getInstance()->prompter().removeLockView();
    if (!reply.object() || !web_json::member(*reply.object(), "status")) {
      return;
    }
    const int status = reply.status();
    if (const rapidjson::Value* data = reply.data(); status == 0 && data && data->IsObject()) {
      // A member missing from the reply keeps its present value here and below, but a name or
      // number that is present and not a text becomes empty.
      _age = web_json::intOf(*data, "age", _age);
      if (web_json::member(*data, "name")) {
        _name = web_json::textOf(*data, "name");
      }
      if (web_json::member(*data, "idCard")) {
        _idCard = web_json::textOf(*data, "idCard");
      }
    }
    // Runs after the fields are updated, so the callback can use the getters. With a status other
    // than 0 they hold what they held before.
    if (onStatus) {
      onStatus(status);
    }
  });
}
