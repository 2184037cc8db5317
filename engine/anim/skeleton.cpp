/*
 * Poses a 2D skeleton and submits its slots as sprites. An update advances the animation, resets
 * local poses, applies the animation and multiplies the bones' local poses down the hierarchy into
 * skeleton-space matrices; then scene objects are moved onto the bones they follow, and
 * constraints run. If override objects are active, a second pass reads their poses back into the
 * bones and moves the followers again. Bones and slots point into the skeleton data, so they are
 * rebuilt when skeletonData changes, and bone objects are bound anew by name. Corner positions,
 * colours and drawing read the result of the last update.
 */
#include "engine/anim/skeleton.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/anim_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/render_queue.h"
#include "engine/render/sprite.h"

namespace engine {

namespace {

// A 2D transform with rows (a, b, x) and (c, d, y): a point maps to (a * px + b * py + x, c * px +
// d * py + y). The defaults are the identity, which updateWorld uses as the parent of root bones.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, x = 0, y = 0;
};

// Scales first, then rotates, then moves; rotation is in degrees. With rotation 90 and scale (2,
// 1) the point (1, 0) lands on (0, 2) before the offset.
Affine localAffine(float x, float y, float rotation, float sx, float sy) {
    float r = rotation * kDeg2Rad;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs * sx, -sn * sy, sn * sx, cs * sy, x, y};
}

// Applies l first and p second, so the parent goes on the left.
Affine mul(const Affine& p, const Affine& l) {
    return {p.a * l.a + p.b * l.c, p.a * l.b + p.b * l.d,       p.c * l.a + p.d * l.c,
            p.c * l.b + p.d * l.d, p.a * l.x + p.b * l.y + p.x, p.c * l.x + p.d * l.y + p.y};
}

// Fails and leaves out untouched when the matrix is flat, for instance when one scale is 0.
bool invert(const Affine& m, Affine& out) {
    float det = m.a * m.d - m.b * m.c;
    if (std::fabs(det) < 1e-12f) return false;
    float id = 1.0f / det;
    out.a = m.d * id;
    out.b = -m.b * id;
    out.c = -m.c * id;
    out.d = m.a * id;
    out.x = -(out.a * m.x + out.b * m.y);
    out.y = -(out.c * m.x + out.d * m.y);
    return true;
}

// Rotation and scale of a 2D matrix without skew.
void decompose(const Affine& m, float& rotation, float& sx, float& sy) {
    // sx is a length and so never negative; a mirror ends up in sy through the determinant. A flip
    // in x (a = -1, d = 1) comes back as rotation 180 with scale (1, -1), which is the same
    // matrix.
    sx = std::sqrt(m.a * m.a + m.c * m.c);
    float det = m.a * m.d - m.b * m.c;
    if (sx > 1e-9f) {
        rotation = std::atan2(m.c, m.a) * kRad2Deg;
        sy = det / sx;
    } else {
        // The x axis has collapsed, so the angle is taken from the y axis, which is (-sin, cos)
        // times sy.
        sy = std::sqrt(m.b * m.b + m.d * m.d);
        rotation = std::atan2(-m.b, m.d) * kRad2Deg;
    }
}

Affine boneAffine(const Bone& b) {
    return {b.a, b.b, b.c, b.d, b.worldX, b.worldY};
}

// Matrix4 is indexed [column][row], which is why c goes to [0][1] and b to [1][0].
Matrix4 toMatrix(const Affine& m) {
    Matrix4 r(1.0f);
    r[0][0] = m.a;
    r[0][1] = m.c;
    r[1][0] = m.b;
    r[1][1] = m.d;
    r[3][0] = m.x;
    r[3][1] = m.y;
    return r;
}

// Keeps the x and y parts only; depth and any tilt out of the plane are dropped.
Affine fromMatrix(const Matrix4& m) {
    return {m[0][0], m[1][0], m[0][1], m[1][1], m[3][0], m[3][1]};
}

