/*
 * Reads a skeleton's JSON into a SkeletonData, turning the names that sections use for each other
 * into indices and pointers. load reads the file through a cache and calls parse, which runs a
 * SkeletonParser over the document. The sections are read in order of dependency: bones, slots,
 * skins, the slots' setup attachments, events, then animations, as each looks up names the earlier
 * ones stored. The path guards keep track of the place in the document for error messages. A
 * content error abandons the whole skeleton and parse returns null; a missing sprite is only
 * logged.
 */
#include "engine/anim/skeleton_data.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/anim/detail/json_curve.h"
#include "engine/core/log.h"
#include "engine/data/content.h"
#include "engine/data/detail/asset_cache.h"
#include "engine/render/sprite.h"

namespace engine {

using data_detail::Json;
using data_detail::JsonPath;
using data_detail::PathGuard;

namespace {
// Bounds on sizes where skeleton content meets the renderer: a bone or attachment scaled
// past these, or placed this far out, is a mistake in the file, not art.
constexpr float kMaxScale = 1000.0f;
// Also the upper limit for an attachment's width and height.
constexpr float kMaxOffset = 100000.0f;
}  // namespace

// The index is per slot and common to all skins, so an animation can key an attachment without
// knowing which skin is worn. Returns -1 when no skin gives the slot that name.
int SlotData::attachmentIndex(std::string_view name) const {
    for (std::size_t i = 0; i < attachmentNames.size(); ++i)
        if (attachmentNames[i] == name) return static_cast<int>(i);
    return -1;
}

// The pointer goes into the bones_ vector, so while bones are still being parsed it is good only
// until the next one is added.
const BoneData* SkeletonData::findBone(std::string_view name) const {
    for (const BoneData& b : bones_)
        if (b.name == name) return &b;
    return nullptr;
}

const SlotData* SkeletonData::findSlot(std::string_view name) const {
    for (const SlotData& s : slots_)
        if (s.name == name) return &s;
    return nullptr;
}

// Skins are held by unique_ptr, so a returned pointer stays good when more skins are added. Null
// when there is none of that name.
const Skin* SkeletonData::findSkin(std::string_view name) const {
    for (const auto& s : skins_)
        if (s->name == name) return s.get();
    return nullptr;
}

// The pointer lives as long as the SkeletonData; whoever keeps it must keep the data too, as a
// track entry does.
const AnimationData* SkeletonData::findAnimation(std::string_view name) const {
    for (const AnimationData& a : animations_)
        if (a.name == name) return &a;
    return nullptr;
}

// Fills the SkeletonData it refers to, one method per section, with run setting the order. Code
// after a p.fail call relies on it not returning: the pointers just tested are used without
// another check.
struct SkeletonParser {
    SkeletonData& d;
    JsonPath& p;

    // Bones are looked up only among those already read, so a parent's index is less than its
    // child's and one forward pass can visit parents first. It also rules out cycles: a bone
    // naming itself or a later bone as its parent is rejected.
    void bones(const Json& arr) {
        PathGuard g(p, "bones");
        data_detail::requireArray(p, arr);
        if (arr.empty()) p.fail("a skeleton needs at least one bone");
        for (std::size_t i = 0; i < arr.size(); ++i) {
            PathGuard gi(p, fmt::format("[{}]", i));
            const Json& b = data_detail::requireObject(p, arr[i]);
            data_detail::checkKeys(p, b,
                                   {"name", "parent", "x", "y", "rotation", "scaleX", "scaleY"});
            BoneData bd;
            bd.name = data_detail::requireString(p, b, "name");
            if (bd.name.empty()) p.fail("a bone needs a name");
            // Other sections refer to bones by name, and findBone would only ever reach the first
            // of two.
            if (d.findBone(bd.name)) p.fail(fmt::format("a second bone named \"{}\"", bd.name));
            bd.index = static_cast<int>(i);
            if (b.contains("parent")) {
                std::string parent = data_detail::readString(p, b, "parent", {});
                const BoneData* pb = d.findBone(parent);
                if (!pb) {
                    PathGuard gp(p, "parent");
                    p.fail(fmt::format("no bone named \"{}\" before this one (parents come first)",
                                       parent));
                }
                bd.parent = pb->index;
            } else if (i > 0) {
                // Together with the parent lookup this leaves exactly one root, at index 0.
                p.fail("only the first bone may have no parent");
            }
            bd.x = data_detail::readFloatIn(p, b, "x", 0, -kMaxOffset, kMaxOffset);
            bd.y = data_detail::readFloatIn(p, b, "y", 0, -kMaxOffset, kMaxOffset);
            bd.rotation = data_detail::readFloat(p, b, "rotation", 0);
            bd.scaleX = data_detail::readFloatIn(p, b, "scaleX", 1, -kMaxScale, kMaxScale);
            bd.scaleY = data_detail::readFloatIn(p, b, "scaleY", 1, -kMaxScale, kMaxScale);
            d.bones_.push_back(std::move(bd));
        }
    }

