/*
 * Builds game objects from JSON scene and prefab text in two passes. The first creates objects and
 * decodes component fields, queueing each reference it meets; the second looks up the targets and
 * binds them, so a reference may point to an object that comes later in the file. Prefabs are read
 * by the same FileLoad class, and a nested prefab goes back through PrefabStore, which caches
 * templates by name and stops cycles. The first error ends a read, and the callers then destroy
 * the roots built so far.
 */
#include "engine/data/scene_loader.h"

#include <unordered_map>
#include "engine/data/detail/json_reader.h"

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/content.h"
#include "engine/data/project.h"
#include "engine/data/registry.h"

namespace engine {

using json = data_detail::Json;

namespace {

// Roots have depth 0, so an object at depth 200 is accepted and one at 201 is refused. This bounds
// the recursion between createObject and createChildren. A nested prefab is read by its own
// FileLoad and starts again at 0.
constexpr int kMaxDepth = 200;

// Parses with comments allowed; a fault gives "file:line:column: ..." (see json_reader.h).
bool parseJson(std::string_view text, const std::string& file, json& out, std::string& error) {
    return data_detail::parseJson(text, file, out, error);
}

// The pieces are views into `path`, whose storage must outlive them. "A/B" gives "A" and "B", "A/"
// gives "A" and an empty piece, and an empty path gives one empty piece. The result therefore has
// at least one element, which findPath relies on when it reads parts[0].
std::vector<std::string_view> splitPath(std::string_view path) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (start <= path.size()) {
        auto slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        out.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return out;
}

// One file being read: builds its objects, then binds its references.
class FileLoad final : public DecodeContext {
  public:
    FileLoad(std::string file, PrefabStore& prefabs) : file_(std::move(file)), prefabs_(prefabs) {}

    const std::string& error() const { return error_; }
    // A non-empty message is the failure flag, so a failing step has to leave some text in error_.
    bool failed() const { return !error_.empty(); }
    // Also holds the roots made before a failure, which is how callers find what to destroy.
    const std::vector<GameObject*>& roots() const { return roots_; }

    // A scene file: {"objects": [...]}.
    bool readScene(std::string_view text) {
        json doc;
        if (!parseJson(text, file_, doc, error_)) return false;
        if (!doc.is_object()) return failHere("expected an object {\"objects\": [...]}");
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != "objects")
                return failHere("unknown key \"" + it.key() + "\" (a scene file has \"objects\")");
        auto objects = doc.find("objects");
        if (objects == doc.end() || !objects->is_array()) {
            // No FieldScope is needed here: reading ends with this error, so nothing has to be
            // restored.
            field_ = "objects";
            return failHere("expected an array of objects");
        }
        for (std::size_t i = 0; i < objects->size(); ++i) {
            if (!createObject((*objects)[i], nullptr, "", fmt::format("objects[{}]", i), 0))
                return false;
        }
        // Runs after all objects exist, because a path may lead to an object further down the
        // array.
        return resolve();
    }

    // A prefab file: one object, the template's root.
    GameObject* readPrefab(std::string_view text) {
        json doc;
        if (!parseJson(text, file_, doc, error_)) return nullptr;
        // "(root)" stands in for the object's path in messages until its name has been read.
        if (!createObject(doc, nullptr, "", "(root)", 0)) return nullptr;
        if (!resolve()) return nullptr;
        return roots_.empty() ? nullptr : roots_.front();
    }

    // DecodeContext
    void fail(std::string message) override {
        // Keeps the first message, which is closest to the cause. The location is formatted at
        // this moment, so fail must be called while objectPath_, field_ and segments_ still
        // describe the faulty value.
        if (!error_.empty()) return;
        error_ = format(message);
    }
    void pushField(std::string segment) override { segments_.push_back(std::move(segment)); }
    void popField() override {
        if (!segments_.empty()) segments_.pop_back();
    }
    // The location is copied along with the reference, because binding happens after the reader
    // has moved on to other objects and fields.
    void requestRef(std::string ref, RefBinder bind) override {
        pending_.push_back({std::move(ref), std::move(bind), objectPath_, currentField()});
    }
    void warn(std::string message) override { logError("{}", format(message)); }

