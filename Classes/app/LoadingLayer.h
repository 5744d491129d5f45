#pragma once

#include "app/NpcPlayers.h"
#include "cocos2d.h"

#include <memory>
#include <vector>

// Every change between the start screen, the town and the dungeon: an animation with a random
// tip, eight timed steps of table and data work for the loading type, then the next scene.
// Types: 0 launch, 1 enter a run, 2 finished run, 3 lost run, 4 start screen to town,
// 5 back to the start screen, 6 stay (expired login), 7 warehouse to dungeon, 8 door to town,
// 9 second loading before a ghost-island dungeon.
class LoadingLayer : public cocos2d::Layer {
 public:
  static constexpr int kSteps = 8;

  static cocos2d::Scene* createScene(int type);
  static LoadingLayer* create(int type);
  // Queues the pictures the screen draws: its two animations and the tip font's pages of every tip.
  static void prefetchTextures(cocos2d::TextureLoader& loader);

  bool init(int type);
  ~LoadingLayer() override;
  void onEnterTransitionDidFinish() override;
  void dofunc(float dt);
  void selReplaceScene(float dt);
  void fadeOutMusic(float dt);

  int getLoadingType() const { return _loadingType; }
  int getStep() const { return _step; }
  // The next screen's pictures asked for and not yet in the texture cache.
  size_t getPicturesPending() const;
  // Seconds between the start of the steps and the routing.
  static float stepPace(int type);

 private:
  void initView();
  // Replaces the town's player nodes (the game logic's object array) by one node per record.
  static void addNpcPlayers(const cocos2d::Vector<GamePlayer*>& players);
  void runTableSetUp(int step, int mode);
  void runEnterDungeon(int step, int mode);
  void runLeaveDungeon(int step, int mode, bool finished);
  void runTownWork(int step, int mode);
  void goToTown(int mode);
  void goToTownAfterStory();
  void loadNpcPlayers();
  // Decodes the next screen's pictures on a worker while the steps run.
  void prefetchNextScreen();

  int _loadingType = 0;
  static constexpr int kFirstTipId = 710001;
  static constexpr int kLastTipId = 710024;
  float _musicVolume = 1.0f;
  int _step = 0;
  bool _firstGame = false;
  std::unique_ptr<cocos2d::TextureLoader> _textureLoader;
};
