#pragma once
// The scene: owns every object, keeps them in scene order (depth first, in creation order
// of siblings), finds them by tag, builds copies of templates and removes objects at the
// end of the frame.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/ContextSlots.h"
#include "platform/GameObject.h"

namespace vantorum {

struct Platform;
class Scene;
class TextLabel;
class Image;
class Toggle;

/// A template object. Instantiating runs `build`, which creates the copy's object tree
/// below the given root (already placed at the requested position and rotation).
struct Prefab {
    std::string name;
    std::function<void(Scene&, GameObject& root)> build;
};

/// A named field of a display or dialog behaviour, registered by the scene builder so that
/// tools can show it ("GuiScript.label_points") without reflection in the game code.
struct FieldEntry {
    std::string key;
    GameObject* object = nullptr;
    TextLabel* label = nullptr;  // for labels, and objects whose caption is a label
    Image* image = nullptr;
    Toggle* toggle = nullptr;
};

class Scene {
  public:
    Scene(std::string name, Platform& platform);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return name_; }
    Platform& platform() const { return *platform_; }

    /// Creates an active object below `parent` (a root when null).
    GameObject* create(std::string name, GameObject* parent = nullptr, std::string tag = {});
    /// Builds a copy of `prefab` at `position` with `rotation` and runs its creation steps.
    GameObject* instantiate(const Prefab& prefab, Vec3 position, Quat rotation = kIdentity);
    /// Removes the object and its descendants at the end of the frame.
    void destroy(GameObject* object);

    /// Components of type T on every object, shown or hidden (those on their way out
    /// included), in scene order, into `out`; kept up to date like findAll.
    template <class T>
    void findEverywhere(std::vector<T*>& out) const {
        const Found& found = components<T>(everywhereCache_, true);
        out.clear();
        out.reserve(found.items.size());
        for (void* p : found.items) out.push_back(static_cast<T*>(p));
    }

    /// First object active in the hierarchy with this tag, in scene order, or null.
    GameObject* findWithTag(std::string_view tag) const;
    /// The first of those for which `pred` holds, or null; `pred` must not change the scene.
    template <class Pred>
    GameObject* findWithTag(std::string_view tag, Pred&& pred) const {
        for (void* p : taggedObjects(tag).items)
            if (pred(static_cast<GameObject*>(p))) return static_cast<GameObject*>(p);
        return nullptr;
    }
    /// Every object active in the hierarchy with this tag, in scene order.
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    /// Every object in scene order (depth first), active or not.
    std::vector<GameObject*> allObjects() const;
    const std::vector<GameObject*>& roots() const { return roots_; }

    /// Components of type T on every object active in the hierarchy, in scene order.
    /// The answer is kept up to date as objects come and go (see "What the scene
    /// remembers" in docs/architecture.md), since the runtime asks several times a frame.
    template <class T>
    std::vector<T*> findAll() const {
        std::vector<T*> out;
        findAll(out);
        return out;
    }
    /// The same answer into `out` (cleared first), whose room is reused: callers that ask
    /// every frame keep one vector and allocate nothing.
    template <class T>
    void findAll(std::vector<T*>& out) const {
        const Found& found = components<T>(componentCache_, false);
        out.clear();
        out.reserve(found.items.size());
        for (void* p : found.items) out.push_back(static_cast<T*>(p));
    }

    /// Changes whenever an object is created, removed, shown, hidden, re-parented or
    /// re-tagged, or gets a component: whatever the finders above depend on.
    std::uint64_t structureVersion() const { return structureVersion_; }
    /// Counts the objects created and the removals asked for so far (benchmarks tell the
    /// frames in which objects come and go from the settled ones).
    std::uint64_t comingsAndGoings() const { return comings_; }
    /// Whether some enabled behaviour on a shown object still waits for its creation steps.
    bool hasPendingCreation() const;

    // Field registry (see FieldEntry).
    void registerField(FieldEntry entry) {
        fields_.push_back(std::move(entry));
        fieldKeysChecked_ = false;
    }
    const std::vector<FieldEntry>& fields() const { return fields_; }
    /// Whether no key is registered twice (found once per registration, then kept).
    bool fieldKeysDistinct() const;
    const FieldEntry* field(std::string_view key) const;