  private:
    struct Pending {
        std::string ref;
        RefBinder bind;
        std::string objectPath;
        std::string field;
    };

    // Segments are appended without a separator, so they bring their own punctuation:
    // "transform.position" with the segment "[1]" reads "transform.position[1]".
    std::string currentField() const {
        std::string f = field_;
        for (auto& s : segments_)
            f += s;
        return f;
    }

    // Leaves out what is unknown. With everything set, the result looks like: main.json: object
    // "A/B", field "transform.scale": expected a number.
    std::string format(const std::string& message) const {
        std::string f = currentField();
        if (objectPath_.empty() && f.empty()) return fmt::format("{}: {}", file_, message);
        if (f.empty()) return fmt::format("{}: object \"{}\": {}", file_, objectPath_, message);
        return fmt::format("{}: object \"{}\", field \"{}\": {}", file_, objectPath_, f, message);
    }

    bool failHere(const std::string& message) {
        fail(message);
        return false;
    }

    // Sets field_ for the duration of one field's work.
    struct FieldScope {
        // Scopes nest: the outer field name is saved here and put back on exit. `return
        // failHere(...)` inside a scope still reports the inner field, since the message is built
        // before the destructor runs. Segments are not saved but cleared at both ends, so a scope
        // should not be opened between pushField and popField.
        FileLoad& load;
        std::string saved;
        FieldScope(FileLoad& l, std::string f) : load(l), saved(std::move(l.field_)) {
            load.field_ = std::move(f);
            load.segments_.clear();
        }
        ~FieldScope() {
            load.field_ = std::move(saved);
            load.segments_.clear();
        }
    };

    static bool isOneOf(const std::string& key, std::initializer_list<const char*> keys) {
        for (const char* k : keys)
            if (key == k) return true;
        return false;
    }

    // Creates one object with its components and children. `where` is a position such as
    // "children[2]", which identifies the object in errors until its name is known.
    bool createObject(const json& j, Transform* parent, const std::string& parentPath,
                      const std::string& where, int depth) {
        objectPath_ = parentPath.empty() ? where : parentPath + "/" + where;
        field_.clear();
        if (depth > kMaxDepth) return failHere("objects are nested too deep");
        if (!j.is_object()) return failHere("expected an object, got " + Node(&j).kindName());
        // Instances accept other keys, so they branch off before the key check below.
        if (j.contains("prefab")) return createInstance(j, parent, parentPath, where, depth);

        std::string name = "GameObject";
        if (auto it = j.find("name"); it != j.end()) {
            FieldScope f(*this, "name");
            if (!it->is_string())
                return failHere("expected a string, got " + Node(&*it).kindName());
            name = it->get<std::string>();
        }
        // From here messages use the real path, for example "Player/Arm" in place of
        // "Player/children[0]".
        objectPath_ = parentPath.empty() ? name : parentPath + "/" + name;
        // Keys are checked before the object is created, so a misspelt key is an error rather than
        // ignored data, and this object is not left half made.
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!isOneOf(it.key(), {"name", "tag", "layer", "active", "transform", "components",
                                    "children"})) {
                field_ = it.key();
                return failHere("unknown key \"" + it.key() +
                                "\" (an object has name, tag, layer, active, transform, "
                                "components, children; an instance has prefab)");
            }

        GameObject* go = GameObject::create(name, parent);
        // Recorded straight after creation, so that a failure in any later step still leaves the
        // root visible to the cleanup code. Children are not listed, as they hang under their
        // parent.
        if (!parent) roots_.push_back(go);
        if (!applyObjectKeys(j, go)) return false;

