#include "scenes/BarStepBack.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Services.h"
#include "platform/Widgets.h"

namespace vantorum {

namespace {

bool meet(Rect a, Rect b) {
    return std::min(a.x + a.w, b.x + b.w) > std::max(a.x, b.x) &&
           std::min(a.y + a.h, b.y + b.h) > std::max(a.y, b.y);
}

// What of `o` would show: its words and pictures, itself included.
void shapes(const GameObject& o, float w, float h, std::vector<Rect>& out) {
    const TextLabel* l = o.get<TextLabel>();
    if ((l && !l->text.empty()) || o.get<Image>()) out.push_back(widgets::screenRect(o, w, h));
    for (const GameObject* c : o.children())
        if (c->activeSelf()) shapes(*c, w, h, out);
}

// Every colour the control and what it carries draw with.
void colours(GameObject& o, std::vector<Color*>& out) {
    if (Image* img = o.get<Image>()) out.push_back(&img->color);
    if (TextLabel* l = o.get<TextLabel>()) out.push_back(&l->color);
    for (GameObject* c : o.children()) colours(*c, out);
}

}  // namespace

void BarStepBack::update(float) {
    const Platform& p = platform();
    for (GameObject* part : parts) {
        if (!part) continue;
        const bool away = panelOn(*part, p.screenWidth, p.screenHeight);
        if (part->activeSelf() == away) part->setActive(!away);
    }
    faded_.resize(controls.size());
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (!controls[i]) continue;
        const bool under = panelOn(*controls[i], p.screenWidth, p.screenHeight);
        const bool overlaid = !under && overlayOn(*controls[i], p.screenWidth, p.screenHeight);
        // Under a panel without the backdrop the rest of the faded button is still in the
        // open: it takes no tap there, as nothing shows to tap.
        if (Button* b = controls[i]->get<Button>(); b && b->inert != overlaid) b->inert = overlaid;
        if (under || overlaid) {
            fade(*controls[i], faded_[i]);
        } else {
            // Back as it was, unless a script has given it a colour of its own meanwhile.
            for (const Faded& f : faded_[i])
                if (f.color->a == 0.0f) f.color->a = f.alpha;
            faded_[i].clear();
        }
    }
    if (idleSource && idleCopy && idleCopy->text != idleSource->text)
        idleCopy->text = idleSource->text;
}

void BarStepBack::fade(GameObject& control, std::vector<Faded>& faded) {
    if (faded.empty()) {
        std::vector<Color*> all;
        colours(control, all);
        for (Color* c : all) faded.push_back({c, c->a});
    }
    // A script that set a colour since (a price turning red) has its new opacity kept.
    for (Faded& f : faded)
        if (f.color->a != 0.0f) {
            f.alpha = f.color->a;
            f.color->a = 0.0f;
        }
}

bool BarStepBack::panelOn(const GameObject& part, float w, float h) const {
    if (!backdrop || !backdrop->activeInHierarchy() || !backdrop->parent()) return false;
    std::vector<Rect>& lines = lines_;
    lines.clear();
    shapes(part, w, h, lines);
    bool after = false;
    for (const GameObject* o : backdrop->parent()->children()) {
        if (o == backdrop) {
            after = true;
            continue;
        }
        if (!after || !o->activeSelf() || !o->get<Image>()) continue;
        const Rect r = widgets::screenRect(*o, w, h);
        for (const Rect& line : lines)
            if (meet(r, line)) return true;
    }
    return false;
}

bool BarStepBack::overlayOn(const GameObject& control, float w, float h) const {
    std::vector<Rect>& lines = lines_;
    lines.clear();
    for (const GameObject* o : overlays) {
        if (!o || !o->activeInHierarchy()) continue;
        if (lines.empty()) shapes(control, w, h, lines);
        const Rect r = widgets::screenRect(*o, w, h);
        for (const Rect& line : lines)
            if (meet(r, line)) return true;
    }
    return false;
}

}  // namespace vantorum
