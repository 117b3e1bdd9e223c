#include "GameState.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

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

json stationRef(const StationScript* s) {
    return s ? json(s->UniqueID) : json(nullptr);
}

// Every behaviour of a kind, shown or hidden, in scene order.
template <class T>
std::vector<T*> everywhere(const Scene& scene) {
    std::vector<T*> out;
    for (auto* o : scene.allObjects())
        if (!o->pendingDestroy())
            for (auto& c : o->components())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

json galaxy(const Scene& scene) {
    json systems = json::array();
    std::vector<StarSystemScript*> list = everywhere<StarSystemScript>(scene);
    std::sort(list.begin(), list.end(), [](auto* a, auto* b) { return a->Key < b->Key; });
    for (auto* s : list) systems.push_back(s->gameObject()->activeSelf());
    return {{"points", GalaxyScript::points},
            {"stationmultiplier", GalaxyScript::stationmultiplier},
            {"idlerate", GalaxyScript::idlerate},
            {"technologyLevel_Mines", GalaxyScript::technologyLevel_Mines},
            {"technologyLevel_Engines", GalaxyScript::technologyLevel_Engines},
            {"technologyLevel_Ships", GalaxyScript::technologyLevel_Ships},
            {"boost", f(GalaxyScript::boost)},
            {"remainingBosstTime", f(GalaxyScript::remainingBosstTime)},
            {"collectedIdlePoints", GalaxyScript::collectedIdlePoints},
            {"conqueredPlanets", GalaxyScript::conqueredPlanets},
            {"systemActive", systems}};
}

json stations(const Scene& scene) {
    json out = json::array();
    for (auto* s : everywhere<StationScript>(scene)) {
        out.push_back(
            {{"UniqueID", s->UniqueID},
             {"UniqueName", s->UniqueName},
             {"costmultiplier", s->costmultiplier},
             {"HasStation", s->HasStation},
             {"planetCargo", s->planetCargo},
             {"stationCargo", s->stationCargo},
             {"mineLevel", {s->mineLevel1, s->mineLevel2, s->mineLevel3}},
             {"transportLevel", {s->transportLevel1, s->transportLevel2, s->transportLevel3}},
             {"transporterCargo",
              {s->transporterCargo1, s->transporterCargo2, s->transporterCargo3}},
             {"transportCounter",
              {f(s->transportCounter1), f(s->transportCounter2), f(s->transportCounter3)}},
             {"miningCounter", f(s->miningCounter)},
             {"containsCamera", s->containsCamera},
             {"timer_fire", f(s->timer_fire)},
             {"timer_party", f(s->timer_party)}});
    }
    return out;
}

json mothership(const Scene& scene) {
    auto list = everywhere<MothershipScript>(scene);
    if (list.empty()) return nullptr;
    const MothershipScript* m = list.front();
    return {{"position", vec(m->gameObject()->position())},
            {"target", vec(m->target)},
            {"moving", m->moving},
            {"currentStation", stationRef(m->currentStation)},
            {"transportLevel", {m->transportLevel1, m->transportLevel2, m->transportLevel3}},
            {"gunsLevel", m->gunsLevel}};
}

json collectors(const Scene& scene) {
    auto list = everywhere<CollectorShipScript>(scene);
    std::stable_sort(list.begin(), list.end(),
                     [](auto* a, auto* b) { return a->shipNumber < b->shipNumber; });
    json out = json::array();
    for (auto* c : list) {
        out.push_back({{"shipNumber", c->shipNumber},
                       {"cargo", c->cargo},
                       {"isInSpace", c->isInSpace},
                       {"goHome", c->goHome},
                       {"targetStation", stationRef(c->targetStation)},
                       {"visitedStations", c->visitedStations},
                       {"timer", f(c->timer)},
                       {"position", vec(c->gameObject()->position())}});
    }
    return out;
}

json camera(const Scene& scene) {
    const CamScript* cam = nullptr;
    for (auto* c : everywhere<CamScript>(scene)) cam = c;
    if (!cam) return nullptr;
    return {{"currentSystem", cam->currentSystem ? json(cam->currentSystem->Key) : json(nullptr)},
            {"currentStation", stationRef(cam->currentStation)},
            {"counter", f(cam->counter)},
            {"asteroidTimer", f(cam->asteroidTimer)},
            {"position", vec(cam->gameObject()->position())}};
}

json pirates(const Scene& scene) {
    auto list = everywhere<PiratesScript>(scene);
    if (list.empty()) return nullptr;
    const PiratesScript* p = list.front();
    return {{"runningFight", p->runningFight},
            {"red", p->red},
            {"green", p->green},
            {"chance", p->chance},
            {"timer", f(p->timer)},
            {"attackCheckTimer", f(p->attackCheckTimer)}};
}

json fields(const Scene& scene) {
    json out = json::object();
    for (const FieldEntry& e : scene.fields()) {
        GameObject* o = e.object;
        if (!o && e.label) o = e.label->gameObject();
        if (!o && e.image) o = e.image->gameObject();
        if (!o && e.toggle) o = e.toggle->gameObject();
        json v = {{"shown", o && o->activeInHierarchy()}};
        if (e.label) {
            v["text"] = e.label->text;
            v["color"] = color(e.label->color);
        }
        if (e.image && !e.label) v["color"] = color(e.image->color);
        if (e.image && e.label) v["imageColor"] = color(e.image->color);
        if (e.toggle) v["isOn"] = e.toggle->isOn;
        out[e.key] = v;
    }
    return out;
}

json prefValue(const PrefStore::Value& v) {
    if (auto* i = std::get_if<std::int32_t>(&v)) return *i;
    if (auto* x = std::get_if<float>(&v)) return floatForJson(*x);
    return std::get<std::string>(v);
}

template <class Json>
void write(const Json& j, std::string& out) {
    switch (j.type()) {
        case Json::value_t::object: {
            out += '{';
            bool first = true;
            for (const auto& [key, value] : j.items()) {
                if (!first) out += ',';
                first = false;
                out += Json(key).dump();
                out += ':';
                write(value, out);
            }
            out += '}';
            break;
        }
        case Json::value_t::array: {
            out += '[';
            for (std::size_t i = 0; i < j.size(); ++i) {
                if (i) out += ',';
                write(j[i], out);
            }
            out += ']';
            break;
        }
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
        default:
            out += j.dump();
    }
}

}  // namespace