        if (auto it = j.find("components"); it != j.end()) {
            if (!it->is_array()) {
                FieldScope f(*this, "components");
                return failHere("expected an array of components, got " + Node(&*it).kindName());
            }
            for (std::size_t i = 0; i < it->size(); ++i)
                if (!addComponent((*it)[i], go, i)) return false;
        }
        return createChildren(j, go, depth);
    }

    bool createChildren(const json& j, GameObject* go, int depth) {
        auto it = j.find("children");
        if (it == j.end()) return true;
        // createObject overwrites objectPath_ for each child, so the parent's path is kept here,
        // used as the prefix for all of them and restored at the end. After a failure it need not
        // be restored, because the message is already built.
        std::string path = objectPath_;
        if (!it->is_array()) {
            FieldScope f(*this, "children");
            return failHere("expected an array of objects, got " + Node(&*it).kindName());
        }
        for (std::size_t i = 0; i < it->size(); ++i) {
            if (!createObject((*it)[i], go->transform(), path, fmt::format("children[{}]", i),
                              depth + 1))
                return false;
        }
        objectPath_ = path;
        return true;
    }

    // tag, layer, active and transform (each only when given).
    bool applyObjectKeys(const json& j, GameObject* go) {
        // These blocks also run on prefab instances, where a missing key leaves the value copied
        // from the template.
        if (auto it = j.find("tag"); it != j.end()) {
            FieldScope f(*this, "tag");
            if (!it->is_string())
                return failHere("expected a string, got " + Node(&*it).kindName());
            const auto& tag = it->get_ref<const std::string&>();
            if (!Tags::isKnown(tag)) return failHere("unknown tag \"" + tag + "\"");
            go->setTag(tag);
        }
        if (auto it = j.find("layer"); it != j.end()) {
            FieldScope f(*this, "layer");
            // -1 means no match. An integer outside the range, such as -3, and a value of another
            // kind both leave it unchanged and reach the shared error below.
            int layer = -1;
            if (it->is_number_integer()) {
                // The range is checked on the 64-bit value before narrowing, so 4294967296 cannot
                // wrap round to layer 0.
                auto v = it->get<std::int64_t>();
                if (v >= 0 && v < Layers::kCount) layer = static_cast<int>(v);
            } else if (it->is_string()) {
                layer = Layers::nameToLayer(it->get_ref<const std::string&>());
            }
            if (layer < 0)
                return failHere("expected a layer name or a number 0..31, got " + it->dump());
            go->setLayer(layer);
        }
        if (auto it = j.find("active"); it != j.end()) {
            FieldScope f(*this, "active");
            if (!it->is_boolean())
                return failHere("expected true or false, got " + Node(&*it).kindName());
            go->setActive(it->get<bool>());
        }
        if (auto it = j.find("transform"); it != j.end())
            if (!applyTransform(*it, go->transform())) return false;
        return true;
    }

    // Reads an array of two or three numbers, or an object through decodeFloats. With two numbers
    // z takes defaultZ: [3, 4] with a default of 1 gives (3, 4, 1). `out` is written only on
    // success, so the caller's value survives an error.
    bool readVector(const json& j, Vector3& out, float defaultZ, const char* what) {
        if (j.is_array() && (j.size() == 2 || j.size() == 3)) {
            float v[3] = {0, 0, defaultZ};
            for (std::size_t i = 0; i < j.size(); ++i) {
                if (!j[i].is_number())
                    return failHere(fmt::format("expected {}, got {} at [{}]", what,
                                                Node(&j[i]).kindName(), i));
                // The index becomes part of the field name while the number is decoded, so a
                // message from decodeFloat points at the element. It is popped before the result
                // is tested, which keeps the stack balanced on failure too.
                pushField(fmt::format("[{}]", i));
                bool ok = decodeFloat(Node(&j[i]), *this, v[i]);
                popField();
                if (!ok) return false;
            }
            out = Vector3(v[0], v[1], v[2]);
            return true;
        }
        // The object form starts from the caller's value. decodeFloats gets &tmp.x as an array of
        // three floats, so x, y and z must lie next to each other in Vector3.
        Vector3 tmp = out;
        Node n(&j);
        if (j.is_object() && detail::decodeFloats(n, *this, &tmp.x, 3, what)) {
            out = tmp;
            return true;
        }
        // Reached by arrays of the wrong length, other kinds of value and failed objects. A more
        // exact message from decodeFloats is kept.
        if (!failed()) fail(fmt::format("expected {}, got {}", what, n.kindName()));
        return false;
    }

