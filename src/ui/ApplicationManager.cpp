/*
 * Passes a quit request on to the platform's device service.
 */
#include "ui/ApplicationManager.h"

#include "platform/Services.h"

namespace vantorum {

void ApplicationManager::Quit() {
    platform().device->quit();
}

}  // namespace vantorum