double floatForJson(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    char buf[64];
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

json gameState(const Scene* scene, const Platform& p, const ServiceRecord& record) {
    json s = json::object();
    s["scene"] = scene ? json(scene->name()) : json(nullptr);
    s["time"] = {{"frames", record.frames},
                 {"sinceSceneLoad", f(p.timeSinceLevelLoad)},
                 {"now", p.now().toString()}};
    if (scene && scene->name() == "GameScene") {
        s["galaxy"] = galaxy(*scene);
        s["stations"] = stations(*scene);
        s["mothership"] = mothership(*scene);
        s["collectors"] = collectors(*scene);
        s["camera"] = camera(*scene);
        int asteroids = 0;
        for (auto* a : scene->findAll<AsteroidScript>())
            if (!a->gameObject()->pendingDestroy()) ++asteroids;
        s["asteroids"] = asteroids;
        s["pirates"] = pirates(*scene);
    }
    s["fields"] = scene ? fields(*scene) : json::object();
    s["sounds"] = record.sounds;

    json notes = json::array();
    for (const auto& n : record.notifications)
        notes.push_back({{"id", n.id},
                         {"title", n.title},
                         {"text", n.text},
                         {"due", n.due.toStringSeconds()},
                         {"repeat", n.repeat}});
    s["services"] = {{"linksOpened", record.linksOpened},   {"notifications", notes},
                     {"videosShown", record.videosShown},   {"quit", record.quit},
                     {"loadedScenes", record.loadedScenes}, {"keepAwake", record.keepAwake}};
    // Whether a game replaced by an import is kept for its undo.
    s["services"]["importUndoKept"] = p.saveFiles != nullptr && !p.saveFiles->undoCopy().empty();

    const PrefStore& store = *p.prefs;
    json all = json::object();
    for (const auto& [key, value] : store.values()) all[key] = prefValue(value);
    s["prefs"] = {{"MUSIC_VOL", f(store.getFloat("MUSIC_VOL", 0.3f))},
                  {"sharedialog_block", store.getInt("sharedialog_block", 0)},
                  {"all", all}};
    return s;
}

}  // namespace vantorum::sim
