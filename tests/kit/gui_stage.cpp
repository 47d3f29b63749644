#include "kit/gui_stage.h"

#include "engine/core/repository.h"

namespace kit {

GuiStage::GuiStage() {
    if (!screen.ready()) return;
    screen.renderer().clearColor = kBackground;
    gRepository = std::make_unique<KCRepository>(root.path());
    converter_ = std::make_unique<KCTextureConverter>(screen.renderer());
    gRepository->setTextureConverter(converter_.get());
}

GuiStage::~GuiStage() {
    if (gRepository) {
        gRepository->collectGarbage();
        gRepository->setTextureConverter(nullptr);
        gRepository.reset();
    }
}

void GuiStage::rescan() {
    if (gRepository) gRepository->mount("");
}

Screenshot GuiStage::draw(const std::function<void()>& drawFrame) {
    if (screen.renderer().beginFrame() == 1) {
        drawFrame();
        screen.renderer().endFrame();
    }
    return screen.capture();
}

}  // namespace kit
