/*
 * Turns a JSON tree into a flat list of object descs, and later builds live objects from that
 * list. FromFile and FromText lead to ReadTemplate, where the reader first collects the objects
 * and components and then compiles component fields into assignments. The reader is also the scope
 * in which "@..." references are resolved, so it needs the whole tree before the first field is
 * compiled. Errors gather in the load context so that one load can report many, and a load with
 * errors gives no template. Instantiate has two passes as well: create everything, then run the
 * assignments.
 */
#include "engine/assets/template.h"

#include <cctype>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/assets/asset_types.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/json_file.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine {

using nlohmann::json;

namespace {

// Collect recurses once per level, so this bounds its stack use. The root has depth 0 and a child
// list is refused once depth + 1 reaches 100, which leaves 99 as the deepest object.
constexpr int kMaxDepth = 100;

// A new object key must be added here as well as read in Collect, or Collect reports it as
// unknown.
const std::set<std::string>& ObjectKeys() {
  static const std::set<std::string> keys = {"name",     "tag",   "layer",    "active",    "position",
                                             "rotation", "scale", "children", "components"};
  return keys;
}

// The four characters are the separators of reference text. An object named "a:b" could not be
// addressed, because Split would read path "a" and type "b".
bool IsPlainName(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name) {
    if (c == '/' || c == ':' || c == '#' || c == '@') return false;
  }
  return true;
}

// Six digits at most keep the value at 999999 or below, so the sum cannot overflow an int. "12"
// runs through 0, 1, 12. On failure `out` may hold a partial value.
bool ParseIndex(const std::string& text, int& out) {
  if (text.empty() || text.size() > 6) return false;
  out = 0;
  for (char c : text) {
    // The cast matters because isdigit is undefined for negative values, which a plain char can
    // have.
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    out = out * 10 + (c - '0');
  }
  return true;
}

}  // namespace

// Reads a template's JSON into its object descs: first the whole tree (so references may point
// anywhere in it), then every component's fields.
class TemplateReader : public ReferenceScope {
 public:
  // `doc` is held by reference and must outlive the reader.
  TemplateReader(Template& tmpl, const JsonFile& doc, AssetSystem* assets, std::string rootName)
      : tmpl_(tmpl), doc_(doc), context_(doc.display(), assets, this), rootName_(std::move(rootName)) {}

  // On false, `tmpl_` may be partly filled and has to be dropped, as ReadTemplate does.
  bool Read() {
    const json& root = *static_cast<const json*>(doc_.root());
    for (const JsonDuplicate& d : doc_.duplicates()) ReportDuplicate(root, d);
    if (!root.is_object()) {
      context_.Error("a template is a JSON object (the root object)");
      return false;
    }
    Collect(root, -1, 0);
    // Runs even when Collect found errors, so mistakes in the structure and in the fields show up
    // in one load.
    CompileFields();
    return !context_.failed();
  }

  const std::vector<std::string>& errors() const { return context_.errors(); }

  // The result is a position in objects(), which is also the object's position in the table
  // Instantiate fills.
  bool ResolveObject(const std::string& text, int& object, std::string& error) const override {
    std::string path, type, index;
    if (!Split(text, path, type, index, error)) return false;
    if (!type.empty() || !index.empty()) {
      error = "'" + text + "' names a component where an object is expected";
      return false;
    }
    return FindObject(text, path, object, error);
  }

