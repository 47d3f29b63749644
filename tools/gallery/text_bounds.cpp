/*
 * Finds labels and buttons that leave their box or the screen, using the geometry the widgets last
 * drew. `textFaults` walks the window's widget tree first, then every page list it reaches through
 * the window's bots. Each label's glyph quads are pushed through their world matrix into a screen
 * rectangle, which is compared with the body of the nearest ancestor that draws one, or else with
 * the page item's card. The Checker's `card` and `offPage` fields are set before each page item
 * and reset after it, so they affect that item's subtree alone.
 */
#include "tools/gallery/text_bounds.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <limits>

#include "engine/core/utf16.h"
#include "engine/gui/pages/pages.h"
#include "engine/gui/widgets/button5.h"
#include "engine/gui/widgets/gui_image.h"
#include "engine/gui/widgets/page_number.h"
#include "engine/gui/widgets/panel.h"
#include "engine/gui/widgets/panel9.h"
#include "engine/gui/widgets/wlabel.h"
#include "engine/gui/windows/window.h"
#include "game/shell/kit/window_pages.h"

namespace {

// Starts inverted (left at the float maximum, right at the lowest value), so it stays empty until
// a point is added, and the first point sets all four edges.
struct Rect {
    float left = std::numeric_limits<float>::max();
    float top = std::numeric_limits<float>::max();
    float right = std::numeric_limits<float>::lowest();
    float bottom = std::numeric_limits<float>::lowest();
    // True only while no point has been added, since any added point makes right equal to left at
    // the least.
    bool empty() const { return right < left || bottom < top; }
    void add(float x, float y) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    void add(const Rect& r) {
        // An empty rectangle still holds its max and lowest sentinels, and adding those would
        // stretch the bounds to the float limits.
        if (r.empty()) return;
        add(r.left, r.top);
        add(r.right, r.bottom);
    }
};

// The vertices as they reach the screen (row vectors through the world matrix).
void addVertices(Rect& rect, const KCVertex* vertices, std::size_t count, const KCTransform* transform) {
    // A mesh or font without a transform is taken as already in screen coordinates.
    const KS_MATRIX m = transform != nullptr ? transform->worldMatrix() : KS_MATRIX::identity();
    for (std::size_t i = 0; i < count; ++i) {
        const float x = vertices[i].x, y = vertices[i].y, z = vertices[i].z;
        // Row vector times matrix with the translation in row 3, and w is ignored: with m[3][0] =
        // 100 and no scale, a vertex at x = 5 lands at 105.
        rect.add(x * m.m[0][0] + y * m.m[1][0] + z * m.m[2][0] + m.m[3][0],
                 x * m.m[0][1] + y * m.m[1][1] + z * m.m[2][1] + m.m[3][1]);
    }
}

void addMesh(Rect& rect, const KC_MESH& mesh) { addVertices(rect, mesh.vertices.data(), mesh.vertices.size(), mesh.transform); }

// What a widget draws as its body; empty for widgets that draw none of their own.
Rect bodyOf(const KEZ::KC_GUI_OBJECT& object) {
    Rect rect;
    // The casts are tried in order and only the first match counts, so a type matching several
    // branches is measured by the earliest one.
    if (const auto* button = dynamic_cast<const KEZ::KC_GUI_BUTTON5*>(&object)) {
        if (button->quad) addMesh(rect, button->quad->mesh);
    } else if (const auto* panel = dynamic_cast<const KEZ::KC_GUI_PANEL*>(&object)) {
        if (panel->quad) addMesh(rect, panel->quad->mesh);
    } else if (const auto* panel9 = dynamic_cast<const KEZ::KC_GUI_PANEL9*>(&object)) {
        // A nine-patch's body is the union of every piece it has, skipping null pieces.
        for (const auto& row : panel9->quads) {
            for (const auto& quad : row) {
                if (quad) addMesh(rect, quad->mesh);
            }
        }
    } else if (const auto* image = dynamic_cast<const KEZ::KC_GUI_IMAGE*>(&object)) {
        addMesh(rect, image->sprite.mesh);
    }
    return rect;
}

std::string sizeText(const Rect& r) {
    char buffer[96];
    // Edges are rounded to whole pixels and written as left..right x top..bottom, for example
    // "100..340 x 50..90".
    std::snprintf(buffer, sizeof buffer, "%.0f..%.0f x %.0f..%.0f", r.left, r.right, r.top, r.bottom);
    return buffer;
}

struct Checker {
    // width and height are the screen size; slack is how many pixels a box or button edge may be
    // overstepped.
    float width, height, slack;
    std::vector<GG_TEXT_FAULT>* faults;
    Rect card;  // a page item's own rectangle: the box of texts that sit on no widget of theirs
    bool offPage = false;  // an item of another page: measured against its box only