// The skeleton a bone object without an explicit one belongs to: the nearest above it.
SkeletonRenderer* nearestSkeleton(const SkeletonBone* sb) {
    // The search starts at the parent, so a skeleton on the bone object itself is not considered.
    for (Transform* t = sb->transform()->parent(); t; t = t->parent())
        if (auto* s = t->gameObject()->getComponent<SkeletonRenderer>()) return s;
    return nullptr;
}

int depthOf(const Transform* t) {
    int d = 0;
    for (const Transform* p = t->parent(); p; p = p->parent())
        ++d;
    return d;
}

}  // namespace

// ---- Bone ------------------------------------------------------------------------------

float Bone::skeletonRotation() const {
    // The direction of the bone's x axis in the skeleton's space, parents included, in -180..180
    // degrees.
    return std::atan2(c, a) * kRad2Deg;
}

// Resets the local pose only; the matrix and worldX, worldY stay as they were until the next
// updateWorld.
void Bone::setToSetupPose() {
    x = data->x;
    y = data->y;
    rotation = data->rotation;
    scaleX = data->scaleX;
    scaleY = data->scaleY;
}

// ---- SkeletonBone ----------------------------------------------------------------------

void SkeletonBone::onEnable() {
    // An explicitly set skeleton wins over the nearest one above. Enabling again does not move an
    // object that is already bound, since bindBoneObject returns early for it.
    SkeletonRenderer* s = skeleton ? skeleton.get() : nearestSkeleton(this);
    if (!s) {
        logError("SkeletonBone on \"{}\": no skeleton above it", gameObject()->name());
        return;
    }
    s->bindBoneObject(this);
}

// Null until the object is bound to an existing bone. The pointer goes into the skeleton's bone
// vector, which initialise refills, so do not keep it across a change of skeletonData.
Bone* SkeletonBone::bone() const {
    SkeletonRenderer* s = skeleton.get();
    if (!s || !*bound_ || *boneIndex_ < 0) return nullptr;
    auto& bones = const_cast<std::vector<Bone>&>(s->bones());
    return static_cast<std::size_t>(*boneIndex_) < bones.size()
               ? &bones[static_cast<std::size_t>(*boneIndex_)]
               : nullptr;
}

// ---- SkeletonRenderer ------------------------------------------------------------------

SkeletonRenderer::SkeletonRenderer(const SkeletonRenderer& o)
    : Renderer(o),
      skeletonData(o.skeletonData),
      initialSkinName(o.initialSkinName),
      color(o.color) {}

// The world or its animation system may be gone by now, so both are looked up in forms that can
// give null.
SkeletonRenderer::~SkeletonRenderer() {
    if (*registered_)
        if (World* w = World::currentOrNull())
            if (auto* sys = w->findSystem<AnimationSystem>()) sys->remove(this);
}

// False also between a change of skeletonData and the next initialise, while bones and slots still
// point into the previous data.
bool SkeletonRenderer::valid() const {
    return *initialisedWith_ != nullptr && *initialisedWith_ == skeletonData;
}

const std::string& SkeletonRenderer::dataName() const {
    static const std::string none = "(none)";
    return skeletonData ? skeletonData->name() : none;
}

bool SkeletonRenderer::ensureInitialised() {
    // A change to null rebuilds too, which empties the bones and slots.
    if (*initialisedWith_ != skeletonData) initialise();
    return *initialisedWith_ != nullptr;
}

