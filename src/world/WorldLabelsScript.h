#pragma once
// The world's cargo labels (a station's, its planet's, the shuttles' and the collector
// ships') as display widgets: each frame every shown TextLabel3D near enough to read gets a
// tag on a dark plate at its screen point, at least MIN_DP high whatever the distance, kept
// inside the screen's safe area and clear of the display's buttons, bars and texts, the
// ships' markers, the other tags and the planets and stations other than its own (but a
// planet too large to step off that its object is seen on). A label too far away to read
// (a collector ship seen
// from a star system) shows no tag. Labels that stood still keep their places first;
// moving ones make way. A moving label's tag keeps the side it took of its point while that
// place stays clear, so it does not hop from side to side as its ship flies; now and then
// it looks again for a nearer place.

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Widgets.h"
#include "world/RectBands.h"
#include "world/RectEdges.h"
#include "world/ScreenBodies.h"
#include "world/ScreenMarker.h"

namespace vantorum {

class GameObject;
class StationScript;
class TextLabel;
class TextLabel3D;
class TextMeasure;

class WorldLabelsScript : public Behaviour {
  public:
    /// At a planet at most eight labels are in view: station, planet, three shuttles and
    /// three collector ships.
    static constexpr int kTags = 8;
    /// The smallest text, and the largest as a share of the screen's height.
    static constexpr float MIN_DP = 12.5f;
    static constexpr float MAX_SHARE = 0.05f;
    /// The widest a tag grows by its distance, as a share of the screen's width.
    static constexpr float MAX_WIDTH = 0.3f;
    /// A label drawn smaller than this by its distance is too far away to show.
    static constexpr float FAR_DP = 6.0f;
    /// The plate behind the text: dark enough for the gold and the blue over a bright planet.
    static constexpr Color PLATE_COLOR{0.03f, 0.05f, 0.09f, 0.82f};
    /// Seconds a moving label's tag keeps its side of its point before it looks for a
    /// nearer place (sooner where the kept place is taken or leaves the safe area).
    static constexpr float DRIFT_S = 0.25f;

    // ---- scene links, set by the scene builder ----
    /// The root the tags live under; widgets below it are no obstacles, nor those below
    /// `ignore` but by their letters (the rising "+N" labels move in wide boxes).
    GameObject* root = nullptr;
    std::vector<const GameObject*> ignore;
    std::array<GameObject*, kTags> tag_world{};
    std::array<TextLabel*, kTags> label_world{};

    /// Takes every world label, shown or not, off the 3D pass.
    void start() override;
    /// Places, fills and shows or hides the tags for this frame.
    void update(float dt) override;
    /// The label tag i shows this frame, or null while it is hidden.
    const TextLabel3D* sourceOf(int i) const {
        return i >= 0 && i < kTags ? shown_[static_cast<std::size_t>(i)] : nullptr;
    }

    /// Of the places for `box` (screen pixels) within `area`: the box itself moved into
    /// `area`, or moved off the obstacles it meets, the one that meets none and moves least;
    /// if every one meets some, the one that covers the least of them.
    static Rect placeClear(Rect box, Rect area, const std::vector<Rect>& obstacles, float gap);
    /// The same among only the obstacles whose bit is set in `mask` (bit i % 64 of
    /// `mask[i / 64]` for obstacle i): the place the search over a list of those alone gives.
    /// `reach`, when given, gets the span of every place the search looked at, grown by
    /// `gap`: obstacles that do not meet it have no say in the place.
    static Rect placeClear(Rect box, Rect area, const std::vector<Rect>& obstacles, float gap,
                           const std::uint64_t* mask, Rect* reach = nullptr);

  private:
    // Room placeClear reuses from frame to frame.
    struct Scratch {
        // Longer lists than this are looked at through the grid rather than whole.
        static constexpr std::size_t kTestAll = 128;
        // The most places a step of the search looks at.
        static constexpr std::size_t kWidest = 96;
        std::vector<Rect> frontier, next;
        std::vector<float> cost, moves;
        std::vector<std::uint64_t> bits, frontierBits;
        std::vector<std::uint64_t> reachBits;  // what meets a tag's last search's span
        std::vector<std::uint8_t> known, frontierKnown;
        RectEdges edges;
        RectBands near;
        // The places a search has summed, by their bits (an open hash, a stamp per search):
        // three steps of at most 96 places and the first one fit.
        static constexpr std::size_t kSeen = 1024;
        std::array<std::array<std::uint32_t, 5>, kSeen> seen{};
        std::uint32_t stamp = 0;
    };
    // Whether `r` is new to this search; remembers it.
    static bool firstTime(Scratch& scratch, Rect r);
    // With `edgesReady`, scratch.edges already holds the edges of `obstacles`. `reach`, when
    // given, gets the span of every place the search looked at, grown by `gap`. With `mask`
    // (a bit per obstacle, as meets() answers), only the obstacles whose bit is set count:
    // the search is the one over the list of those alone.
    static Rect placeClear(Rect box, Rect area, const std::vector<Rect>& obstacles, float gap,
                           Scratch& scratch, bool edgesReady = false,
                           const std::uint64_t* mask = nullptr, Rect* reach = nullptr);

