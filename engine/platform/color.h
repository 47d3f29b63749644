// Colours: the engine stores 32-bit ARGB words; KS_COLORf is the float form used by
// animations and effects. KCRenderer::toARGB converts between them.
#pragma once

struct KS_COLORf {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
};
