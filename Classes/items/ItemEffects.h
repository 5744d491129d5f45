#pragma once

#include <functional>
#include <optional>
#include <string>

class ItemData;

// What using an item does, by item type. Each effect first checks (an empty text means it may go
// on, any other text is the reason it refuses) and then applies; the item is consumed between the
// two, so a refusal never costs the item. Item types whose owner does not exist yet have no effect
// installed and refuse with the owner's name; their subsystems install theirs with install().
class ItemEffects {
 public:
  // Why a use is refused (empty: it may go on). Some refusals only show their notice and leave
  // the use's callback uncalled.
  struct Refusal {
    std::string reason;
    bool reported = true;
    Refusal() = default;
    Refusal(std::string text) : reason(std::move(text)) {}
    Refusal(const char* text) : reason(text) {}
    Refusal(std::string text, bool report) : reason(std::move(text)), reported(report) {}
  };
  using Check = std::function<Refusal(ItemData*)>;
  // An aimed effect's outcome: whether it happened, or none when the use reports nothing.
  using AimDone = std::function<void(std::optional<bool>)>;

  struct Effect {
    Check check;
    std::function<void(ItemData*)> apply;
    // In place of apply where the use's show-effect flag matters (potions; the item bar sets it).
    std::function<void(ItemData*, bool showEffect)> applyShowing{};
    // A sound played once the use has reported its success; 0: none.
    int soundAfterReport = 0;
  };
  // An effect that needs the player's aim first: it reports later whether it happened, and the
  // item is consumed only then.
  struct AimedEffect {
    Check check;
    std::function<void(ItemData*, AimDone)> aim;
    // The effect consumes the items it used in its own transaction.
    bool consumesItself = false;
  };

  static void install(int itemType, Effect effect);
  // An aimed effect takes the item type's place of a plain one.
  static void installAimed(int itemType, AimedEffect effect);
  static void uninstall(int itemType);
  static const AimedEffect* findAimed(int itemType);
  static const Effect* find(int itemType);
  // Who owns an item type's effect ("pets", "cherubs" ...); empty for types that do nothing.
  static std::string ownerOf(int itemType);
  // The reason of the last refusal, for the screens and the tests.
  static const std::string& lastRefusal();
  static void setLastRefusal(const std::string& reason);
  // Shows the notice of a text id (a message with its confirm button) and refuses with its text.
  static Refusal notice(const char* textId, bool reported);
  // The dungeon hero's fight status, or none while no hero is in play (the battle rules install
  // the reader; without one there is no hero).
  static void setHeroStatusReader(std::function<std::optional<int>()> reader);
  static std::optional<int> heroStatus();
  // The effects this subsystem can apply itself (mode and difficulty unlocks, potions in town).
  static void installBuiltIns();
};