    // Slots first pass: names, bones, colours; attachment names are known after the skins.
    void slots(const Json& arr, std::vector<std::string>& setupNames) {
        // setupNames gets one entry per slot, in step with slots_, so run can match them by index.
        // A slot that shows nothing at setup still adds an empty name.
        PathGuard g(p, "slots");
        data_detail::requireArray(p, arr);
        for (std::size_t i = 0; i < arr.size(); ++i) {
            PathGuard gi(p, fmt::format("[{}]", i));
            const Json& s = data_detail::requireObject(p, arr[i]);
            data_detail::checkKeys(p, s, {"name", "bone", "color", "attachment"});
            SlotData sd;
            sd.name = data_detail::requireString(p, s, "name");
            if (sd.name.empty()) p.fail("a slot needs a name");
            if (d.findSlot(sd.name)) p.fail(fmt::format("a second slot named \"{}\"", sd.name));
            sd.index = static_cast<int>(i);
            std::string bone = data_detail::requireString(p, s, "bone");
            const BoneData* b = d.findBone(bone);
            if (!b) {
                PathGuard gb(p, "bone");
                p.fail(fmt::format("no bone named \"{}\"", bone));
            }
            sd.bone = b->index;
            sd.color = data_detail::readColor(p, s, "color", Color::white());
            std::string att;
            auto it = s.find("attachment");
            // A missing attachment, null and an empty string all mean that the slot starts with
            // nothing shown.
            if (it != s.end() && !it->is_null())
                att = data_detail::readString(p, s, "attachment", {});
            setupNames.push_back(att);
            d.slots_.push_back(std::move(sd));
        }
    }

    // The caller must have set a.name, which stands in for a missing "sprite" key. The corners are
    // worked out here once, in the bone's space, so drawing needs only the bone's transform.
    void attachment(Attachment& a, const Json& j) {
        data_detail::requireObject(p, j);
        data_detail::checkKeys(
            p, j, {"sprite", "x", "y", "rotation", "width", "height", "scaleX", "scaleY", "color"});
        a.spriteName = data_detail::readString(p, j, "sprite", a.name);
        a.x = data_detail::readFloatIn(p, j, "x", 0, -kMaxOffset, kMaxOffset);
        a.y = data_detail::readFloatIn(p, j, "y", 0, -kMaxOffset, kMaxOffset);
        a.rotation = data_detail::readFloat(p, j, "rotation", 0);
        a.scaleX = data_detail::readFloatIn(p, j, "scaleX", 1, -kMaxScale, kMaxScale);
        a.scaleY = data_detail::readFloatIn(p, j, "scaleY", 1, -kMaxScale, kMaxScale);
        a.color = data_detail::readColor(p, j, "color", Color::white());
        a.sprite = Sprite::load(a.spriteName, false);
        // Without a sprite the size falls back to 0 x 0; otherwise the image's own size is used
        // for whichever of width and height the file leaves out.
        Vector2 natural = a.sprite ? a.sprite->size() : Vector2(0, 0);
        a.width = data_detail::readFloatIn(p, j, "width", natural.x, 0, kMaxOffset);
        a.height = data_detail::readFloatIn(p, j, "height", natural.y, 0, kMaxOffset);
        // Logged and not failed, so one missing image does not cost the whole skeleton.
        if (!a.sprite)
            logError("{}: {}.sprite: no sprite named \"{}\"; the attachment draws nothing",
                     p.file(), p.where(), a.spriteName);
        // The image's corners in the bone's space: centred on (x, y), turned, scaled.
        float c = std::cos(a.rotation * kDeg2Rad), s = std::sin(a.rotation * kDeg2Rad);
        // Half sizes, as the quad is centred: width 100 with scaleX 2 gives hw 100. A negative
        // scale makes the half size negative, which swaps the sides and mirrors the image.
        float hw = 0.5f * a.width * a.scaleX, hh = 0.5f * a.height * a.scaleY;
        // Bottom-left, top-left, top-right, bottom-right, the order in which
        // attachmentWorldCorners reports a quad.
        const Vector2 local[4] = {{-hw, -hh}, {-hw, hh}, {hw, hh}, {hw, -hh}};
        // Turns each corner, then moves it. With (x, y) = (10, 0) and 90 degrees, the corner (-50,
        // -20) becomes (10 + 20, -50) = (30, -50).
        for (int k = 0; k < 4; ++k)
            a.corners[k] = {a.x + c * local[k].x - s * local[k].y,
                            a.y + s * local[k].x + c * local[k].y};
    }

