/*
 * Reads the effects description and plays the two motions of level play, the hint flight and the
 * bonus coin. load fills the named animations, the two hint particle systems and a bonus template
 * that every coin copies. startHintFlight and startBonusCoin each push a staged effect into
 * runningEffects_; each stage carries its bots and a static callback that gets this object as an
 * integer. update advances those effects and removes the finished ones; the callbacks move
 * emitters, hide the hint, format the coin text and call the caller's arrival function. endLevel
 * drops all running effects and bonus records without calling their arrival functions.
 */
#include "game/play/gameplay_effects.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/gui/bots/bot_color.h"
#include "engine/gui/bots/bot_move.h"
#include "engine/gui/bots/bot_sleep.h"
#include "engine/gui/text/mesh_font.h"
#include "engine/gui/text/wide_format.h"
#include "engine/media/mesh.h"
#include "game/puzzle/element.h"

namespace {

// Hides the hint animation and is the colour the bonus text fades to.
constexpr std::uint32_t kInvisible = 0x00FFFFFFu;
constexpr std::uint32_t kOpaque = 0xFFFFFFFFu;
// Emitters are parked here before they start, so no particle appears at a stale spot.
constexpr float kOffScreen = -500.0f;
// The text capacity passed to formatWideArgs for the bonus amount.
constexpr std::size_t kTextCapacity = 500;

// A pair "a b" when both numbers are there; otherwise `out` keeps its value.
void readPair(const pugi::xml_attribute& attribute, KS_VECTOR2& out) {
    // Both numbers must parse and be finite: "10 abc" or "inf 3" leaves out unchanged.
    std::istringstream in(attribute.value());
    float x = 0.0f;
    float y = 0.0f;
    if (in >> x >> y && std::isfinite(x) && std::isfinite(y)) out = {x, y};
}

// A missing attribute or a non-finite value gives the fallback.
float finiteOr(const pugi::xml_attribute& attribute, float fallback) {
    if (!attribute) return fallback;
    const float value = attribute.as_float();
    return std::isfinite(value) ? value : fallback;
}

// Byte by byte: each char becomes one char16_t unit.
std::u16string widen(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// Restarts an animation from its first frame.
void restart(G_ANIMATION& animation) {
    animation.playing = true;
    animation.delay = 0.0f;
    animation.progress = 0.0f;
    animation.showFrame(0);
}

}  // namespace

// A default template exists from the start, so startBonusCoin can copy one even when the file has
// no bonus_effect.
gcGameplayEffects::gcGameplayEffects() : bonusTemplate_(std::make_unique<GG_EFFECT_BONUS>()) {}

gcGameplayEffects::~gcGameplayEffects() {
    // Effects and bonus records go first, then the particle textures; animation textures are
    // released last because releaseGraphics leaves them alone.
    endLevel();
    releaseGraphics();
    for (auto& [name, animation] : animations_) animation.releaseTexture();
}

bool gcGameplayEffects::load(const pugi::xml_node& root,
                             const std::function<std::u16string(const std::string&)>& translate) {
    // Non-element children such as comments are skipped; a repeated name replaces the earlier
    // animation after releasing its texture.
    for (const pugi::xml_node child : root.child("animations").children()) {
        if (child.type() != pugi::node_element) continue;
        const std::string name = child.attribute("name").value();
        auto found = animations_.find(name);
        if (found != animations_.end()) {
            found->second.releaseTexture();
            animations_.erase(found);
        }
        G_ANIMATION& animation = animations_.emplace(name, G_ANIMATION(child)).first->second;
        // The texture loads here whether or not loadGraphics has run.
        animation.loadTexture();
    }
    selectionFontLoaded = selectionFont.fill(root.child("font_selected"));
    settings.loadFromXml(root.child("settings"));

    // Without hint_fly, the deflections and speed keep their current values.
    if (const pugi::xml_node fly = root.child("hint_fly")) {
        deflection1 = fly.attribute("deflection1").as_int(0);
        deflection2 = fly.attribute("deflection2").as_int(0);
        hintSpeed = finiteOr(fly.attribute("speed"), 0.0f);
        finishParticles_.load(fly.child("particles_finish"));
        followParticles_.load(fly.child("particles_follow"));
    }
    // named adds a still "hint" animation when the file has none, so the hint always starts
    // hidden.
    named("hint").setColor(kInvisible);

    if (const pugi::xml_node bonus = root.child("bonus_effect")) {
        // The coin copies the "money" animation, which is added empty when missing.
        bonusTemplate_ = std::make_unique<GG_EFFECT_BONUS>(named("money"));
        coinSpeed_ = finiteOr(bonus.attribute("speed"), coinSpeed_);
        // Truncated toward zero: "12.7" gives 12 and "-3.9" gives -3.
        if (bonus.attribute("deflection")) coinDeflection_ = static_cast<int>(std::trunc(finiteOr(bonus.attribute("deflection"), 0.0f)));
        readPair(bonus.attribute("endpos"), coinEnd_);
        if (const pugi::xml_node font = bonus.child("font")) {
            bonusFont_ = bonusTemplate_->font.fill(font);
            const pugi::xml_node motion = font.child("motion");
            motionTime_ = finiteOr(motion.attribute("time"), 0.0f);
            KS_VECTOR2 start;
            readPair(motion.attribute("start"), start);
            endOffset_ = start;
            // Without "endoffset", the end offset equals the start.
            readPair(motion.attribute("endoffset"), endOffset_);
            bonusTemplate_->textTransform.posX = start.x;
            bonusTemplate_->textTransform.posY = start.y;
            const std::string key = font.child("text").attribute("value").value();
            // The text is a format string; coinArrived fills in the amount.
            bonusTemplate_->text = translate ? translate(key) : widen(key);
        }
        bonusTemplate_->trail.load(bonus.child("particles_follow"));
        // Every copy of the template inherits this parked trail.
        moveEmitter(bonusTemplate_->trail, kOffScreen, kOffScreen);
    }
    return true;
}

const G_ANIMATION* gcGameplayEffects::find(const std::string& name) const {
    const auto it = animations_.find(name);
    return it == animations_.end() ? nullptr : &it->second;
}

G_ANIMATION* gcGameplayEffects::find(const std::string& name) {
    const auto it = animations_.find(name);
    return it == animations_.end() ? nullptr : &it->second;
}

G_ANIMATION& gcGameplayEffects::named(const std::string& name) {
    auto it = animations_.find(name);
    if (it == animations_.end()) it = animations_.emplace(name, G_ANIMATION()).first;
    return it->second;
}

// --- Emitters ------------------------------------------------------------------------------

void gcGameplayEffects::moveEmitter(KEZ::G_PARTICLES& particles, float x, float y) {
    KEZ::KC_PARTICLE_SYSTEM& s = particles.system;
    // An areaX1 of 0 marks a point emitter, so only its origin moves. Otherwise the rectangle is
    // centred: an area of 0..20 by 0..10 moved to (100,50) becomes 90..110 by 45..55.
    if (s.areaX1 == 0.0f) {
        s.areaX0 = x;
        s.areaY0 = y;
        return;
    }
    // A rectangle keeps its size and is centred on the point.
    const float w = s.areaX1 - s.areaX0;
    const float h = s.areaY1 - s.areaY0;
    s.areaX0 = x - w * 0.5f;
    s.areaY0 = y - h * 0.5f;
    s.areaX1 = s.areaX0 + w;
    s.areaY1 = s.areaY0 + h;
}

void gcGameplayEffects::startEmitter(KEZ::G_PARTICLES& particles) {
    // Presets the timer to one full period and emits once right away.
    particles.system.emitting = true;
    particles.system.timer = particles.system.period;
    particles.system.emit();
}

// --- Hint flight -----------------------------------------------------------------------------

void gcGameplayEffects::startHintFlight(gcElement& cell, std::function<void(gcElement&)> arrived) {
    G_ANIMATION& hint = named("hint");
    // The first flight records the animation's loaded position as home; later flights start from
    // it even though the bot has moved the transform.
    if (!hintHomeKnown) {
        hintHome = {hint.transform().posX, hint.transform().posY};
        hintHomeKnown = true;
    }
    hint.setColor(kOpaque);
    hint.transform().posX = hintHome.x;
    hint.transform().posY = hintHome.y;
    hint.transform().posZ = 0.0f;
    hintArrived_ = std::move(arrived);

    auto effect = std::make_unique<KEZ::G_EFFECT_T<gcElement*>>();
    effect->addStage(&cell, reinterpret_cast<std::uintptr_t>(this), &gcGameplayEffects::hintArrived);
    const KS_VECTOR2 s = hintHome;
    const KS_VECTOR2 c = cell.position;
    // The control points sit at a third and two thirds of the straight line, raised by the
    // deflections. With home (0,0), cell (300,90) and deflection1 -40, control1 is (99, -10.3).
    const KEZ::KS_POINT3 control1{s.x + (c.x - s.x) * 0.33f, s.y + (c.y - s.y) * 0.33f + static_cast<float>(deflection1), 0.0f};
    const KEZ::KS_POINT3 control2{s.x + (c.x - s.x) * 0.66f, s.y + (c.y - s.y) * 0.66f + static_cast<float>(deflection2), 0.0f};
    effect->lastStage().emplace<KEZ::KC_BOT_MOVE_CUBEBEZIER>(&hint.transform(), control1, control2,
                                                             KEZ::KS_POINT3{c.x, c.y, 0.0f}, 0.0f, hintSpeed, 0.0f);
    // Parked off screen; draw then moves the trail onto the hint each frame.
    moveEmitter(followParticles_, kOffScreen, kOffScreen);
    startEmitter(followParticles_);
    runningEffects_.push_back(std::move(effect));
    restart(hint);
    hintActive_ = true;
}

bool gcGameplayEffects::hintFlying() const { return hintActive_; }

void gcGameplayEffects::hintArrived(std::uintptr_t self, gcElement* cell) {
    auto& effects = *reinterpret_cast<gcGameplayEffects*>(self);
    G_ANIMATION& hint = effects.named("hint");
    // The burst starts where the hint landed and emits for 0.5 s, while the following trail stops.
    moveEmitter(effects.finishParticles_, hint.transform().posX, hint.transform().posY);
    effects.finishParticles_.system.emitTime = 0.5f;
    effects.finishParticles_.system.emitting = true;
    effects.followParticles_.system.emitting = false;
    hint.setColor(kInvisible);
    hint.playing = false;
    effects.hintActive_ = false;
    if (effects.hintArrived_ && cell != nullptr) {
        // The callback may start another flight, which replaces the stored one.
        const std::function<void(gcElement&)> arrived = std::move(effects.hintArrived_);
        effects.hintArrived_ = nullptr;
        arrived(*cell);
    }
}

// --- Bonus coin ------------------------------------------------------------------------------

void gcGameplayEffects::startBonusCoin(const gcElement& cell, int amount, std::function<void(int)> arrived) {
    // Only one arrival function is kept, so a second coin replaces it for the coins still flying.
    coinArrived_ = std::move(arrived);
    // bonusRecords_ owns the record. The raw pointer r given to the stages stays valid until
    // coinRemoved erases it or endLevel clears the list.
    auto record = std::make_unique<GG_EFFECT_BONUS>(*bonusTemplate_);
    GG_EFFECT_BONUS* r = record.get();
    r->amount = amount;
    r->trail.loadTexture();
    r->coin.loadTexture();
    r->coin.transform().posX = cell.position.x;
    r->coin.transform().posY = cell.position.y;
    restart(r->coin);
    bonusRecords_.push_back(std::move(record));

    auto effect = std::make_unique<KEZ::G_EFFECT_T<GG_EFFECT_BONUS*>>();
    const auto self = reinterpret_cast<std::uintptr_t>(this);
    effect->addStage(r, self, &gcGameplayEffects::coinTrail);
    // Lasts one play of the coin animation: 12 frames at 24 fps sleep 0.5 s. An fps of 0 gives no
    // sleep, and fewer than 1 frame counts as 1.
    const float onePlay = r->coin.fps > 0.0f ? static_cast<float>(std::max(1, r->coin.frames)) / r->coin.fps : 0.0f;
    effect->lastStage().emplace<KEZ::KC_BOT_SLEEP>(onePlay);
    // The stages run in order: the coin plays in place, its trail starts, it flies to coinEnd_
    // past a point coinDeflection_ off the cell, then it turns into text.
    effect->addStage(r, self, &gcGameplayEffects::coinArrived);
    effect->lastStage().emplace<KEZ::KC_BOT_MOVE_QUADBEZIER>(
        &r->coin.transform(), KEZ::KS_POINT3{cell.position.x, cell.position.y + static_cast<float>(coinDeflection_), 0.0f},
        KEZ::KS_POINT3{coinEnd_.x, coinEnd_.y, 0.0f}, 0.0f, coinSpeed_, 0.0f);
    effect->addStage(r, self, &gcGameplayEffects::coinRemoved);
    // The text drifts by endOffset_ while it fades, both over motionTime_.
    effect->lastStage().emplace<KEZ::KC_BOT_MOVE_ON>(&r->textTransform, endOffset_.x, endOffset_.y, motionTime_, 0.0f);
    effect->lastStage().emplace<KEZ::KC_BOT_COLOR_KS>(&r->font.colour, motionTime_, kInvisible, 0.0f);
    runningEffects_.push_back(std::move(effect));
}

void gcGameplayEffects::coinTrail(std::uintptr_t, GG_EFFECT_BONUS* record) {
    moveEmitter(record->trail, record->coin.transform().posX, record->coin.transform().posY);
    startEmitter(record->trail);
}

void gcGameplayEffects::coinArrived(std::uintptr_t self, GG_EFFECT_BONUS* record) {
    auto& effects = *reinterpret_cast<gcGameplayEffects*>(self);
    std::u16string text;
    // When formatting fails, the unformatted template text is kept. Storing the result back means
    // the amount is filled in only once.
    if (!KEZ::formatWideArgs(text, kTextCapacity, record->text.c_str(), record->amount)) text = record->text;
    record->text = text;
    record->showText = true;
    record->trail.system.emitting = false;
    if (effects.coinArrived_) effects.coinArrived_(record->amount);
}

void gcGameplayEffects::coinRemoved(std::uintptr_t self, GG_EFFECT_BONUS* record) {
    auto& records = reinterpret_cast<gcGameplayEffects*>(self)->bonusRecords_;
    // Records are found by pointer; a record already dropped is ignored.
    const auto it = std::find_if(records.begin(), records.end(), [&](const auto& r) { return r.get() == record; });
    if (it != records.end()) {
        (*it)->trail.releaseTexture();
        (*it)->coin.releaseTexture();
        records.erase(it);
    }
}

void gcGameplayEffects::endLevel() {
    // Dropping the effects discards their later stage callbacks, so no arrival reaches the level's
    // cells.
    runningEffects_.clear();
    for (auto& record : bonusRecords_) {
        record->trail.releaseTexture();
        record->coin.releaseTexture();
    }
    bonusRecords_.clear();
    hintArrived_ = nullptr;
    coinArrived_ = nullptr;
    if (G_ANIMATION* hint = find("hint")) {
        hint->setColor(kInvisible);
        hint->playing = false;
    }
    hintActive_ = false;
    followParticles_.system.emitting = false;
}

// --- Graphics and frames ---------------------------------------------------------------------

void gcGameplayEffects::loadGraphics() {
    // The flag keeps repeated calls from loading twice; animations are loaded by load and stay
    // loaded here.
    if (graphicsLoaded_) return;
    graphicsLoaded_ = true;
    finishParticles_.loadTexture();
    followParticles_.loadTexture();
    for (auto& [name, animation] : animations_) animation.loadTexture();
}

void gcGameplayEffects::releaseGraphics() {
    if (!graphicsLoaded_) return;
    graphicsLoaded_ = false;
    finishParticles_.releaseTexture();
    followParticles_.releaseTexture();
}

void gcGameplayEffects::update(float delta) {
    for (std::size_t i = 0; i < runningEffects_.size();) {
        // An arrival step may start a new effect: index, never iterate past a push.
        KEZ::G_EFFECT_BASE* effect = runningEffects_[i].get();
        if (effect->update()) {
            // Found again by pointer, because the callback may have appended effects during
            // update.
            const auto it = std::find_if(runningEffects_.begin(), runningEffects_.end(),
                                         [&](const auto& e) { return e.get() == effect; });
            if (it != runningEffects_.end()) runningEffects_.erase(it);
        } else {
            ++i;
        }
    }
    finishParticles_.system.update();
    followParticles_.system.update();
    // The hint animation advances even while hidden.
    if (G_ANIMATION* hint = find("hint")) hint->update(delta);
    for (auto& record : bonusRecords_) {
        record->trail.system.update();
        record->coin.update(delta);
    }
}

void gcGameplayEffects::draw() {
    if (G_ANIMATION* hint = find("hint"); hint != nullptr && hintActive_) {
        hint->draw();
        finishParticles_.system.draw();
        // During a flight, the following trail is drawn at the hint's current position.
        moveEmitter(followParticles_, hint->transform().posX, hint->transform().posY);
        followParticles_.system.draw();
    } else {
        // The burst outlives the flight by its emission time.
        finishParticles_.system.draw();
    }
    for (auto& record : bonusRecords_) {
        // After arrival a record shows only its text, and nothing when it has no font; before
        // that, only the coin and its trail.
        if (record->showText) {
            if (record->font.font != nullptr) {
                KCMeshFont& font = *record->font.font;
                font.setColour(record->font.colour);
                font.setAlign(record->font.hotSpot);
                font.printText(record->textTransform.posX, record->textTransform.posY, record->text);
            }
        } else {
            moveEmitter(record->trail, record->coin.transform().posX, record->coin.transform().posY);
            record->trail.system.draw();
            record->coin.draw();
        }
    }
}