    void label(const KEZ::KC_GUI_WLABEL& label) {
        // Hidden or unloaded labels, empty texts and labels whose font laid out no quads are not
        // measured.
        if (label.visible == 0 || label.loaded == 0 || label.text.empty() || label.font.quadCount() == 0) return;
        Rect text;
        // Each glyph quad has four vertices, so quadCount() quads take 4 * quadCount() vertices.
        addVertices(text, label.font.vertices.data(), 4u * label.font.quadCount(), &label.font.transform);
        if (text.empty()) return;
        const std::string words = KEZ::utf16ToUtf8(label.text);
        // The card is the fallback box; an ancestor with a body replaces it, and when neither
        // exists no box check is made. The search starts at the parent, so a label's own body is
        // never its box.
        Rect box = card;
        for (const KEZ::KC_GUI_OBJECT* up = label.parent; up != nullptr; up = up->parent) {
            const Rect body = bodyOf(*up);
            if (body.empty()) continue;
            box = body;
            break;
        }
        // With slack 2 and a box whose left edge is 100, text starting at 98.5 passes and text
        // starting at 97.9 is a fault.
        if (!box.empty() && (text.left < box.left - slack || text.right > box.right + slack ||
                             text.top < box.top - slack || text.bottom > box.bottom + slack)) {
            faults->push_back({words, "past its box: text " + sizeText(text) + ", box " + sizeText(box)});
        }
        // The screen check has no slack, unlike the box and button checks, and is skipped for
        // items of pages not shown.
        if (!offPage && (text.left < 0.0f || text.top < 0.0f || text.right > width || text.bottom > height)) {
            faults->push_back({words, "off the screen: text " + sizeText(text)});
        }
    }

    // A button must be whole on the screen to be pressed where it shows.
    void button(const KEZ::KC_GUI_BUTTON5* button) {
        if (offPage || button == nullptr || button->visible == 0 || !button->quad) return;
        Rect body;
        addMesh(body, button->quad->mesh);
        if (body.empty()) return;
        // Slack applies here: with slack 2 on a 1024-wide screen, a right edge at 1025 passes and
        // 1027 is a fault.
        if (body.left < -slack || body.top < -slack || body.right > width + slack || body.bottom > height + slack) {
            faults->push_back({"button " + std::to_string(button->id), "off the screen: " + sizeText(body)});
        }
    }

    void tree(const KEZ::KC_GUI_OBJECT& object) {
        // A hidden object skips its whole subtree, so nothing inside it is checked.
        if (object.visible == 0) return;
        if (const auto* l = dynamic_cast<const KEZ::KC_GUI_WLABEL*>(&object)) label(*l);
        // Called for every object; the cast gives null for non-buttons, which button() ignores.
        button(dynamic_cast<const KEZ::KC_GUI_BUTTON5*>(&object));
        if (const auto* pages = dynamic_cast<const KEZ::KCGUI_PageNumber*>(&object)) {
            // A page-number widget has its previous and next buttons checked as well.
            button(pages->previous.get());
            button(pages->next.get());
        }
        for (const auto& child : object.children) tree(*child);
    }

    // Every item against its card; those of the page shown against the screen too.
    void pages(const KCPages& list) {
        // Negative items-per-page or page numbers count as 0; with 6 per page on page 2, items 12
        // to 17 are on the page and every other item is off it.
        const auto perPage = static_cast<std::size_t>(std::max(0, list.itemsPerPage()));
        const std::size_t first = perPage * static_cast<std::size_t>(std::max(0, list.currentPage));
        for (std::size_t i = 0; i < list.size(); ++i) {
            offPage = i < first || i >= first + perPage;
            const KCPagesItem* item = list.at(i);
            if (item == nullptr || !item->gui) continue;
            // The card is centred on the item's flattened position: at (300, 200), an item 100 by
            // 40 gives 250..350 x 180..220.
            const KCTransform at = item->gui->root->transform->flattened();
            card = Rect{};
            card.add(at.posX - static_cast<float>(item->width) * 0.5f, at.posY - static_cast<float>(item->height) * 0.5f);
            card.add(at.posX + static_cast<float>(item->width) * 0.5f, at.posY + static_cast<float>(item->height) * 0.5f);
            tree(*item->gui->root);
            // Cleared after each item, so labels outside page items are never held to the last
            // item's card.
            card = Rect{};
        }
        offPage = false;
    }
};

}  // namespace

std::vector<GG_TEXT_FAULT> textFaults(const KEZ::KCWindow& window, float screenWidth, float screenHeight,
                                      float slack) {
    std::vector<GG_TEXT_FAULT> faults;
    // The checker starts with no card, so labels in the window's own tree are held only to widget
    // bodies and the screen.
    Checker checker{screenWidth, screenHeight, slack, &faults, {}};
    // The window's own tree is checked first, then the page lists its bots reach.
    checker.tree(*window.gui->root);
    for (const auto& bot : window.bots.bots) {
        if (const auto* list = dynamic_cast<const KCPages*>(bot.get())) checker.pages(*list);
        // A link that points at no page list is skipped.
        if (const auto* link = dynamic_cast<const gcPagesLink*>(bot.get()); link != nullptr && link->pages() != nullptr) {
            checker.pages(*link->pages());
        }
    }
    return faults;
}
