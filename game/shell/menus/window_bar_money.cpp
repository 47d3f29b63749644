/*
 * Drives the money bar. It shows the total stars of all packs and the player's money when it
 * opens. While the window exists it listens on the menu message bus, and any change of the "money"
 * property rewrites the money label at once.
 */
#include "game/shell/menus/window_bar_money.h"

#include "engine/core/property_map.h"
#include "engine/gui/bots/broadcaster.h"
#include "engine/gui/widgets/wlabel.h"
#include "game/puzzle/pack_manager.h"
#include "game/shell/kit/menu_context.h"

gcWindow_BarMoney::gcWindow_BarMoney() {
    listen(KEZ::kEventPropertyChanged, this, &gcWindow_BarMoney::onPropertyChanged);
    if (gcMenuContext* context = gcMenuContext::get()) context->messageBus().addListener(this);
}

gcWindow_BarMoney::~gcWindow_BarMoney() {
    if (gcMenuContext* context = gcMenuContext::get()) context->messageBus().removeListener(this);
}

void gcWindow_BarMoney::onGuiBuilt(const pugi::xml_node&) {
    starsLabel = gui->root->findChildAs<KEZ::KC_GUI_WLABEL>(1);
    moneyLabel = gui->root->findChildAs<KEZ::KC_GUI_WLABEL>(2);
}

void gcWindow_BarMoney::onOpenBegin() {
    gcMenuContext* context = gcMenuContext::get();
    if (context == nullptr) return;
    if (starsLabel != nullptr) starsLabel->setText(std::to_string(context->packs().totalStars()));
    // Money is shown only when a player exists. The stars only need the context.
    if (moneyLabel != nullptr && context->hasPlayer()) moneyLabel->setText(std::to_string(context->money()));
}

void gcWindow_BarMoney::onPropertyChanged(const std::string& key, const KCProperty* property) {
    // The label takes the property's string form directly, so it shows whatever text the property
    // holds.
    if (key != "money" || moneyLabel == nullptr || property == nullptr) return;
    moneyLabel->setText(property->asString);
}