    bool applyTransform(const json& j, Transform* t) {
        FieldScope f(*this, "transform");
        if (!j.is_object())
            return failHere("expected {position, rotation, scale}, got " + Node(&j).kindName());
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            // Narrows the field name to the key being read; the scope above restores the outer
            // name on every return.
            field_ = "transform." + key;
            if (key == "position") {
                Vector3 p = t->localPosition();
                if (!readVector(*it, p, 0.0f, "[x, y] or [x, y, z]")) return false;
                t->setLocalPosition(p);
            } else if (key == "rotation") {
                // Starts from zero, unlike position, which starts from the current value. A lone
                // number turns about z: 90 gives (0, 0, 90).
                Vector3 e(0);
                if (it->is_number()) {
                    if (!decodeFloat(Node(&*it), *this, e.z)) return false;
                } else if (!readVector(*it, e, 0.0f, "degrees z, or [x, y, z] in degrees")) {
                    return false;
                }
                t->setLocalEulerAngles(e);
            } else if (key == "scale") {
                // A lone number scales all three axes, so 2 gives (2, 2, 2). A pair keeps z at 1,
                // because a default of 0 would flatten the object.
                Vector3 s(1);
                if (it->is_number()) {
                    float u = 1;
                    if (!decodeFloat(Node(&*it), *this, u)) return false;
                    s = Vector3(u);
                } else if (!readVector(*it, s, 1.0f, "a number, [x, y] or [x, y, z]")) {
                    return false;
                }
                t->setLocalScale(s);
            } else {
                field_ = "transform";
                return failHere("unknown key \"" + key + "\" (position, rotation, scale)");
            }
        }
        return true;
    }

    // The type is validated in full before anything is added to the object. References inside the
    // component's fields stay unbound until resolve runs.
    bool addComponent(const json& j, GameObject* go, std::size_t index) {
        FieldScope f(*this, fmt::format("components[{}]", index));
        if (!j.is_object())
            return failHere("expected a component {\"type\": ...}, got " + Node(&j).kindName());
        auto typeIt = j.find("type");
        if (typeIt == j.end() || !typeIt->is_string())
            return failHere("a component needs \"type\": its registered name");
        const std::string& typeName = typeIt->get_ref<const std::string&>();
        const ComponentType* type = TypeRegistry::find(typeName);
        if (!type) return failHere("unknown component type \"" + typeName + "\"");
        // Compares addresses, so it depends on the registry and componentTypeOf giving the same
        // ComponentType object. The object already has its Transform, and a second one must not be
        // added.
        if (type == &componentTypeOf<Transform>())
            return failHere("the Transform is given by the object's \"transform\" block");
        if (!type->create) return failHere("component type " + typeName + " cannot be created");
        Component* c = go->addComponent(*type);
        if (!c) return failHere("component type " + typeName + " cannot be created");
        if (auto it = j.find("enabled"); it != j.end()) {
            // Once the type is known, messages name it instead of the index: "components[0]"
            // becomes "Light.enabled" for a type called Light.
            field_ = typeName + ".enabled";
            if (!it->is_boolean())
                return failHere("expected true or false, got " + Node(&*it).kindName());
            c->setEnabled(it->get<bool>());
        }
        for (auto it = j.begin(); it != j.end(); ++it) {
            // Both keys were handled above and are not looked up as reflected fields.
            if (it.key() == "type" || it.key() == "enabled") continue;
            if (!setField(*c, typeName, it.key(), *it)) return false;
        }
        return true;
    }

    bool setField(Component& c, const std::string& typeName, const std::string& key,
                  const json& v) {
        field_ = typeName + "." + key;
        segments_.clear();
        const Reflection* owner = nullptr;
        // findField also reports through `owner` which Reflection the field belongs to. That
        // Reflection must convert the component pointer, because decode expects the address that
        // goes with its own type.
        const FieldInfo* info = findField(*c.type(), key, &owner);
        if (!info) return failHere("unknown field \"" + key + "\" of " + typeName);
        bool ok = info->decode(owner->fromComponent(&c), Node(&v), *this);
        // A decoder may return false without a message, so a general one is added to keep failed()
        // true. The reverse is covered as well: a decoder that calls fail but returns true still
        // counts as failed.
        if (!ok && !failed()) fail("bad value");
        return ok && !failed();
    }

    // {"prefab": "name", "name", "tag", "layer", "active", "transform", "overrides",
    //  "components", "children"}
    bool createInstance(const json& j, Transform* parent, const std::string& parentPath,
                        const std::string& /*where*/, int depth) {
        // The const operator[] requires the key to exist; createObject has checked that before
        // calling.
        const json& p = j["prefab"];
        std::string prefabName;
        {
            FieldScope f(*this, "prefab");
            if (!p.is_string() || p.get_ref<const std::string&>().empty())
                return failHere("expected a prefab name");
            prefabName = p.get<std::string>();
        }
        // The prefab's name serves as the path in messages when the instance has no name of its
        // own.
        std::string name = prefabName;
        if (auto it = j.find("name"); it != j.end()) {
            FieldScope f(*this, "name");
            if (!it->is_string())
                return failHere("expected a string, got " + Node(&*it).kindName());
            name = it->get<std::string>();
        }
        objectPath_ = parentPath.empty() ? name : parentPath + "/" + name;
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!isOneOf(it.key(), {"prefab", "name", "tag", "layer", "active", "transform",
                                    "overrides", "components", "children"})) {
                field_ = it.key();
                return failHere("unknown key \"" + it.key() +
                                "\" (an instance has prefab, name, tag, layer, active, "
                                "transform, overrides, components, children)");
            }
        std::string error;
        GameObject* tpl = nullptr;
        {
            FieldScope f(*this, "prefab");
            // May read another prefab file on the spot. That read uses a separate FileLoad, so
            // this one's path, field and pending references are untouched.
            tpl = prefabs_.find(prefabName, &error);
            if (!tpl) return failHere(error);
        }
        GameObject* go = instantiate(tpl, parent);
        if (!go) return failHere("prefab \"" + prefabName + "\" could not be copied");
        if (!parent) roots_.push_back(go);
        // Without a "name" key the copy keeps the name that instantiate gave it.
        if (j.contains("name")) go->setName(name);
        if (!applyObjectKeys(j, go)) return false;

        // Overrides run before the instance's own components and children are added, so they can
        // reach only what came from the template. Moving this block down would let a key match an
        // added child or component instead.
        if (auto it = j.find("overrides"); it != j.end()) {
            if (!it->is_object()) {
                FieldScope f(*this, "overrides");
                return failHere("expected {\"Type\" or \"child/path#Type\": {field: value}}");
            }
            for (auto o = it->begin(); o != it->end(); ++o)
                if (!applyOverride(go, o.key(), *o)) return false;
        }
        if (auto it = j.find("components"); it != j.end()) {
            if (!it->is_array()) {
                FieldScope f(*this, "components");
                return failHere("expected an array of components, got " + Node(&*it).kindName());
            }
            for (std::size_t i = 0; i < it->size(); ++i)
                if (!addComponent((*it)[i], go, i)) return false;
        }
        return createChildren(j, go, depth);
    }

    bool applyOverride(GameObject* go, const std::string& key, const json& fields) {
        FieldScope f(*this, "overrides." + key);
        // "Arm/Hand#Light" splits into the path "Arm/Hand" and the type "Light"; "Light" alone
        // means the instance's root. The split is at the last '#', so an earlier one stays in the
        // path.
        std::string path, typeName = key;
        if (auto hash = key.rfind('#'); hash != std::string::npos) {
            path = key.substr(0, hash);
            typeName = key.substr(hash + 1);
        }
        GameObject* target = go;
        if (!path.empty()) {
            Transform* t = go->transform()->find(path);
            if (!t) return failHere("the instance has no child \"" + path + "\"");
            target = t->gameObject();
        }
        // Tested apart from the component lookup, so that a misspelt type and a component the
        // target lacks give different messages.
        if (!TypeRegistry::find(typeName))
            return failHere("unknown component type \"" + typeName + "\"");
        Component* c = findComponentByTypeName(*target, typeName);
        if (!c) return failHere("\"" + target->name() + "\" has no " + typeName + " component");
        if (!fields.is_object())
            return failHere("expected {field: value}, got " + Node(&fields).kindName());
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            // "enabled" is a property of the component itself rather than a reflected field, so it
            // is taken out before findField.
            if (it.key() == "enabled") {
                field_ = "overrides." + key + ".enabled";
                if (!it->is_boolean()) return failHere("expected true or false");
                c->setEnabled(it->get<bool>());
                continue;
            }
            const Reflection* owner = nullptr;
            const FieldInfo* info = findField(*c->type(), it.key(), &owner);
            field_ = "overrides." + key + "." + it.key();
            segments_.clear();
            if (!info) return failHere("unknown field \"" + it.key() + "\" of " + typeName);
            // Follows the same rule as setField: a false result or a recorded error ends the load,
            // and a message is guaranteed.
            if (!info->decode(owner->fromComponent(c), Node(&*it), *this) || failed()) {
                if (!failed()) fail("bad value");
                return false;
            }
        }
        return true;
    }

    // Objects whose path from the file's roots is `path`. Names are indexed on first use
    // (names do not change while references are bound).
    using NameIndex = std::unordered_map<std::string_view, std::vector<GameObject*>>;
    // Gives the children of `parent` with this name, or the file's roots when parent is null.
    // Objects sharing a name are all kept, so that resolve can detect ambiguity. The keys are
    // views of the object names, which is why renaming while the index is alive would break
    // lookups.
    const std::vector<GameObject*>* named(GameObject* parent, std::string_view name) {
        auto [it, fresh] = index_.try_emplace(parent);
        NameIndex& idx = it->second;
        if (fresh) {
            if (parent) {
                for (Transform* c : parent->transform()->children())
                    idx[c->gameObject()->name()].push_back(c->gameObject());
            } else {
                for (GameObject* r : roots_)
                    idx[r->name()].push_back(r);
            }
        }
        auto found = idx.find(name);
        return found == idx.end() ? nullptr : &found->second;
    }

    // Walks the path one level at a time, keeping all matches. With two roots "A" that both have a
    // child "B", "A/B" gives two objects; if just one of them has a "B", it gives one and the path
    // is unique despite the double root.
    void findPath(std::string_view path, std::vector<GameObject*>& out) {
        auto parts = splitPath(path);
        out.clear();
        if (auto* first = named(nullptr, parts[0])) out = *first;
        for (std::size_t i = 1; i < parts.size() && !out.empty(); ++i) {
            std::vector<GameObject*> next;
            for (GameObject* g : out)
                if (auto* kids = named(g, parts[i]))
                    next.insert(next.end(), kids->begin(), kids->end());
            out.swap(next);
        }
    }

    bool resolve() {
        // Index loop: binders may ask for more references (a call's object argument).
        for (std::size_t i = 0; i < pending_.size(); ++i) {
            // Moved out of the vector, since bind may call requestRef and the push_back could
            // reallocate pending_, leaving a reference to the element dangling.
            Pending p = std::move(pending_[i]);
            // Brings back the location where the reference was written, for errors and for
            // requests made by the binder. The saved field already includes its segments, so
            // segments_ must be empty or they would appear twice.
            objectPath_ = p.objectPath;
            field_ = p.field;
            segments_.clear();
            // This view and those cut from it point into p.ref, which lives until the end of the
            // iteration.
            std::string_view ref = p.ref;
            std::string_view typeName;
            GameObject* target = nullptr;
            // "@A/B#Light" gives the path "A/B" and the type "Light". Without '#' the type stays
            // empty, and the binder receives it that way.
            if (!ref.empty() && ref.front() == '@') {
                std::string_view path = ref.substr(1);
                if (auto hash = path.rfind('#'); hash != std::string_view::npos) {
                    typeName = path.substr(hash + 1);
                    path = path.substr(0, hash);
                }
                std::vector<GameObject*> found;
                findPath(path, found);
                if (found.empty()) return failHere("\"" + p.ref + "\" finds no object");
                if (found.size() > 1)
                    return failHere(
                        fmt::format("\"{}\" finds {} objects; names on the path must "
                                    "be unique",
                                    p.ref, found.size()));
                target = found.front();
            } else if (ref.size() > 7 && ref.substr(0, 7) == "prefab:") {
                std::string_view name = ref.substr(7);
                if (auto hash = name.rfind('#'); hash != std::string_view::npos) {
                    typeName = name.substr(hash + 1);
                    name = name.substr(0, hash);
                }
                std::string error;
                // The target is the shared template itself, not a copy. A prefab that refers to
                // itself this way while it is being read gets the "contains itself" error, as its
                // template is not stored yet.
                target = prefabs_.find(std::string(name), &error);
                if (!target) return failHere(error);
            } else {
                return failHere("\"" + p.ref +
                                "\" is not a reference (\"@path\", \"prefab:name\")");
            }
            // The binder returns an empty string on success and otherwise the reason, which is
            // prefixed with the reference text.
            std::string problem = p.bind(target, typeName);
            if (!problem.empty()) return failHere("\"" + p.ref + "\": " + problem);
        }
        pending_.clear();
        // The index describes the hierarchy as it was during binding and holds views of names, so
        // it is dropped once binding is finished.
        index_.clear();
        return true;
    }

    std::string file_;
    PrefabStore& prefabs_;
    std::string objectPath_;
    std::string field_;
    std::vector<std::string> segments_;
    std::string error_;
    std::vector<Pending> pending_;
    std::vector<GameObject*> roots_;
    std::unordered_map<GameObject*, NameIndex> index_;
};

}  // namespace