  // The slot holds the component's position among all components of its object, not the "#n" of
  // the text. With components Lid, Sprite, Lid, where a Sprite is no Lid, "@Box:Lid#1" collects
  // candidates {0, 2} and n = 1 picks 2. Without "#n", n stays 0 and the first match is taken.
  bool ResolveComponent(const std::string& text, const ComponentMatcher& matcher, ComponentSlot& slot,
                        std::string& error) const override {
    std::string path, typeName, indexText;
    if (!Split(text, path, typeName, indexText, error)) return false;
    int object = -1;
    if (!FindObject(text, path, object, error)) return false;
    int n = 0;
    if (!indexText.empty() && !ParseIndex(indexText, n)) {
      error = "'" + text + "': '#" + indexText + "' is not an index";
      return false;
    }
    const TypeInfo* named = nullptr;
    if (!typeName.empty()) {
      named = ComponentRegistry::Find(typeName);
      if (!named || !named->isComponent()) {
        error = "'" + text + "': unknown component type '" + typeName + "'";
        return false;
      }
    }
    const auto& descs = objects()[object].components;
    std::vector<int> candidates;
    for (size_t i = 0; i < descs.size(); ++i) {
      // Loading creates no components of the template, so types are tested through their probe
      // object.
      const Component* probe = descs[i].type->Probe();
      // A type in the text decides the candidates; without one, whatever the field accepts counts.
      bool match = named ? named->IsInstance(probe) : matcher.accepts(probe);
      if (match) candidates.push_back(static_cast<int>(i));
    }
    std::string wanted = named ? named->name() : ComponentRegistry::NameOf(matcher.declared);
    std::string where = object == 0 ? "the root" : "object '" + path + "'";
    // n counts from 0, so "#1" is already out of range with a single candidate.
    if (n >= static_cast<int>(candidates.size())) {
      error =
          "dangling reference '" + text + "': " + where + " has " +
          (candidates.empty() ? "no " + wanted : "only " + std::to_string(candidates.size()) + " " + wanted);
      return false;
    }
    int index = candidates[n];
    // Candidates found by a named type have not been checked against the field yet; the others
    // passed the matcher above.
    if (named && !matcher.accepts(descs[index].type->Probe())) {
      error = "'" + text + "' is a " + descs[index].type->name() + ", which is not a " +
              ComponentRegistry::NameOf(matcher.declared);
      return false;
    }
    slot = {object, index};
    return true;
  }

 private:
  // Reaches Template's private list as its friend. `tmpl_` is a reference, so const methods of the
  // reader still get a mutable list.
  std::vector<Template::ObjectDesc>& objects() const { return tmpl_.objects_; }

  // "@Box/Lid:Type#2" -> "Box/Lid", "Type", "2"
  static bool Split(const std::string& text, std::string& path, std::string& type, std::string& index,
                    std::string& error) {
    if (text.empty() || text[0] != '@') {
      error = "expected a reference starting with '@', got \"" + text + "\"";
      return false;
    }
    std::string body = text.substr(1);
    // The index is cut off before the type, or "Type#2" would be taken whole as the type name.
    // Parts missing from the text leave their output untouched, so callers pass in empty strings.
    size_t hash = body.find('#');
    if (hash != std::string::npos) {
      index = body.substr(hash + 1);
      body = body.substr(0, hash);
    }
    size_t colon = body.find(':');
    if (colon != std::string::npos) {
      type = body.substr(colon + 1);
      body = body.substr(0, colon);
      if (type.empty()) {
        error = "'" + text + "': no component type after ':'";
        return false;
      }
    }
    path = body;
    return true;
  }