// initialisedWith_ is set first because bindBoneObject, called below, calls ensureInitialised
// again; with the old value still there it would start over without end.
void SkeletonRenderer::initialise() {
    *initialisedWith_ = skeletonData;
    bones_->clear();
    slots_->clear();
    *skin_ = nullptr;
    skinName_->clear();
    if (const SkeletonData* d = skeletonData.get()) {
        bones_->reserve(d->bones().size());
        for (const BoneData& bd : d->bones()) {
            Bone b;
            // Points into the skeleton data, so the bone is usable only as long as that data
            // lives.
            b.data = &bd;
            b.parent = bd.parent;
            b.setToSetupPose();
            bones_->push_back(b);
        }
        slots_->reserve(d->slots().size());
        for (const SlotData& sd : d->slots()) {
            Slot s;
            s.data = &sd;
            s.color = s.baseColor = sd.color;
            s.attachment = s.baseAttachment = sd.attachment;
            slots_->push_back(s);
        }
        const Skin* skin = nullptr;
        if (!initialSkinName.empty()) {
            skin = d->findSkin(initialSkinName);
            if (!skin)
                logError("Skeleton \"{}\" on \"{}\": skin \"{}\" not found", d->name(),
                         gameObject() ? gameObject()->name() : std::string(), initialSkinName);
        }
        // A skin name that was not found is logged and then treated like an empty one: the default
        // skin, else the first in the list, else none.
        if (!skin) skin = d->defaultSkin();
        if (!skin && !d->skins().empty()) skin = d->skins().front().get();
        *skin_ = skin;
        if (skin) *skinName_ = skin->name;
        // The matrices must exist before the binding below, which places objects from them.
        updateWorld(false);
    }
    dataChanged();
    // Bone objects bound earlier, and those below that have not said so yet, resolve
    // against the new bones.
    for (auto& ref : *boneObjects_)
        if (SkeletonBone* sb = ref.get()) *sb->bound_ = false;
    if (gameObject())
        for (SkeletonBone* sb : gameObject()->getComponentsInChildren<SkeletonBone>(true))
            if (sb->skeleton ? sb->skeleton.get() == this : nearestSkeleton(sb) == this)
                bindBoneObject(sb);
    // bindBoneObject can add to the list and re-sort it, so the loop runs over a copy. Those bound
    // by the loop above are skipped by their flag.
    std::vector<Ref<SkeletonBone>> listed = *boneObjects_;
    for (auto& ref : listed)
        if (SkeletonBone* sb = ref.get(); sb && !*sb->bound_) bindBoneObject(sb);
}

Bone* SkeletonRenderer::findBone(std::string_view name) {
    int i = findBoneIndex(name);
    return i < 0 ? nullptr : &(*bones_)[static_cast<std::size_t>(i)];
}

// A linear search that gives the first match, or -1; before initialisation there are no bones and
// nothing is found.
int SkeletonRenderer::findBoneIndex(std::string_view name) const {
    for (std::size_t i = 0; i < bones_->size(); ++i)
        if ((*bones_)[i].data->name == name) return static_cast<int>(i);
    return -1;
}

Slot* SkeletonRenderer::findSlot(std::string_view name) {
    for (Slot& s : *slots_)
        if (s.data->name == name) return &s;
    return nullptr;
}

// On failure the current skin stays. initialSkinName is not changed, so a rebuild for other data
// goes back to that one.
bool SkeletonRenderer::setSkin(const std::string& name) {
    if (!ensureInitialised()) {
        logError("Skeleton on \"{}\" has no skeleton data: skin \"{}\" not set",
                 gameObject() ? gameObject()->name() : std::string(), name);
        return false;
    }
    const Skin* skin = skeletonData->findSkin(name);
    if (!skin) {
        logError("Skeleton \"{}\" on \"{}\": skin \"{}\" not found", dataName(),
                 gameObject() ? gameObject()->name() : std::string(), name);
        return false;
    }
    *skin_ = skin;
    *skinName_ = skin->name;
    return true;
}

