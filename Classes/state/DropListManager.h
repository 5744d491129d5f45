#pragma once

#include "cocos2d/base/Value.h"
#include "cocos2d/math/Vec2.h"

#include <functional>
#include <map>
#include <string>

// The game state's drop rolls over "dropList.plist", the floor configurations of
// "downstairsChoice.plist", relic drops of bosses and the buff tables' texts.
// Drop results are texts "goodsId,count;goodsId,count" in the order drawn; empty when nothing dropped.
class DropListManager {
 public:
  // Plays the cover effect at the cell and puts the relic's floor object there, carrying its record.
  using RelicPlacer = std::function<void(const cocos2d::Vec2& cell, const std::string& record)>;
  // Localised name of a goods id; empty when no goods has that id.
  using GoodsNameSource = std::function<std::string(int goodsId)>;

  static DropListManager* getInstance();
  // A drop list as the game state keeps it: a candidate whose count or rate is out of its stated
  // range (logged by table, row and piece) gets the rate 0 and is never drawn.
  static cocos2d::ValueMap checkedDropList(cocos2d::ValueMap table);

  void setRelicPlacer(RelicPlacer placer) { _relicPlacer = std::move(placer); }
  void setGoodsNameSource(GoodsNameSource source) { _goodsNameSource = std::move(source); }

  // dropRequest: "listId,rolls;listId,rolls"; with keep set a drawn candidate stays in its pool.
  std::string parsingNewDorpData(const std::string& dropRequest, bool keep);
  // The key's value in the current floor's configuration, as text; empty when there is none.
  std::string getDownstairsChoiceConsume(const std::string& key);
  // Two rolls of the current floor's drop list.
  std::string getDownstairsChoiceReward();
  // Drops a boss's relic once per difficulty and floor of a main-mode run.
  void refreshRelicBox(const cocos2d::Vec2& cell, int relicId);
  // The buff table that defines the id: the game state's copy, or a table a test put in its place.
  const cocos2d::ValueMap& getVornEventBuffConf(int buffId);
  void overrideBuffTable(const std::string& tableName, cocos2d::ValueMap table);
  void clearBuffOverrides() { _buffOverrides.clear(); }
  // One-line description of a buff, or the name of a goods when the id is no buff.
  std::string getItemOrBuffName(int buffId);

 private:
  DropListManager() = default;

  RelicPlacer _relicPlacer;
  GoodsNameSource _goodsNameSource;
  std::map<std::string, cocos2d::ValueMap> _buffOverrides;
};
