#pragma once

#include "cocos2d/math/Vec2.h"

#include <functional>
#include <string>

class GoodsData;
class TileData;

// What the event steps ask of the floor, the hero, the run's currencies and the camp. The default
// does the work where the owner exists and logs "not available yet" where it does not; tests and
// later subsystems install their own.
class PlotStepHost {
 public:
  // The camp's NPC tasks as the steps change them; the town installs them at start. Until then
  // the default host's task steps log that none is installed.
  struct CampTasks {
    std::function<void(const std::string& missionKey)> removeNewTask;  // refreshes every NPC's tasks too
    std::function<void(int stepType, int value)> updateNpcTasks;
    std::function<void(int npcList, int taskId)> removeNpcTask;
  };
  static void setCampTasks(CampTasks tasks);
  // The camp's view as the steps move it; the town installs it at start. Until then the default
  // host's camp view steps log that none is installed.
  struct CampView {
    std::function<void(int times, float amplitude)> shake;
    std::function<void()> stopRingDrags;  // the camp is being left: its ring turns no more
  };
  static void setCampView(CampView view);
  // Opens the mini-game of an event outcome (6 flip cards, 7 wheel, 8 jigsaw) and answers whether
  // it opened; the games' area installs it at start.
  using MiniGameOpener = std::function<bool(int refreshType)>;
  static void setMiniGameOpener(MiniGameOpener opener);
  // A comic marked collected and saved, and its pages shown over the running scene; the story
  // installs both.
  struct ComicPages {
    std::function<void(int comicId)> collect;
    std::function<void(int comicId)> show;
  };
  static void setComicPages(ComicPages pages);
  // Hands goods to the camp's reward queue, which puts them into the bag (or offers the bag-full
  // choice) and shows the reward popup; the shop installs it.
  using RewardQueue = std::function<void(GoodsData* goods)>;
  static void setRewardQueue(RewardQueue queue);
  // Hands currencies to the same queue as one reward (credited to the main game, shown in turn).
  using CurrencyQueue = std::function<void(int gold, int petBooks)>;
  static void setCurrencyQueue(CurrencyQueue queue);

  virtual ~PlotStepHost() = default;

  // --- Scene and floor ---
  virtual bool inDungeon() const;
  virtual TileData* tileAt(const cocos2d::Vec2& cell) const;
  virtual cocos2d::Vec2 heroCell() const;
  // The old event id becomes the new one in the current floor's stored event list (main mode only).
  virtual void replaceFloorEventId(int oldId, int newId);
  // Takes the event NPC off the cell; false when none stood there.
  virtual bool removeNpcAtCell(const cocos2d::Vec2& cell);
  // Plays the trigger animation of the NPC on the cell; false when none stands there.
  virtual bool playNpcTrigger(const cocos2d::Vec2& cell);
  virtual TileData* makeEventMapObject(const cocos2d::Vec2& cell, int objectId);
  virtual TileData* makeEventObject(const cocos2d::Vec2& cell, int eventId);
  virtual TileData* makeTransmitNpcObject(const cocos2d::Vec2& cell, int objectId);
  // The *Nearby makers use the first free neighbour; the cell used, or (0, 0) when none was free.
  virtual cocos2d::Vec2 makeEventMapObjectNearby(const cocos2d::Vec2& cell, int objectId);
  virtual cocos2d::Vec2 makeEventObjectNearby(const cocos2d::Vec2& cell, int eventId);
  virtual cocos2d::Vec2 makeTransmitNpcObjectNearby(const cocos2d::Vec2& cell, int objectId);
  virtual cocos2d::Vec2 makeEventObjectAtBackRoomEntrance(int eventId);
  // Fog openings made; the whole floor, the exit, or up to count tiles holding the object id.
  virtual int revealFloor();
  virtual int revealExit();
  virtual int revealObjectTiles(int count, int objectId);
  virtual void renewMonsters();
  virtual TileData* findObjectTileById(int objectId) const;
  virtual void panCameraTo(const cocos2d::Vec2& cell);
  // The dungeon's camera, or outside the dungeon the camp's view.
  virtual void shakeView();
  virtual void stopCampDrags();
  virtual void walkHeroTo(const cocos2d::Vec2& cell, float seconds);
  virtual void showCover(const cocos2d::Vec2& cell);
  // Opens the mini-game of an event outcome: 6 flip cards, 7 spinner, 8 jigsaw.
  virtual bool openMiniGame(int refreshType);

  // --- Run currencies and goods (always the run's own mode) ---
  virtual int runMode() const;
  virtual void addGold(int amount);
  virtual void addDiamonds(int amount);
  virtual void addEndlessScore(int amount);
  virtual int coinExtra() const;
  // Makes, places and opens the event award of the award index at the cell after delay seconds,
  // in front of the floor's objects by its y when overFloorObject, else at depth 10; false when the
  // floor's map layer is missing.
  virtual bool openEventTreasure(const cocos2d::Vec2& cell, int awardIndex, int stepType, float delay, bool overFloorObject);
  // The camp's version: one goods id rolled from the award index's pool, handed to the reward
  // queue; false when the pool draws no goods or no queue is installed.
  virtual bool grantCampEventAward(int awardIndex);
  // Gold and pet books as one reward of the queue; false when no queue is installed.
  virtual bool queueCurrencyReward(int gold, int petBooks);
  // Takes one of the goods id; false when the player owns none.
  virtual bool takeItem(int goodsId);
  virtual void showRewardPopup(int currencyKind, int amount);

  // --- Hero and buffs ---
  virtual bool hasHero() const;
  virtual int heroHp() const;
  virtual int heroMaxHp() const;
  virtual int heroMp() const;
  virtual int heroMaxMp() const;
  virtual void healHero(int amount);
  virtual void hurtHero(int damage);
  virtual void changeHeroMp(int amount);
  virtual void showHeroGain(int kind, int amount);
  virtual void addBuff(int buffId);
  virtual void pauseHeroForEvent();
  virtual void sendHeroHome();

  // --- Feedback ---
  virtual void floatTip(int type, int value);
  virtual void playSound(int effectId);

  // --- Other subsystems ---
  virtual int crackStabilizerNumber() const;
  virtual void obtainPet(int petId, bool inDungeon);
  virtual int ownedPetCount() const;
  // Drops a mission from the camp's accepted list without opening its feature, then refreshes the NPCs.
  virtual void removeNewTask(const std::string& missionKey);
  virtual void collectComic(int comicId);
  virtual void showComic(int comicId);
  // The comic page of the comic achievement was shown in the camp.
  virtual void completeComicAchievement();
  virtual void updateNpcTasks(int stepType, int value);
  virtual void removeNpcTask(int npcList, int taskId);
  virtual void setSurveyFlag(int value);
  // Runs the work seconds later on the running scene.
  virtual void runLater(float seconds, std::function<void()> work);
  virtual void setCurrentFloor(int floor);
  virtual void changeScene(int loadingType);
};