// An empty attachment name gives index -1, which hides the slot.
bool SkeletonRenderer::setAttachment(const std::string& slotName, const std::string& attachment) {
    if (!ensureInitialised()) return false;
    Slot* slot = findSlot(slotName);
    if (!slot) {
        logError("Skeleton \"{}\": no slot \"{}\"", dataName(), slotName);
        return false;
    }
    int idx = -1;
    if (!attachment.empty()) {
        idx = slot->data->attachmentIndex(attachment);
        if (idx < 0) {
            logError("Skeleton \"{}\": slot \"{}\" has no attachment \"{}\"", dataName(), slotName,
                     attachment);
            return false;
        }
    }
    // Both are written because setToSetupPose copies baseAttachment back in each update; setting
    // attachment alone would last only until then.
    slot->attachment = slot->baseAttachment = idx;
    return true;
}

// The current skin is asked first and the default skin fills its gaps, so a skin needs to hold
// just the attachments it changes.
const Attachment* SkeletonRenderer::attachmentOf(const Slot& slot) const {
    if (slot.attachment < 0) return nullptr;
    if (const Skin* s = *skin_)
        if (const Attachment* a = s->find(slot.data->index, slot.attachment)) return a;
    if (const Skin* d = skeletonData ? skeletonData->defaultSkin() : nullptr)
        return d->find(slot.data->index, slot.attachment);
    return nullptr;
}

// Slots return to their base values, not to the data's, which keeps what setAttachment chose.
// Running this before applyAnimation makes bones that are no longer animated fall back to the
// setup pose.
void SkeletonRenderer::setToSetupPose() {
    for (Bone& b : *bones_)
        b.setToSetupPose();
    for (Slot& s : *slots_) {
        s.color = s.baseColor;
        s.attachment = s.baseAttachment;
    }
}

void SkeletonRenderer::updateWorldTransform() {
    updateWorld(false);
}

// Computes the bones' matrices from their local poses in one pass, which relies on parents
// standing before their children in the array. With readOverrides, the local pose of an overridden
// bone is first replaced from its scene object.
void SkeletonRenderer::updateWorld(bool readOverrides) {
    std::vector<Bone>& bones = *bones_;
    // Overrides by bone (last bound wins); read in bone order so that each sees its
    // parent's final pose.
    std::vector<SkeletonBone*>& overrides = *overrideScratch_;
    if (readOverrides) {
        overrides.assign(bones.size(), nullptr);
        for (auto& ref : *boneObjects_) {
            SkeletonBone* sb = ref.get();
            if (sb && *sb->bound_ && sb->mode == BoneMode::Override && *sb->boneIndex_ >= 0 &&
                sb->isActiveAndEnabled())
                overrides[static_cast<std::size_t>(*sb->boneIndex_)] = sb;
        }
    }
    // If the skeleton's own matrix cannot be inverted (a scale of 0), overrides are ignored and
    // the bones keep their animated pose.
    Affine skeletonInverse;
    bool haveInverse = false;
    if (readOverrides)
        haveInverse = invert(fromMatrix(transform()->localToWorldMatrix()), skeletonInverse);

    for (std::size_t i = 0; i < bones.size(); ++i) {
        Bone& b = bones[i];
        Affine parent;
        if (b.parent >= 0) parent = boneAffine(bones[static_cast<std::size_t>(b.parent)]);
        if (readOverrides && overrides[i] && haveInverse) {
            SkeletonBone* sb = overrides[i];
            // The object's pose in the skeleton's space, then relative to the parent bone.
            Affine inSkeleton =
                mul(skeletonInverse, fromMatrix(sb->transform()->localToWorldMatrix()));
            Affine parentInv;
            // Below a parent bone scaled to nothing there is no local pose to solve for, so the
            // animated one stays.
            if (invert(parent, parentInv)) {
                // With the parent at (10, 0) turned by 90 degrees and the object at (10, 5) in the
                // skeleton's space, local is (5, 0).
                Affine local = mul(parentInv, inSkeleton);
                float rot, sx, sy;
                // Any skew, as from an unevenly scaled parent, is lost here, since a bone stores
                // just rotation and scale.
                decompose(local, rot, sx, sy);
                // Parts whose flag is off keep the value from the animation.
                if (sb->position) {
                    b.x = local.x;
                    b.y = local.y;
                }
                if (sb->rotation) b.rotation = rot;
                if (sb->scale) {
                    b.scaleX = sx;
                    b.scaleY = sy;
                }
            }
        }
        Affine w = mul(parent, localAffine(b.x, b.y, b.rotation, b.scaleX, b.scaleY));
        b.a = w.a;
        b.b = w.b;
        b.c = w.c;
        b.d = w.d;
        b.worldX = w.x;
        b.worldY = w.y;
    }
}

