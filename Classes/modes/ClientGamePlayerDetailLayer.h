#pragma once

#include "ui/BaseLayer.h"

#include "cocos2d.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class GamePlayer;
class GoodsData;
class HeroFigure;
class HeroGoodsPanel;

// The pop-up of one ranked hero of the leaderboard: the figure in the hero's face and equipment,
// name and level, five statistics, a description and the equipment score. The player's own row
// shows the current record; a rival's id shows its entry of the hero board. A touch outside the
// paper closes it.
class ClientGamePlayerDetailLayer : public BaseLayer {
 public:
  static constexpr int kRowCount = 5;
  static constexpr int kOwnDescriptionText = 521161;
  static constexpr int kUnknownValue = 9999;
  static constexpr int kFloorsPerDifficulty = 100;
  static constexpr const char* kName = "ClientGamePlayerDetailLayer";

  static ClientGamePlayerDetailLayer* create();
  ~ClientGamePlayerDetailLayer() override;
  bool init() override;
  void onEnter() override;
  void onExit() override;

  void setPlayerId(std::uint32_t id) { playerId = id; }
  void setDisplayName(const std::string& name) { displayName = name; }
  void setCloseCallback(std::function<void()> callback) { closeCallback = std::move(callback); }
  // Retains the record, releases the previous one and fills the texts.
  void setGamePlayer(GamePlayer* record);
  void refreshPlayer();
  void refreshHeroPanel();

  static cocos2d::ValueMap loadHeroBoard();
  // The parts between separators, empty parts dropped.
  static std::vector<std::string> split(const std::string& text, const std::string& separator);
  // The deepest floors of normal, nightmare, devil and purgatory from floors cleared over all
  // difficulties together, 100 a difficulty.
  static std::array<int, 4> floorsOfBestPlay(int bestPlay);
  // A statistic as shown: "???" for the unknown value 9999.
  static std::string statText(int value);
  // A rival's record from its hero-board entry; draw(1, 10) gives the face's three draws.
  static GamePlayer* recordOfEntry(const cocos2d::ValueMap& entry, const std::function<int(int, int)>& draw);

  GamePlayer* getGamePlayer() const { return gamePlayer; }
  cocos2d::Sprite* getPaper() const { return paper; }
  cocos2d::Label* getLevelLabel() const { return levelLabel; }
  cocos2d::Label* getNameLabel() const { return nameLabel; }
  cocos2d::Label* getDescriptionLabel() const { return descriptionLabel; }
  cocos2d::Label* getScoreLabel() const { return scoreLabel; }
  const cocos2d::Vector<cocos2d::Label*>& getValueLabels() const { return valueLabels; }
  const cocos2d::Vector<GoodsData*>& getEquipments() const { return equipments; }
  // Closes on a touch that ended outside the paper (now and before its last move).
  void touchEndedAt(const cocos2d::Vec2& location, const cocos2d::Vec2& previous);

 private:
  ClientGamePlayerDetailLayer();
  static const std::vector<int>& rowTitleIds();
  void fillRecord();

  std::function<void()> closeCallback;
  std::uint32_t playerId = 0;
  std::string objectId;
  std::string displayName;
  GamePlayer* gamePlayer = nullptr;
  cocos2d::Sprite* paper = nullptr;
  cocos2d::Label* levelLabel = nullptr;
  cocos2d::Label* nameLabel = nullptr;
  HeroGoodsPanel* heroPanel = nullptr;
  HeroFigure* hero = nullptr;
  cocos2d::Sprite* descBanner = nullptr;
  cocos2d::Sprite* equipScoreIcon = nullptr;
  cocos2d::Node* attributesNode = nullptr;
  cocos2d::Label* descriptionLabel = nullptr;
  cocos2d::Label* scoreLabel = nullptr;
  cocos2d::Vector<cocos2d::Label*> valueLabels;
  cocos2d::Vector<GoodsData*> equipments;
  std::string description;
  std::string scoreText;
  bool built = false;
};
