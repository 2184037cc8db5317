#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
  public:
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return loaded_; }
    // Root objects in hierarchy order.
    const std::vector<GameObject*>& roots() const { return roots_; }

  private:
    friend class SceneManager;
    friend class World;
    friend class GameObject;
    friend class Transform;
    std::string name_;
    int buildIndex_ = -1;
    bool loaded_ = false;
    std::vector<GameObject*> roots_;
};

// The result of loadSceneAsync: done once the new scene has replaced the old one.
struct AsyncOperation {
    bool isDone = false;
    float progress = 0.0f;
};

// Builds a scene's objects. Objects created inside the builder are dormant; they wake
// together once it returns true. Returning false discards what was built, and the
// current scene stays.
using SceneBuilder = std::function<bool(Scene& scene, const std::string& name)>;

class SceneManager {
  public:
    SceneManager();
    ~SceneManager();

    // The build list, in index order.
    void setBuildList(std::vector<std::string> names);
    const std::vector<std::string>& buildList() const { return buildList_; }
    int buildIndexOf(const std::string& name) const;

    // The default builder for scenes in the build list (scene files).
    void setDefaultBuilder(SceneBuilder builder) { defaultBuilder_ = std::move(builder); }
    // A builder for one scene name (tests, generated scenes); adds the name to the build
    // list if it is missing.
    void registerScene(const std::string& name, SceneBuilder builder);

    // Replaces the active scene at the end of the frame. A name not in the build list is
    // logged and ignored.
    void loadScene(const std::string& name);
    void loadScene(int buildIndex);
    std::shared_ptr<AsyncOperation> loadSceneAsync(int buildIndex);
    std::shared_ptr<AsyncOperation> loadSceneAsync(const std::string& name);
    bool hasPendingLoad() const { return !pending_.empty(); }

    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }
    // Raised after a new scene's objects have woken. Returns a token for unsubscribe.
    int onSceneLoaded(std::function<void(Scene&)> listener);
    // Raised with the scene's name when a load fails (the active scene stays).
    int onSceneLoadFailed(std::function<void(const std::string&)> listener);
    void unsubscribe(int token);

    // Runs the pending load, if any (the frame's last step). Returns true if a scene
    // was replaced.
    bool applyPendingLoad();
    // Builds and activates a scene at once (start-up, tests). Returns false on failure.
    bool loadSceneNow(const std::string& name);

    // The scene new objects go to: the one being built, or the active one.
    Scene& creationScene() { return building_ ? *building_ : *active_; }
    // Runs f with the objects it creates going to `scene`, dormant. Prefab templates are
    // made this way: kept outside every loaded scene, they never wake.
    void createInto(Scene& scene, const std::function<void()>& f);

  private:
    friend class World;
    friend class GameObject;
    bool build(const std::string& name, std::unique_ptr<Scene>& out);

    std::vector<std::string> buildList_;
    SceneBuilder defaultBuilder_;
    std::vector<std::pair<std::string, SceneBuilder>> builders_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    Scene* building_ = nullptr;
    std::string pending_;
    std::vector<std::shared_ptr<AsyncOperation>> pendingOps_;
    std::vector<std::pair<int, std::function<void(Scene&)>>> listeners_;
    std::vector<std::pair<int, std::function<void(const std::string&)>>> failListeners_;
    int nextToken_ = 1;
};

}  // namespace engine
