// The race figures of the tavern map: the free races drinking at the two tables and the
// performers on the stage under the stage light.
#include "hero/ZevuziDodOrazeru.h"

#include "hero/HeroFigure.h"

#include "cocos2d/action/RemoveSelf.h"
#include "cocos2d/spine/SkeletonAnimation.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace {

constexpr int kEye = 1001;
constexpr int kMouth = 2001;
constexpr int kHelm = 2983;
constexpr float kDrinkScale = 0.87f;
constexpr float kStageScale = 1.0f;
constexpr int kDepthBase = 100000;
constexpr int kDrinkDepthShift = 100;
constexpr int kStageDepthShift = 10000;
constexpr int kFrontDirection = 1;
constexpr int kSeatCount = 4;
constexpr int kStagePlaces = 3;
// The figure of race 500 is always named with this number, whatever seat it takes.
constexpr int kGuestFigureNumber = 4;
constexpr int kGuestRaceId = 500;
constexpr int kLightZ = 200000;
constexpr const char* kLightName = "songlight";

struct Seat {
  cocos2d::Vec2 cell;
  cocos2d::Vec2 offset;
  int direction;
};

// Each table cell seats two, left and right: the x offsets -32.5 and 111.5 put the sitters 144
// apart. The index, 0 to 3, is the number fixedSeat returns.
constexpr std::array<Seat, kSeatCount> kSeats = {{
    {{8, 3}, {-32.5f, 20}, 2},
    {{8, 3}, {111.5f, 20}, 3},
    {{12, 5}, {-32.5f, 20}, 2},
    {{12, 5}, {111.5f, 20}, 3},
}};

struct Place {
  cocos2d::Vec2 cell;
  cocos2d::Vec2 offset;
};

constexpr std::array<Place, kStagePlaces> kPlaces = {{
    {{10, 16}, {20, 0}},
    {{10, 17}, {-20, 0}},
    {{11, 17}, {-20, 0}},
}};

const cocos2d::Vec2 kLightShift(20, -120);

TavernMap& installedMap()
{
  static TavernMap map;
  return map;
}

// Null before a map is installed and also when the installed function has no node to give; the
// refresh methods return early on it.
cocos2d::Node* tavernMap() { return installedMap().node ? installedMap().node() : nullptr; }

std::string drinkName(int number) { return "drinkhero_" + std::to_string(number); }
std::string songName(int number) { return "songinghero_" + std::to_string(number); }

// Without a cellPosition function the raw cell counts as the position: cell (8, 3) with offset
// (-32.5, 20) gives (-24.5, 23).
cocos2d::Vec2 placeOf(const cocos2d::Vec2& cell, const cocos2d::Vec2& offset)
{
  const TavernMap& map = installedMap();
  return (map.cellPosition ? map.cellPosition(cell) : cell) + offset;
}

// Races 100 to 400 have their own seats; race 500 sits where the race of the hero in use would.
std::optional<int> fixedSeat(const RaceData& race)
{
  switch (race.id) {
    case 100: return 0;
    case 200: return 1;
    case 300: return 2;
    case 400: return 3;
    default: break;
  }
  if (race.id != kGuestRaceId) return std::nullopt;
  const HeroFigure* hero = HeroFigure::playHero();
  const RaceData* inUse = hero ? hero->getRaceData() : nullptr;
  // Race numbers start at 1 and seats at 0: a hero of race 4 sends the guest to seat 3. No hero,
  // or a hero without a record, counts as race 1 and gives seat 0; race 6 gives no fixed seat, so
  // the guest takes a free one.
  const int number = inUse ? inUse->race : 1;
  if (number >= 1 && number <= kSeatCount) return number - 1;
  return std::nullopt;
}

// Race 1 shows the default look, so its figure gets no record.
HeroFigure* createFigure(RaceData* race, float scale)
{
  return HeroFigure::createForDisplay(race->race == 1 ? nullptr : race, scale);
}

void removeFirstNamed(cocos2d::Node* map, const std::string& name)
{
  if (cocos2d::Node* old = map->getChildByName(name)) old->removeFromParent();
}

}  // namespace

void ZevuziDodOrazeru::setTavernMap(TavernMap map) { installedMap() = std::move(map); }

int ZevuziDodOrazeru::figureNameCount() const
{
  // The lower bound is 5 because names count from 0: seats use 0 to 3 and the guest uses 4, so a
  // count of 4 would leave "drinkhero_4" on the map at a rebuild.
  return std::max(static_cast<int>(raceHeroTable.size()), kSeatCount + 1);
}

bool ZevuziDodOrazeru::defaultRacePerforms() { return stageSongs().hasSongWithCode100(); }

