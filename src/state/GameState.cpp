/*
 * Reports the running game as JSON: scene, time, game objects, registered display fields, services
 * and preferences. One walk, emitState, reads everything and tells it as keys and values to a
 * receiver with beginObject, beginArray, key, value, strings and end. The receiver decides the
 * result: gameState gets a new tree, updateGameState refreshes a tree it is given, and
 * gameStateLine writes text directly. In an object a key must come right before its value, and
 * every begin needs its end. Floats pass through floatForJson first, so all three forms show the
 * same short numbers.
 */
#include "state/GameState.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "camera/CamScript.h"
#include "camera/StarSystemScript.h"
#include "core/GalaxyScript.h"
#include "core/GalaxyState.h"
#include "events/PiratesScript.h"
#include "platform/Components.h"
#include "platform/FloatChars.h"
#include "platform/PrefStore.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Widgets.h"
#include "state/LayoutFacts.h"
#include "world/AsteroidScript.h"
#include "world/CollectorShipScript.h"
#include "world/MothershipScript.h"
#include "world/ScreenBodies.h"
#include "world/ScreenMarker.h"
#include "world/StationScript.h"

namespace vantorum::state {

using json = nlohmann::ordered_json;

namespace {

// The state is told once, as a stream of keys and values, to one of two receivers:
// TreeOut builds the JSON object, LineOut writes the line `state` prints (the same bytes as
// dumpLine of the tree, without building it).

// As the JSON writer quotes a string; text that needs no escaping is copied as it is.
void writeString(std::string_view s, std::string& out) {
    // The scan finishes before anything is appended, so falling back to the library never leaves
    // half a string in `out`. Control characters, quotes, backslashes and every byte from 0x80 up
    // take that way; a"b comes out as "a\"b". The library's dump throws on text that is not valid
    // UTF-8.
    for (unsigned char c : s)
        if (c < 0x20 || c >= 0x80 || c == '"' || c == '\\') {
            out += json(std::string(s)).dump();
            return;
        }
    out += '"';
    out += s;
    out += '"';
}

template <class Int>
void writeInt(Int v, std::string& out) {
    // The longest 64-bit numbers, signed or unsigned, take 20 characters, so 24 are enough and the
    // error code needs no look.
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, end);
}

void writeDouble(double d, std::string& out) {
    // JSON has no NaN or infinity, so both become null, as in the library's own dump.
    if (!std::isfinite(d)) {
        out += "null";
        return;
    }
    char buf[64];
    auto [end, ec] = floatchars::to_chars(buf, buf + sizeof buf, d);
    out.append(buf, ec == std::errc() ? end : buf);
}

// Builds a new tree. The stack holds pointers to the open containers, innermost last; they stay
// valid because only the innermost one grows, and its parents get no new item until it is closed.
class TreeOut {
  public:
    // Moves the tree out, so it is called once, after the last end.
    json take() { return std::move(root_); }
    void beginObject() { open(json::object()); }
    void beginArray() { open(json::array()); }
    void end() { stack_.pop_back(); }
    void key(std::string_view k) { key_ = k; }
    template <class T>
    void value(const T& v) {
        put(json(v));
    }
    void strings(const std::vector<std::string>& list) { put(json(list)); }

