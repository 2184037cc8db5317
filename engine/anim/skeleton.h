#pragma once
// A skeleton in the scene: the pose of a SkeletonData (bones and slots), a skin, a tint,
// and the renderer that draws each slot's attachment, in draw order, as a textured quad
// through the full world matrix of its object.
//
// Bones can be read and moved through scene objects: a SkeletonBone component on a child
// object either follows its bone (Follow) or drives it (Override), which is how
// constraints such as eyes that look at a target move bones. A SkeletonConstraint
// registered with the skeleton is called once per skeleton update, after the animation
// is applied and before the overrides are read.
//
// Each update starts from the setup pose, so a property that no animation keys returns
// to its setup value.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/skeleton_data.h"
#include "engine/core/object.h"
#include "engine/render/renderer.h"

namespace engine {

class SkeletonRenderer;

// One bone's pose: local to its parent bone (this frame's, after animation and
// overrides) and in the skeleton's space (the skeleton object's local coordinates).
struct Bone {
    const BoneData* data = nullptr;
    int parent = -1;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    // Skeleton space: [a b; c d] and the origin.
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;

    const std::string& name() const { return data->name; }
    Vector2 skeletonPosition() const { return {worldX, worldY}; }
    // Degrees, in the skeleton's space.
    float skeletonRotation() const;
    void setToSetupPose();
};

struct Slot {
    const SlotData* data = nullptr;
    Color color = Color::white();
    int attachment = -1;  // index into data->attachmentNames, -1 none
    // What each update starts from: the setup values, or what setAttachment set.
    Color baseColor = Color::white();
    int baseAttachment = -1;
    const std::string& name() const { return data->name; }
};

// Called once per skeleton update while registered (see addConstraint).
class SkeletonConstraint {
  public:
    virtual ~SkeletonConstraint() = default;
    virtual void doUpdate() = 0;
};

enum class BoneMode {
    Follow = 0,    // the object is placed where the bone is after each update
    Override = 1,  // the bone is placed where the object is (the parts chosen below)
};

// A scene object standing for one bone of the nearest SkeletonRenderer above it (or of
// `skeleton` when set). Its authored transform is replaced by the bone's pose when it is
// bound; after that, Override objects keep whatever code makes of them.
class SkeletonBone : public Component {
  public:
    std::string boneName;
    BoneMode mode = BoneMode::Follow;
    // Which parts of the pose are followed or overridden.
    bool position = true;
    bool rotation = true;
    bool scale = true;
    Ref<SkeletonRenderer> skeleton;

    void onEnable() override;
    // The bone, or null when unbound or unknown.
    Bone* bone() const;

  private:
    friend class SkeletonRenderer;
    NoCopy<int> boneIndex_;
    NoCopy<bool> bound_;
    NoCopy<int> depth_;
};

class SkeletonRenderer : public Renderer {
  public:
    SkeletonRenderer() = default;
    SkeletonRenderer(const SkeletonRenderer& other);
    ~SkeletonRenderer() override;

    // Content: "skeleton:<name>" (content/skeletons/<name>.json).
    std::shared_ptr<SkeletonData> skeletonData;
    // The skin at start; empty: "default" if the file has one, else the first skin.
    std::string initialSkinName;
    // Multiplies every attachment's colour (alpha included).
    Color color = Color::white();

    // False until there is skeleton data (it is set up on awake, or when first used).
    bool valid() const;
    const std::vector<Bone>& bones() const { return *bones_; }
    const std::vector<Slot>& slots() const { return *slots_; }
    Bone* findBone(std::string_view name);
    int findBoneIndex(std::string_view name) const;
    Slot* findSlot(std::string_view name);

    // Skins: a missing name logs an error and keeps the current skin. Attachments are
    // looked up in the current skin, then in "default".
    bool setSkin(const std::string& name);
    const std::string& skinName() const { return *skinName_; }
    // Shows the named attachment in a slot ("" hides it). False (logged) when unknown.
    bool setAttachment(const std::string& slot, const std::string& attachment);
    const Attachment* attachmentOf(const Slot& slot) const;

    void setToSetupPose();
    // Recomputes the skeleton-space transforms from the local poses (overrides not read).
    void updateWorldTransform();

    // Skeleton space to the world through the object's transform.
    Vector3 toWorld(Vector2 skeletonPoint) const;
    Vector3 boneWorldPosition(const Bone& bone) const;
    // The drawn quad of a slot's attachment (bottom-left, top-left, top-right,
    // bottom-right); false when the slot shows nothing.
    bool attachmentWorldCorners(int slot, Vector3 (&out)[4]) const;
    // Tint x slot colour x attachment colour.
    Color attachmentColor(int slot) const;

    // A child object standing for a bone (made on first request, named after the bone).
    SkeletonBone* boneObject(const std::string& bone, BoneMode mode);
    // Binds a bone object made elsewhere (SkeletonBone does this itself when enabled).
    void bindBoneObject(SkeletonBone* boneObject);

    void addConstraint(SkeletonConstraint* constraint);
    void removeConstraint(SkeletonConstraint* constraint);

    // One update of the pose; the animation phase calls it with the frame time.
    void updateSkeleton(float deltaTime);

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void submit(RenderQueue& queue, const Camera& camera) override;

  protected:
    // Sets the pose up for the current data; true when there is data.
    bool ensureInitialised();
    // Hooks for the animation state (SkeletonAnimation).
    virtual void advance(float /*deltaTime*/) {}
    virtual void applyAnimation() {}
    virtual void afterUpdate() {}
    virtual void dataChanged() {}
    const std::string& dataName() const;
    std::vector<Bone>& poseBones() { return *bones_; }
    std::vector<Slot>& poseSlots() { return *slots_; }

  private:
    void initialise();
    void updateWorld(bool readOverrides);
    void followBones();
    void sortBoneObjects();

    NoCopy<std::shared_ptr<SkeletonData>> initialisedWith_;
    NoCopy<std::vector<Bone>> bones_;
    NoCopy<std::vector<Slot>> slots_;
    NoCopy<const Skin*> skin_;
    NoCopy<std::string> skinName_;
    NoCopy<std::vector<Ref<SkeletonBone>>> boneObjects_;
    NoCopy<std::vector<Ref<Object>>> constraints_;
    NoCopy<std::vector<SkeletonBone*>> overrideScratch_;  // by bone, reused each update
    NoCopy<bool> registered_;
};

}  // namespace engine