namespace {
// Places an object so that its world pose is `world` (2D parts), keeping its z values.
void placeObject(Transform* t, const Matrix4& world, bool position, bool rotation, bool scale) {
    Matrix4 local = world;
    if (Transform* p = t->parent()) local = p->worldToLocalMatrix() * world;
    Affine l = fromMatrix(local);
    float rot, sx, sy;
    decompose(l, rot, sx, sy);
    if (position) {
        Vector3 lp = t->localPosition();
        t->setLocalPosition({l.x, l.y, lp.z});
    }
    // Replaces the whole local rotation: turns about x and y become 0.
    if (rotation) t->setLocalRotation(quaternionFromEuler({0, 0, rot}));
    if (scale) {
        Vector3 ls = t->localScale();
        t->setLocalScale({sx, sy, ls.z});
    }
}
}  // namespace

// Relies on the order kept by sortBoneObjects: placeObject uses the parent's matrix, so a parent
// that also follows a bone must have been moved already.
void SkeletonRenderer::followBones() {
    if (boneObjects_->empty()) return;
    const Matrix4& s = transform()->localToWorldMatrix();
    for (auto& ref : *boneObjects_) {
        SkeletonBone* sb = ref.get();
        if (!sb || !*sb->bound_ || sb->mode != BoneMode::Follow || *sb->boneIndex_ < 0 ||
            !sb->isActiveAndEnabled())
            continue;
        const Bone& b = (*bones_)[static_cast<std::size_t>(*sb->boneIndex_)];
        placeObject(sb->transform(), s * toMatrix(boneAffine(b)), sb->position, sb->rotation,
                    sb->scale);
    }
}

// Also drops references to objects that no longer exist. The sort is stable so that among equal
// depths the binding order survives, which decides the winner when two overrides name the same
// bone.
void SkeletonRenderer::sortBoneObjects() {
    auto& list = *boneObjects_;
    list.erase(
        std::remove_if(list.begin(), list.end(), [](const Ref<SkeletonBone>& r) { return !r; }),
        list.end());
    // Parents first, so that a child's local pose is worked out against its parent's
    // pose of this update.
    std::stable_sort(list.begin(), list.end(),
                     [](const Ref<SkeletonBone>& a, const Ref<SkeletonBone>& b) {
                         return *a->depth_ < *b->depth_;
                     });
}

// Lists the object once, then ties it to its bone by name. It may be called repeatedly: an object
// already bound is left where it is.
void SkeletonRenderer::bindBoneObject(SkeletonBone* sb) {
    if (!sb) return;
    bool listed = false;
    for (auto& ref : *boneObjects_)
        if (ref.get() == sb) listed = true;
    if (!listed) {
        boneObjects_->emplace_back(sb);
        *sb->depth_ = depthOf(sb->transform());
        sortBoneObjects();
    }
    if (!sb->skeleton) sb->skeleton = this;
    // Without skeleton data the object stays listed but unbound, and initialise binds it when data
    // is set.
    if (*sb->bound_ || !ensureInitialised()) return;
    *sb->bound_ = true;
    *sb->boneIndex_ = findBoneIndex(sb->boneName);
    // bound_ stays true with index -1, so the error is not logged again until a rebuild, and the
    // loops over bone objects skip this one.
    if (*sb->boneIndex_ < 0) {
        logError("SkeletonBone on \"{}\": skeleton \"{}\" has no bone \"{}\"",
                 sb->gameObject()->name(), dataName(), sb->boneName);
        return;
    }
    // Start from the bone's pose: the skeleton file, not the scene, says where bones are.
    const Bone& b = (*bones_)[static_cast<std::size_t>(*sb->boneIndex_)];
    // Placed in full whatever its mode and flags, so an override object starts on its bone and
    // does not pull it away at once.
    placeObject(sb->transform(), transform()->localToWorldMatrix() * toMatrix(boneAffine(b)), true,
                true, true);
}