  // Walks down from the root one name at a time. For "Box/Lid" the first slash is at 3, giving
  // "Box", then start = 4 gives "Lid" and no slash ends the loop. An empty path is the root
  // itself, and an empty part, as in "Box//Lid", matches nothing because object names are not
  // empty.
  bool FindObject(const std::string& text, const std::string& path, int& object, std::string& error) const {
    int current = 0;
    if (!path.empty()) {
      size_t start = 0;
      while (true) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        int next = -1;
        for (int child : objects()[current].children) {
          if (objects()[child].name == part) next = child;
        }
        if (next < 0) {
          error = "dangling reference '" + text + "': the template has no object '" + path + "'";
          return false;
        }
        current = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
      }
    }
    object = current;
    return true;
  }

  // Runs before the tree has been checked, so each lookup first tests that the JSON has the
  // expected kind.
  void ReportDuplicate(const json& root, const JsonDuplicate& d) {
    // Name the object and component the way other errors do, where the spot is inside the tree.
    const json* node = &root;
    std::string path = root.is_object() && root.contains("name") && root["name"].is_string()
                           ? root["name"].get<std::string>()
                           : rootName_;
    std::string component;
    size_t i = 0;
    // Steps are taken in pairs, a key and then an array index. For children, 0, components, 1 the
    // first pair moves to the child (i = 2) and the second names the component (i = 4). That uses
    // up all the steps, so the message needs no further location.
    while (i + 1 < d.where.size()) {
      const JsonStep& key = d.where[i];
      const JsonStep& at = d.where[i + 1];
      if (!node->is_object() || key.index >= 0 || at.index < 0) break;
      auto it = node->find(key.key);
      if (it == node->end() || !it->is_array() || at.index >= static_cast<long>(it->size())) break;
      const json& element = (*it)[at.index];
      if (key.key == "children") {
        node = &element;
        path += "/" + (element.is_object() && element.contains("name") && element["name"].is_string()
                           ? element["name"].get<std::string>()
                           : std::string("GameObject"));
        i += 2;
        continue;
      }
      if (key.key == "components") {
        component = element.is_object() && element.contains("type") && element["type"].is_string()
                        ? element["type"].get<std::string>()
                        : "#" + std::to_string(at.index);
        i += 2;
      }
      // Steps below a component lie in its own data, and an unknown key ends the walk too. What is
      // left is printed as the location.
      break;
    }
    context_.SetObject(path);
    if (!component.empty()) context_.SetComponent(component);
    if (i == d.where.size()) {
      context_.Error("duplicate key '" + d.key + "'");
    } else {
      std::vector<JsonStep> rest(d.where.begin() + static_cast<long>(i), d.where.end());
      context_.Error("duplicate key '" + d.key + "' in " + FormatJsonLocation(rest));
    }
  }

  // Appends the object before it recurses, so a parent has a lower index than its children;
  // Instantiate depends on that order. `j` must be an object, which both callers check.
  void Collect(const json& j, int parent, int depth) {
    // The index stays valid while the list grows. `desc` is a reference into the vector and may
    // dangle once a child has been appended, so code after the recursion must go through the
    // index.
    int index = static_cast<int>(objects().size());
    objects().emplace_back();
    // Grows in step with objects(), so both share the object index.
    componentJson_.emplace_back();
    Template::ObjectDesc& desc = objects().back();
    desc.parent = parent;
    std::string parentPath = parent < 0 ? "" : objects()[parent].path + "/";

    std::string name = parent < 0 ? rootName_ : "GameObject";
    auto nameIt = j.find("name");
    if (nameIt != j.end()) {
      if (nameIt->is_string() && IsPlainName(nameIt->get<std::string>())) {
        name = nameIt->get<std::string>();
      } else {
        // `desc.path` is not set yet, so the message uses the fallback name, which the object also
        // keeps.
        context_.SetObject(parentPath + name);
        context_.FieldError("name", "a name is a non-empty string without '/', ':', '#' or '@'");
      }
    }
    desc.name = name;
    desc.path = parentPath + name;
    context_.SetObject(desc.path);
    if (parent >= 0) {
      // Checked before this object joins the list, so it is not compared with itself. Two unnamed
      // siblings clash as well, since both are called "GameObject".
      for (int sibling : objects()[parent].children) {
        if (objects()[sibling].name == name) {
          context_.Error("duplicate sibling name '" + name + "': references and paths would be ambiguous");
        }
      }
      objects()[parent].children.push_back(index);
    }

    for (auto it = j.begin(); it != j.end(); ++it) {
      if (!ObjectKeys().count(it.key())) context_.FieldError(it.key(), "unknown object key");
    }
    // Object keys are optional: a missing key, or a value that fails to read, leaves the default
    // from ObjectDesc.
    auto read = [&](const char* key, auto&& fn) {
      auto it = j.find(key);
      if (it != j.end()) fn(FieldReader(context_, &*it, key));
    };
    read("tag", [&](const FieldReader& r) {
      std::string tag;
      if (r.Read(tag)) objects()[index].tag = tag;
    });
    read("layer", [&](const FieldReader& r) {
      int layer = 0;
      if (r.ReadLayer(layer)) objects()[index].layer = layer;
    });
    read("active", [&](const FieldReader& r) {
      bool active = true;
      if (r.Read(active)) objects()[index].active = active;
    });
    read("position", [&](const FieldReader& r) {
      Vec3 p;
      if (r.Read(p, 0)) objects()[index].position = p;
    });
    read("rotation", [&](const FieldReader& r) {
      float degrees = 0;
      if (r.Read(degrees)) objects()[index].rotation = degrees;
    });
    read("scale", [&](const FieldReader& r) {
      Vec3 s;
      if (r.Read(s, 1)) objects()[index].scale = s;
    });

    auto comps = j.find("components");
    if (comps != j.end()) {
      if (!comps->is_array()) {
        context_.FieldError("components", "expected a list of components");
      } else {
        for (size_t k = 0; k < comps->size(); ++k) CollectComponent(index, (*comps)[k], k);
      }
    }

    auto children = j.find("children");
    if (children != j.end()) {
      // The component loop may have left the context on a component, so it is pointed back at this
      // object.
      context_.SetObject(objects()[index].path);
      if (!children->is_array()) {
        context_.FieldError("children", "expected a list of objects");
      } else if (depth + 1 >= kMaxDepth) {
        context_.FieldError("children", "objects nest deeper than " + std::to_string(kMaxDepth) + " levels");
      } else {
        for (size_t c = 0; c < children->size(); ++c) {
          const json& child = (*children)[c];
          if (!child.is_object()) {
            // An earlier child has moved the context to its own subtree.
            context_.SetObject(objects()[index].path);
            context_.FieldError("children[" + std::to_string(c) + "]", "expected an object");
            continue;
          }
          Collect(child, index, depth + 1);
        }
      }
    }
  }

  // A component that fails a check is left out of both lists, so the rest still pair up by index.
  // Its error fails the load anyway.
  void CollectComponent(int object, const json& j, size_t k) {
    context_.SetObject(objects()[object].path);
    std::string at = "components[" + std::to_string(k) + "]";
    if (!j.is_object()) {
      context_.FieldError(at, "expected a component { \"type\": ..., fields... }");
      return;
    }
    auto type = j.find("type");
    if (type == j.end() || !type->is_string()) {
      context_.FieldError(at, "a component needs \"type\"");
      return;
    }
    std::string typeName = type->get<std::string>();
    context_.SetComponent(typeName);
    const TypeInfo* info = ComponentRegistry::Find(typeName);
    if (!info || !info->isComponent()) {
      context_.Error("unknown component type '" + typeName + "'");
      return;
    }
    if (!info->creatable()) {
      context_.Error("component type '" + typeName +
                     "' cannot be created (abstract, or no default constructor)");
      return;
    }
    Template::ComponentDesc desc;
    desc.type = info;
    auto enabled = j.find("enabled");
    if (enabled != j.end()) {
      bool value = true;
      // A value that cannot be read leaves the component enabled in the desc.
      if (FieldReader(context_, &*enabled, "enabled").Read(value)) desc.enabled = value;
    }
    objects()[object].components.push_back(std::move(desc));
    // Must stay paired with the push above: CompileFields looks up both lists with the same object
    // and component index.
    componentJson_[object].push_back(&j);
  }

  // Needs the finished tree, since a field of the first object may refer to the last one. No
  // object or component is added here, so the `desc` references hold.
  void CompileFields() {
    for (size_t o = 0; o < objects().size(); ++o) {
      for (size_t k = 0; k < objects()[o].components.size(); ++k) {
        Template::ComponentDesc& desc = objects()[o].components[k];
        const json& j = *componentJson_[o][k];
        context_.SetObject(objects()[o].path);
        context_.SetComponent(desc.type->name());
        for (auto it = j.begin(); it != j.end(); ++it) {
          // CollectComponent has already handled these two keys.
          if (it.key() == "type" || it.key() == "enabled") continue;
          const FieldInfo* field = desc.type->FindField(it.key());
          if (!field) {
            // Lists the type's fields in the message, so a misspelt key can be corrected from the
            // error alone.
            std::string known;
            for (const FieldInfo& f : desc.type->fields()) known += (known.empty() ? "" : ", ") + f.name;
            context_.FieldError(it.key(), "unknown field (" + desc.type->name() +
                                              (known.empty() ? " has no fields)" : " has " + known + ")"));
            continue;
          }
          FieldReader reader(context_, &it.value(), it.key());
          // An empty result adds nothing, so Instantiate can call each stored assignment without a
          // test.
          if (Assignment a = field->compile(reader)) desc.assignments.push_back(std::move(a));
        }
      }
    }
  }

  Template& tmpl_;
  const JsonFile& doc_;
  LoadContext context_;
  std::string rootName_;
  // Indexed by object, then component. The pointers lead into `doc_` and are good only while it
  // lives.
  std::vector<std::vector<const json*>> componentJson_;
};

