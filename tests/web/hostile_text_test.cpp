// Server texts that hold JSON nested at and past the reader's depth limit, in each field the game
// reads as a styled text, through the real reply paths: nothing crashes, a text at the limit is
// read, one past it is dropped with one log line, and the rest of the reply is kept.
#include "WebFixture.h"

#include "cocos2d/base/Log.h"
#include "cocos2d/io/JsonReader.h"
#include "data/DataController.h"
#include "web/AnnouncementDataManager.h"
#include "web/GiftPackageManager.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>

using namespace web_test;

namespace {

constexpr int kLimit = cocos2d::JsonReader::kMaxDepth;
const std::string kPlain = R"([{"text":"plain"}])";

// A styled list whose one line reads "deep" and holds a member nested so that the whole text
// nests depth levels (the list and the line are the first two).
std::string styledAtDepth(int depth)
{
  const size_t inner = static_cast<size_t>(depth - 2);
  return "[{\"text\":\"deep\",\"x\":" + std::string(inner, '[') + std::string(inner, ']') + "}]";
}

std::string nestedObjects(int depth)
{
  std::string text;
  for (int i = 0; i < depth; ++i) text += "{\"a\":";
  text += "0";
  return text + std::string(static_cast<size_t>(depth), '}');
}

// The text as a JSON string value, quoted and escaped.
std::string quoted(const std::string& text)
{
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  writer.String(text.c_str(), static_cast<rapidjson::SizeType>(text.size()));
  return std::string(buffer.GetString(), buffer.GetSize());
}

struct Hostile {
  const char* what;
  std::string text;
  std::string firstLine;  // the text of the first line read; "" when the text is dropped
  bool logged;            // refused for its depth, with one log line
};

std::vector<Hostile> hostileTexts()
{
  return {
      {"at the limit", styledAtDepth(kLimit), "deep", false},
      {"one past the limit", styledAtDepth(kLimit + 1), "", true},
      {"150000 arrays left open", std::string(150000, '['), "", true},
      {"150000 arrays closed", std::string(150000, '[') + std::string(150000, ']'), "", true},
      {"60000 objects", nestedObjects(60000), "", true},
      {"brackets inside its own strings", "[{\"text\":\"" + std::string(100000, '[') + "\"}]", std::string(100000, '['), false},
  };
}

// One field the game reads as a styled text: the reply that carries the hostile text in it, and
// what the game then holds for it.
struct Field {
  const char* name;
  std::function<void(const std::string& text)> send;
  // The first line read from the field, and whether everything else of the reply was kept.
  std::function<std::pair<std::string, bool>()> read;
};

class HostileTexts : public WebFixture {
 protected:
  void SetUp() override
  {
    WebFixture::SetUp();
    DataController::setWebUserID("7");
    cocos2d::setLogSink([this](const std::string& line) {
      if (line.find("nests deeper") != std::string::npos) ++depthLogs;
    });
  }
  void TearDown() override
  {
    cocos2d::setLogSink(nullptr);
    WebFixture::TearDown();
  }

  static std::string firstText(const std::vector<WebTextLine>& lines) { return lines.empty() ? "" : lines.front().text; }
  static const AnnouncementCellData* notice(int id)
  {
    for (const AnnouncementCellData* entry : AnnouncementDataManager::getInstance()->listOf(AnnouncementDataManager::kGameKind)) {
      if (entry->id == id) return entry;
    }
    return nullptr;
  }
  static std::string titleOf(const AnnouncementCellData* entry) { return entry->title ? entry->title->text : ""; }