  private:
    // Places a value by what is open: the root when nothing is, else the end of the innermost
    // object or array. The returned pointer is what open pushes on the stack.
    json* put(json v) {
        if (stack_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        json& top = *stack_.back();
        if (auto* items = top.get_ptr<json::object_t*>()) {
            // Appends to the vector beneath the ordered object, without the search for an equal
            // key that its own emplace makes. A key told twice in one object would therefore stand
            // there twice; fields takes care of this for its registered keys.
            items->emplace_back(std::string(key_), std::move(v));
            return &items->back().second;
        }
        auto* items = top.get_ptr<json::array_t*>();
        items->push_back(std::move(v));
        return &items->back();
    }
    void open(json v) { stack_.push_back(put(std::move(v))); }

    json root_;
    std::vector<json*> stack_;
    // Only a view: the key's text must live until the value that follows has been placed.
    std::string_view key_;
};

// Brings an existing object up to the state in place: where the shape is the same (it
// mostly is from one second to the next) values are overwritten and nothing is allocated;
// where it differs the rest of that object or array is built anew.
class UpdateOut {
  public:
    explicit UpdateOut(json& root) : root_(root) {}
    void beginObject() { open(json::value_t::object); }
    void beginArray() { open(json::value_t::array); }
    void end() {
        // Whatever the walk did not reach this time is dropped: an array that held three
        // collectors and was told two loses its third.
        Level& l = stack_.back();
        if (auto* items = l.node->get_ptr<json::object_t*>())
            while (items->size() > l.next) items->pop_back();
        else if (auto* items = l.node->get_ptr<json::array_t*>())
            while (items->size() > l.next) items->pop_back();
        stack_.pop_back();
    }
    void key(std::string_view k) { key_ = k; }
    void value(bool v) { set(v); }
    // Widened because the tree stores signed integers as 64 bits, and set looks for a pointer to
    // exactly that type.
    void value(int v) { set(static_cast<std::int64_t>(v)); }
    void value(std::int64_t v) { set(v); }
    void value(std::uint64_t v) { set(v); }
    void value(double v) { set(v); }
    void value(std::nullptr_t) {
        json& n = slot();
        if (!n.is_null()) n = nullptr;
    }
    void value(const std::string& v) {
        json& n = slot();
        // Assigning to the string already there can reuse its memory, where a new node would
        // allocate.
        if (auto* str = n.get_ptr<std::string*>())
            *str = v;
        else
            n = v;
    }
    void strings(const std::vector<std::string>& list) {
        beginArray();
        for (const auto& v : list) value(v);
        end();
    }

  private:
    struct Level {
        json* node;
        // Index of the item the next value goes to; at end, also the number of items told.
        std::size_t next = 0;
    };
    // The node the next value goes to: the same key or index as before, or a new one.
    json& slot() {
        // With nothing open the value is the root itself, which is how the first beginObject
        // reaches the caller's tree.
        if (stack_.empty()) return root_;
        Level& l = stack_.back();
        const std::size_t i = l.next++;
        if (auto* items = l.node->get_ptr<json::object_t*>()) {
            if (i < items->size()) {
                auto& item = *(items->begin() + static_cast<std::ptrdiff_t>(i));
                // Keys are compared only at the expected place, never searched for. This makes the
                // usual case one comparison per key and relies on emitState telling its keys in
                // the same order each time.
                if (item.first == key_) return item.second;
            }
            while (items->size() > i) items->pop_back();
            items->emplace_back(std::string(key_), nullptr);
            return items->back().second;
        }
        auto& items = *l.node->get_ptr<json::array_t*>();
        if (i < items.size()) return items[i];
        items.emplace_back();
        return items.back();
    }
    void open(json::value_t type) {
        json& n = slot();
        // A node of the right type keeps its old items for slot to match; any other type is
        // replaced by an empty container.
        if (n.type() != type) n = json(type);
        stack_.push_back({&n});
    }
    template <class T>
    void set(T v) {
        json& n = slot();
        // Overwrites the number or flag where it lies. A node of another kind, such as a null that
        // now becomes a number, is replaced whole.
        if (auto* p = n.get_ptr<T*>())
            *p = v;
        else
            n = v;
    }

