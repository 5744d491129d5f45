#pragma once

#include "cocos2d.h"
#include "cocos2d/extension/TableViewCell.h"

#include <cstdint>
#include <string>

class WebSprite;

// One row of the leaderboard: place (its own icons for the first three), avatar, name, the board's
// kind icon and the score. The player's own row wears another background and shows a place beyond
// 20 as "20+".
class ClientLeaderboardEntry : public cocos2d::extension::TableViewCell {
 public:
  static constexpr const char* kFont = "font_text_content.fnt";

  static ClientLeaderboardEntry* create();
  ~ClientLeaderboardEntry() override;
  bool init() override;

  // The shown name (Node::setName stays the node's own name).
  void setPlayerName(const std::string& name);
  void setRank(int rank);
  void setScore(std::uint32_t score);
  void setIconUrl(const std::string& url);
  void setBoardType(int kind);
  void setIsMe(bool isMe);

  int getRank() const { return rank; }
  bool getIsMe() const { return isMe; }
  std::uint32_t getScore() const { return score; }
  const std::string& getShownName() const { return name; }
  cocos2d::Sprite* getBackground() const { return background; }
  cocos2d::Sprite* getRankIcon() const { return rankIcon; }
  cocos2d::Label* getRankLabel() const { return rankLabel; }
  cocos2d::Label* getNameLabel() const { return nameLabel; }
  cocos2d::Label* getScoreLabel() const { return scoreLabel; }
  cocos2d::Sprite* getKindIcon() const { return kindIcon; }
  cocos2d::Sprite* getDefaultHead() const { return defaultHead; }
  WebSprite* getAvatar() const { return avatar; }
  const std::string& getBackgroundFrame() const { return backgroundFrame; }
  const std::string& getRankIconFrame() const { return rankIconFrame; }
  const std::string& getKindIconFrame() const { return kindIconFrame; }

 private:
  ClientLeaderboardEntry() = default;

  cocos2d::Sprite* background = nullptr;
  cocos2d::Sprite* rankIcon = nullptr;
  cocos2d::Label* rankLabel = nullptr;
  WebSprite* avatar = nullptr;
  cocos2d::Sprite* defaultHead = nullptr;
  cocos2d::Label* nameLabel = nullptr;
  cocos2d::Sprite* kindIcon = nullptr;
  cocos2d::Label* scoreLabel = nullptr;
  int boardType = 0;
  int rank = 0;
  std::string name;
  std::uint32_t score = 0;
  bool isMe = false;
  std::string backgroundFrame;
  std::string rankIconFrame;
  std::string kindIconFrame;
};
