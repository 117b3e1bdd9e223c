// The `state` of vantorum-sim: the game's state with what the headless services recorded.

#include "Sim.h"

namespace vantorum::sim {

ServiceRecord Sim::takeRecord() {
    ServiceRecord record;
    record.frames = shell_->steps();
    record.sounds.swap(sounds_);  // `sounds` lists what played since the previous state
    record.linksOpened = headless_->device.linksOpened;
    record.notifications = headless_->notifications.scheduled;
    record.videosShown = headless_->video.shown;
    record.quit = headless_->device.quitRequested;
    record.loadedScenes = shell_->loadedScenes();
    record.keepAwake = headless_->device.keepAwake;
    return record;
}

nlohmann::ordered_json Sim::state() {
    return gameState(shell_->scene(), headless_->platform, takeRecord());
}

void Sim::state(nlohmann::ordered_json& into) {
    updateGameState(into, shell_->scene(), headless_->platform, takeRecord());
}

std::string Sim::stateLine() {
    return gameStateLine(shell_->scene(), headless_->platform, takeRecord());
}

}  // namespace vantorum::sim
