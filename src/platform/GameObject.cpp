#include "platform/GameObject.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/Scene.h"

namespace vantorum {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

void GameObject::setActive(bool active) {
    active_ = active;
    if (active && scene_->created() && activeInHierarchy()) scene_->runPendingCreation(this);
}

GameObject* GameObject::findChild(std::string_view name) const {
    for (auto* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

void GameObject::setParent(GameObject* parent) {
    if (parent == parent_) return;
    for (const GameObject* o = parent; o; o = o->parent_) {
        if (o == this) {
            logLine("scene: cannot put " + name_ + " below its own descendant " + parent->name_);
            return;
        }
    }
    scene_->detach(this);
    parent_ = parent;
    if (parent)
        parent->children_.push_back(this);
    else
        scene_->roots_.push_back(this);
}

Vec3 GameObject::position() const {
    if (!parent_) return localPosition_;
    return parent_->transformPoint(localPosition_);
}

void GameObject::setPosition(Vec3 world) {
    if (!parent_) {
        localPosition_ = world;
        return;
    }
    float s = parent_->worldScale();
    Vec3 rel = glm::inverse(parent_->rotation()) * (world - parent_->position());
    localPosition_ = s != 0.0f ? rel / s : rel;
}

Quat GameObject::rotation() const {
    if (!parent_) return localRotation_;
    return parent_->rotation() * localRotation_;
}

void GameObject::setRotation(Quat world) {
    if (!parent_) {
        localRotation_ = world;
        return;
    }
    localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * world);
}

float GameObject::worldScale() const {
    float s = localScale_;
    for (const GameObject* o = parent_; o; o = o->parent_) s *= o->localScale_;
    return s;
}

Vec3 GameObject::transformPoint(Vec3 local) const {
    return position() + rotation() * (local * worldScale());
}

void GameObject::lookAt(Vec3 point, Vec3 up) {
    setRotation(lookRotation(point - position(), up));
}

void GameObject::rotateAround(Vec3 point, Vec3 axis, float degrees) {
    Quat q = angleAxis(degrees, axis);
    setPosition(point + q * (position() - point));
    setRotation(glm::normalize(q * rotation()));
}

void GameObject::attach(std::unique_ptr<Component> c) {
    c->gameObject_ = this;
    components_.push_back(std::move(c));
}

}  // namespace vantorum