  std::vector<Field> fields()
  {
    const auto notices = [this](const std::string& title, const std::string& content) {
      server.on("GET /vorn/v1/client/notice",
                CannedReply{200, "{\"status\":0,\"data\":[{\"id\":1,\"noticeType\":\"game\",\"isHot\":true,\"title\":" +
                                     quoted(title) + ",\"content\":" + quoted(content) +
                                     "},{\"id\":2,\"noticeType\":\"game\",\"title\":" + quoted(sibling()) +
                                     "},{\"id\":4,\"noticeType\":\"activite\"}]}"});
      web()->httpRequestAnnouncement();
    };
    const auto noticeKept = [this] {
      const AnnouncementCellData* hot = notice(1);
      const AnnouncementCellData* other = notice(2);
      return hot && hot->isHot && other && titleOf(other) == siblingText() &&
             AnnouncementDataManager::getInstance()->listOf(AnnouncementDataManager::kActivityKind).size() == 1;
    };
    const auto mails = [this](const std::string& title, const std::string& content) {
      server.on("GET /vorn/v1/client/message",
                CannedReply{200, "{\"status\":0,\"data\":[{\"id\":1,\"title\":" + quoted(title) + ",\"content\":" +
                                     quoted(content) + ",\"reward\":[{\"id\":5,\"num\":2}]},{\"id\":2,\"title\":" +
                                     quoted(sibling()) + "}]}"});
      web()->httpRequestMailData();
    };
    const auto mailKept = [this] {
      const auto& all = web()->getMails();
      return all.size() == 2 && all[0].id == 1 && all[0].rewardText() == "5,2" && firstText(all[1].titles) == siblingText();
    };
    const auto packs = [this](const std::string& name, const std::string& desc) {
      server.on("GET /vorn/v1/client/product",
            CannedReply{200, "{\"status\":0,\"data\":[{\"id\":7,\"soldtype\":\"direct\",\"grade\":\"3\",\"name\":" + quoted(name) +
                                 ",\"desc\":" + quoted(desc) + "},{\"id\":8,\"grade\":\"3\",\"name\":" + quoted(sibling()) + "}]}"});
      web()->httpRequestGiftPackageData([] {});
    };
    const auto packKept = [this] {
      const auto& all = GiftPackageManager::getInstance()->getPackages();
      return all.size() == 2 && all[0].id == 7 && all[0].storeProductId() == "IAP_package_30" && firstText(all[1].names) == siblingText();
    };
    return {
        {"notice title", [=](const std::string& text) { notices(text, kPlain); },
         [=] { return std::make_pair(notice(1) ? titleOf(notice(1)) : "?", noticeKept()); }},
        {"notice content", [=](const std::string& text) { notices(kPlain, text); },
         [=] { return std::make_pair(notice(1) ? firstText(notice(1)->content) : "?", noticeKept()); }},
        {"mail title", [=](const std::string& text) { mails(text, kPlain); },
         [=] { return std::make_pair(web()->getMails().empty() ? "?" : firstText(web()->getMails()[0].titles), mailKept()); }},
        {"mail content", [=](const std::string& text) { mails(kPlain, text); },
         [=] { return std::make_pair(web()->getMails().empty() ? "?" : firstText(web()->getMails()[0].contents), mailKept()); }},
        {"gift pack name", [=](const std::string& text) { packs(text, kPlain); },
         [=] {
           const auto& all = GiftPackageManager::getInstance()->getPackages();
           return std::make_pair(all.empty() ? "?" : firstText(all[0].names), packKept());
         }},
        {"gift pack description", [=](const std::string& text) { packs(kPlain, text); },
         [=] {
           const auto& all = GiftPackageManager::getInstance()->getPackages();
           return std::make_pair(all.empty() ? "?" : firstText(all[0].descs), packKept());
         }},
    };
  }

  // The plain entry beside the hostile one names the round, so a reply that was not read shows.
  std::string siblingText() const { return "plain " + std::to_string(round); }
  std::string sibling() const { return "[{\"text\":\"" + siblingText() + "\"}]"; }

  int depthLogs = 0;
  int round = 0;
};

TEST_F(HostileTexts, DeepTextsInEveryStyledFieldAreDroppedAndTheReplyIsKept)
{
  for (const Field& field : fields()) {
    for (const Hostile& hostile : hostileTexts()) {
      const std::string label = std::string(field.name) + ", " + hostile.what;
      depthLogs = 0;
      ++round;
      field.send(hostile.text);
      ASSERT_TRUE(allAnswered()) << label;
      const auto [firstLine, kept] = field.read();
      EXPECT_EQ(firstLine, hostile.firstLine) << label;
      EXPECT_TRUE(kept) << label << ": the rest of the reply is read as before";
      EXPECT_EQ(depthLogs, hostile.logged ? 1 : 0) << label;
    }
  }
}

}  // namespace
