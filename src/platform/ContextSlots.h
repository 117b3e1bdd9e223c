#pragma once
// Objects of any type, at most one per type, made with their default constructor on the
// first ask and owned here: how the platform keeps the game's state without knowing its
// types. A Scene holds one set for itself, a Runtime one for its whole run.

#include <memory>
#include <vector>

namespace vantorum {

class ContextSlots {
  public:
    ContextSlots() = default;
    ContextSlots(const ContextSlots&) = delete;
    ContextSlots& operator=(const ContextSlots&) = delete;

    /// The object of type T, made on the first ask.
    template <class T>
    T& get() {
        if (T* found = find<T>()) return *found;
        T* made = new T();
        slots_.push_back({&Key<T>::id, Ptr(made, [](void* p) { delete static_cast<T*>(p); })});
        return *made;
    }
    /// The same when it was made already, else null; never makes one.
    template <class T>
    T* find() const {
        for (const Slot& s : slots_)
            if (s.type == &Key<T>::id) return static_cast<T*>(s.object.get());
        return nullptr;
    }
    /// Frees every object, the last made first.
    void clear() {
        while (!slots_.empty()) slots_.pop_back();
    }
    ~ContextSlots() { clear(); }

  private:
    template <class T>
    struct Key {
        static constexpr char id = 0;
    };
    using Ptr = std::unique_ptr<void, void (*)(void*)>;
    struct Slot {
        const void* type;
        Ptr object;
    };
    std::vector<Slot> slots_;
};

}  // namespace vantorum
