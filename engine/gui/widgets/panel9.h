// KC_GUI_PANEL9: a frame of nine pieces that stretches to any size at least as large as its
// corners: the corners keep their texture size, the edges stretch along, the centre both
// ways. Input and dragging as for panels (not movable unless the description says so).
#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/gui/widgets/panel.h"

namespace KEZ {

class KC_GUI_PANEL9 : public KCPanelBase {
public:
    // [row][column], row 0 the top, column 0 the left.
    std::array<std::array<std::unique_ptr<KCQuad>, 3>, 3> quads;
    std::array<std::array<std::string, 3>, 3> textureNames;
    float minWidth = 0.0f, minHeight = 0.0f;

    explicit KC_GUI_PANEL9(std::int32_t number);
    ~KC_GUI_PANEL9() override;

    void draw() override;
    void setSize(std::int32_t w, std::int32_t h) override;
    void loadGraphics() override;
    void releaseGraphics() override;
    void setAlpha(float value) override;

protected:
    bool hasGraphics() const override { return quads[0][0] != nullptr; }

private:
    void layout();
    float pieceWidth(int row, int column) const;
    float pieceHeight(int row, int column) const;
    std::array<float, 4> mCorners{};  // left width, right width, top height, bottom height
};

}  // namespace KEZ