    // Fills two things at once: each skin's table of attachments, by slot and attachment index,
    // and each slot's list of attachment names. The slots must be complete, since the tables are
    // sized by them.
    void skins(const Json& obj) {
        PathGuard g(p, "skins");
        data_detail::requireObject(p, obj);
        for (auto sk = obj.begin(); sk != obj.end(); ++sk) {
            PathGuard gs(p, sk.key());
            auto skin = std::make_unique<Skin>();
            skin->name = sk.key();
            // One row for each slot, even those the skin leaves out, so a slot index always finds
            // a row, perhaps an empty one.
            skin->attachments.resize(d.slots_.size());
            data_detail::requireObject(p, sk.value());
            for (auto sl = sk.value().begin(); sl != sk.value().end(); ++sl) {
                PathGuard gsl(p, sl.key());
                // Searched by hand because findSlot gives a const slot and attachment names are
                // added to this one below.
                SlotData* slot = nullptr;
                for (SlotData& s : d.slots_)
                    if (s.name == sl.key()) slot = &s;
                if (!slot) p.fail(fmt::format("no slot named \"{}\"", sl.key()));
                data_detail::requireObject(p, sl.value());
                for (auto at = sl.value().begin(); at != sl.value().end(); ++at) {
                    PathGuard ga(p, at.key());
                    auto a = std::make_unique<Attachment>();
                    a->name = at.key();
                    attachment(*a, at.value());
                    // A name gets its index where it first appears in any skin, and later skins
                    // reuse it. If the first skin gives a slot "open" and "shut", they are 0 and
                    // 1; a second skin with only "shut" stores it at 1.
                    int idx = slot->attachmentIndex(a->name);
                    if (idx < 0) {
                        idx = static_cast<int>(slot->attachmentNames.size());
                        slot->attachmentNames.push_back(a->name);
                    }
                    auto& row = skin->attachments[static_cast<std::size_t>(slot->index)];
                    // Rows grow only as far as their own skin needs, with null in the gaps. A row
                    // can be shorter than attachmentNames when a later skin adds names, so readers
                    // must check both the size and for null.
                    if (row.size() <= static_cast<std::size_t>(idx))
                        row.resize(static_cast<std::size_t>(idx) + 1, nullptr);
                    // The row holds a plain pointer and owned keeps the object. The attachment is
                    // on the heap, so moving its unique_ptr does not change its address.
                    row[static_cast<std::size_t>(idx)] = a.get();
                    skin->owned.push_back(std::move(a));
                }
            }
            d.skins_.push_back(std::move(skin));
        }
        // Stays null when no skin has that name.
        d.defaultSkin_ = d.findSkin("default");
    }

    // Declares events and the default values that an animation's events start from.
    void events(const Json& obj) {
        PathGuard g(p, "events");
        data_detail::requireObject(p, obj);
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            PathGuard ge(p, it.key());
            data_detail::requireObject(p, it.value());
            data_detail::checkKeys(p, it.value(), {"int", "float", "string"});
            auto e = std::make_unique<EventData>();
            e->name = it.key();
            e->intValue =
                static_cast<int>(data_detail::readInt(p, it.value(), "int", 0, INT_MIN, INT_MAX));
            e->floatValue = data_detail::readFloat(p, it.value(), "float", 0);
            e->stringValue = data_detail::readString(p, it.value(), "string", {});
            d.events_.push_back(std::move(e));
        }
    }

