/*
 * Keeps one unowned bar pointer, answering with a do-nothing default while null.
 */
#include "actors/HeroStatusBar.h"

namespace {
HeroStatusBar gAbsent;
HeroStatusBar* gBar = nullptr;
}  // namespace

HeroStatusBar& HeroStatusBar::get() { return gBar ? *gBar : gAbsent; }
void HeroStatusBar::install(HeroStatusBar* bar) { gBar = bar; }
