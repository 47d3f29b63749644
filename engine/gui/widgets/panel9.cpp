/*
 * Lays out and draws a stretchable nine-piece frame. loadGraphics fetches the nine textures and
 * measures the corner sizes from the top-left, top-right and bottom-left pieces. layout then sizes
 * and places every piece so the frame is centred on the widget's anchor. setSize only stores the
 * size until the pieces exist, and mSized makes the first load keep it. releaseGraphics gives the
 * textures back but keeps the quads, so the next loadGraphics only fetches them again.
 */
#include "engine/gui/widgets/panel9.h"

#include <algorithm>

#include "engine/media/texture_resource.h"

namespace KEZ {

// Passes 0 as isMovable, so a nine-piece frame starts out not movable.
KC_GUI_PANEL9::KC_GUI_PANEL9(std::int32_t number) : KCPanelBase(number, KGuiKind::kPanel9, 0) {}

KC_GUI_PANEL9::~KC_GUI_PANEL9() { releaseGraphics(); }

// The natural size of one piece is read from its texture, 0 when it has none; these helpers are
// used only while measuring corners.
float KC_GUI_PANEL9::pieceWidth(int row, int column) const {
    return textureWidth(quads[row][column]->mesh.texture);
}

float KC_GUI_PANEL9::pieceHeight(int row, int column) const {
    return textureHeight(quads[row][column]->mesh.texture);
}

void KC_GUI_PANEL9::draw() {
    // The quads are null until the first loadGraphics, so drawing earlier would dereference them.
    if (visible == 0 || !hasGraphics()) {
        return;
    }
    for (auto& row : quads) {
        for (auto& quad : row) {
            quad->draw();
        }
    }
}

void KC_GUI_PANEL9::setSize(std::int32_t w, std::int32_t h) {
    width = static_cast<float>(w);
    height = static_cast<float>(h);
    mSized = true;
    if (hasGraphics()) {
        layout();
    }
}

void KC_GUI_PANEL9::layout() {
    // Clamping up to the corner sums keeps the middle column and row from going negative; corners
    // 16 and 16 with a requested width of 20 give width 32 and a middle column of 0.
    width = std::max(minWidth, width);
    height = std::max(minHeight, height);
    // With corners 16 and 24 and width 100, the columns are 16, 60 and 24, and x runs -50, -34,
    // 26.
    const float columns[3] = {mCorners[0], width - mCorners[0] - mCorners[1], mCorners[1]};
    const float rows[3] = {mCorners[2], height - mCorners[2] - mCorners[3], mCorners[3]};
    // Centred on the anchor, like every panel.
    float y = -height * 0.5f;
    for (int r = 0; r < 3; ++r) {
        float x = -width * 0.5f;
        for (int c = 0; c < 3; ++c) {
            KCQuad& quad = *quads[r][c];
            quad.setSize(columns[c], rows[r]);
            quad.transform().posX = x;
            quad.transform().posY = y;
            x += columns[c];
        }
        y += rows[r];
    }
    // The hit area follows the clamped size, so it matches the drawn frame.
    hitArea = KS_HIT_RECT::centred(width, height);
}

void KC_GUI_PANEL9::loadGraphics() {
    if (!hasGraphics()) {
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                // Each piece hangs from the widget's transform, so moving or dragging the panel
                // carries all nine.
                quads[r][c] = std::make_unique<KCQuad>(acquireTexture(textureNames[r][c]));
                quads[r][c]->transform().parent = transform.get();
            }
        }
        // Measured once: after a release the pieces show the stand-in texture.
        mCorners = {pieceWidth(0, 0), pieceWidth(0, 2), pieceHeight(0, 0), pieceHeight(2, 0)};
        minWidth = mCorners[0] + mCorners[1];
        minHeight = mCorners[2] + mCorners[3];
        // Without an earlier setSize, the frame starts at its minimum size.
        if (!mSized) {
            width = minWidth;
            height = minHeight;
        }
        layout();
    } else {
        // On later loads the quads exist, so only pieces showing the empty texture fetch theirs
        // again; the corners and sizes stay as first measured.
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                refetchTexture(*quads[r][c], textureNames[r][c]);
            }
        }
    }
    setAlpha(alpha);
}

// The quads stay in place, so hasGraphics remains true and the next loadGraphics takes the refetch
// branch.
void KC_GUI_PANEL9::releaseGraphics() {
    for (auto& row : quads) {
        for (auto& quad : row) {
            if (quad) {
                returnTexture(*quad);
            }
        }
    }
}

void KC_GUI_PANEL9::setAlpha(float value) {
    for (auto& row : quads) {
        for (auto& quad : row) {
            if (quad) {
                applyAlpha(quad->mesh, value);
            }
        }
    }
}

}  // namespace KEZ
