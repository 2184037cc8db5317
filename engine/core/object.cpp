/*
 * Gives each live Object a slot in a shared table. Construction takes a slot from the free list,
 * or grows the table when the list is empty, and destruction puts the slot back at the head of the
 * list. Slot 0 is reserved, so index 0 can also mark the list's end.
 */
#include "engine/core/object.h"

namespace engine {
namespace detail {

std::vector<HandleSlot>& handleSlots() {
    static std::vector<HandleSlot> slots(1);
    return slots;
}

namespace {
std::uint32_t freeHead = 0;

std::uint32_t allocate(Object* o) {
    auto& slots = handleSlots();
    std::uint32_t index;
    if (freeHead != 0) {
        index = freeHead;
        freeHead = slots[index].nextFree;
    } else {
        index = static_cast<std::uint32_t>(slots.size());
        slots.emplace_back();
    }
    slots[index].object = o;
    return index;
}
}  // namespace

void releaseHandle(std::uint32_t index) {
    auto& slots = handleSlots();
    slots[index].object = nullptr;
    // A Ref to slot 5 at generation 1 stays null after the slot is reused, because the slot is
    // then at generation 2.
    ++slots[index].generation;
    slots[index].nextFree = freeHead;
    freeHead = index;
}

std::uint32_t allocateHandle(Object* o, std::uint32_t& generation) {
    std::uint32_t index = allocate(o);
    generation = handleSlots()[index].generation;
    return index;
}

}  // namespace detail

Object::Object() {
    handleIndex_ = detail::allocateHandle(this, handleGeneration_);
}

Object::Object(const Object&) : Object() {}

Object::~Object() {
    detail::releaseHandle(handleIndex_);
}

}  // namespace engine