// ---------------------------------------------------------------------------------------

bool buildSceneFromText(std::string_view text, const std::string& fileName, std::string* error) {
    World& world = World::current();
    FileLoad load(fileName, world.system<PrefabStore>());
    bool ok = load.readScene(text);
    if (!ok) {
        // Inside a scene build the manager discards the rest; these go at once so that a
        // caller outside a build is left with nothing either.
        std::vector<Ref<GameObject>> roots(load.roots().begin(), load.roots().end());
        for (auto& r : roots)
            if (GameObject* g = r.get()) destroyImmediate(g);
        logError("{}", load.error());
        if (error) *error = load.error();
    }
    return ok;
}

bool buildSceneFromFile(const std::filesystem::path& file, std::string* error) {
    std::string text, readError;
    // A file that cannot be read is reported before any object is created. Errors from building
    // are logged by buildSceneFromText, so they are not logged again here.
    if (!readTextFile(file, text, &readError)) {
        logError("Scene file {}", readError);
        if (error) *error = readError;
        return false;
    }
    return buildSceneFromText(text, file.string(), error);
}

// The returned function owns its copy of the folder and can outlive the caller's. The scene "Main"
// is read from dir/scenes/Main.json. No error string is passed, so a failure shows in the log and
// in the false result.
SceneBuilder sceneFileBuilder(std::filesystem::path dir) {
    return [dir = std::move(dir)](Scene&, const std::string& name) {
        return buildSceneFromFile(dir / "scenes" / (name + ".json"));
    };
}

