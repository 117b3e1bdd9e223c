#include "Scan.h"

#include <algorithm>
#include <cmath>

#include "core/GalaxyState.h"
#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Widgets.h"

namespace vantorum::sim::layout {

namespace {

// A dialog's backdrop: a picture filling the canvas; the panels drawn after it among its
// siblings are the dialogs.
bool isBackdrop(const Drawn& d, const std::vector<Drawn>& drawn) {
    const Image* img = d.object->get<Image>();
    const GameObject* parent = d.object->parent();
    if (!img || img->color.a < 0.3f || !parent || !parent->get<Canvas>()) return false;
    for (const Drawn& q : drawn)
        if (q.object == parent)
            return std::abs(q.rect.w - d.rect.w) < 1.0f && std::abs(q.rect.h - d.rect.h) < 1.0f;
    return false;
}

// What a text or a row of a panel shows: a control, a picture, words, or a group of them.
bool showsSomething(const GameObject& o) {
    if (!o.activeSelf()) return false;
    if (o.get<Button>() || o.get<Toggle>() || o.get<Image>()) return true;
    if (const TextLabel* l = o.get<TextLabel>(); l && !l->text.empty()) return true;
    for (const GameObject* c : o.children())
        if (showsSomething(*c)) return true;
    return false;
}

// Whether a control draws anything: its own ground or a word of its caption.
bool drawsControl(const GameObject& o) {
    if (const Image* img = o.get<Image>(); img && img->color.a > 0.002f) return true;
    for (const GameObject* c : o.children())
        if (c->activeSelf() && !c->get<Button>() && !c->get<Toggle>()) {
            const TextLabel* l = c->get<TextLabel>();
            if (l && !l->text.empty() && l->color.a > 0.002f) return true;
            if (drawsControl(*c)) return true;
        }
    return false;
}

// The switch a wide toggle draws at its right end, as the renderer places it.
Rect switchOf(Rect r) {
    const float h = std::min(r.h * 0.72f, r.w / 1.9f);
    const float w = h * 1.85f;
    const float x = r.w > w * 2.6f ? r.x + r.w - w - h * 0.25f : r.x + (r.w - w) * 0.5f;
    return {x, r.y + (r.h - h) * 0.5f, w, h};
}

}  // namespace

void dialogRules(Scan& s) {
    const LayoutRules& rules = s.rules;
    const state::ScreenLayout& layout = s.layout;
    const float dp = s.dp;
    const std::vector<Drawn>& drawn = s.drawn;
    // The dialogs: panels drawn after the last shown backdrop, beside it.
    std::size_t backdrop = drawn.size();
    for (std::size_t i = 0; i < drawn.size(); ++i)
        if (isBackdrop(drawn[i], drawn)) backdrop = i;
    std::vector<std::size_t> panels;
    if (backdrop < drawn.size())
        for (std::size_t i = backdrop + 1; i < drawn.size(); ++i) {
            Rect cover;
            const Image* img = drawn[i].object->get<Image>();
            if (img && drawn[i].object->parent() == drawn[backdrop].object->parent() &&
                coverOf(*img, drawn[i].rect, cover))
                panels.push_back(i);
        }

    // A text of the display the dialog does not own (not a control's caption, which the
    // backdrop takes out of play), under one of its panels: cut by the panel's edge, or
    // reading through it.
    for (std::size_t i = 0; i < backdrop && i < drawn.size(); ++i) {
        const TextLabel* label = drawn[i].object->get<TextLabel>();
        if (!label || label->text.empty() || label->color.a <= 0.002f ||
            interactiveOwner(drawn[i].object))
            continue;
        const state::TextFacts t = layout.text(*label);
        if (t.lines == 0) continue;
        const Rect block = letters(*label, drawn[i].rect, t);
        for (std::size_t k : panels) {
            const Rect common = intersection(block, drawn[k].rect);
            if (common.w <= 1.0f || common.h <= 1.0f) continue;
            if (common.w < block.w - 1.0f || common.h < block.h - 1.0f) {
                s.report(drawn[i].object, "under-dialog",
                         "cut by " + s.nameOf(drawn[k].object) +
                             fmt(": %.0f x %.0f px of its %.0f x %.0f under the panel", common.w,
                                 common.h, block.w, block.h));
                continue;
            }
            // Whole under the panel: the letters against their ground, both seen through
            // everything drawn over the text.
            const Vec2 mid{block.x + block.w * 0.5f, block.y + block.h * 0.5f};
            Color ink{label->color.r, label->color.g, label->color.b, 1.0f};
            Color ground = groundAt(drawn, i + 1, mid, rules.sky);
            for (std::size_t m = i + 1; m < drawn.size(); ++m) {
                const Image* img = drawn[m].object->get<Image>();
                Rect cover;
                if (img && coverOf(*img, drawn[m].rect, cover) && cover.contains(mid)) {
                    ink = blendOver(img->color, ink);
                    ground = blendOver(img->color, ground);
                }
            }
            const float ratio = contrastRatio(ink, ground);
            if (ratio >= rules.maxThroughContrast)
                s.report(drawn[i].object, "under-dialog",
                         "reads through " + s.nameOf(drawn[k].object) +
                             fmt(" at %.2f:1, at most %.2f:1", ratio, rules.maxThroughContrast));
        }
    }

    // Words close to the edge of their own button, to a toggle's switch, or to another
    // control of the same panel in their row.
    std::vector<const Drawn*> controls;
    for (const Drawn& d : drawn)
        if ((d.object->get<Button>() || d.object->get<Toggle>()) &&
            layout.reachableAnywhere(*d.object))
            controls.push_back(&d);
    auto panelOf = [](const GameObject* o) {
        while (o && o->parent() && !o->parent()->get<Canvas>()) o = o->parent();
        return o;
    };
    const float need = rules.minClearanceDp * dp;
    const float edge = rules.minEdgeClearanceDp * dp;
    for (const Drawn& d : drawn) {
        const TextLabel* label = d.object->get<TextLabel>();
        if (!label || label->text.empty() || label->color.a <= 0.002f) continue;
        const state::TextFacts t = layout.text(*label);
        if (t.lines == 0) continue;
        const Rect block = letters(*label, d.rect, t);
        const GameObject* owner = interactiveOwner(d.object);
        for (const Drawn* c : controls) {
            const Rect r = c->rect;
            if (c->object == owner) {
                const float toEdge = std::min(block.x - r.x, r.x + r.w - (block.x + block.w));
                if (toEdge < edge)
                    s.report(d.object, "clearance",
                             fmt("%.1f px to its button's edge, at least %.1f px (%.0f dp)", toEdge,
                                 edge, rules.minEdgeClearanceDp));
                if (c->object->get<Toggle>()) {
                    const Rect sw = switchOf(r);
                    const float toSwitch = sw.x - (block.x + block.w);
                    if (sw.x > block.x && toSwitch < need)
                        s.report(d.object, "clearance",
                                 fmt("%.1f px to its switch, at least %.1f px (%.0f dp)", toSwitch,
                                     need, rules.minClearanceDp));
                }
                continue;
            }
            if (owner || panelOf(c->object) != panelOf(d.object)) continue;
            // The same row: they share at least half the text's height.
            const float shared = std::min(block.y + block.h, r.y + r.h) - std::max(block.y, r.y);
            if (shared < block.h * 0.5f) continue;
            const float gap = std::max(r.x - (block.x + block.w), block.x - (r.x + r.w));
            if (gap < need)
                s.report(d.object, "clearance",
                         "with " + s.nameOf(c->object) +
                             fmt(": %.1f px apart, at least %.1f px", gap, need));
        }
    }

    // A dialog's shown rows leave no hole: in each half of the panel, no gap a row would
    // fill between two shown rows, and no such band empty across the panel below them.
    for (std::size_t k : panels) {
        const GameObject* panel = drawn[k].object;
        const Rect pr = drawn[k].rect;
        std::vector<const GameObject*> rows;
        for (const GameObject* c : panel->children()) {
            if (!showsSomething(*c) || !c->get<Widget>()) continue;
            const Rect r = layout.rect(*c);
            // A page filling the panel: its own rows count.
            if (r.w >= pr.w - 1.0f && r.h >= pr.h - 1.0f) {
                for (const GameObject* g : c->children())
                    if (showsSomething(*g) && g->get<Widget>()) rows.push_back(g);
            } else {
                rows.push_back(c);
            }
        }
        // A text row counts by its letters: a tall box round one short line is empty room.
        auto shownPart = [&](const GameObject& r) {
            const Rect box = layout.rect(r);
            const TextLabel* l = r.get<TextLabel>();
            if (!l || r.get<Button>() || r.get<Toggle>() || l->text.empty()) return box;
            const state::TextFacts t = layout.text(*l);
            return t.lines > 0 ? letters(*l, box, t) : box;
        };
        float tallest = 0.0f;
        for (const GameObject* r : rows)
            if (r->get<Button>() || r->get<Toggle>())
                tallest = std::max(tallest, layout.rect(*r).h);
        const float hole = std::max(tallest, rules.minTargetDp * dp);
        float trailing[2] = {0.0f, 0.0f};
        // Rows standing in one half only, two lines of them at least on one side and one on
        // the other: the panel is a grid of two columns.
        int only[2] = {0, 0};
        for (const GameObject* r : rows) {
            const Rect rr = layout.rect(*r);
            if (rr.x + rr.w <= pr.x + pr.w * 0.5f + 1.0f) ++only[0];
            if (rr.x >= pr.x + pr.w * 0.5f - 1.0f) ++only[1];
        }
        const bool wide = std::max(only[0], only[1]) >= 2 && std::min(only[0], only[1]) >= 1;
        for (int half = 0; half < 2; ++half) {
            const float x0 = pr.x + pr.w * 0.5f * static_cast<float>(half);
            const float x1 = x0 + pr.w * 0.5f;
            std::vector<Rect> in;
            std::vector<Rect> controlsIn;  // the buttons and toggles among them
            for (const GameObject* r : rows) {
                const Rect rr = shownPart(*r);
                const float across = std::min(rr.x + rr.w, x1) - std::max(rr.x, x0);
                if (across <= pr.w * 0.5f * 0.25f) continue;
                in.push_back(rr);
                if (r->get<Button>() || r->get<Toggle>()) controlsIn.push_back(rr);
            }
            std::sort(in.begin(), in.end(), [](Rect a, Rect b) { return a.y < b.y; });
            std::sort(controlsIn.begin(), controlsIn.end(),
                      [](Rect a, Rect b) { return a.y < b.y; });
            float reached = in.empty() ? pr.y : in.front().y;
            for (const Rect& r : in) {
                if (r.y - reached >= hole)
                    s.report(panel, "hole",
                             fmt("%.0f px empty between shown rows in its ", r.y - reached) +
                                 (half == 0 ? "left" : "right") +
                                 fmt(" half, a row is %.0f", hole));
                reached = std::max(reached, r.y + r.h);
            }
            // A gap smaller than a row still reads as a missing one in a stack of controls
            // that otherwise stand close: half a target or more where the closest two are
            // a third of it apart, with nothing shown between them.
            std::vector<float> gaps;
            for (std::size_t c = 1; c < controlsIn.size(); ++c) {
                const Rect& above = controlsIn[c - 1];
                const Rect& below = controlsIn[c];
                const float top = above.y + above.h;
                if (below.y <= top) continue;
                const bool between = std::any_of(rows.begin(), rows.end(), [&](auto* o) {
                    const Rect r = shownPart(*o);
                    return r.y < below.y && r.y + r.h > top;
                });
                if (!between) gaps.push_back(below.y - top);
            }
            if (gaps.size() >= 2) {
                const float least = *std::min_element(gaps.begin(), gaps.end());
                const float most = *std::max_element(gaps.begin(), gaps.end());
                if (most < hole && most >= rules.minTargetDp * dp * 0.5f && least * 3.0f <= most)
                    s.report(panel, "hole",
                             fmt("%.0f px empty between shown rows in its ", most) +
                                 (half == 0 ? "left" : "right") +
                                 fmt(" half, where others stand %.0f apart", least));
            }
            trailing[half] = pr.y + pr.h - reached;
        }
        const float band = std::min(trailing[0], trailing[1]);
        if (band >= hole)
            s.report(
                panel, "hole",
                fmt("%.0f px empty across the panel below its rows, a row is %.0f", band, hole));
        // A grid's last line with one cell filled and the other empty: a quarter missing.
        const float uneven = std::abs(trailing[0] - trailing[1]);
        if (band < hole && uneven >= hole && wide)
            s.report(panel, "hole",
                     fmt("%.0f px empty at the bottom of its ", uneven) +
                         (trailing[0] > trailing[1] ? "left" : "right") +
                         fmt(" half beside a shown row, a row is %.0f", hole));
    }

    // A control of the display (a button or a toggle, its caption with it) that a panel
    // covers in part: its dimmed edge and the halves of its words read as a broken button.
    for (std::size_t i = 0; i < backdrop && i < drawn.size(); ++i) {
        const GameObject* o = drawn[i].object;
        if ((!o->get<Button>() && !o->get<Toggle>()) || !drawsControl(*o)) continue;
        std::vector<Rect> shapes{drawn[i].rect};
        for (std::size_t m = i + 1; m < backdrop; ++m) {
            const TextLabel* l = drawn[m].object->get<TextLabel>();
            if (!l || l->text.empty() || l->color.a <= 0.002f ||
                interactiveOwner(drawn[m].object) != o)
                continue;
            const state::TextFacts t = layout.text(*l);
            if (t.lines > 0) shapes.push_back(letters(*l, drawn[m].rect, t));
        }
        bool cut = false;
        for (std::size_t k : panels) {
            for (const Rect& shape : shapes) {
                const Rect common = intersection(shape, drawn[k].rect);
                if (common.w <= 1.0f || common.h <= 1.0f) continue;
                if (common.w < shape.w - 1.0f || common.h < shape.h - 1.0f) {
                    s.report(o, "under-dialog",
                             "cut by " + s.nameOf(drawn[k].object) +
                                 fmt(": %.0f x %.0f px of its %.0f x %.0f under the panel",
                                     common.w, common.h, shape.w, shape.h));
                    cut = true;
                    break;
                }
            }
            if (cut) break;
        }
    }

    // While a dialog is up the balance and its idle rate both stay readable: each line, as
    // the display shows it, has a copy above the dimming that no panel touches.
    if (backdrop < drawn.size())
        for (const char* key : {"GuiScript.label_points", "GuiScript.label_pointsIdle"}) {
            const FieldEntry* f = s.scene.field(key);
            if (!f || !f->label || f->label->text.empty()) continue;
            bool whole = false;
            for (std::size_t i = backdrop; i < drawn.size() && !whole; ++i) {
                const TextLabel* l = drawn[i].object->get<TextLabel>();
                if (!l || l->text != f->label->text || l->color.a <= 0.5f) continue;
                const state::TextFacts t = layout.text(*l);
                if (t.lines == 0) continue;
                const Rect block = letters(*l, drawn[i].rect, t);
                whole = std::none_of(panels.begin(), panels.end(), [&](std::size_t k) {
                    const Rect common = intersection(block, drawn[k].rect);
                    return common.w > 0.0f && common.h > 0.0f;
                });
            }
            if (!whole)
                s.report(f->label->gameObject(), "balance-line",
                         "\"" + f->label->text + "\" has no whole line above the dialog");
        }
}

// The game's display's buttons (those standing on its canvas, not on a panel) leave no hole
// either: a row of them (buttons side by side) that lines up with the row it stands on at
// one end reaches as far at the other, short of it by less than a button's width, and no
// band a button tall is left between a row and the row or the screen's edge below it.
void displayHoleRules(Scan& s) {
    if (GalaxyState::of(const_cast<Scene&>(s.scene)).HasDialog) return;
    struct Row {
        float top, bottom, left, right, minW, minH;
        const GameObject* first;
    };
    std::vector<const Drawn*> buttons;
    // Every shown one, also under a panel: a hole is what the eye sees.
    for (const Drawn& d : s.drawn) {
        const GameObject* parent = d.object->parent();
        if (parent && parent->get<Canvas>() && parent->tag() == "Gui" && d.object->get<Button>())
            buttons.push_back(&d);
    }
    std::sort(buttons.begin(), buttons.end(),
              [](const Drawn* a, const Drawn* b) { return a->rect.x < b->rect.x; });
    std::vector<Row> rows;
    for (const Drawn* t : buttons) {
        const Rect r = t->rect;
        auto beside = [&](const Row& row) {
            const float c = r.y + r.h * 0.5f, rc = (row.top + row.bottom) * 0.5f;
            return std::fabs(c - rc) < 0.25f * std::min(r.h, row.bottom - row.top) &&
                   r.x - row.right < 0.5f * std::min(r.w, row.minW);
        };
        auto it = std::find_if(rows.begin(), rows.end(), beside);
        if (it == rows.end()) {
            rows.push_back({r.y, r.y + r.h, r.x, r.x + r.w, r.w, r.h, t->object});
            continue;
        }
        it->top = std::min(it->top, r.y);
        it->bottom = std::max(it->bottom, r.y + r.h);
        it->right = std::max(it->right, r.x + r.w);
        it->minW = std::min(it->minW, r.w);
        it->minH = std::min(it->minH, r.h);
    }
    const float floor = s.rules.minTargetDp * s.dp;
    const CanvasLayout c = Canvas::layoutFor(s.p.screenWidth, s.p.screenHeight, s.p.safeArea);
    const float edge = c.area.y + c.area.h;
    for (const Row& row : rows) {
        // The nearest row below, overlapping it across.
        const Row* under = nullptr;
        for (const Row& o : rows)
            if (o.top >= row.bottom - 0.5f && o.left < row.right && o.right > row.left &&
                (!under || o.top < under->top))
                under = &o;
        const float h = std::max(row.minH, floor);
        const float band = (under ? under->top : edge) - row.bottom;
        if (band >= h && band <= 2.0f * h)
            s.report(row.first, "hole",
                     fmt("%.0f px empty below its row, a button is %.0f", band, h));
        if (!under || band >= 0.5f * h) continue;
        // One end in line and the other a button short: a cell left empty. Rows centred on
        // one another (upright) are a pyramid, not a hole.
        const float w = std::max(std::min(row.minW, under->minW), floor);
        const float leftEnds = std::fabs(row.left - under->left);
        const float rightEnds = std::fabs(row.right - under->right);
        const float past = std::max(leftEnds, rightEnds);
        if (std::min(leftEnds, rightEnds) <= 2.0f && past >= w - 0.5f)
            s.report(row.first, "hole",
                     fmt("its row and the one below differ by %.0f px at one end, a button is %.0f",
                         past, w));
    }
}

}  // namespace vantorum::sim::layout
