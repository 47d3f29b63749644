/*
 * Attaches a page list to its window and sets dragging and sliding according to the platform.
 */
#include "game/shell/window_pages.h"

void linkPages(KCPages& pages, KEZ::KCWindow& window, bool mobile) {
    pages.transform.parent = &window.transform;
    pages.dragAllowed = mobile ? 1 : 0;
    // Sliding needs both dragging and a nonzero indicatorTurns, so it is always off on desktop.
    pages.slide.enabled = (pages.dragAllowed != 0 && pages.indicatorTurns != 0) ? 1 : 0;
}
