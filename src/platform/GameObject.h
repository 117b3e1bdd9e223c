#pragma once
// A scene object: name, tag, active flag, place in the hierarchy, transform and components.
//
// The scene owns every object and every component. Game code keeps plain pointers to
// them; an object removed with Scene::destroy lives on until the end of the frame.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace vantorum {

class Scene;

class GameObject {
  public:
    GameObject(Scene& scene, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    Scene& scene() const { return *scene_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);

    /// The object's own flag.
    bool activeSelf() const { return active_; }
    /// True when this object and every ancestor are active. Inactive objects receive no
    /// callbacks, are not drawn, do not take taps and do not report triggers.
    bool activeInHierarchy() const {
        return activeSeen_ == *layoutVersion_ ? activeCached_ : findActiveInHierarchy();
    }
    /// Showing an object for the first time runs the creation steps of its behaviours
    /// (see Behaviour) at once.
    void setActive(bool active);

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    /// The direct child with this name, or null.
    GameObject* findChild(std::string_view name) const;
    /// Re-parents keeping the local transform. Null makes it a root.
    void setParent(GameObject* parent);

    // Transform. Local values are relative to the parent; world values are absolute.
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        moved();
    }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q) {
        localRotation_ = q;
        moved();
    }
    /// Uniform scale, used for drawing and for the size of volumes and tap areas.
    float localScale() const { return localScale_; }
    void setLocalScale(float s) {
        localScale_ = s;
        moved();
    }

    Vec3 position() const;
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(Quat world);
    float worldScale() const;
    /// World point of a local point of this object.
    Vec3 transformPoint(Vec3 local) const;

    Vec3 forward() const { return forwardOf(rotation()); }
    Vec3 up() const { return upOf(rotation()); }
    Vec3 right() const { return rightOf(rotation()); }
    /// Turns the object so that its forward axis points at `point`.
    void lookAt(Vec3 point, Vec3 up = kWorldUp);
    /// Turns position and orientation together about the line through `point` along `axis`.
    void rotateAround(Vec3 point, Vec3 axis, float degrees);

    /// Adds a component of type T built from args; the object owns it. A behaviour added
    /// to a scene that already runs gets its creation steps from instantiate(), from
    /// setActive(true), or else at the start of the next frame.
    template <class T, class... Args>
    T* add(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    /// First component of type T on this object, or null. Answers are remembered per
    /// type until a component is added: game code asks every frame, and a dynamic_cast
    /// costs a string compare per base class tried.
    template <class T>
    T* get() const {
        const void* key = &TypeKey<T>::id;
        for (const auto& [k, found] : lookups_)
            if (k == key) return static_cast<T*>(found);
        T* t = nullptr;
        for (auto& c : components_)
            if ((t = c->template as<T>())) break;
        lookups_.emplace_back(key, t);
        return t;
    }
    /// Components of type T on this object and its descendants that are active in the
    /// hierarchy (this object included when active), in scene order.
    template <class T>
    std::vector<T*> getInChildren() const {
        std::vector<T*> out;
        collect<T>(out);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    bool pendingDestroy() const { return pendingDestroy_; }

  private:
    friend class Scene;
    // One address per component type, compared instead of type names (here and in the
    // scene's finders).
    template <class T>
    struct TypeKey {
        static constexpr char id = 0;
    };
    // World placement, composed root first in one walk up the parents.
    struct Pose {
        Vec3 position;
        Quat rotation;
    };
    // Kept until this object or one of its ancestors moves or is re-parented. A kept pose
    // implies kept poses of all ancestors (they are composed first), so dropping stops at
    // a descendant whose pose is already dropped.
    const Pose& worldPose() const;
    void moved() { dropPose(); }
    void dropPose();
    void attach(std::unique_ptr<Component> c);
    template <class T>
    void collect(std::vector<T*>& out) const {
        if (!activeInHierarchy()) return;
        for (auto& c : components_)
            if (auto* t = c->template as<T>()) out.push_back(t);
        for (auto* ch : children_) ch->collect<T>(out);
    }

    Scene* scene_;
    std::string name_;
    std::string tag_;
    bool active_ = true;
    bool pendingDestroy_ = false;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    float localScale_ = 1.0f;
    std::vector<std::unique_ptr<Component>> components_;
    // get<T>() answers (type key, component or null), cleared when a component is added.
    mutable std::vector<std::pair<const void*, void*>> lookups_;
    mutable Pose pose_{};
    mutable bool poseKept_ = false;
    bool findActiveInHierarchy() const;
    // activeInHierarchy() as of the scene's layout version (re-parenting; a show or hide
    // forgets the answers of its subtree), read here without a call into the scene.
    const std::uint64_t* layoutVersion_;
    mutable std::uint64_t activeSeen_ = ~std::uint64_t{0};
    mutable bool activeCached_ = false;
    // rotateAround's last turn: most objects turn by the same angle about the same axis
    // every frame, and the quaternion costs a square root, a sine and a cosine.
    bool turnKept_ = false;
    float turnDegrees_ = 0.0f;
    Vec3 turnAxis_{0.0f};
    Quat turn_{1.0f, 0.0f, 0.0f, 0.0f};
    // lookAt's last inputs and answer: a billboard whose camera, place and parent stay put
    // would be given the same rotation again.
    bool lookKept_ = false;
    Vec3 lookPoint_{0.0f}, lookUp_{0.0f}, lookFrom_{0.0f};
    Quat lookParent_{1.0f, 0.0f, 0.0f, 0.0f}, lookResult_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace vantorum
