/*
 * Keeps two replaceable callbacks behind static functions, so that other code can get a display
 * figure or the hero in play without knowing the class that implements them.
 */
#include "hero/HeroFigure.h"

namespace {

std::function<HeroFigure*(RaceData*, float)>& displayMaker()
{
  // Constructed on first use, so installing during static initialisation works too.
  static std::function<HeroFigure*(RaceData*, float)> maker;
  return maker;
}

std::function<HeroFigure*()>& playHeroReader()
{
  static std::function<HeroFigure*()> reader;
  return reader;
}

}  // namespace

HeroFigure* HeroFigure::createForDisplay(RaceData* race, float scale)
{
  return displayMaker() ? displayMaker()(race, scale) : nullptr;
}

HeroFigure* HeroFigure::playHero() { return playHeroReader() ? playHeroReader()() : nullptr; }

void HeroFigure::setDisplayMaker(std::function<HeroFigure*(RaceData*, float)> maker) { displayMaker() = std::move(maker); }

void HeroFigure::setPlayHeroReader(std::function<HeroFigure*()> reader) { playHeroReader() = std::move(reader); }
