/*
 * Holds the two installed interfaces as plain pointers it does not own; install replaces both
 * together, and the getters return null before that.
 */
#include "state/GameStateLinks.h"

namespace {
GameStateLinks::ProgressReports* installedReports = nullptr;
GameStateLinks::Services* installedServices = nullptr;
}  // namespace

void GameStateLinks::install(ProgressReports* reports, Services* services)
{
  installedReports = reports;
  installedServices = services;
}

GameStateLinks::ProgressReports* GameStateLinks::reports() { return installedReports; }

GameStateLinks::Services* GameStateLinks::services() { return installedServices; }
