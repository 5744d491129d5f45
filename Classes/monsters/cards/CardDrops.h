#pragma once

#include <functional>

// The card drop of a killed monster.
namespace CardDrops {

// A killed monster as its card drop reads it.
struct KilledMonster {
  int monsterId = 0;
  bool boss = false;
  int grade = 0;
};

// Holds the hero while a card's popup is open (true) and lets it go on once the popup is closed
// (false); the game installs it. Without one the card and its popup happen all the same.
void setHeroHold(std::function<void(bool waiting)> hold);

// Draws the monster's card drop; a card won is added to the collection and announced by its popup
// while the hero is held until the popup is closed.
void onMonsterKilled(const KilledMonster& monster);

}  // namespace CardDrops
