// gcGameplayEffects: the effects file and the motion of level play — the named animations
// the grid and the effects share, the level-play settings, the selection-count font, the hint
// flight (the "hint" animation flies along a curve to the hinted cell, trailing particles,
// and ends in a burst) and the bonus coin (it plays at an opened bonus cell, flies to the
// money counter and turns into a rising, fading amount).
//
// The file is read once per run. Flights and coins belong to the level that started them:
// closing or restarting the level ends them without touching its cells.
#pragma once

#include <pugixml.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/property_map.h"
#include "engine/gui/text/font_ref.h"
#include "engine/media/animation.h"
#include "engine/media/particles.h"
#include "game/play/effect_stages.h"

class gcElement;

struct GG_EFFECT_BONUS {
    GG_EFFECT_BONUS() = default;
    explicit GG_EFFECT_BONUS(const G_ANIMATION& coinSource) : coin(coinSource) {}
    GG_EFFECT_BONUS(const GG_EFFECT_BONUS&) = default;

    KCFontRef font;
    G_ANIMATION coin;
    KEZ::G_PARTICLES trail;
    bool showText = false;
    std::u16string text;
    KCTransform textTransform;
    int amount = 0;
};

class gcGameplayEffects {
public:
    gcGameplayEffects();
    ~gcGameplayEffects();
    gcGameplayEffects(const gcGameplayEffects&) = delete;
    gcGameplayEffects& operator=(const gcGameplayEffects&) = delete;

    // Reads the effects file's root element. `translate` turns a string-table key into the
    // displayed text (the coin's "value"); null keeps the key.
    bool load(const pugi::xml_node& root, const std::function<std::u16string(const std::string&)>& translate);

    // The named animation, or null.
    const G_ANIMATION* find(const std::string& name) const;
    G_ANIMATION* find(const std::string& name);
    // The named animation; a missing name is added as a still animation.
    G_ANIMATION& named(const std::string& name);

    KCPropertyMap settings;
    KCFontRef selectionFont;
    bool selectionFontLoaded = false;

    // The hint flight to `cell`; `arrived` runs when it lands (with the cell).
    void startHintFlight(gcElement& cell, std::function<void(gcElement&)> arrived);
    bool hintFlying() const;
    // The bonus coin from `cell`; `arrived` runs with `amount` when it reaches the counter.
    void startBonusCoin(const gcElement& cell, int amount, std::function<void(int)> arrived);
    std::size_t coinsInFlight() const { return bonusRecords_.size(); }

    // Ends every flight and coin of the running level without their arrival steps.
    void endLevel();

    void loadGraphics();
    void releaseGraphics();
    void update(float delta);
    void draw();

    // Hint flight settings (public for tests and tuning).
    int deflection1 = 0;
    int deflection2 = 0;
    float hintSpeed = 0.0f;
    KS_VECTOR2 hintHome;
    bool hintHomeKnown = false;

private:
    static void hintArrived(std::uintptr_t self, gcElement* cell);
    static void coinTrail(std::uintptr_t self, GG_EFFECT_BONUS* record);
    static void coinArrived(std::uintptr_t self, GG_EFFECT_BONUS* record);
    static void coinRemoved(std::uintptr_t self, GG_EFFECT_BONUS* record);
    static void moveEmitter(KEZ::G_PARTICLES& particles, float x, float y);
    static void startEmitter(KEZ::G_PARTICLES& particles);

    std::map<std::string, G_ANIMATION> animations_;
    std::vector<std::unique_ptr<KEZ::G_EFFECT_BASE>> runningEffects_;
    KEZ::G_PARTICLES finishParticles_;
    KEZ::G_PARTICLES followParticles_;
    std::unique_ptr<GG_EFFECT_BONUS> bonusTemplate_;
    bool bonusFont_ = false;
    std::vector<std::unique_ptr<GG_EFFECT_BONUS>> bonusRecords_;
    float coinSpeed_ = 1.0f;
    int coinDeflection_ = 0;
    KS_VECTOR2 coinEnd_;
    float motionTime_ = 1.0f;
    KS_VECTOR2 endOffset_;
    std::function<void(gcElement&)> hintArrived_;
    std::function<void(int)> coinArrived_;
    bool hintActive_ = false;
    bool graphicsLoaded_ = false;
};
