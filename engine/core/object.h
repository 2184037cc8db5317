#pragma once
// Object identity and weak handles.
//
// Every GameObject and Component owns a slot in one handle table. Deleting the
// object bumps the slot's generation, so a Ref taken earlier reads as null from
// then on: game code can always ask "is the thing I remember still there?".
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

class Object {
  public:
    virtual ~Object();
    Object(const Object&);  // a copy is a new object with a handle of its own
    Object& operator=(const Object&) { return *this; }

    std::uint32_t handleIndex() const { return handleIndex_; }
    std::uint32_t handleGeneration() const { return handleGeneration_; }

  protected:
    Object();

  private:
    std::uint32_t handleIndex_ = 0;
    std::uint32_t handleGeneration_ = 0;
};

namespace detail {
struct HandleSlot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
    std::uint32_t nextFree = 0;
};
// Slot 0 is never used, so a default Ref is null.
std::vector<HandleSlot>& handleSlots();
inline bool handleAlive(std::uint32_t index, std::uint32_t gen) {
    auto& slots = handleSlots();
    return index != 0 && index < slots.size() && slots[index].generation == gen &&
           slots[index].object != nullptr;
}
}  // namespace detail

// A weak handle. T may be any class type reachable from an Object (a component
// type, an interface a component implements, GameObject, Transform).
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { reset(p); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : ptr_(o.ptr_), index_(o.index_), gen_(o.gen_) {}

    T* get() const { return detail::handleAlive(index_, gen_) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }

    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

    void reset(T* p = nullptr) {
        ptr_ = p;
        index_ = gen_ = 0;
        if (!p) return;
        const Object* o;
        if constexpr (std::is_base_of_v<Object, T>) {
            o = p;
        } else {
            o = dynamic_cast<const Object*>(p);
        }
        if (o) {
            index_ = o->handleIndex();
            gen_ = o->handleGeneration();
        } else {
            ptr_ = nullptr;
        }
    }

  private:
    template <class U>
    friend class Ref;
    T* ptr_ = nullptr;
    std::uint32_t index_ = 0;
    std::uint32_t gen_ = 0;
};

// Wraps run-time state inside a component so that copying the component (when its
// object is instantiated) starts the copy with a fresh default value instead.
template <class T>
class NoCopy {
  public:
    NoCopy() = default;
    NoCopy(const NoCopy&) : value_() {}
    NoCopy& operator=(const NoCopy&) { return *this; }
    NoCopy(NoCopy&&) = default;
    NoCopy& operator=(NoCopy&&) = default;
    T& operator*() { return value_; }
    const T& operator*() const { return value_; }
    T* operator->() { return &value_; }
    const T* operator->() const { return &value_; }
    T& get() { return value_; }
    const T& get() const { return value_; }

  private:
    T value_{};
};

}  // namespace engine
