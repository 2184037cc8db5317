#pragma once
// Named assets shared while in use: skeleton data, particle presets, animator controllers
// and clips. The cache holds weak references, so an asset lives as long as something
// uses it and is loaded again after that; loads may come from any thread.
#ifndef TAPLAND_ENGINE_INTERNAL
#error "engine/data/detail/ headers are internal to the engine: use engine/data's public headers"
#endif
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace engine::detail {

template <class T>
class NamedAssetCache {
  public:
    // The live asset for key, else what load() gives (kept when not null). load() runs
    // outside the lock, so two threads may load the same asset at once; the later one
    // is the one kept.
    std::shared_ptr<T> get(const std::string& key,
                           const std::function<std::shared_ptr<T>()>& load) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (auto it = assets_.find(key); it != assets_.end())
                if (auto live = it->second.lock()) return live;
        }
        std::shared_ptr<T> made = load();
        if (!made) return nullptr;
        std::lock_guard<std::mutex> lock(mutex_);
        // Forget assets nobody holds any more, so the map stays as small as what is used.
        std::erase_if(assets_, [](const auto& entry) { return entry.second.expired(); });
        assets_[key] = made;
        return made;
    }

  private:
    std::mutex mutex_;
    std::map<std::string, std::weak_ptr<T>> assets_;
};

}  // namespace engine::detail