// Reuses an object with the same bone name and mode, otherwise creates one below the skeleton.
// Without skeleton data the name cannot be checked, so the object is created anyway and bound
// later.
SkeletonBone* SkeletonRenderer::boneObject(const std::string& bone, BoneMode mode) {
    for (auto& ref : *boneObjects_)
        if (SkeletonBone* sb = ref.get(); sb && sb->boneName == bone && sb->mode == mode) return sb;
    if (ensureInitialised() && findBoneIndex(bone) < 0) {
        logError("Skeleton \"{}\" on \"{}\": no bone \"{}\"", dataName(), gameObject()->name(),
                 bone);
        return nullptr;
    }
    GameObject* go = GameObject::create(bone, transform());
    // Inactive while the fields are filled in, because binding reads boneName and skeleton.
    go->setActive(false);
    auto* sb = go->addComponent<SkeletonBone>();
    sb->boneName = bone;
    sb->mode = mode;
    sb->skeleton = this;
    go->setActive(true);
    // Has no effect if onEnable has already bound the object.
    bindBoneObject(sb);
    return sb;
}

// Constraints are held as references to Object, which read as null once the object is gone; hence
// the cast. Adding one twice has no effect.
void SkeletonRenderer::addConstraint(SkeletonConstraint* c) {
    auto* o = dynamic_cast<Object*>(c);
    if (!o) {
        logError("Skeleton \"{}\": a constraint must be a component", dataName());
        return;
    }
    for (auto& r : *constraints_)
        if (r.get() == o) return;
    constraints_->emplace_back(o);
}

void SkeletonRenderer::removeConstraint(SkeletonConstraint* c) {
    auto* o = dynamic_cast<Object*>(c);
    auto& list = *constraints_;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [o](const Ref<Object>& r) { return !r || r.get() == o; }),
               list.end());
}

void SkeletonRenderer::updateSkeleton(float dt) {
    if (!ensureInitialised()) return;
    advance(dt);
    setToSetupPose();
    applyAnimation();
    updateWorld(false);
    // Followers are moved before the constraints run, so a constraint that reads them sees this
    // update's animated pose.
    followBones();
    if (!constraints_->empty()) {
        // A copy: a constraint may remove itself.
        std::vector<Ref<Object>> list = *constraints_;
        for (auto& r : list) {
            Object* o = r.get();
            if (!o) continue;
            if (auto* comp = dynamic_cast<Component*>(o); comp && !comp->isActiveAndEnabled())
                continue;
            if (auto* c = dynamic_cast<SkeletonConstraint*>(o)) c->doUpdate();
        }
    }
    bool overrides = false;
    for (auto& ref : *boneObjects_)
        if (SkeletonBone* sb = ref.get();
            sb && sb->mode == BoneMode::Override && sb->isActiveAndEnabled())
            overrides = true;
    if (overrides) {
        // A second pass is needed because constraints may just have moved the override objects.
        // Children of an overridden bone move with it, so the followers are placed again too.
        updateWorld(true);
        followBones();
    }
    afterUpdate();
}

void SkeletonRenderer::awake() {
    ensureInitialised();
}

