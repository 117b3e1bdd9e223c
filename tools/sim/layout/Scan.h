#pragma once
// What every rule family of the layout check reads: the canvas's shown widgets in draw order
// with their screen rectangles, the tap targets, the names to report by, and the geometry
// the renderer uses for pictures and letters.

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "../LayoutCheck.h"
#include "platform/Math.h"
#include "state/LayoutFacts.h"

namespace vantorum {
class GameObject;
class Image;
class TextLabel;
}  // namespace vantorum

namespace vantorum::sim::layout {

// One shown widget object of the canvas, in draw order.
struct Drawn {
    const GameObject* object;
    Rect rect;
};

/// One screen as the rules see it, and where they put what they find.
struct Scan {
    Scan(const Scene& scene, const Platform& platform, const LayoutRules& rules,
         const Projector& project, std::vector<LayoutViolation>& out);

    const Scene& scene;
    const Platform& p;
    const LayoutRules& rules;
    const Projector& project;
    const state::ScreenLayout layout;
    const float dp;                     // pixels per dp
    std::vector<Drawn> drawn;           // the canvas, bottom up
    std::vector<const Drawn*> targets;  // buttons and toggles a tap reaches now, if in part
    std::vector<LayoutViolation>& out;

    /// The field's key (Class.field), else the nearest keyed ancestor with the object's path.
    std::string nameOf(const GameObject* o) const;
    void report(const GameObject* o, const char* rule, std::string figures);

  private:
    std::unordered_map<const GameObject*, std::string> keys_;
};

std::string fmt(const char* format, double a, double b = 0, double c = 0, double d = 0);
/// How much of an image's rectangle its picture covers fully, or none: icons and glows are
/// shapes inside their box, not a ground for text.
bool coverOf(const Image& img, Rect r, Rect& cover);
/// The shape a picture (not a ground) draws inside its box, as the renderer paints it.
bool shapeOf(const Image& img, Rect r, Rect& shape);
Rect intersection(Rect a, Rect b);
/// The colour at `point` of the grounds drawn before drawn[end], bottom up over the sky.
Color groundAt(const std::vector<Drawn>& drawn, std::size_t end, Vec2 point, Color sky);
bool isAncestor(const GameObject* a, const GameObject* b);
/// The button or toggle `o` belongs to, within the canvas.
const GameObject* interactiveOwner(const GameObject* o);
/// Distance from `c` to the nearest point of `r` (0 inside).
float distanceTo(Rect r, Vec2 c);
/// The block of letters a text lays out in its box, as the renderer places it.
Rect letters(const TextLabel& label, Rect box, const state::TextFacts& t);

// The rule families, each in its own file.
void targetRules(Scan& s);       // tap targets: size, overlap, the 3D spheres' areas
void textRules(Scan& s);         // texts and meaningful pictures: size, box, lines, contrast
void dialogRules(Scan& s);       // dialogs vs the display behind them, clearance, holes
void worldLabelRules(Scan& s);   // the world's labels, feedback and markers vs the display
void mapRules(Scan& s);          // the map's tags and the 3D targets' finger-wide areas
void tagPanelRules(Scan& s);     // the map's and the world's tags vs the panels over them
void displayHoleRules(Scan& s);  // the display's rows of buttons close up
void feedbackTagRules(Scan& s);  // feedback texts vs the map's tags
void fightFrameRules(Scan& s);   // a fight's ships framed below its bar
void mapTagRules(Scan& s);       // the map's tags by their own planets, clear of buttons
void mapFramingRules(Scan& s);   // an upright star system's view in the display's free room
void outcomeRules(Scan& s);      // the line after a fight clear of the planet and the ships
void tagModelRules(Scan& s);     // the world's tags off other planets' models

}  // namespace vantorum::sim::layout