// ---------------------------------------------------------------------------------------

PrefabStore::PrefabStore(World& world) : world_(world) {}

PrefabStore::~PrefabStore() = default;

// Returns the cached template, or loads it from content/prefabs on first use. An entry whose
// object has been destroyed is erased and loaded afresh. Errors are handed to the caller without
// logging, so that FileLoad can add the place where the prefab was asked for.
GameObject* PrefabStore::find(const std::string& name, std::string* error) {
    if (auto it = byName_.find(name); it != byName_.end()) {
        if (GameObject* g = it->second.get()) return g;
        byName_.erase(it);
    }
    // A name stays in loading_ while its text is read. If A contains B and B contains A, the
    // second request for A ends here instead of recursing without end.
    if (loading_.count(name)) {
        if (error) *error = "prefab \"" + name + "\" contains itself";
        return nullptr;
    }
    std::filesystem::path file = contentDir() / "prefabs" / (name + ".json");
    std::string text, readError;
    if (!readTextFile(file, text, &readError)) {
        if (error) *error = "prefab \"" + name + "\": " + readError;
        return nullptr;
    }
    return load(name, text, file.string(), error);
}

// For callers that do not handle the message themselves: same lookup as find, with the failure
// logged.
GameObject* PrefabStore::get(const std::string& name) {
    std::string error;
    GameObject* g = find(name, &error);
    if (!g) logError("{}", error);
    return g;
}