void SkeletonRenderer::onEnable() {
    // registered_ pairs add with remove, so the skeleton is not entered twice, and the destructor
    // knows whether it still has to leave.
    if (!*registered_) {
        AnimationSystem::of(World::current()).add(this);
        *registered_ = true;
    }
}

void SkeletonRenderer::onDisable() {
    if (*registered_) {
        AnimationSystem::of(World::current()).remove(this);
        *registered_ = false;
    }
}

// p lies in the skeleton's plane at z = 0, so the matrix's z column has no part in the sum.
Vector3 SkeletonRenderer::toWorld(Vector2 p) const {
    const Matrix4& m = transform()->localToWorldMatrix();
    return Vector3(m[0]) * p.x + Vector3(m[1]) * p.y + Vector3(m[3]);
}

Vector3 SkeletonRenderer::boneWorldPosition(const Bone& b) const {
    return toWorld(b.skeletonPosition());
}

// Takes the corners from the bone's space through the skeleton's to the world. A bone at (3, 0)
// with scale 2 puts corner (1, 1) at (5, 2) in the skeleton's space. On false, out is left
// untouched.
bool SkeletonRenderer::attachmentWorldCorners(int slotIndex, Vector3 (&out)[4]) const {
    if (slotIndex < 0 || static_cast<std::size_t>(slotIndex) >= slots_->size()) return false;
    const Slot& slot = (*slots_)[static_cast<std::size_t>(slotIndex)];
    const Attachment* att = attachmentOf(slot);
    if (!att) return false;
    const Bone& b = (*bones_)[static_cast<std::size_t>(slot.data->bone)];
    const Matrix4& m = transform()->localToWorldMatrix();
    const Vector3 ax(m[0]), ay(m[1]), o(m[3]);
    for (int k = 0; k < 4; ++k) {
        const Vector2 c = att->corners[k];
        float sx = b.a * c.x + b.b * c.y + b.worldX;
        float sy = b.c * c.x + b.d * c.y + b.worldY;
        out[k] = ax * sx + ay * sy + o;
    }
    return true;
}

// The product of skeleton, slot and attachment colours, the same tint submit draws with; an empty
// slot leaves out the last factor, and a bad index gives the clear colour.
Color SkeletonRenderer::attachmentColor(int slotIndex) const {
    if (slotIndex < 0 || static_cast<std::size_t>(slotIndex) >= slots_->size())
        return Color::clear();
    const Slot& slot = (*slots_)[static_cast<std::size_t>(slotIndex)];
    const Attachment* att = attachmentOf(slot);
    Color c = color * slot.color;
    return att ? c * att->color : c;
}

void SkeletonRenderer::submit(RenderQueue& queue, const Camera& camera) {
    // valid() keeps slots that still point into replaced data from being drawn.
    if (!valid() || color.a <= 0.0f) return;
    const Matrix4& view = camera.worldToCameraMatrix();
    // Just the view matrix's z row is multiplied out below, giving the view-space depth of the
    // skeleton's origin.
    const Vector3 p = Vector3(transform()->localToWorldMatrix()[3]);
    // One depth for the whole skeleton, so that submission order keeps the draw order.
    const float depth = view[0][2] * p.x + view[1][2] * p.y + view[2][2] * p.z + view[3][2];
    const int layer = sortingLayerIndex();
    Vector3 corners[4];
    // Slot order is the draw order: later slots are submitted after earlier ones with equal layer,
    // order and depth.
    for (std::size_t i = 0; i < slots_->size(); ++i) {
        const Slot& slot = (*slots_)[i];
        const Attachment* att = attachmentOf(slot);
        if (!att || !att->sprite) continue;
        Color c = color * slot.color * att->color;
        if (c.a <= 0.0f) continue;
        // The result can be ignored, as the index is in range and the attachment was found above.
        attachmentWorldCorners(static_cast<int>(i), corners);
        queue.addSprite(att->sprite.get(), corners, c, layer, sortingOrder, depth);
    }
}

}  // namespace engine
