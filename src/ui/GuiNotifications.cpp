#include "platform/Services.h"
#include "ui/GuiScript.h"
#include "ui/LocalizationScript.h"

namespace vantorum {

void GuiScript::triggerNotifictation() {
    Notifications* service = platform().notifications;
    if (service == nullptr) return;
    for (int hours : {24, 48, 72}) {
        const std::string text = LocalizationScript::Notifictation_HangarFull(platform());
        const DateTime due = platform().now().addSeconds(hours * 3600.0);
        // A failing service is ignored; the rest of this round is skipped.
        if (!service->schedule(hours, "Vantorum", text, due, -1)) return;
    }
}

}  // namespace vantorum