    // Belongs to the caller and has to outlive this object.
    json& root_;
    std::vector<Level> stack_;
    std::string_view key_;
};

// Writes text straight away and keeps just enough state to place commas. For {"a":1,"b":[2,3]} the
// comma before "b" comes from key, the one before 3 from separate, and the values right after a
// colon get none.
class LineOut {
  public:
    explicit LineOut(std::string& out) : out_(out) {}
    void beginObject() { open('{'); }
    void beginArray() { open('['); }
    void end() {
        out_ += closers_.back();
        closers_.pop_back();
        // The container just closed counts as an item of the one around it, so whatever follows
        // there needs a comma.
        first_ = false;
    }
    void key(std::string_view k) {
        if (!first_) out_ += ',';
        writeString(k, out_);
        out_ += ':';
        // Tells separate that the comma, if one was due, is already written.
        afterKey_ = true;
    }
    void value(bool v) {
        separate();
        out_ += v ? "true" : "false";
    }
    void value(int v) {
        separate();
        writeInt(v, out_);
    }
    void value(std::int64_t v) {
        separate();
        writeInt(v, out_);
    }
    void value(std::uint64_t v) {
        separate();
        writeInt(v, out_);
    }
    void value(double v) {
        separate();
        writeDouble(v, out_);
    }
    void value(const std::string& v) {
        separate();
        writeString(v, out_);
    }
    void value(std::nullptr_t) {
        separate();
        out_ += "null";
    }
    void strings(const std::vector<std::string>& list) {
        beginArray();
        for (const auto& v : list) value(v);
        end();
    }

  private:
    void separate() {
        if (afterKey_)
            afterKey_ = false;
        else if (!first_)
            out_ += ',';
        first_ = false;
    }
    void open(char c) {
        separate();
        out_ += c;
        closers_.push_back(c == '{' ? '}' : ']');
        // Set after separate, which clears it: the new container has no items yet, so its first
        // one gets no comma.
        first_ = true;
    }

