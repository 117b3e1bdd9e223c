/*
 * Keeps an object's place in the tree and derives its world transform from local values when
 * asked. Setters write local values and drop the kept poses of the object and its descendants; the
 * next reader composes them again through the parents. Changes of tag, active flag, parent and
 * components are passed on to the scene, whose layout version marks kept visibility answers as
 * stale.
 */
#include "platform/GameObject.h"

#include <algorithm>
#include <cstring>

#include "platform/Log.h"
#include "platform/Scene.h"

namespace vantorum {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), layoutVersion_(&scene.layoutVersion_) {}

GameObject::~GameObject() = default;

// The slow path of activeInHierarchy(): climbs until an inactive object or the root, then stores
// the answer with the layout version it holds for.
bool GameObject::findActiveInHierarchy() const {
    bool shown = true;
    for (const GameObject* o = this; o && shown; o = o->parent_) shown = o->active_;
    activeCached_ = shown;
    activeSeen_ = scene_->layoutVersion_;
    return shown;
}

void GameObject::setTag(std::string tag) {
    if (tag == tag_) return;
    tag_ = std::move(tag);
    scene_->tagChanged();
}

void GameObject::setActive(bool active) {
    if (active == active_) return;
    // Set before the scene is told, because activeInHierarchy() further down reads it.
    active_ = active;
    // Below a hidden parent nothing is shown before or after.
    if (!parent_ || parent_->activeInHierarchy())
        scene_->shownChanged(this);
    else
        scene_->structureChanged();
    // Under a hidden parent the object is still not shown, so its creation steps wait.
    if (active && scene_->created() && activeInHierarchy()) scene_->runPendingCreation(this);
}

GameObject* GameObject::findChild(std::string_view name) const {
    for (auto* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

void GameObject::setParent(GameObject* parent) {
    if (parent == parent_) return;
    // The walk starts at the new parent itself, so making an object its own parent is refused too.
    // A loop would leave every climb through parent_ without an end.
    for (const GameObject* o = parent; o; o = o->parent_) {
        if (o == this) {
            logLine("scene: cannot put " + name_ + " below its own descendant " + parent->name_);
            return;
        }
    }
    scene_->detach(this);  // drops the subtree's world poses
    scene_->layoutChanged();
    parent_ = parent;
    if (parent)
        parent->children_.push_back(this);
    else
        scene_->roots_.push_back(this);
}

const GameObject::Pose& GameObject::worldPose() const {
    if (poseKept_) return pose_;
    if (!parent_) {
        pose_ = {localPosition_, localRotation_};
    } else {
        // Recursion fills the ancestors' poses first. With an unturned parent at x = 10 and scale
        // 2, local x = 1 gives world x = 12.
        const Pose& p = parent_->worldPose();
        pose_ = {p.position + p.rotation * (localPosition_ * parent_->worldScale()),
                 p.rotation * localRotation_};
    }
    poseKept_ = true;
    return pose_;
}

void GameObject::dropPose() {
    if (!poseKept_) return;
    poseKept_ = false;
    for (auto* c : children_) c->dropPose();
}

Vec3 GameObject::position() const {
    return worldPose().position;
}

// Undoes worldPose() in reverse order: take off the parent's position, then its rotation, then its
// scale. With that parent at x = 10 and scale 2, world x = 12 becomes local x = 1.
void GameObject::setPosition(Vec3 world) {
    if (!parent_) {
        setLocalPosition(world);
        return;
    }
    float s = parent_->worldScale();
    const Pose& p = parent_->worldPose();
    Vec3 rel = glm::inverse(p.rotation) * (world - p.position);
    // At scale zero a division would store infinities or NaN, so the offset is kept undivided.
    setLocalPosition(s != 0.0f ? rel / s : rel);
}

Quat GameObject::rotation() const {
    return worldPose().rotation;
}

void GameObject::setRotation(Quat world) {
    if (!parent_) {
        setLocalRotation(world);
        return;
    }
    // Normalized so that rounding does not build up over repeated turns.
    setLocalRotation(glm::normalize(glm::inverse(parent_->rotation()) * world));
}

float GameObject::worldScale() const {
    float s = localScale_;
    for (const GameObject* o = parent_; o; o = o->parent_) s *= o->localScale_;
    return s;
}

// Applies this object's own scale as well, which worldPose() leaves out of the position.
Vec3 GameObject::transformPoint(Vec3 local) const {
    const Pose& p = worldPose();
    return p.position + p.rotation * (local * worldScale());
}

namespace {
template <class T>
bool sameBits(const T& a, const T& b) {
    // Stricter than ==: 0.0 and -0.0 count as different, which merely costs a recomputation.
    return std::memcmp(&a, &b, sizeof a) == 0;
}
}  // namespace

void GameObject::lookAt(Vec3 point, Vec3 up) {
    const Vec3 from = position();
    // An input of its own, since the same world rotation needs another local one once the parent
    // has turned.
    const Quat parentTurn = parent_ ? parent_->rotation() : kIdentity;
    // Bit for bit the same inputs, and nothing turned it since: the same rotation again.
    if (lookKept_ && sameBits(point, lookPoint_) && sameBits(up, lookUp_) &&
        sameBits(from, lookFrom_) && sameBits(parentTurn, lookParent_) &&
        sameBits(localRotation_, lookResult_))
        return;
    setRotation(lookRotation(point - from, up));
    lookKept_ = true;
    lookPoint_ = point;
    lookUp_ = up;
    lookFrom_ = from;
    lookParent_ = parentTurn;
    // Read back after setRotation(), so any later turn by other means shows up as a difference.
    lookResult_ = localRotation_;
}

void GameObject::rotateAround(Vec3 point, Vec3 axis, float degrees) {
    // setPosition then setRotation, with the world rotation read before the move (a move
    // leaves it as it is) and the parent's pose and inverse found once for both.
    // Compared bit for bit: the same inputs give the same quaternion.
    if (!turnKept_ || !sameBits(degrees, turnDegrees_) || !sameBits(axis, turnAxis_)) {
        turn_ = angleAxis(degrees, axis);
        turnDegrees_ = degrees;
        turnAxis_ = axis;
        turnKept_ = true;
    }
    const Quat q = turn_;
    const Pose& pose = worldPose();
    // Half a turn about the y axis through x = 1 takes an object from x = 3 to x = -1.
    const Vec3 world = point + q * (pose.position - point);
    const Quat turned = glm::normalize(q * pose.rotation);
    if (!parent_) {
        localPosition_ = world;
        localRotation_ = turned;
    } else {
        float s = parent_->worldScale();
        const Pose& p = parent_->worldPose();
        const Quat inverse = glm::inverse(p.rotation);
        Vec3 rel = inverse * (world - p.position);
        localPosition_ = s != 0.0f ? rel / s : rel;
        localRotation_ = glm::normalize(inverse * turned);
    }
    // The local fields were written directly, so the kept poses are dropped here, once for both.
    moved();
}

void GameObject::attach(std::unique_ptr<Component> c) {
    c->gameObject_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    // A remembered null may be wrong now that there is a new component.
    lookups_.clear();
    scene_->componentAdded(this, raw);
}

}  // namespace vantorum
