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

    /// First object active in the hierarchy with this tag, in scene order, or null.
    GameObject* findWithTag(std::string_view tag) const;
    /// Every object active in the hierarchy with this tag, in scene order.
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    /// Every object in scene order (depth first), active or not.
    std::vector<GameObject*> allObjects() const;
    const std::vector<GameObject*>& roots() const { return roots_; }

    /// Components of type T on every object active in the hierarchy, in scene order.
    /// The answer is kept until the scene's structure changes (see structureVersion()),
    /// since the runtime asks several times a frame.
    template <class T>
    std::vector<T*> findAll() const {
        Found& found = componentCache_[&GameObject::TypeKey<T>::id];
        if (found.version != structureVersion_) {
            found.items.clear();
            for (auto* r : roots_)
                for (T* t : r->getInChildren<T>()) found.items.push_back(t);
            found.version = structureVersion_;
        }
        std::vector<T*> out;
        out.reserve(found.items.size());
        for (void* p : found.items) out.push_back(static_cast<T*>(p));
        return out;
    }

    /// Changes whenever an object is created, removed, shown, hidden, re-parented or
    /// re-tagged, or gets a component: whatever the finders above depend on.
    std::uint64_t structureVersion() const { return structureVersion_; }
    /// Whether some enabled behaviour on a shown object still waits for its creation steps.
    bool hasPendingCreation() const;

    // Field registry (see FieldEntry).
    void registerField(FieldEntry entry) { fields_.push_back(std::move(entry)); }
    const std::vector<FieldEntry>& fields() const { return fields_; }
    const FieldEntry* field(std::string_view key) const;

    // Called by the Runtime.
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

    // A finder's answer and the structure version it was found at.
    struct Found {
        std::uint64_t version = ~std::uint64_t{0};
        std::vector<void*> items;
    };
    const Found& taggedObjects(std::string_view tag) const;

    std::string name_;
    Platform* platform_;
    std::vector<std::unique_ptr<GameObject>> storage_;
    std::vector<GameObject*> roots_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<FieldEntry> fields_;
    bool created_ = false;
    std::uint64_t structureVersion_ = 0;
    mutable std::unordered_map<const void*, Found> componentCache_;  // by GameObject::TypeKey
    mutable std::unordered_map<std::string, Found> tagCache_;
};

}  // namespace vantorum