void ZevuziDodOrazeru::refreshDrinkingHero()
{
  cocos2d::Node* map = tavernMap();
  if (!map) return;
  for (int i = 0; i < figureNameCount(); ++i) removeFirstNamed(map, drinkName(i));

  // The default race drinks while another race is in use, unless it performs.
  RaceData freshDefault;
  std::vector<RaceData*> candidates;
  const RaceData* inUse = getSetOffRace();
  if (inUse && inUse->race != 1 && !stageSongs().hasSongWithCode100()) {
    // The record lives on the stack until this method returns. createFigure passes null in place
    // of a race 1 record, so such a figure is given no pointer to it.
    initRaceData(kDefaultRaceId, &freshDefault);
    candidates.push_back(&freshDefault);
  }
  for (RaceData* race : races) candidates.push_back(race);

  struct Sitter {
    RaceData* race;
    std::optional<int> seat;
  };
  std::vector<Sitter> sitters;
  std::array<bool, kSeatCount> taken{};
  // This pass reserves the fixed seats before free ones are dealt out; in a single pass a race
  // without its own seat could take seat 1 ahead of race 200 further down the list.
  for (RaceData* race : candidates) {
    if (race->setOff != 0 || race->race == kNagaRace) continue;
    const std::optional<int> seat = fixedSeat(*race);
    if (seat) taken[static_cast<size_t>(*seat)] = true;
    sitters.push_back({race, seat});
  }
  // A race with no seat of its own takes the first seat left; with none left it is not shown.
  for (Sitter& sitter : sitters) {
    if (sitter.seat) continue;
    // With seats 0 and 2 taken, the first such race gets seat 1, the next seat 3, and a third
    // stays without a seat and is skipped below.
    const auto free = std::find(taken.begin(), taken.end(), false);
    if (free == taken.end()) continue;
    *free = true;
    sitter.seat = static_cast<int>(free - taken.begin());
  }

  for (const Sitter& sitter : sitters) {
    if (!sitter.seat) continue;
    HeroFigure* hero = createFigure(sitter.race, kDrinkScale);
    if (!hero) continue;
    const Seat& seat = kSeats[static_cast<size_t>(*sitter.seat)];
    hero->initSide(true, true);
    hero->setFaceParts(kEye, kMouth, kHelm);
    hero->drinkIdle();
    hero->setDirection(seat.direction);
    cocos2d::Node* figure = hero->figureNode();
    figure->setPosition(placeOf(seat.cell, seat.offset));
    figure->setName(drinkName(sitter.race->id == kGuestRaceId ? kGuestFigureNumber : *sitter.seat));
    map->addChild(figure, static_cast<int>(kDepthBase + figure->getPositionY() + kDrinkDepthShift));
  }
}

void ZevuziDodOrazeru::refreshSongingHero()
{
  cocos2d::Node* map = tavernMap();
  if (!map) return;
  for (int i = 0; i < figureNameCount(); ++i) removeFirstNamed(map, songName(i));

  const StageSongs& songs = stageSongs();
  RaceData freshDefault;
  std::vector<RaceData*> performers;
  if (songs.hasSongWithCode100()) {
    initRaceData(kDefaultRaceId, &freshDefault);
    // First in the list means first place on the stage, and it counts toward the three places:
    // with three more performers behind it, the last is not shown.
    performers.push_back(&freshDefault);
  }
  for (RaceData* race : races) {
    if (race->setOff == 2) performers.push_back(race);
  }

  const bool over = songs.isCurrentSongOver();
  const size_t shown = std::min(performers.size(), kPlaces.size());
  for (size_t i = 0; i < shown; ++i) {
    HeroFigure* hero = createFigure(performers[i], kStageScale);
    if (!hero) continue;
    hero->initFront(true);
    hero->setDirection(kFrontDirection);
    hero->setFaceParts(kEye, kMouth, kHelm);
    if (over) {
      hero->runIdle();
    } else {
      hero->runDance();
    }
    cocos2d::Node* figure = hero->figureNode();
    figure->setPosition(placeOf(kPlaces[i].cell, kPlaces[i].offset));
    figure->setName(songName(static_cast<int>(i)));
    // The z order is read from the position, so setPosition must come first. Here y is subtracted,
    // which draws a performer lower on the map in front: y 500 gives 109500, y 400 gives 109600.
    map->addChild(figure, static_cast<int>(kDepthBase - figure->getPositionY() + kStageDepthShift));
  }

  // Done before the empty check, so a stage that has lost its performers loses its light too.
  removeFirstNamed(map, kLightName);
  if (performers.empty()) return;
  auto* light = spine::SkeletonAnimation::createWithFile("pub_stage_light.json", "pub_stage_light.atlas", 1.0f);
  if (!light) return;
  light->setAnimation(0, "start", false);
  light->setPosition(placeOf(kPlaces[0].cell, kPlaces[0].offset) + kLightShift);
  light->setName(kLightName);
  // "start", "idle" and "end" once each, then the light goes.
  light->setCompleteListener([light](int track, int) {
    // Each animation runs on its own track, so the track number tells which one ended and what
    // follows. The captured pointer stays valid because the listener belongs to the light itself.
    if (track == 0) {
      light->setAnimation(1, "idle", false);
    } else if (track == 1) {
      light->setAnimation(2, "end", false);
    } else if (track == 2) {
      // Removal goes through an action so that the node is not destroyed inside its own animation
      // callback.
      light->runAction(cocos2d::RemoveSelf::create());
    }
  });
  map->addChild(light, kLightZ);
}

void ZevuziDodOrazeru::stopSongingHero()
{
  cocos2d::Node* map = tavernMap();
  if (!map) return;
  // Figures stay where they are and just change animation; a name with no figure gives a null cast
  // and is passed over.
  for (int i = 0; i < figureNameCount(); ++i) {
    if (auto* figure = dynamic_cast<HeroFigure*>(map->getChildByName(songName(i)))) figure->runIdle();
  }
}
