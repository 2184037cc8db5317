#pragma once
// A list of callbacks that code adds to a UI element (a button's click, a scroll view's
// value change). A listener added during a call is first called on the next one; one
// removed during a call is skipped at once.
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UIEvent {
  public:
    using Listener = std::function<void(Args...)>;

    // Returns a token for removeListener.
    int addListener(Listener fn) {
        listeners_.push_back({++lastToken_, std::move(fn)});
        return lastToken_;
    }
    void removeListener(int token) {
        std::erase_if(listeners_, [token](const Entry& e) { return e.token == token; });
    }
    void removeAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    void invoke(Args... args) const {
        std::vector<int> tokens;
        tokens.reserve(listeners_.size());
        for (const Entry& e : listeners_)
            tokens.push_back(e.token);
        for (int t : tokens) {
            auto it = std::find_if(listeners_.begin(), listeners_.end(),
                                   [t](const Entry& e) { return e.token == t; });
            if (it == listeners_.end() || !it->fn) continue;
            Listener fn = it->fn;  // the listener may remove itself while it runs
            fn(args...);
        }
    }

  private:
    struct Entry {
        int token;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    int lastToken_ = 0;
};

}  // namespace engine
