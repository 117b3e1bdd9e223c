/*
 * Builds a JSON snapshot of the running game and writes JSON values as compact single-line text.
 * gameState collects the scene's main behaviours in one walk, passes them to one small builder per
 * section, then adds fields, sounds, services and prefs. Key order is the order of the add calls,
 * since the ordered JSON type keeps insertion order. Floats pass through floatForJson on their way
 * in, so that they print as short decimals. dumpLine is a separate step that turns a finished
 * value into text.
 */
#include "GameState.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <unordered_map>

#include "camera/CamScript.h"
#include "camera/StarSystemScript.h"
#include "core/GalaxyScript.h"
#include "events/PiratesScript.h"
#include "platform/Components.h"
#include "platform/PrefStore.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Widgets.h"
#include "world/AsteroidScript.h"
#include "world/CollectorShipScript.h"
#include "world/MothershipScript.h"
#include "world/StationScript.h"

namespace vantorum::sim {

using json = nlohmann::ordered_json;

namespace {

json f(float v) {
    return floatForJson(v);
}

json vec(Vec3 v) {
    return json::array({f(v.x), f(v.y), f(v.z)});
}

json color(const Color& c) {
    return json::array({f(c.r), f(c.g), f(c.b), f(c.a)});
}

// Stations are named by id instead of nested, so a reader looks the details up in the stations
// section; null means no station.
json stationRef(const StationScript* s) {
    return s ? json(s->UniqueID) : json(nullptr);
}

// An object built by appending. The ordered map searches its keys on every insert, which
// is quadratic over the prefs and fields; every caller here adds distinct keys.
class Object {
  public:
    // The size only reserves room. Adding more entries than announced still works, at the cost of
    // a reallocation.
    explicit Object(std::size_t size) { items().reserve(size); }
    template <class V>
    Object& add(const char* key, V&& value) {
        // Appending skips the duplicate check, so adding the same key twice would put it into the
        // output twice.
        items().emplace_back(key, json(std::forward<V>(value)));
        return *this;
    }
    Object& add(std::string key, json value) {
        items().emplace_back(std::move(key), std::move(value));
        return *this;
    }
    json& back() { return items().back().second; }
    // Moves the finished value out, so a builder is done after this call.
    json take() { return std::move(j_); }

