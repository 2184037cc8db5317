#pragma once
// Skeleton files (content/skeletons/<name>.json; the format is in docs/content.md):
// bones with a parent and a setup pose, slots (bone, colour, attachment) listed in draw
// order, skins mapping (slot, attachment name) to image attachments, and animations of
// bone rotate/translate/scale and slot attachment/colour timelines with events.
//
// The data is shared by every skeleton that uses it and never changes once loaded.
// Units: world units (100 reference pixels), y up, angles in degrees counter-clockwise.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/curve.h"
#include "engine/core/math.h"

namespace engine {

class Sprite;

struct BoneData {
    std::string name;
    int index = 0;
    int parent = -1;  // always a bone listed earlier
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct SlotData {
    std::string name;
    int index = 0;
    int bone = 0;
    Color color = Color::white();
    int attachment = -1;  // setup attachment: index into attachmentNames, -1 none
    // Every attachment name this slot has in any skin; timelines and skins use indices.
    std::vector<std::string> attachmentNames;
    int attachmentIndex(std::string_view name) const;
};

// An image placed relative to its slot's bone.
struct Attachment {
    std::string name;
    std::string spriteName;
    std::shared_ptr<Sprite> sprite;  // null when the sprite could not be loaded
    float x = 0, y = 0, rotation = 0, width = 0, height = 0;
    float scaleX = 1, scaleY = 1;
    Color color = Color::white();
    // Corners in the bone's space: bottom-left, top-left, top-right, bottom-right.
    Vector2 corners[4];
};

struct Skin {
    std::string name;
    // [slot][attachment name index] -> attachment or null.
    std::vector<std::vector<const Attachment*>> attachments;
    std::vector<std::unique_ptr<Attachment>> owned;
    const Attachment* find(int slot, int nameIndex) const {
        if (slot < 0 || nameIndex < 0 || static_cast<std::size_t>(slot) >= attachments.size())
            return nullptr;
        const auto& row = attachments[static_cast<std::size_t>(slot)];
        return static_cast<std::size_t>(nameIndex) < row.size()
                   ? row[static_cast<std::size_t>(nameIndex)]
                   : nullptr;
    }
};

struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

// An event as fired: the declared defaults overridden by the key's own values.
struct SkeletonEvent {
    const EventData* data = nullptr;
    float time = 0;  // in the animation
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    const std::string& name() const { return data->name; }
};

struct BoneTimeline {
    enum class Kind { Rotate, Translate, Scale };
    int bone = 0;
    Kind kind = Kind::Rotate;
    Timeline keys{1};  // rotate: degrees added to setup; translate: x, y added; scale: x, y factors
};

struct SlotTimeline {
    enum class Kind { Attachment, Color };
    int slot = 0;
    Kind kind = Kind::Attachment;
    Timeline keys{1};  // attachment: name index (-1 none), stepped; colour: r, g, b, a
};

struct AnimationData {
    std::string name;
    float duration = 0;
    std::vector<BoneTimeline> bones;
    std::vector<SlotTimeline> slots;
    std::vector<SkeletonEvent> events;  // by time
};

class SkeletonData {
  public:
    const std::string& name() const { return name_; }
    const std::vector<BoneData>& bones() const { return bones_; }
    const std::vector<SlotData>& slots() const { return slots_; }
    const std::vector<std::unique_ptr<Skin>>& skins() const { return skins_; }
    const std::vector<AnimationData>& animations() const { return animations_; }
    const std::vector<std::unique_ptr<EventData>>& events() const { return events_; }

    const BoneData* findBone(std::string_view name) const;
    const SlotData* findSlot(std::string_view name) const;
    const Skin* findSkin(std::string_view name) const;
    const Skin* defaultSkin() const { return defaultSkin_; }
    const AnimationData* findAnimation(std::string_view name) const;

    // content/skeletons/<name>.json, shared while in use. Null (logged, naming the file
    // and field) when missing or broken.
    static std::shared_ptr<SkeletonData> load(const std::string& name);
    // Parses a skeleton file's text; null with *error (file and field) on a fault.
    // Sprites are loaded by name; a missing sprite is logged and leaves its attachment
    // without an image.
    static std::shared_ptr<SkeletonData> parse(std::string_view text, const std::string& name,
                                               const std::string& fileName, std::string* error);

  private:
    friend struct SkeletonParser;
    std::string name_;
    std::vector<BoneData> bones_;
    std::vector<SlotData> slots_;
    std::vector<std::unique_ptr<Skin>> skins_;
    const Skin* defaultSkin_ = nullptr;  // the skin named "default", if any
    std::vector<AnimationData> animations_;
    std::vector<std::unique_ptr<EventData>> events_;
};

}  // namespace engine
