#pragma once
// Names beside what the player can tap. In the galaxy view: every star system's name, a
// ring around the tap area of each open one and, on the tag of one still locked, a lock
// and what opens it. In a star system's view: each planet's name and a sign where a station
// stands. The tags are display widgets placed every frame beside the main camera's screen
// points of their objects, clear of the display's buttons and of one another, sized in dp
// so that they read alike on every screen. They show only while the camera rests and no
// dialog is open. The planets of the system in view also get their finger-wide tap areas
// here (platform/TapArea.h); seen from the galaxy they are dots beside their sun. The map
// views themselves are framed here for the screen's shape (camera/ViewFraming.h), so the
// targets and their tags find room clear of the display.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "camera/ViewFraming.h"
#include "platform/Behaviour.h"
#include "platform/Widgets.h"

namespace vantorum {

class TextMeasure;

class CamScript;
class GameObject;
class TextLabel;
class StarSystemScript;
class StationScript;

class MapLabelsScript : public Behaviour {
  public:
    static constexpr int kSystems = 6;
    static constexpr int kPlanets = 4;

    /// Text sizes in dp, and the gap between a tag and its object.
    static constexpr float NAME_DP = 14.0f;
    static constexpr float PLANET_NAME_DP = 14.0f;
    static constexpr float TEXT_DP = 12.5f;
    static constexpr float BADGE_DP = 12.5f;
    /// A line of text takes this many times its size (the faces' own line is 1.17).
    static constexpr float LINE_HEIGHT = 1.22f;
    static constexpr float LOCK_DP = 16.0f;
    static constexpr float GAP_DP = 6.0f;
    /// The tags' backdrop and the station badge: dark enough for every text colour.
    static constexpr Color TAG_COLOR{0.03f, 0.05f, 0.09f, 0.82f};
    static constexpr Color BADGE_COLOR{0.07f, 0.30f, 0.40f, 0.95f};
    /// Names and state lines of open and of locked star systems.
    static constexpr Color NAME_OPEN{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr Color NAME_LOCKED{0.75f, 0.80f, 0.90f, 1.0f};
    static constexpr Color STATE_OPEN{0.75f, 0.80f, 0.90f, 1.0f};
    static constexpr Color STATE_LOCKED{1.0f, 0.86f, 0.55f, 1.0f};

    // ---- scene links, set by the scene builder ----
    std::array<StarSystemScript*, kSystems> systems{};
    std::array<std::array<StationScript*, kPlanets>, kSystems> stations{};
    /// The root the tags live under; widgets below it are no obstacles for them.
    GameObject* root = nullptr;
    // Galaxy view, one per star system (index Key - 1).
    std::array<GameObject*, kSystems> tag_system{};  // backdrop of name and state
    std::array<TextLabel*, kSystems> label_systemName{};
    std::array<TextLabel*, kSystems> label_systemState{};  // how to enter, or what opens it
    std::array<GameObject*, kSystems> image_systemRing{};  // the tap area of an open system
    std::array<GameObject*, kSystems> image_systemLock{};  // in a locked system's tag
    // A star system's view, one per planet (index Key - 1) of the system the camera is in.
    std::array<GameObject*, kPlanets> tag_planet{};
    std::array<TextLabel*, kPlanets> label_planetName{};
    std::array<GameObject*, kPlanets> badge_station{};  // shown where a station stands
    std::array<TextLabel*, kPlanets> label_station{};   // the badge's word

    /// Sets the planets' tap floors, then places, fills and shows or hides the tags for
    /// this frame's view.
    void update(float dt) override;

    /// "Tap to enter", in the device's language.
    static std::string enterText(const Platform& p);
    /// What opens a locked system: a station on `planetName` or a planet further out, in
    /// two lines (variant 0), in three narrower ones (1), or, where the map is crowded, just
    /// "Station on" and the planet, in two lines (2) or in one (3).
    static std::string lockedText(const Platform& p, const std::string& planetName,
                                  int variant = 0);
    /// The planet whose station opens star system `key` (2 to 6) by the galaxy's rule: the
    /// one ranked one above GalaxyScript::OpensAbove(key). Null for system 1.
    StationScript* opener(int key) const;

    /// A box's size in pixels for these lines of text at `fontPx`, measured by the font
    /// that draws them (Platform::textMeasure) with a little to spare, so the text never has
    /// to shrink to fit.
    Vec2 textBox(const std::string& text, float fontPx, bool bold) const;
    /// The same by a given measure, for other behaviours that size tags like these.
    static Vec2 textBox(const TextMeasure* measure, const std::string& text, float fontPx,
                        bool bold);

    /// How fast the lens follows a new framing: a share per second, and at least this much
    /// zoom or shift (half screens) per second.
    static constexpr float LENS_RATE = 6.0f;
    static constexpr float LENS_PACE = 0.3f;

  private:
    /// Frames the view the camera rests in or glides to (camera/ViewFraming.h) and moves
    /// the main camera's lens towards that framing.
    void frameCamera(float dt, const CamScript& rig, GameObject& camera);
    /// The view the camera rests in or glides to at `slot`: 0 the galaxy, a system's key,
    /// -1 else (a planet's own view keeps the plain projection).
    int viewOf(const GameObject* slot) const;
    /// The framing of the galaxy (view 0) or of star system `view` seen from `slot`.
    LensSetting fitView(int view, const GameObject& slot, const GameObject& camera) const;
    void hideAll();
    void showGalaxy(GameObject& camera);
    void showSystem(GameObject& camera, const StarSystemScript& system);
    /// The display's buttons and bars the tags keep clear of, into `out`.
    void displayObstacles(std::vector<Rect>& out);
    /// The display's obstacles with the gap tags keep from them, into `out`.
    void keepClearOfDisplay(std::vector<Rect>& out) const;
    /// The link of the placing chains for `o`, added with its ancestors when new.
    int chainNode(const GameObject* o);
    /// A digest of what the tags follow: the view, the camera, the screen, which systems
    /// are open and where stations stand, the display's obstacles.
    std::uint64_t inputsKey(int view, const GameObject& camera) const;
    /// Places tried for a tag: beside its object (right, left, below, above) or over it.
    static constexpr int kRight = 0, kLeft = 1, kBelow = 2, kAbove = 3, kOver = 4;
    /// The first place beside the circle at `centre` with `radius` (or over it) where a box
    /// of `size` stays on the screen and clear of the circle and of `obstacles`; else the
    /// one where it covers the least. The places are tried in `order`, the box centred on
    /// each side, then moved along each to either end, each also slid up or down.
    /// `covered`, when given, receives the area the chosen place covers (0: none). With
    /// `rivals`, the screen points of other objects, a place not clearly nearer to its own
    /// object than to each of them counts as covering its own size.
    Rect placeBeside(Vec2 centre, float radius, Vec2 size, const std::vector<int>& order,
                     const std::vector<Rect>& obstacles, float* covered = nullptr,
                     const std::vector<Vec2>* rivals = nullptr) const;
    /// Moves `object`'s widget to the screen rectangle `r` (pixels).
    void setRect(GameObject* object, Rect r) const;
    void setText(TextLabel* label, const std::string& text, float fontPx) const;
    float pxPerDp() const;

    std::vector<Rect> display_;     // the display's obstacles of this frame
    std::uint64_t displayKey_ = 0;  // their digest
    // The widgets that may block the tags (found again when the scene's structure changes),
    // and this frame's rooms for them, kept to allocate nothing in a settled frame.
    std::vector<Widget*> widgets_;
    std::vector<const GameObject*> blockers_;
    std::uint64_t blockersVersion_ = ~std::uint64_t{0};
    // A link of the chains that place them: its widget in its parent link's rectangle.
    struct Node {
        const GameObject* object = nullptr;
        const Canvas* canvas = nullptr;  // a chain's top, whose layout it takes
        const Widget* widget = nullptr;
        int parent = -1;
        Rect rect{};
        float scale = 1.0f;
        bool landscape = false;
    };
    std::vector<Node> nodes_;  // parents before children
    std::vector<int> blockerNodes_;
    std::vector<const GameObject*> panels_;
    std::vector<Rect> obstacles_;  // those and what is placed so far; kept between frames
    std::vector<Vec2> rivals_;     // the other planets of the tag being placed
    std::vector<Rect> near_;       // its obstacles, placed beside the planet as drawn
    bool placed_ = false;          // the tags stand as placedKey_ asks
    std::uint64_t placedKey_ = 0;
    LensSetting lensTarget_;        // the framing the lens moves towards
    std::uint64_t framingKey_ = 0;  // what lensTarget_ was found for
    bool lensSet_ = false;          // the lens has been set once in this scene
    int floorsView_ = -2;           // the system whose planets got their tap floors (-1 none)
    Rect shipMarker_{0.0f, 0.0f, -1.0f, -1.0f};    // the mothership's marker last frame
    Rect parkedMarker_{0.0f, 0.0f, -1.0f, -1.0f};  // where it last stood still
};

}  // namespace vantorum