    // Finds an event or creates it, so the result is never null. Several uses of one undeclared
    // name share a single EventData, and the pointer survives later additions because events_
    // holds unique_ptrs.
    const EventData* eventNamed(const std::string& name) {
        for (const auto& e : d.events_)
            if (e->name == name) return e.get();
        // Events need no declaration; an undeclared one has zero defaults.
        auto e = std::make_unique<EventData>();
        e->name = name;
        d.events_.push_back(std::move(e));
        return d.events_.back().get();
    }

    // Walks an array of keys, checking times, and calls add(key object, time, curve).
    template <class F>
    float keys(const Json& arr, F add) {
        // Returns the time of the last key, from which the animation's length is found. The
        // allowed key names differ between timelines, so add has to check them.
        data_detail::requireArray(p, arr);
        if (arr.empty()) p.fail("a timeline needs at least one key");
        // Below any allowed time, so a first key at 0 passes. Two keys may share a time; only
        // going back is an error.
        float last = -1;
        for (std::size_t i = 0; i < arr.size(); ++i) {
            PathGuard gi(p, fmt::format("[{}]", i));
            const Json& k = data_detail::requireObject(p, arr[i]);
            float t = data_detail::readFloat(p, k, "time", 0);
            if (t < 0) p.fail("key times cannot be negative");
            if (t < last) p.fail("keys must be in order of time");
            last = t;
            add(k, t, anim_detail::readCurve(p, k));
        }
        return last;
    }