    // Where each label stood last frame; every label has its entry from its creation on,
    // so that showing one allocates nothing.
    // A moving label's tag also keeps where it went: its offset from the box, the area and
    // gap it was placed with, the frame it was last shown and the seconds since it was
    // searched.
    struct Last {
        Vec3 at{};
        bool seen = false;
        std::uint64_t shownAt = 0;
        Vec2 offset{};
        Rect area{};
        float gap = -1.0f;
        float age = 0.0f;
    };
    struct Wanted {
        TextLabel3D* source;
        Vec2 at;
        float px;
        bool still;
        const GameObject* home;  // its planet's slot, or null
        Last* last;
    };
    // A widget that may draw, as found when the scene's structure last changed.
    struct Candidate {
        const GameObject* object;
        const Image* image;
        const TextLabel* text;
        bool control;  // a button or a toggle
        bool rising;   // below `ignore`: an obstacle by its letters only
        int node;      // its widget in nodes_
    };
    // The widgets from the candidates up to their canvases, each once and after its parent:
    // a frame places each of them once instead of walking every chain from its canvas.
    struct Node {
        const Widget* widget;
        int parent;  // -1: placed in its canvas
        int canvas;  // in canvases_
        Rect rect{};
    };
    // What a tag was last measured and placed from, and where it went: the same inputs
    // give the same place without searching again.
    struct Placed {
        std::string text;
        const TextMeasure* measure = nullptr;
        float px = -1.0f, dp = -1.0f;
        Vec2 unit{}, size{};
        Rect box{}, area{};
        float gap = -1.0f;
        Rect reach{};             // the span its search looked at, a pixel wider
        std::vector<Rect> taken;  // the obstacles of its list that met it
        Rect result{};
        bool placed = false;  // whether box, area, gap and reach hold a search to reuse
    };

    void keepRoom();
    void findCandidates();
    int nodeFor(const GameObject& object);
    void placeNodes();
    void obstacles(std::vector<Rect>& out);
    void setRect(GameObject* object, Rect r) const;
    std::unordered_map<const TextLabel3D*, Last> lastAt_;
    std::uint64_t frame_ = 1;  // counts the frames a tag may be shown in
    std::vector<TextLabel3D*> everyLabel_;
    std::vector<Widget*> everyWidget_;
    std::uint64_t comings_ = ~std::uint64_t{0};
    std::vector<TextLabel3D*> sources_;
    std::vector<Wanted> wanted_, sorted_;
    std::vector<Rect> taken_;
    // Every tag's obstacles in one list: taken_, a slot for each tag placed this frame, then
    // each model's rects (a disc's square, then its four bands). A tag's mask picks its own.
    std::vector<Rect> shared_;
    std::vector<std::uint64_t> mask_;
    // Each body's square and first band in shared_, or kNone where no tag keeps off it so.
    static constexpr std::size_t kNone = ~std::size_t{0};
    std::vector<std::size_t> squareAt_, bandsAt_;
    std::vector<std::size_t> picks_;    // the rects of the models one tag keeps off
    std::vector<Rect> nearNow_;         // what meets a tag's last search's span now
    std::array<float, kTags> tagPx_{};  // each tag's letter size this frame
    std::vector<StationScript*> stations_;
    std::vector<ScreenBody> bodies_;
    ScreenBodyFinder bodyFinder_;
    std::array<const TextLabel3D*, kTags> shown_{};
    std::vector<Rect> panels_;  // this frame's panels over much of the screen
    std::vector<Widget*> widgets_;
    std::vector<Candidate> candidates_;
    std::vector<Node> nodes_;
    std::vector<const Canvas*> canvases_;  // null: the default layout
    std::vector<CanvasLayout> canvasLayouts_;
    // Node of each widget, sorted by address: rebuilt without allocating once grown.
    std::vector<std::pair<const Widget*, int>> nodeOf_;
    std::vector<const Widget*> chain_;
    std::uint64_t candidatesVersion_ = ~std::uint64_t{0};
    std::array<Placed, kTags> placed_{};
    Scratch scratch_;
    ScreenProjection projection_;
};

}  // namespace vantorum
