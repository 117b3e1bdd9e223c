#pragma once
// Base of everything attached to a GameObject: behaviours (game code with callbacks) and
// plain data components (models, volumes, widgets, sounds, effects) that front ends read.

namespace vantorum {

class GameObject;

class Component {
  public:
    Component() = default;
    // Copying a component's settings (`*o->add<Widget>() = Widget::at(...)`) must not
    // copy which object it sits on.
    Component(const Component&) {}
    Component& operator=(const Component&) { return *this; }
    virtual ~Component() = default;
    GameObject* gameObject() const { return gameObject_; }

  private:
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
};

}  // namespace vantorum