    // Reads one animation, turning bone, slot and attachment names into the indices applyAnimation
    // uses. `end` collects the latest key or event time along the way.
    void animation(AnimationData& a, const Json& j) {
        data_detail::requireObject(p, j);
        data_detail::checkKeys(p, j, {"duration", "bones", "slots", "events"});
        float end = 0;
        if (auto it = j.find("bones"); it != j.end()) {
            PathGuard g(p, "bones");
            data_detail::requireObject(p, *it);
            for (auto b = it->begin(); b != it->end(); ++b) {
                PathGuard gb(p, b.key());
                const BoneData* bone = d.findBone(b.key());
                if (!bone) p.fail(fmt::format("no bone named \"{}\"", b.key()));
                data_detail::requireObject(p, b.value());
                data_detail::checkKeys(p, b.value(), {"rotate", "translate", "scale"});
                for (auto tl = b.value().begin(); tl != b.value().end(); ++tl) {
                    PathGuard gt(p, tl.key());
                    BoneTimeline bt;
                    bt.bone = bone->index;
                    // The keys were checked above, so whatever is not "rotate" here is "translate"
                    // or "scale", which share their x and y format.
                    if (tl.key() == "rotate") {
                        bt.kind = BoneTimeline::Kind::Rotate;
                        bt.keys = Timeline(1);
                        end = std::max(end,
                                       keys(tl.value(), [&](const Json& k, float t, CurveShape c) {
                                           data_detail::checkKeys(p, k, {"time", "angle", "curve"});
                                           float v = data_detail::readFloat(p, k, "angle", 0);
                                           bt.keys.addKey(t, &v, c);
                                       }));
                    } else {
                        bool scale = tl.key() == "scale";
                        bt.kind = scale ? BoneTimeline::Kind::Scale : BoneTimeline::Kind::Translate;
                        bt.keys = Timeline(2);
                        // A left-out axis keeps the setup value: applyAnimation multiplies by
                        // scale keys and adds translate keys, so the neutral values are 1 and 0.
                        float dflt = scale ? 1.0f : 0.0f;
                        end = std::max(
                            end, keys(tl.value(), [&](const Json& k, float t, CurveShape c) {
                                data_detail::checkKeys(p, k, {"time", "x", "y", "curve"});
                                float lim = scale ? kMaxScale : kMaxOffset;
                                float v[2] = {data_detail::readFloatIn(p, k, "x", dflt, -lim, lim),
                                              data_detail::readFloatIn(p, k, "y", dflt, -lim, lim)};
                                bt.keys.addKey(t, v, c);
                            }));
                    }
                    // One timeline for each kind, so a bone that is both turned and scaled appears
                    // twice in the list.
                    a.bones.push_back(std::move(bt));
                }
            }
        }
        if (auto it = j.find("slots"); it != j.end()) {
            PathGuard g(p, "slots");
            data_detail::requireObject(p, *it);
            for (auto s = it->begin(); s != it->end(); ++s) {
                PathGuard gs(p, s.key());
                const SlotData* slot = d.findSlot(s.key());
                if (!slot) p.fail(fmt::format("no slot named \"{}\"", s.key()));
                data_detail::requireObject(p, s.value());
                data_detail::checkKeys(p, s.value(), {"attachment", "color"});
                for (auto tl = s.value().begin(); tl != s.value().end(); ++tl) {
                    PathGuard gt(p, tl.key());
                    SlotTimeline st;
                    st.slot = slot->index;
                    if (tl.key() == "attachment") {
                        st.kind = SlotTimeline::Kind::Attachment;
                        st.keys = Timeline(1);
                        end = std::max(
                            end, keys(tl.value(), [&](const Json& k, float t, CurveShape) {
                                data_detail::checkKeys(p, k, {"time", "name"});
                                // -1 is the index for showing nothing, and stays when the name is
                                // null.
                                float v = -1;
                                auto n = k.find("name");
                                if (n == k.end()) p.fail("missing \"name\" (null for none)");
                                if (!n->is_null()) {
                                    std::string name = data_detail::readString(p, k, "name", {});
                                    // The skins have been read, so the slot's name list is
                                    // complete. The name need only exist in some skin; which image
                                    // appears is settled by the skin in use.
                                    int idx = slot->attachmentIndex(name);
                                    if (idx < 0) {
                                        PathGuard gn(p, "name");
                                        p.fail(fmt::format(
                                            "slot \"{}\" has no attachment \"{}\" in any skin",
                                            slot->name, name));
                                    }
                                    v = static_cast<float>(idx);
                                }
                                // Values must not be blended: between indices 0 and 3 a curve
                                // would pass through 1 and 2, which are other attachments.
                                st.keys.addKey(t, &v, CurveShape::stepped());
                            }));
                    } else {
                        st.kind = SlotTimeline::Kind::Color;
                        st.keys = Timeline(4);
                        end = std::max(
                            end, keys(tl.value(), [&](const Json& k, float t, CurveShape c) {
                                data_detail::checkKeys(p, k, {"time", "color", "curve"});
                                // Required, because the white fallback of readColor would
                                // otherwise turn a forgotten colour into a visible change.
                                if (!k.contains("color")) p.fail("missing \"color\"");
                                Color col = data_detail::readColor(p, k, "color", Color::white());
                                // Red, green, blue, alpha: applyAnimation rebuilds the colour in
                                // this order.
                                float v[4] = {col.r, col.g, col.b, col.a};
                                st.keys.addKey(t, v, c);
                            }));
                    }
                    a.slots.push_back(std::move(st));
                }
            }
        }
        if (auto it = j.find("events"); it != j.end()) {
            PathGuard g(p, "events");
            data_detail::requireArray(p, *it);
            float last = -1;
            for (std::size_t i = 0; i < it->size(); ++i) {
                PathGuard gi(p, fmt::format("[{}]", i));
                const Json& e = data_detail::requireObject(p, (*it)[i]);
                data_detail::checkKeys(p, e, {"time", "name", "int", "float", "string"});
                SkeletonEvent ev;
                ev.time = data_detail::readFloat(p, e, "time", 0);
                if (ev.time < 0) p.fail("event times cannot be negative");
                // Playback stops looking at the first event past its range, so one out of order
                // would be missed.
                if (ev.time < last) p.fail("events must be in order of time");
                last = ev.time;
                // Resolved first, because the three values below default to the declared ones: an
                // event declared with "int" 5 gives 5 here unless this use sets its own.
                ev.data = eventNamed(data_detail::requireString(p, e, "name"));
                ev.intValue = static_cast<int>(
                    data_detail::readInt(p, e, "int", ev.data->intValue, INT_MIN, INT_MAX));
                ev.floatValue = data_detail::readFloat(p, e, "float", ev.data->floatValue);
                ev.stringValue = data_detail::readString(p, e, "string", ev.data->stringValue);
                // An event after the last key lengthens the animation, so that playback gets as
                // far as the event.
                end = std::max(end, ev.time);
                a.events.push_back(std::move(ev));
            }
        }
        // With keys up to 0.8 and an event at 1.0, the length is 1.0 unless the file gives one. A
        // given length wins even when shorter, and what lies beyond it is then not played. Zero is
        // allowed, and such an animation completes on its first step.
        a.duration = data_detail::readFloat(p, j, "duration", end);
        if (a.duration < 0) p.fail("duration cannot be negative");
    }

