#pragma once
// Feedback where things happen: a short rising "+N ★" where an asteroid was tapped and
// where a collector ship unloads, a line after a pirate fight that says how it ended, the
// chance to win on the pirates dialog before the choice, and a one-time explanation of how
// cargo travels, shown after the first station is built. Lives on the display's canvas
// beside the GuiScript, so it is hidden (and stands still) during a fight.

#include <optional>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/Widgets.h"
#include "ui/NumberLabel.h"
#include "world/ScreenBodies.h"

namespace vantorum {

class GameObject;
class TextLabel;
class GuiScript;
class MapLabelsScript;
class StationScript;
class WorldLabelsScript;
struct Culture;

class FeedbackScript : public Behaviour {
  public:
    /// How long a rising "+N ★" lives, seconds, and how far it rises, reference pixels.
    static constexpr float RISE_SECONDS = 1.0f;
    static constexpr float RISE_HEIGHT = 150.0f;
    /// It starts this far above the point, reference pixels: clear of the finger or ship.
    static constexpr float RISE_START = 60.0f;
    /// The first part of its life it stays opaque, then it fades out.
    static constexpr float RISE_OPAQUE = 0.35f;
    /// How long the line after a pirate fight stays, seconds.
    static constexpr float OUTCOME_SECONDS = 8.0f;
    /// Preference key: 1 once the player closed the cargo explanation.
    static constexpr const char* CARGO_HELP_KEY = "cargohelp_shown";

    // ---- scene links, set by the scene builder ----
    GuiScript* gui = nullptr;
    std::vector<TextLabel*> label_rising;  // the pool of rising labels, each on its own object
    GameObject* panel_pirateOutcome = nullptr;
    TextLabel* label_pirateOutcome = nullptr;
    TextLabel* label_piratesChance = nullptr;  // on the pirates dialog
    GameObject* panel_CargoHelp = nullptr;
    TextLabel* label_CargoHelp = nullptr;  // its text, for tools

    /// Becomes the scene's feedback in its GalaxyState; the state forgets it when it goes.
    ~FeedbackScript() override;
    void awake() override;
    /// Moves and fades the rising labels and counts the outcome line down.
    void update(float dt) override;
    /// Keeps the outcome line off the models where the camera now shows them.
    void onGUI() override;
    /// The pirates dialog's chance, and the cargo explanation once it is due.
    void fixedUpdate(float dt) override;

    /// A rising "+amount ★" centred on a screen point (pixels, top-left origin). When every
    /// label of the pool is busy, the oldest one starts again.
    void PopAt(Vec2 screenPoint, double amount);
    /// The same at the main camera's screen point of a world position; nothing when that
    /// point is behind the camera, off the screen, or a dialog covers the screen.
    void PopAtWorld(Vec3 world, double amount);
    /// The line after a fight: won, or what the pirates took. While it shows it stays
    /// clear of the display's controls and of the models in view (the planets, the built
    /// stations, the ships), nearest to its place as built.
    void ShowPirateOutcome(bool won, double taken);
    /// The cargo explanation's button: closes it for good.
    void Click_CloseCargoHelp();

    /// "+N ★" with N in "#,##0" of the culture.
    static std::string risingText(double amount, const Culture& c);
    /// "The pirates were driven off!" or "The pirates took ★ N", in the device's language.
    static std::string pirateOutcomeText(const Platform& p, bool won, double taken);

  private:
    NumberLabel chanceText_;
    void place(std::size_t i, Vec2 reference);
    /// Label i's starting point (reference pixels in `area`, the pool's screen rectangle),
    /// moved so that its rise keeps clear of the map's tags, the ships' markers and the
    /// display's controls, top bar and title.
    Vec2 clearOfTags(std::size_t i, Vec2 origin, Rect area, float scale) const;
    /// Appends the screen rects of what the display shows that feedback keeps off: its
    /// shown buttons and toggles, the top bar, the planet's title and its rank icons.
    void displayRects(std::vector<Rect>& out) const;
    /// Moves the outcome line off the display's controls and the models in view.
    void placeOutcome();
    bool otherPanelShown() const;
    bool cargoHelpDue() const;

    std::vector<float> ages_;    // seconds since each label started; < 0: idle
    std::vector<Vec2> origins_;  // where each started, reference pixels
    // The map's tags a rising label keeps off, reused so that a pop allocates nothing.
    mutable std::vector<MapLabelsScript*> maps_;
    mutable std::vector<Rect> tags_;
    mutable std::vector<Button*> buttons_;
    mutable std::vector<Toggle*> toggles_;
    std::vector<StationScript*> stations_;
    std::vector<ScreenBody> bodies_;
    std::vector<Rect> markers_;  // the ships' markers of the last GUI pass
    std::vector<Rect> allRects_;
    std::optional<Rect> outcomeAt_;  // where the outcome line stood last
    // The main camera as the last frame left it, and whether it moved in that frame.
    struct View {
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float zoom = 1.0f;
        Vec2 shift{0.0f};
        bool operator==(const View&) const = default;
    };
    View lastView_;
    bool viewMoving_ = false;
    std::vector<WorldLabelsScript*> worlds_;
    // The outcome line's placement as built, upright and sideways.
    std::optional<Placement> outcomeHome_;
    std::optional<Placement> outcomeHomeWide_;
    float outcomeLeft_ = 0.0f;       // seconds the outcome line still shows
    bool cargoHelpSettled_ = false;  // shown once in this run, or known to be closed before
};

}  // namespace vantorum
