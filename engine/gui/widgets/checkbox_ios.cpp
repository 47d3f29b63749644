/*
 * Implements an on/off switch from two quads: a track hung from the widget's transform and a knob
 * hung from the track. setChecked either places the knob at once or queues a KCBot_Move slide in
 * bots, and update ticks that slide each frame. ready stays 0 until the slide's finish hook calls
 * slideDone with this object's address. setChecked ignores calls made in the meantime.
 */
#include "engine/gui/widgets/checkbox_ios.h"

#include "engine/gui/bots/bot_move_loop.h"
#include "engine/media/texture_resource.h"

namespace KEZ {

KC_GUI_CHECKBOX_IOS::KC_GUI_CHECKBOX_IOS(std::int32_t number, std::string trackName,
                                         std::string knobName)
    : KC_GUI_CHECKBOX_INTERFACE(number), trackTexture(std::move(trackName)),
      knobTexture(std::move(knobName)) {
    type = KGuiKind::kCheckboxIos;
}

KC_GUI_CHECKBOX_IOS::~KC_GUI_CHECKBOX_IOS() {
    bots.clear();  // the slide points at the knob
    releaseGraphics();
}

KS_GUI_EVENT* KC_GUI_CHECKBOX_IOS::update() {
    eventCode = 0;
    bots.tick();
    return nullptr;
}

void KC_GUI_CHECKBOX_IOS::draw() {
    if (visible == 0 || !track || !knob) {
        return;
    }
    track->draw();
    knob->draw();
}

KS_GUI_EVENT* KC_GUI_CHECKBOX_IOS::onButtonDown() {
    eventCode = 0;
    if (!track || !leftWentDown() || !pointInside(*transform, pointerX, pointerY, hitArea)) {
        return nullptr;
    }
    // The click is reported even when setChecked refuses the toggle because a slide is still
    // running.
    setChecked(checked == 0, false);
    return report(KEvent::kRelease);
}

void KC_GUI_CHECKBOX_IOS::setChecked(bool value, bool immediate) {
    // Before loadGraphics there is no knob, so calls are ignored and checked keeps its starting
    // value of 1.
    if (!knob || value == (checked != 0) || ready == 0) {
        return;
    }
    checked = value ? 1 : 0;
    const float x = value ? onX : offX;
    const float y = value ? onY : offY;
    KCTransform& t = knob->transform();
    // An immediate change leaves ready untouched, since no slide is started.
    if (immediate) {
        t.posX = x;
        t.posY = y;
        return;
    }
    ready = 0;
    auto slide = std::make_unique<KCBot_Move>(&t, KS_POINT3{t.posX, t.posY, t.posZ},
                                              KS_POINT3{x, y, 0.0f}, kSlideSeconds, 0.0f);
    // The hook receives this object's address as an integer, and slideDone casts it back to reach
    // ready.
    slide->finishHook.userData = reinterpret_cast<std::uintptr_t>(this);
    slide->finishHook.function = &KC_GUI_CHECKBOX_IOS::slideDone;
    bots.push(std::move(slide));
}

std::int32_t KC_GUI_CHECKBOX_IOS::slideDone(std::uintptr_t self) {
    reinterpret_cast<KC_GUI_CHECKBOX_IOS*>(self)->ready = 1;
    return 0;
}

void KC_GUI_CHECKBOX_IOS::loadGraphics() {
    if (!track) {
        KCTexture* trackTex = acquireTexture(trackTexture);
        KCTexture* knobTex = acquireTexture(knobTexture);
        track = std::make_unique<KCQuad>(trackTex);
        track->transform().parent = transform.get();
        track->setHotSpot(HS_MID);
        knob = std::make_unique<KCQuad>(knobTex);
        knob->transform().parent = &track->transform();
        knob->setHotSpot(HS_MID);
        // g is half the room the knob has on the track: a track 100 wide and a knob 40 wide give g
        // = 30, so on sits at -30 and off at +30.
        const float g = (textureWidth(trackTex) - textureWidth(knobTex)) / 2.0f;
        onX = -g;
        offX = g;
        onY = offY = 0.0f;
        knob->transform().posX = checked != 0 ? onX : offX;
        hitArea = KS_HIT_RECT::centred(textureWidth(trackTex), textureHeight(trackTex));
    } else {
        refetchTexture(*track, trackTexture);
        refetchTexture(*knob, knobTexture);
    }
    setAlpha(alpha);
}

void KC_GUI_CHECKBOX_IOS::releaseGraphics() {
    if (track) {
        returnTexture(*track);
    }
    if (knob) {
        returnTexture(*knob);
    }
}

}  // namespace KEZ