    void animations(const Json& obj) {
        PathGuard g(p, "animations");
        data_detail::requireObject(p, obj);
        // Reserved first: event and timeline pointers stay valid.
        d.animations_.reserve(obj.size());
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            PathGuard ga(p, it.key());
            AnimationData a;
            a.name = it.key();
            animation(a, it.value());
            d.animations_.push_back(std::move(a));
        }
    }

    // The order of the calls matters, since names are looked up only in what has been read. Only
    // "bones" is required.
    void run(const Json& root) {
        data_detail::requireObject(p, root);
        data_detail::checkKeys(p, root, {"bones", "slots", "skins", "events", "animations"});
        if (!root.contains("bones")) p.fail("missing \"bones\"");
        bones(root["bones"]);
        std::vector<std::string> setup;
        if (root.contains("slots")) slots(root["slots"], setup);
        if (root.contains("skins")) skins(root["skins"]);
        // Setup attachments wait until now because skins fills the name lists they are looked up
        // in. Without skins, a slot that names an attachment is an error.
        for (std::size_t i = 0; i < setup.size(); ++i) {
            if (setup[i].empty()) continue;
            SlotData& s = d.slots_[i];
            s.attachment = s.attachmentIndex(setup[i]);
            if (s.attachment < 0) {
                // The guards made in slots are gone by now, so the path to the slot is built again
                // for the message.
                PathGuard gs(p, "slots");
                PathGuard gi(p, fmt::format("[{}]", i));
                PathGuard ga(p, "attachment");
                p.fail(fmt::format("slot \"{}\" has no attachment \"{}\" in any skin", s.name,
                                   setup[i]));
            }
        }
        // Before the animations: eventNamed creates what it does not find, with zero defaults, and
        // would miss the declared values.
        if (root.contains("events")) events(root["events"]);
        if (root.contains("animations")) animations(root["animations"]);
    }
};

// Returns either a complete skeleton or null with the reason in `error`, which may be null.
// Nothing is logged here; that is left to the caller. A half-filled skeleton is dropped with
// `data` when reading fails.
std::shared_ptr<SkeletonData> SkeletonData::parse(std::string_view text, const std::string& name,
                                                  const std::string& fileName, std::string* error) {
    auto data = std::make_shared<SkeletonData>();
    data->name_ = name;
    try {
        Json root = data_detail::parseJson(text, fileName);
        JsonPath path(fileName);
        SkeletonParser parser{*data, path};
        data_detail::guarded(path, [&] { parser.run(root); });
    } catch (const data_detail::ReadError& e) {
        if (error) *error = e.what();
        return nullptr;
    }
    return data;
}

// The cache is static, so all callers share it, and its key is the full path of the file.
std::shared_ptr<SkeletonData> SkeletonData::load(const std::string& name) {
    static detail::NamedAssetCache<SkeletonData> cache;
    const std::filesystem::path file = contentDir() / "skeletons" / (name + ".json");
    return cache.get(file.string(), [&]() -> std::shared_ptr<SkeletonData> {
        std::string text, error;
        // An unreadable file and bad content are logged separately, so the message tells which it
        // was; both give null.
        if (!readTextFile(file, text, &error)) {
            logError("Skeleton \"{}\" not found: {}", name, error);
            return nullptr;
        }
        auto data = parse(text, name, file.string(), &error);
        if (!data) logError("Skeleton \"{}\" could not be loaded: {}", name, error);
        return data;
    });
}

}  // namespace engine