  private:
    // The pointer is never null because j_ starts as an object and nothing here changes its type
    // until take.
    json::object_t& items() { return *j_.get_ptr<json::object_t*>(); }
    json j_ = json::object();
};

template <class... T>
json array(T... values) {
    json out = json::array();
    out.get_ptr<json::array_t*>()->reserve(sizeof...(T));
    (out.push_back(json(values)), ...);
    return out;
}

// The behaviours the state reads, shown or hidden, in scene order, found in one walk.
struct Cast {
    std::vector<StarSystemScript*> systems;
    std::vector<StationScript*> stations;
    std::vector<CollectorShipScript*> collectors;
    const MothershipScript* mothership = nullptr;  // the first
    const CamScript* camera = nullptr;             // the last
    const PiratesScript* pirates = nullptr;        // the first
};

// Objects already marked for destruction are left out, so the snapshot doesn't show things that
// are about to vanish. Each component is looked up independently, so one object can fill several
// roles. The pointers belong to the scene and are good only while its objects live.
Cast findCast(const Scene& scene) {
    Cast c;
    c.stations.reserve(24);
    for (auto* o : scene.allObjects()) {
        if (o->pendingDestroy()) continue;
        if (auto* s = o->get<StarSystemScript>()) c.systems.push_back(s);
        if (auto* s = o->get<StationScript>()) c.stations.push_back(s);
        if (auto* s = o->get<CollectorShipScript>()) c.collectors.push_back(s);
        if (auto* m = o->get<MothershipScript>(); m && !c.mothership) c.mothership = m;
        if (auto* cam = o->get<CamScript>()) c.camera = cam;
        if (auto* p = o->get<PiratesScript>(); p && !c.pirates) c.pirates = p;
    }
    return c;
}

// Takes the cast as non-const because it sorts the system list in place. Most values here are
// statics of GalaxyScript and need no object in the scene.
json galaxy(Cast& cast) {
    json systems = json::array();
    std::vector<StarSystemScript*>& list = cast.systems;
    // systemActive carries no keys of its own, so a reader relies on this ascending Key order to
    // tell which flag belongs to which system.
    std::sort(list.begin(), list.end(), [](auto* a, auto* b) { return a->Key < b->Key; });
    for (auto* s : list) systems.push_back(s->gameObject()->activeSelf());
    return Object(11)
        .add("points", GalaxyScript::points)
        .add("stationmultiplier", GalaxyScript::stationmultiplier)
        .add("idlerate", GalaxyScript::idlerate)
        .add("technologyLevel_Mines", GalaxyScript::technologyLevel_Mines)
        .add("technologyLevel_Engines", GalaxyScript::technologyLevel_Engines)
        .add("technologyLevel_Ships", GalaxyScript::technologyLevel_Ships)
        .add("boost", f(GalaxyScript::boost))
        .add("remainingBosstTime", f(GalaxyScript::remainingBosstTime))
        .add("collectedIdlePoints", GalaxyScript::collectedIdlePoints)
        .add("conqueredPlanets", GalaxyScript::conqueredPlanets)
        .add("systemActive", std::move(systems))
        .take();
}

// Stations stay in scene order, which is not sorted by id, so match them by UniqueID and not by
// position. The numbered members become three-element arrays, with member 1 at index 0.
json stations(const Cast& cast) {
    json out = json::array();
    out.get_ptr<json::array_t*>()->reserve(cast.stations.size());
    for (auto* s : cast.stations) {
        out.push_back(
            Object(14)
                .add("UniqueID", s->UniqueID)
                .add("UniqueName", s->UniqueName)
                .add("costmultiplier", s->costmultiplier)
                .add("HasStation", s->HasStation)
                .add("planetCargo", s->planetCargo)
                .add("stationCargo", s->stationCargo)
                .add("mineLevel", array(s->mineLevel1, s->mineLevel2, s->mineLevel3))
                .add("transportLevel",
                     array(s->transportLevel1, s->transportLevel2, s->transportLevel3))
                .add("transporterCargo",
                     array(s->transporterCargo1, s->transporterCargo2, s->transporterCargo3))
                .add("transportCounter", array(f(s->transportCounter1), f(s->transportCounter2),
                                               f(s->transportCounter3)))
                .add("miningCounter", f(s->miningCounter))
                .add("containsCamera", s->containsCamera)
                .add("timer_fire", f(s->timer_fire))
                .add("timer_party", f(s->timer_party))
                .take());
    }
    return out;
}

// With no mothership in the scene the section is null, not an object of default values that could
// pass for real ones.
json mothership(const Cast& cast) {
    const MothershipScript* m = cast.mothership;
    if (!m) return nullptr;
    return Object(6)
        .add("position", vec(m->gameObject()->position()))
        .add("target", vec(m->target))
        .add("moving", m->moving)
        .add("currentStation", stationRef(m->currentStation))
        .add("transportLevel", array(m->transportLevel1, m->transportLevel2, m->transportLevel3))
        .add("gunsLevel", m->gunsLevel)
        .take();
}

json collectors(Cast& cast) {
    std::vector<CollectorShipScript*>& list = cast.collectors;
    // The stable sort keeps ships that share a shipNumber in scene order, so the output does not
    // shuffle between snapshots of an unchanged scene.
    std::stable_sort(list.begin(), list.end(),
                     [](auto* a, auto* b) { return a->shipNumber < b->shipNumber; });
    json out = json::array();
    for (auto* c : list) {
        out.push_back(Object(8)
                          .add("shipNumber", c->shipNumber)
                          .add("cargo", c->cargo)
                          .add("isInSpace", c->isInSpace)
                          .add("goHome", c->goHome)
                          .add("targetStation", stationRef(c->targetStation))
                          .add("visitedStations", c->visitedStations)
                          .add("timer", f(c->timer))
                          .add("position", vec(c->gameObject()->position()))
                          .take());
    }
    return out;
}

json camera(const Cast& cast) {
    const CamScript* cam = cast.camera;
    if (!cam) return nullptr;
    return Object(5)
        .add("currentSystem", cam->currentSystem ? json(cam->currentSystem->Key) : json(nullptr))
        .add("currentStation", stationRef(cam->currentStation))
        .add("counter", f(cam->counter))
        .add("asteroidTimer", f(cam->asteroidTimer))
        .add("position", vec(cam->gameObject()->position()))
        .take();
}

json pirates(const Cast& cast) {
    const PiratesScript* p = cast.pirates;
    if (!p) return nullptr;
    return Object(6)
        .add("runningFight", p->runningFight)
        .add("red", p->red)
        .add("green", p->green)
        .add("chance", p->chance)
        .add("timer", f(p->timer))
        .add("attackCheckTimer", f(p->attackCheckTimer))
        .take();
}

json fields(const Scene& scene) {
    // A key registered twice keeps its first place and its last value.
    std::unordered_map<std::string_view, std::size_t> at;
    at.reserve(scene.fields().size());
    json out = json::object();
    json::object_t& items = *out.get_ptr<json::object_t*>();
    items.reserve(scene.fields().size());
    for (const FieldEntry& e : scene.fields()) {
        GameObject* o = e.object;
        // The owner is the entry's explicit object, or else that of its label, image or toggle, in
        // that order. An entry with none of them is reported as not shown.
        if (!o && e.label) o = e.label->gameObject();
        if (!o && e.image) o = e.image->gameObject();
        if (!o && e.toggle) o = e.toggle->gameObject();
        Object v(4);
        v.add("shown", o && o->activeInHierarchy());
        if (e.label) {
            v.add("text", e.label->text);
            v.add("color", color(e.label->color));
        }
        // A label claims the name color. The image's tint uses that name only when there is no
        // label, and becomes imageColor when both exist.
        if (e.image && !e.label) v.add("color", color(e.image->color));
        if (e.image && e.label) v.add("imageColor", color(e.image->color));
        if (e.toggle) v.add("isOn", e.toggle->isOn);
        // items.size() is the place the new entry will take. For keys A, B, A the third call finds
        // A at 0 and overwrites that value, leaving the order A, B.
        auto [it, fresh] = at.try_emplace(e.key, items.size());
        if (fresh)
            items.emplace_back(e.key, v.take());
        else
            (items.begin() + static_cast<std::ptrdiff_t>(it->second))->second = v.take();
    }
    return out;
}

// Tries int, then float; anything else must be a string, since std::get throws on another type.
json prefValue(const PrefStore::Value& v) {
    if (auto* i = std::get_if<std::int32_t>(&v)) return *i;
    if (auto* x = std::get_if<float>(&v)) return floatForJson(*x);
    return std::get<std::string>(v);
}

template <class Int>
void writeInt(Int v, std::string& out) {
    // A 64-bit integer needs at most 20 characters with its sign, so the conversion always fits
    // and ec needs no check.
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, end);
}

// As the JSON writer quotes a string; text that needs no escaping is copied as it is.
template <class Json>
void writeString(const std::string& s, std::string& out) {
    bool plain = true;
    // Control characters, quotes and backslashes need escaping. Bytes from 0x80 up also go to the
    // library, whose dump checks that they are valid UTF-8 and throws if not.
    for (unsigned char c : s)
        if (c < 0x20 || c >= 0x80 || c == '"' || c == '\\') {
            plain = false;
            break;
        }
    if (!plain) {
        out += Json(s).dump();
        return;
    }
    out += '"';
    out += s;
    out += '"';
}

// Appends a value to out, calling itself for each member or element, with no spaces or line
// breaks. It is a template so that sorted and insertion-ordered JSON share one writer; each keeps
// the key order of its own container.
template <class Json>
void write(const Json& j, std::string& out) {
    switch (j.type()) {
        case Json::value_t::object: {
            out += '{';
            bool first = true;
            for (const auto& [key, value] : *j.template get_ptr<const typename Json::object_t*>()) {
                if (!first) out += ',';
                first = false;
                writeString<Json>(key, out);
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
            writeString<Json>(*j.template get_ptr<const typename Json::string_t*>(), out);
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
        // JSON has no infinity or NaN, so both become null. Other values take their shortest exact
        // form, in which a whole number has no fraction: 3.0 is written as 3, so readers must not
        // tell floats from integers by the text.
        case Json::value_t::number_float: {
            double d = j.template get<double>();
            if (!std::isfinite(d)) {
                out += "null";
                break;
            }
            char buf[64];
            auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
            out.append(buf, ec == std::errc() ? end : buf);
            break;
        }
        // Kinds with no case of their own, such as binary, are left to the library.
        default:
            out += j.dump();
    }
}

}  // namespace

// Widening 0.1f directly would print as 0.10000000149011612. Going through the shortest float
// text, "0.1", and reading that as a double gives a value that prints as 0.1 again. Infinity and
// NaN are passed on unchanged, and write turns them into null.
double floatForJson(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    char buf[64];
    // std::to_chars adds no terminator, but strtod needs one, hence the zero byte written at p
    // before parsing.
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc()) return static_cast<double>(value);
    *p = '\0';
    return std::strtod(buf, nullptr);
}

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

// The scene may be null, which gives a null name and empty fields, but p.prefs is dereferenced
// unchecked and must be set.
json gameState(const Scene* scene, const Platform& p, const ServiceRecord& record) {
    Object s(12);
    s.add("scene", scene ? json(scene->name()) : json(nullptr));
    s.add("time", Object(3)
                      .add("frames", record.frames)
                      .add("sinceSceneLoad", f(p.timeSinceLevelLoad))
                      .add("now", p.now().toString())
                      .take());
    // In other scenes these sections are absent, not null, so a reader has to test for the key
    // before using it.
    if (scene && scene->name() == "GameScene") {
        // One cast serves all the sections below, which spares a scene walk for each.
        Cast cast = findCast(*scene);
        s.add("galaxy", galaxy(cast));
        s.add("stations", stations(cast));
        s.add("mothership", mothership(cast));
        s.add("collectors", collectors(cast));
        s.add("camera", camera(cast));
        // Asteroids are counted by a search of their own, with the same rule as findCast: those
        // waiting to be destroyed do not count.
        int asteroids = 0;
        for (auto* a : scene->findAll<AsteroidScript>())
            if (!a->gameObject()->pendingDestroy()) ++asteroids;
        s.add("asteroids", asteroids);
        s.add("pirates", pirates(cast));
    }
    s.add("fields", scene ? fields(*scene) : json::object());
    s.add("sounds", record.sounds);

    json notes = json::array();
    for (const auto& n : record.notifications)
        notes.push_back(Object(5)
                            .add("id", n.id)
                            .add("title", n.title)
                            .add("text", n.text)
                            .add("due", n.due.toStringSeconds())
                            .add("repeat", n.repeat)
                            .take());
    s.add("services", Object(6)
                          .add("linksOpened", record.linksOpened)
                          .add("notifications", std::move(notes))
                          .add("videosShown", record.videosShown)
                          .add("quit", record.quit)
                          .add("loadedScenes", record.loadedScenes)
                          .add("keepAwake", record.keepAwake)
                          .take());

    const PrefStore& store = *p.prefs;
    // The store's keys are distinct and sorted already.
    Object all(store.values().size());
    for (const auto& [key, value] : store.values()) all.add(key, prefValue(value));
    // The two named prefs appear even when never stored, with the defaults given here, while all
    // lists only what the store really holds.
    s.add("prefs", Object(3)
                       .add("MUSIC_VOL", f(store.getFloat("MUSIC_VOL", 0.3f)))
                       .add("sharedialog_block", store.getInt("sharedialog_block", 0))
                       .add("all", all.take())
                       .take());
    return s.take();
}

}  // namespace vantorum::sim
