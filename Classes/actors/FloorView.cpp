/*
 * Keeps the installed map view, with a do-nothing one as default.
 */
#include "actors/FloorView.h"

namespace {
FloorView gAbsent;
FloorView* gView = nullptr;
}  // namespace

FloorView& FloorView::get() { return gView ? *gView : gAbsent; }
void FloorView::install(FloorView* view) { gView = view; }
