#pragma once

class MonsterBase;

// The card drop of a killed monster.
namespace CardDrops {

// Draws the monster's card drop; a card won is added to the collection and announced by its popup
// while the hero waits (status 5) until the popup is closed.
void onMonsterKilled(MonsterBase* monster);

}  // namespace CardDrops