    std::string& out_;
    // Closing characters still owed, innermost last: after {"a":[ it holds }].
    std::string closers_;
    bool first_ = true;
    bool afterKey_ = false;
};

// Short name for the conversion every float goes through here, so that 0.3f is told as 0.3 and not
// as 0.30000001192092896.
double f(float v) {
    return floatForJson(v);
}

template <class Out, class T>
void field(Out& out, std::string_view key, const T& v) {
    out.key(key);
    out.value(v);
}

// Tells a short array under one key. Each value keeps its own type, so integer levels stay
// integers, and the fold over the comma runs from left to right, which fixes the order in the
// array.
template <class Out, class... T>
void numbers(Out& out, std::string_view key, T... values) {
    out.key(key);
    out.beginArray();
    (out.value(values), ...);
    out.end();
}

template <class Out>
void vec(Out& out, std::string_view key, Vec3 v) {
    numbers(out, key, f(v.x), f(v.y), f(v.z));
}

template <class Out>
void color(Out& out, std::string_view key, const Color& c) {
    numbers(out, key, f(c.r), f(c.g), f(c.b), f(c.a));
}

// Names a station by its UniqueID instead of nesting its values, which stand once under
// "stations"; null means there is none.
template <class Out>
void stationRef(Out& out, std::string_view key, const StationScript* s) {
    out.key(key);
    if (s)
        out.value(s->UniqueID);
    else
        out.value(nullptr);
}

// The behaviours the state reads, shown or hidden, in scene order, found in one walk.
struct Cast {
    std::vector<StarSystemScript*> systems;
    std::vector<StationScript*> stations;
    std::vector<CollectorShipScript*> collectors;
    const MothershipScript* mothership = nullptr;  // the first
    const CamScript* camera = nullptr;             // the last
    const PiratesScript* pirates = nullptr;        // the first
    GalaxyState state;                             // the scene's, or a new game's values
};

// Every T in scene order, hidden or shown, one per object (the first, as get<T> answers),
// leaving out objects on their way out.
template <class T>
std::vector<T*> everywhere(const Scene& scene) {
    std::vector<T*> all;
    scene.findEverywhere(all);
    std::vector<T*> out;
    out.reserve(all.size());
    const GameObject* last = nullptr;
    for (T* t : all) {
        const GameObject* o = t->gameObject();
        // Comparing with the last object alone is enough because the components of one object
        // follow each other in scene order.
        if (o == last || o->pendingDestroy()) continue;
        last = o;
        out.push_back(t);
    }
    return out;
}

Cast findCast(const Scene& scene) {
    Cast c;
    c.systems = everywhere<StarSystemScript>(scene);
    c.stations = everywhere<StationScript>(scene);
    c.collectors = everywhere<CollectorShipScript>(scene);
    // Of several motherships the first in scene order is told, and the same goes for the pirates,
    // while for cameras it is the last. A missing one stays null and is told as null.
    if (auto list = everywhere<MothershipScript>(scene); !list.empty()) c.mothership = list.front();
    if (auto list = everywhere<CamScript>(scene); !list.empty()) c.camera = list.back();
    if (auto list = everywhere<PiratesScript>(scene); !list.empty()) c.pirates = list.front();
    // A copy, so the galaxy block works without a scene context too: the defaults of GalaxyState
    // then stand.
    if (const GalaxyState* g = scene.findContext<GalaxyState>()) c.state = *g;
    // Systems go by Key, which gives "systemActive" an order that does not depend on how the scene
    // was built. Stations are left in scene order.
    std::sort(c.systems.begin(), c.systems.end(), [](auto* a, auto* b) { return a->Key < b->Key; });
    // Stable, so collectors with equal ship numbers keep their scene order and do not swap places
    // between two reports.
    std::stable_sort(c.collectors.begin(), c.collectors.end(),
                     [](auto* a, auto* b) { return a->shipNumber < b->shipNumber; });
    return c;
}

template <class Out>
void galaxy(Out& out, const Cast& cast) {
    out.key("galaxy");
    out.beginObject();
    field(out, "points", cast.state.points);
    field(out, "stationmultiplier", cast.state.stationmultiplier);
    field(out, "idlerate", cast.state.idlerate);
    field(out, "technologyLevel_Mines", cast.state.technologyLevel_Mines);
    field(out, "technologyLevel_Engines", cast.state.technologyLevel_Engines);
    field(out, "technologyLevel_Ships", cast.state.technologyLevel_Ships);
    field(out, "boost", f(cast.state.boost));
    field(out, "remainingBosstTime", f(cast.state.remainingBosstTime));
    field(out, "collectedIdlePoints", cast.state.collectedIdlePoints);
    field(out, "conqueredPlanets", cast.state.conqueredPlanets);
    out.key("systemActive");
    out.beginArray();
    // One flag per system, in the Key order set by findCast. It is the object's own activeSelf,
    // whereas fieldValue asks activeInHierarchy.
    for (auto* s : cast.systems) out.value(s->gameObject()->activeSelf());
    out.end();
    out.end();
}

template <class Out>
void stations(Out& out, const Cast& cast) {
    out.key("stations");
    out.beginArray();
    for (auto* s : cast.stations) {
        out.beginObject();
        field(out, "UniqueID", s->UniqueID);
        field(out, "UniqueName", s->UniqueName);
        field(out, "costmultiplier", s->costmultiplier);
        field(out, "HasStation", s->HasStation);
        field(out, "planetCargo", s->planetCargo);
        field(out, "stationCargo", s->stationCargo);
        // The numbered members of a station's three slots are told as arrays of three, slot 1
        // first.
        numbers(out, "mineLevel", s->mineLevel1, s->mineLevel2, s->mineLevel3);
        numbers(out, "transportLevel", s->transportLevel1, s->transportLevel2, s->transportLevel3);
        numbers(out, "transporterCargo", s->transporterCargo1, s->transporterCargo2,
                s->transporterCargo3);
        numbers(out, "transportCounter", f(s->transportCounter1), f(s->transportCounter2),
                f(s->transportCounter3));
        field(out, "miningCounter", f(s->miningCounter));
        field(out, "containsCamera", s->containsCamera);
        field(out, "timer_fire", f(s->timer_fire));
        field(out, "timer_party", f(s->timer_party));
        out.end();
    }
    out.end();
}

template <class Out>
void mothership(Out& out, const Cast& cast) {
    out.key("mothership");
    const MothershipScript* m = cast.mothership;
    // The key is out already, so a value has to follow: null keeps the line valid and the key in
    // its place for UpdateOut.
    if (!m) return out.value(nullptr);
    out.beginObject();
    vec(out, "position", m->gameObject()->position());
    vec(out, "target", m->target);
    field(out, "moving", m->moving);
    stationRef(out, "currentStation", m->currentStation);
    numbers(out, "transportLevel", m->transportLevel1, m->transportLevel2, m->transportLevel3);
    field(out, "gunsLevel", m->gunsLevel);
    out.end();
}

template <class Out>
void collectors(Out& out, const Cast& cast) {
    out.key("collectors");
    out.beginArray();
    // Follows the ship number order from findCast, so a ship's index stays put while the set of
    // ships does.
    for (auto* c : cast.collectors) {
        out.beginObject();
        field(out, "shipNumber", c->shipNumber);
        field(out, "cargo", c->cargo);
        field(out, "isInSpace", c->isInSpace);
        field(out, "goHome", c->goHome);
        stationRef(out, "targetStation", c->targetStation);
        out.key("visitedStations");
        out.strings(c->visitedStations);
        field(out, "timer", f(c->timer));
        vec(out, "position", c->gameObject()->position());
        out.end();
    }
    out.end();
}

template <class Out>
void camera(Out& out, const Cast& cast, const Scene& scene, const Platform& p) {
    out.key("camera");
    const CamScript* cam = cast.camera;
    if (!cam) return out.value(nullptr);
    out.beginObject();
    out.key("currentSystem");
    if (cam->currentSystem)
        out.value(cam->currentSystem->Key);
    else
        out.value(nullptr);
    stationRef(out, "currentStation", cam->currentStation);
    field(out, "counter", f(cam->counter));
    field(out, "asteroidTimer", f(cam->asteroidTimer));
    vec(out, "position", cam->gameObject()->position());
    // The planets' discs and the built stations' boxes on the screen, which the world's
    // tags keep off.
    out.key("models");
    out.beginArray();
    ScreenProjection projection;
    const GameObject* eye = view::mainCamera(scene);
    std::vector<ScreenBody> bodies;
    // Without a main camera or a usable projection `bodies` stays empty and "models" is told as an
    // empty array.
    if (eye && projection.take(scene, p))
        screenBodies(cast.stations, projection, eye->up(), p.screenWidth, p.screenHeight, bodies);
    for (const ScreenBody& b : bodies) {
        out.beginObject();
        // Needs the body's home object to carry a StationScript; the pointer is used without a
        // test.
        field(out, "station", b.home->get<StationScript>()->UniqueID);
        // The std::string matters: a bare character pointer would prefer LineOut's bool overload
        // over the one for strings and be written as true.
        field(out, "kind", std::string(b.disc ? "planet" : "station"));
        numbers(out, "rect", f(b.rect.x), f(b.rect.y), f(b.rect.w), f(b.rect.h));
        out.end();
    }
    // Closes "models"; the next end closes the camera object.
    out.end();
    out.end();
}

template <class Out>
void pirates(Out& out, const Cast& cast) {
    out.key("pirates");
    const PiratesScript* p = cast.pirates;
    if (!p) return out.value(nullptr);
    out.beginObject();
    field(out, "runningFight", p->runningFight);
    field(out, "red", p->red);
    field(out, "green", p->green);
    field(out, "chance", p->chance);
    field(out, "timer", f(p->timer));
    field(out, "attackCheckTimer", f(p->attackCheckTimer));
    out.end();
}

// Where a shown widget is on the screen and how its text is drawn.
template <class Out>
void layoutFacts(Out& out, const GameObject& o, const TextLabel* caption,
                 const ScreenLayout& layout) {
    const WidgetKind kind = kindOf(o);
    out.key("kind");
    out.value(kindName(kind));
    const Rect r = layout.rect(o);
    numbers(out, "rect", f(r.x), f(r.y), f(r.w), f(r.h));
    const bool tappable = kind == WidgetKind::Button || kind == WidgetKind::Toggle;
    // A text widget is measured by its own label, a button by the caption it was registered with.
    // Toggles and pictures get no text facts.
    const TextLabel* text = kind == WidgetKind::Text     ? o.get<TextLabel>()
                            : kind == WidgetKind::Button ? caption
                                                         : nullptr;
    // Empty or hidden text leaves out "fontPx" and "lines" altogether, so a reader must not count
    // on them.
    if (text && !text->text.empty() && text->gameObject()->activeInHierarchy()) {
        const TextFacts t = layout.text(*text);
        field(out, "fontPx", f(t.fontPx));
        field(out, "lines", t.lines);
    }
    if (tappable) field(out, "interactive", layout.reachable(o));
}

template <class Out>
void fieldValue(Out& out, const FieldEntry& e, const ScreenLayout& layout) {
    GameObject* o = e.object;
    // Entries may name only their label, picture or toggle; the object is then taken from the
    // first of these that is set. With none set the field is told as not shown.
    if (!o && e.label) o = e.label->gameObject();
    if (!o && e.image) o = e.image->gameObject();
    if (!o && e.toggle) o = e.toggle->gameObject();
    out.beginObject();
    const bool shown = o && o->activeInHierarchy();
    field(out, "shown", shown);
    if (e.label) {
        field(out, "text", e.label->text);
        color(out, "color", e.label->color);
    }
    // A picture's colour goes under "color" only when there is no label; beside a label it is
    // "imageColor". So "color" is told at most once, which TreeOut depends on.
    if (e.image && !e.label) color(out, "color", e.image->color);
    if (e.image && e.label) color(out, "imageColor", e.image->color);
    if (e.toggle) field(out, "isOn", e.toggle->isOn);
    // `o` is not null here, because `shown` is true only with an object. Plain objects without a
    // widget or drawn part get no layout facts.
    if (shown && (o->get<Widget>() || o->get<TextLabel>() || o->get<Image>() || o->get<Button>() ||
                  o->get<Toggle>()))
        layoutFacts(out, *o, e.label, layout);
    out.end();
}

template <class Out>
void fields(Out& out, const Scene* scene, const Platform& p) {
    out.key("fields");
    out.beginObject();
    if (scene) {
        // Made once and shared by all fields of this report.
        const ScreenLayout layout(*scene, p.screenWidth, p.screenHeight);
        const auto& list = scene->fields();
        if (scene->fieldKeysDistinct()) {
            for (const FieldEntry& e : list) {
                out.key(e.key);
                fieldValue(out, e, layout);
            }
        } else {
            // A key registered twice keeps its first place and shows its last entry.
            std::unordered_map<std::string_view, std::size_t> last;
            // Later entries overwrite earlier ones, leaving each key's last index. For keys A, B,
            // A the map holds A at 2 and B at 1; the loop below tells A from entry 2, then B, and
            // skips the third as A has been erased by then.
            for (std::size_t i = 0; i < list.size(); ++i) last[list[i].key] = i;
            for (std::size_t i = 0; i < list.size(); ++i) {
                auto it = last.find(list[i].key);
                if (it == last.end()) continue;  // placed already
                out.key(list[i].key);
                fieldValue(out, list[it->second], layout);
                last.erase(it);
            }
        }
    }
    out.end();
}

// Tells a stored preference by the type it has: integer, float or text. The cast to int picks the
// receivers' int overload, and floats are shortened like all others.
template <class Out>
void prefValue(Out& out, const PrefStore::Value& v) {
    if (auto* i = std::get_if<std::int32_t>(&v)) return out.value(static_cast<int>(*i));
    if (auto* x = std::get_if<float>(&v)) return out.value(floatForJson(*x));
    out.value(std::get<std::string>(v));
}

// Fixes the order of the whole report. UpdateOut matches keys by place, so a key that comes and
// goes makes everything after it in the same object be built anew; new keys cost least at the end.
template <class Out>
void emitState(Out& out, const Scene* scene, const Platform& p, const ServiceRecord& record) {
    out.beginObject();
    out.key("scene");
    if (scene)
        out.value(scene->name());
    else
        out.value(nullptr);
    out.key("time");
    out.beginObject();
    field(out, "frames", record.frames);
    field(out, "sinceSceneLoad", f(p.timeSinceLevelLoad));
    field(out, "now", p.now().toString());
    out.end();
    // These blocks stand between "time" and "fields", so changing to or from the game scene makes
    // UpdateOut rebuild the outer object from there on. The text has to equal kGameSceneName,
    // under which the scene is registered.
    if (scene && scene->name() == "GameScene") {
        const Cast cast = findCast(*scene);
        galaxy(out, cast);
        stations(out, cast);
        mothership(out, cast);
        collectors(out, cast);
        camera(out, cast, *scene, p);
        int asteroids = 0;
        for (auto* a : scene->findAll<AsteroidScript>())
            if (!a->gameObject()->pendingDestroy()) ++asteroids;
        field(out, "asteroids", asteroids);
        pirates(out, cast);
    }
    fields(out, scene, p);
    out.key("sounds");
    out.strings(record.sounds);

    out.key("services");
    out.beginObject();
    out.key("linksOpened");
    out.strings(record.linksOpened);
    out.key("notifications");
    out.beginArray();
    for (const auto& n : record.notifications) {
        out.beginObject();
        field(out, "id", n.id);
        field(out, "title", n.title);
        field(out, "text", n.text);
        field(out, "due", n.due.toStringSeconds());
        field(out, "repeat", n.repeat);
        out.end();
    }
    out.end();
    field(out, "videosShown", record.videosShown);
    field(out, "quit", record.quit);
    out.key("loadedScenes");
    out.strings(record.loadedScenes);
    field(out, "keepAwake", record.keepAwake);
    // Whether a game replaced by an import is kept for its undo.
    field(out, "importUndoKept", p.saveFiles != nullptr && !p.saveFiles->undoCopy().empty());
    out.end();

    // The preference store must be there, as it is used without a test, unlike the save files
    // above.
    const PrefStore& store = *p.prefs;
    out.key("prefs");
    out.beginObject();
    // These two are told even when never stored, with 0.3 and 0 as fallbacks, while "all" below
    // lists just what the store holds.
    field(out, "MUSIC_VOL", f(store.getFloat("MUSIC_VOL", 0.3f)));
    field(out, "sharedialog_block", store.getInt("sharedialog_block", 0));
    out.key("all");
    out.beginObject();
    // The store's keys are distinct and sorted already.
    for (const auto& [key, value] : store.values()) {
        out.key(key);
        prefValue(out, value);
    }
    out.end();
    out.end();
    out.end();
}

// Writes a finished tree, calling itself for nested values. Strings, integers and doubles go
// through the same helpers LineOut uses, which is what keeps the two outputs alike; a change to
// number or string format belongs in those helpers. It is a template because the sorted and the
// ordered JSON types have different object types.
template <class Json>
void write(const Json& j, std::string& out) {
    switch (j.type()) {
        case Json::value_t::object: {
            out += '{';
            bool first = true;
            for (const auto& [key, value] : *j.template get_ptr<const typename Json::object_t*>()) {
                if (!first) out += ',';
                first = false;
                writeString(key, out);
                out += ':';
                write(value, out);
            }
            out += '}';
            break;
        }
        case Json::value_t::array: {
            out += '[';
            bool first = true;
            for (const Json& value : *j.template get_ptr<const typename Json::array_t*>()) {
                if (!first) out += ',';
                first = false;
                write(value, out);
            }
            out += ']';
            break;
        }
        case Json::value_t::string:
            writeString(*j.template get_ptr<const typename Json::string_t*>(), out);
            break;
        case Json::value_t::boolean:
            out += j.template get<bool>() ? "true" : "false";
            break;
        case Json::value_t::null:
            out += "null";
            break;
        case Json::value_t::number_integer:
            writeInt(j.template get<std::int64_t>(), out);
            break;
        case Json::value_t::number_unsigned:
            writeInt(j.template get<std::uint64_t>(), out);
            break;
        case Json::value_t::number_float:
            writeDouble(j.template get<double>(), out);
            break;
        default:
            // What is left are the library's binary and discarded values, which it prints itself.
            out += j.dump();
    }
}

}  // namespace

// Gives the double whose shortest decimal form is that of the float, by printing the float and
// reading the text back. Widening 0.3f directly would give 0.30000001192092896; through the text
// "0.3" it becomes the double 0.3.
double floatForJson(float value) {
    // NaN and infinity pass through unchanged; writeDouble turns them into null.
    if (!std::isfinite(value)) return static_cast<double>(value);
    // Whole floats print as whole numbers: the double is the same value.
    if (std::fabs(value) < 16777216.0f && value == std::trunc(value))
        return static_cast<double>(value);
    // The same few values come again and again (colours, timers at rest): the last answer
    // for each of 256 slots is kept.
    struct Kept {
        std::uint32_t bits = 0;
        bool set = false;
        double answer = 0.0;
    };
    // One table per thread, so no lock is needed.
    thread_local std::array<Kept, 256> kept{};
    std::uint32_t bits = 0;  // std::bit_cast is missing from the web build's library
    std::memcpy(&bits, &value, sizeof bits);
    // Folds the four bytes into an index from 0 to 255. 0.1f has the bits 0x3DCCCCCD, and CD ^ CC
    // ^ CC ^ 3D is F0, slot 240.
    Kept& slot = kept[(bits ^ (bits >> 8) ^ (bits >> 16) ^ (bits >> 24)) & 0xffu];
    // All 32 bits are compared, so two floats sharing a slot never get each other's answer; the
    // later one just takes the slot over.
    if (slot.set && slot.bits == bits) return slot.answer;
    char buf[64];
    auto [p, ec] = floatchars::to_chars(buf, buf + sizeof buf, value);
    // If the text cannot be made, the plain widened value is returned and nothing is kept.
    if (ec != std::errc()) return static_cast<double>(value);
    double d = 0.0;
    floatchars::from_chars(buf, p, d);
    slot = {bits, true, d};
    return d;
}

// Keys come out sorted here, since nlohmann::json keeps its objects that way; the overload for
// ordered_json keeps the order in which they were added.
std::string dumpLine(const nlohmann::json& value) {
    std::string out;
    write(value, out);
    return out;
}

std::string dumpLine(const nlohmann::ordered_json& value) {
    std::string out;
    write(value, out);
    return out;
}

json gameState(const Scene* scene, const Platform& p, const ServiceRecord& record) {
    TreeOut out;
    emitState(out, scene, p, record);
    return out.take();
}

void updateGameState(json& state, const Scene* scene, const Platform& p,
                     const ServiceRecord& record) {
    // Any tree will do as a start, even a null one: the root is replaced if it is not an object,
    // and the result holds the same content as a new gameState.
    UpdateOut out(state);
    emitState(out, scene, p, record);
}

std::string gameStateLine(const Scene* scene, const Platform& p, const ServiceRecord& record) {
    std::string line;
    // Room for 32 KiB up front, so the line need not grow in many small steps; a longer one still
    // fits by growing.
    line.reserve(32 * 1024);
    LineOut out(line);
    emitState(out, scene, p, record);
    return line;
}

}  // namespace vantorum::state
