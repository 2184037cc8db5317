#pragma once
// The touch callback shapes shared by every touch dispatcher, the multicast touch event,
// and the abstract base of every touchable object.
#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/input/input.h"
#include "prelude.h"

// One touch: the finger's id and its position in world units.
using TouchEventCallback = std::function<void(int touchFingerId, Vector2 touchPosition)>;

// The left mouse button's finger id on desktop and web builds: the project file's
// "mouseFingerId" (10), which the engine keeps every touch off.
inline int mouseTouchFingerId() {
    return engine::Input::mouseFingerId();
}

// A subscribable list of touch handlers. Handlers run in the order they were added; the
// same handler added twice is called twice; removing a handler takes out its last entry.
// A handler is an object and one of its member functions, so the same pair removes it;
// a plain callable is removed by the token add() gave for it. A handler whose object is
// an engine object that has since been destroyed is skipped.
//
// invoke() works on the list as it was when the call began: handlers added or removed by
// a handler take effect from the next call. Only adding and removing allocate.
//
// Copies start empty: the handlers belong to live objects, and a copied component (an
// instantiated object) must not deliver to its original's subscribers.
class TouchEventList {
  public:
    TouchEventList() = default;
    TouchEventList(const TouchEventList&) {}
    TouchEventList& operator=(const TouchEventList&) { return *this; }

    template <class T>
    void add(T* object, void (T::*method)(int, Vector2)) {
        if (!object || !method) return;
        Entry e = identify(object, method);
        e.fn = [object, method](int f, Vector2 p) { (object->*method)(f, p); };
        insert(std::move(e));
    }
    template <class T>
    void remove(T* object, void (T::*method)(int, Vector2)) {
        if (!object || !method) return;
        eraseLast(identify(object, method));
    }
    // A callable without an identity; returns the token that removes it.
    int add(TouchEventCallback fn);
    void remove(int token);
    void clear() { entries_.reset(); }

    bool empty() const { return !entries_ || entries_->empty(); }
    std::size_t size() const { return entries_ ? entries_->size() : 0; }

    void invoke(int touchFingerId, Vector2 touchPosition) const;

  private:
    using MethodBytes = std::array<unsigned char, 2 * sizeof(void*)>;
    struct Entry {
        const void* object = nullptr;
        const std::type_info* cls = nullptr;
        MethodBytes method{};
        int token = 0;
        bool checkAlive = false;
        Ref<engine::Object> alive;
        TouchEventCallback fn;
        bool sameHandler(const Entry& o) const;
    };

    template <class T>
    static Entry identify(T* object, void (T::*method)(int, Vector2)) {
        static_assert(sizeof(method) <= sizeof(MethodBytes), "member pointers are two words");
        Entry e;
        e.object = static_cast<const void*>(object);
        e.cls = &typeid(T);
        std::memcpy(e.method.data(), &method, sizeof(method));
        if constexpr (std::is_base_of_v<engine::Object, T>) {
            e.checkAlive = true;
            e.alive = Ref<engine::Object>(object);
        }
        return e;
    }
    void insert(Entry e);
    void eraseLast(const Entry& like);

    std::shared_ptr<const std::vector<Entry>> entries_;
    int lastToken_ = 0;
};

// The abstract base of every touchable object. It registers its five touch operations
// with the global router when it starts and unregisters when destroyed.
class TouchHandlerInterface : public Component {
  public:
    // Fingers currently claimed by some touchable; emptied whenever any touchable is
    // disabled or destroyed.
    static std::vector<int> fingerIds;

    int actualTouchFingerId = -1;

    virtual void onTouchBegan(int touchFingerId, Vector2 touchPosition) = 0;
    virtual void ontouchStationary(int touchFingerId, Vector2 touchPosition) = 0;
    virtual void onTouchMoved(int touchFingerId, Vector2 touchPosition) = 0;
    virtual void onTouchEnded(int touchFingerId, Vector2 touchPosition) = 0;
    virtual void onTouchPressed(int touchFingerId, Vector2 touchPosition) = 0;

  protected:
    // Subclasses that override these call them first.
    void start() override;
    void onDisable() override;
    void onDestroy() override;

    // Whether any UI element lies under the finger being handled: at that touch's own
    // screen position, or the mouse's for the mouse finger. A finger this frame does not
    // report (already lifted) is looked up at its world position through the main camera.
    bool isPointerOverUIObject(int touchFingerId, Vector2 touchPosition) const;
};
