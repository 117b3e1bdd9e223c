#pragma once
// The raid clock and the pirate fight. The clock runs only while the mothership is parked;
// each time it runs out the alarm sounds and the display rolls a random event.

#include "camera/CamScript.h"
#include "platform/Behaviour.h"
#include "ui/NumberLabel.h"

namespace vantorum {

class GameObject;
class TextLabel;
class AudioSource;
class MothershipScript;
struct Prefab;

class PiratesScript : public Behaviour {
  public:
    /// Both sides start a fight at this strength, percent.
    static constexpr int FIGHT_STRENGTH = 100;
    /// A volley's damage is drawn from [DAMAGE_MIN, DAMAGE_END).
    static constexpr int DAMAGE_MIN = 8;
    static constexpr int DAMAGE_END = 20;
    /// After a raid check the next one comes after [RAID_INTERVAL_MIN, raidIntervalEnd) parked
    /// seconds, sooner the further the galaxy is conquered.
    static constexpr int RAID_INTERVAL_MIN = 120;
    static int raidIntervalEnd(int conqueredPlanets) {
        return conqueredPlanets > 5 ? 480 : (conqueredPlanets < 3 ? 1200 : 900);
    }

    GameObject* guiCanvas = nullptr;      // main display, carries the GuiScript
    GameObject* piratesCanvas = nullptr;  // fight display
    GameObject* pirateShip = nullptr;
    GameObject* mothership = nullptr;     // carries the MothershipScript
    GameObject* mohershipGuns = nullptr;  // cannons with their ConnonsScript effects
    const Prefab* explosionPrefab = nullptr;
    TextLabel* text_red = nullptr;
    TextLabel* text_green = nullptr;
    TextLabel* text_chance = nullptr;
    AudioSource* sound_alarm = nullptr;
    bool runningFight = false;
    int red = 0;         // pirates' strength, percent
    int green = 0;       // mothership's strength, percent
    int chance = 50;     // percent chance a volley hits the pirates, fixed at the fight's start
    float timer = 1.0f;  // seconds until the next volley
    float attackCheckTimer = 60.0f;  // parked seconds until the next raid check
    MothershipScript* ms = nullptr;

    /// Starts a fight (the pirates dialog's fight button).
    void Fight();
    bool IsFighting() const { return runningFight; }

    /// Draws the first raid interval, [60, 480) seconds.
    void awake() override;
    void fixedUpdate(float dt) override;

  private:
    NumberLabel chanceText_;
    void showFightState();
    void fightStep(float dt);
    /// Moves the main camera's lens towards a framing of the fight: both ships in the room
    /// below the fight display, as large as that room lets them be; upright the camera goes
    /// over to the fight's own view first (fightPose).
    void frameFight(float dt);
    /// Where the camera watches the fight from on an upright screen.
    CamScript::Pose fightPose() const;
    void raidClock(float dt);
};

}  // namespace vantorum