GameObject* PrefabStore::addFromText(const std::string& name, std::string_view text,
                                     std::string* error) {
    // The old template is destroyed before the new text is read. If that text fails, the name has
    // no entry and the next find tries the prefab file.
    if (auto it = byName_.find(name); it != byName_.end()) {
        if (GameObject* old = it->second.get()) destroyImmediate(old);
        byName_.erase(it);
    }
    // There is no file path here, so this label takes its place in error messages.
    return load(name, text, "prefab " + name, error);
}

GameObject* PrefabStore::load(const std::string& name, std::string_view text,
                              const std::string& file, std::string* error) {
    // Repeats the test in find because addFromText arrives here without going through it.
    if (loading_.count(name)) {
        if (error) *error = "prefab \"" + name + "\" contains itself";
        return nullptr;
    }
    loading_.insert(name);
    FileLoad fileLoad(file, *this);
    GameObject* root = nullptr;
    // The read runs inside createInto with templates_ as the target, so template objects are
    // created there and kept apart from the scene being built.
    world_.scenes().createInto(templates_, [&] { root = fileLoad.readPrefab(text); });
    // Erased before the result is examined, on success and failure alike; a name left behind would
    // make later loads report a cycle.
    loading_.erase(name);
    if (!root) {
        // A failed read may have created roots already. They are destroyed here so that no partial
        // template stays in templates_.
        std::vector<Ref<GameObject>> roots(fileLoad.roots().begin(), fileLoad.roots().end());
        for (auto& r : roots)
            if (GameObject* g = r.get()) destroyImmediate(g);
        if (error) *error = fileLoad.error();
        return nullptr;
    }
    // Stored only after references are bound, so find cannot hand out an unfinished template. The
    // Ref lets find notice when the object is destroyed elsewhere.
    byName_[name] = Ref<GameObject>(root);
    return root;
}

// Later lookups read the prefab files again. Templates added from text are not restored by that
// and have to be added once more.
void PrefabStore::clear() {
    for (auto& [name, ref] : byName_)
        if (GameObject* g = ref.get()) destroyImmediate(g);
    byName_.clear();
}

}  // namespace engine
