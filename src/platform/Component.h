#pragma once
// Base of everything attached to a GameObject: behaviours (game code with callbacks) and
// plain data components (models, volumes, widgets, sounds, effects) that front ends read.

#include <cstdint>
#include <type_traits>

namespace vantorum {

class GameObject;

namespace detail {
// One bit per component type the finders ask for, handed out on first use.
inline unsigned nextCastBit() {
    static unsigned next = 0;
    return next++;
}
template <class T>
unsigned castBit() {
    static const unsigned bit = nextCastBit();
    return bit;
}
}  // namespace detail

class Component {
  public:
    Component() = default;
    // Copying a component's settings (`*o->add<Widget>() = Widget::at(...)`) must not
    // copy which object it sits on.
    Component(const Component&) {}
    Component& operator=(const Component&) { return *this; }
    virtual ~Component() = default;
    GameObject* gameObject() const { return gameObject_; }

    /// dynamic_cast<T*>(this), its answer remembered per type: finders ask the same
    /// question of every component each time the scene's structure changes, and a
    /// dynamic_cast costs a string compare per base class tried.
    template <class T>
    T* as() {
        if constexpr (std::is_base_of_v<Component, T>) {
            const unsigned bit = detail::castBit<T>();
            if (bit < 64) {
                const std::uint64_t mask = std::uint64_t{1} << bit;
                if (!(castKnown_ & mask)) {
                    castKnown_ |= mask;
                    if (dynamic_cast<T*>(this)) castIs_ |= mask;
                }
                return (castIs_ & mask) ? static_cast<T*>(this) : nullptr;
            }
        }
        return dynamic_cast<T*>(this);
    }

  private:
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
    // as<T>(): which types were asked (castKnown_) and which of them this is (castIs_).
    std::uint64_t castKnown_ = 0;
    std::uint64_t castIs_ = 0;
};

}  // namespace vantorum