namespace {

// "scenes/Box.json" gives "Box". A stem such as "a#b" gives "Root", because the fallback root name
// has to follow the same rules as a written one.
std::string StemOf(const std::string& display) {
  std::string stem = std::filesystem::path(display).stem().string();
  return IsPlainName(stem) ? stem : "Root";
}

// Owns the document and frees it on return, so nothing kept in the template may point into the
// JSON.
std::shared_ptr<Template> ReadTemplate(std::unique_ptr<JsonFile> doc, const std::string& display,
                                       AssetSystem* assets, std::vector<std::string>& errors) {
  if (!doc) return nullptr;
  auto tmpl = std::make_shared<Template>();
  TemplateReader reader(*tmpl, *doc, assets, StemOf(display));
  bool ok = reader.Read();
  if (!ok) {
    errors.insert(errors.end(), reader.errors().begin(), reader.errors().end());
    return nullptr;
  }
  return tmpl;
}

}  // namespace

std::shared_ptr<Template> Template::FromFile(const std::filesystem::path& file, const std::string& display,
                                             AssetSystem* assets, std::vector<std::string>& errors) {
  auto tmpl = ReadTemplate(JsonFile::Read(file, display, errors), display, assets, errors);
  // Set only on success; Instantiate names the template by it when it logs an error.
  if (tmpl) tmpl->source_ = display;
  return tmpl;
}

