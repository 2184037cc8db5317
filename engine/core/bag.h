#pragma once
// A bag: its items in shuffled order, drawn without replacement and refilled (shuffled
// anew) once every item has been drawn. Games use it wherever they must not repeat
// themselves: in every run of size() draws from a fresh fill, each item comes up once.
// Shuffles use the engine's Random, so seeded runs repeat.
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/random.h"

namespace engine {

template <class T>
class Bag {
  public:
    Bag() = default;
    explicit Bag(std::vector<T> items) { setItems(std::move(items)); }

    // New contents, freshly shuffled.
    void setItems(std::vector<T> items) {
        items_ = std::move(items);
        refill();
    }
    // Every item back in, shuffled.
    void refill() {
        order_ = items_;
        for (int i = 0, n = static_cast<int>(order_.size()); i + 1 < n; ++i)
            std::swap(order_[static_cast<std::size_t>(i)],
                      order_[static_cast<std::size_t>(Random::range(i, n))]);
        next_ = 0;
    }
    // Drops every item: draws give nothing until setItems.
    void clear() {
        items_.clear();
        order_.clear();
        next_ = 0;
    }

    // The next item; nothing only when the bag has no items at all.
    std::optional<T> draw() {
        if (items_.empty()) return std::nullopt;
        if (next_ >= order_.size()) refill();
        return order_[next_++];
    }
    T drawOr(T fallback) {
        auto v = draw();
        return v ? std::move(*v) : std::move(fallback);
    }

    // Items not drawn since the last fill.
    std::size_t remaining() const { return order_.size() - next_; }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    const std::vector<T>& items() const { return items_; }

  private:
    std::vector<T> items_;
    std::vector<T> order_;
    std::size_t next_ = 0;
};

}  // namespace engine