    /// The scene's one object of type T: state the game shares across its behaviours
    /// (they reach it through scene()). Made with T's default constructor on the first ask,
    /// owned by the scene and destroyed after every object, so destructors may still use
    /// it. The platform knows nothing of T; a new scene starts with none.
    template <class T>
    T& context() {
        return contexts_.get<T>();
    }
    /// The same when it was made already, else null; never makes one.
    template <class T>
    T* findContext() const {
        return contexts_.find<T>();
    }
    /// The one object of type T of the run: kept by the Runtime that built this scene
    /// across its scene loads, fresh for a new Runtime (a new start of the application). A
    /// scene built without a Runtime is a run of its own.
    template <class T>
    T& runContext() {
        return (run_ != nullptr ? *run_ : contexts_).get<T>();
    }

    // Called by the Runtime.
    /// The run's objects (see runContext), kept by the Runtime beyond this scene.
    void setRun(ContextSlots* run) { run_ = run; }
    /// Creation of a freshly built scene: every awake(), then every start(), scene order.
    void runCreation();
    /// Creation steps for behaviours below `root` that have not run them yet.
    void runPendingCreation(GameObject* root);
    /// Frees the objects asked to be removed during the frame.
    void flushDestroyed();
    bool created() const { return created_; }

  private:
    friend class GameObject;
    void appendInOrder(GameObject* o, std::vector<GameObject*>& out) const;
    void detach(GameObject* o);
    void structureChanged() { ++structureVersion_; }
    // An object was re-parented: every finder answer and every kept activeInHierarchy()
    // must be found again.
    void layoutChanged() {
        ++structureVersion_;
        ++layoutVersion_;
    }
    // `root` (whose parent is shown) was shown or hidden: its subtree's kept
    // activeInHierarchy() and the finders that hold or could hold something of it go stale.
    void shownChanged(GameObject* root);
    void tagChanged();
    void componentAdded(GameObject* o, Component* c);
    bool lastInOrder(const GameObject* o) const;

    // A finder's answer: the components (or, for tags, the objects) in scene order with the
    // object each sits on, valid while `version` is the layout version and nothing made it
    // stale. Creations at the end of the scene order and removals update it in place; a
    // show or hide makes stale only the finders with something in the subtree.
    struct Found {
        std::uint64_t version = ~std::uint64_t{0};
        bool stale = true;
        void* (*cast)(Component*) = nullptr;  // the type's test, for component finders
        std::vector<void*> items;
        std::vector<GameObject*> owners;
        bool current(std::uint64_t layout) const { return version == layout && !stale; }
        void dropDoomed();
    };
    const Found& taggedObjects(std::string_view tag) const;
    using FoundByType = std::unordered_map<const void*, Found>;  // by GameObject::TypeKey
    void findComponents(Found& found, bool hiddenToo) const;
    template <class T>
    const Found& components(FoundByType& cache, bool hiddenToo) const {
        Found& found = cache[&GameObject::TypeKey<T>::id];
        if (!found.cast) found.cast = [](Component* c) -> void* { return c->template as<T>(); };
        if (!found.current(layoutVersion_)) findComponents(found, hiddenToo);
        return found;
    }
    // Tags are looked up by string_view without building a string.
    struct TagHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };

    std::string name_;
    Platform* platform_;
    // Before the objects, so that it goes after them (the destructor clears those first).
    ContextSlots contexts_;
    ContextSlots* run_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> storage_;
    std::vector<GameObject*> roots_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<FieldEntry> fields_;
    mutable bool fieldKeysChecked_ = false;
    mutable bool fieldKeysDistinct_ = true;
    bool created_ = false;
    std::uint64_t structureVersion_ = 0;
    std::uint64_t layoutVersion_ = 0;  // counts re-parenting
    std::uint64_t comings_ = 0;
    mutable FoundByType componentCache_;   // findAll: shown objects
    mutable FoundByType everywhereCache_;  // findEverywhere: every object
    mutable std::unordered_map<std::string, Found, TagHash, std::equal_to<>> tagCache_;
    // The tag asked last (most often the camera's, several times a frame), without hashing.
    mutable std::pair<const std::string, Found>* lastTag_ = nullptr;
    // A subtree's objects for destroy() and a show or hide, its room kept between calls.
    std::vector<GameObject*> scratch_;
};

}  // namespace vantorum
