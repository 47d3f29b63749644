/*
 * Hangs page lists from their windows. loadWindowPages reads the description element, loads the
 * page file and links the list, then returns the indicator number. attachPageIndicator needs that
 * number once the window's tree exists.
 */
#include "game/shell/kit/window_pages.h"

#include "engine/gui/description_values.h"
#include "engine/gui/widgets/page_number.h"
#include "game/shell/kit/menu_context.h"

void linkPages(KCPages& pages, KEZ::KCWindow& window, bool mobile) {
    pages.transform.parent = &window.transform;
    pages.dragAllowed = mobile ? 1 : 0;
    // Sliding needs both dragging and indicatorTurns, so it is always off on desktop.
    pages.slide.enabled = (pages.dragAllowed != 0 && pages.indicatorTurns != 0) ? 1 : 0;
}

std::int32_t loadWindowPages(const pugi::xml_node& element, const char* child, KCPages& pages,
                             KEZ::KCWindow& window) {
    const pugi::xml_node node = element.child(child);
    if (!node) return 0;
    pages.loadFile(node.attribute("file").value());
    gcMenuContext* context = gcMenuContext::get();
    // Without an installed context, the list is linked as on desktop, with no dragging.
    linkPages(pages, window, context != nullptr && context->isMobile());
    return KEZ::readInt(node.attribute("gui").value());
}

void attachPageIndicator(KCPages& pages, KEZ::KCWindow& window, std::int32_t indicatorNumber) {
    if (indicatorNumber == 0 || !window.gui) return;
    if (auto* indicator = window.gui->root->findChildAs<KEZ::KCGUI_PageNumber>(indicatorNumber)) {
        pages.setPageIndicator(indicator);
    }
}