std::shared_ptr<Template> Template::FromText(std::string_view text, const std::string& display,
                                             AssetSystem* assets, std::vector<std::string>& errors) {
  auto tmpl = ReadTemplate(JsonFile::Parse(text, display, errors), display, assets, errors);
  if (tmpl) tmpl->source_ = display;
  return tmpl;
}

// `source.errors` is dereferenced and must not be null.
std::shared_ptr<Template> Template::Load(const AssetSource& source) {
  return FromFile(source.file, source.display, source.assets, *source.errors);
}

GameObject* Template::Instantiate(GameObject* parent,
                                  const std::function<void(GameObject* root)>& beforeWake) const {
  // A parent decides the scene; without one the current runtime's scene is used, and no runtime
  // means no scene.
  Scene* scene = parent ? parent->scene() : (Runtime::Current() ? &Runtime::Current()->scene() : nullptr);
  if (!scene || objects_.empty()) {
    Log::Error("template '" + source_ + "' cannot be instantiated without a running scene");
    return nullptr;
  }
  // Held until the function returns, so it covers the assignments, `beforeWake` and the clean-up
  // after a throw.
  Runtime::AwakeSuspension hold(*scene->runtime());

  InstanceTable table;
  // Indexed like the descs, object first and then component, so the second pass can match each
  // assignment to its target.
  std::vector<std::vector<void*>> fields(objects_.size());
  table.objects.resize(objects_.size());
  table.components.resize(objects_.size());
  for (size_t i = 0; i < objects_.size(); ++i) {
    const ObjectDesc& desc = objects_[i];
    // The parent has a lower index, so its entry in the table is already filled.
    GameObject* under = desc.parent < 0 ? parent : table.objects[desc.parent];
    GameObject* go = scene->CreateGameObject(desc.name, under);
    // Inactive before any component arrives, so nothing in it is queued to wake.
    if (!desc.active) go->SetActive(false);
    go->SetTag(desc.tag);
    go->SetLayer(desc.layer);
    go->transform().SetLocalPosition(desc.position);
    go->transform().SetLocalRotation(desc.rotation);
    go->transform().SetLocalScale(desc.scale);
    table.objects[i] = go;
    for (const ComponentDesc& c : desc.components) {
      TypeInfo::Made made = c.type->Create();
      // Done before the component is attached, so it joins the object already disabled.
      if (!c.enabled) made.component->SetEnabled(false);
      // Taken before the next line moves the component out of `made`.
      fields[i].push_back(made.fields);
      table.components[i].push_back(go->AddComponentInstance(std::move(made.component)));
    }
  }
  // A separate pass, because an assignment may refer to an object or component created after its
  // own.
  for (size_t i = 0; i < objects_.size(); ++i) {
    for (size_t k = 0; k < objects_[i].components.size(); ++k) {
      for (const Assignment& assign : objects_[i].components[k].assignments) assign(fields[i][k], table);
    }
  }
  GameObject* root = table.objects.front();
  if (beforeWake) {
    try {
      beforeWake(root);
    } catch (...) {
      // The whole tree goes while awakes are still suspended, and the caller gets the original
      // exception.
      scene->runtime()->DestroyImmediate(root);
      throw;
    }
  }
  return root;
}

}  // namespace engine
