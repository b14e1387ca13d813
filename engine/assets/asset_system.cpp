/*
 * Turns asset references into loaded objects, sharing one live instance per content path and type.
 * A GUID or address is mapped to a path through the catalogue, the path is found under the content
 * roots, and the loader registered for the type builds the asset. The cache holds assets weakly;
 * counted load handles add a strong pin that lasts until the last of them is released.
 * Asynchronous loads wait for the next frame, then go through the same synchronous load and report
 * through their operation.
 */
#include "engine/assets/asset_system.h"

#include <cctype>

#include "engine/assets/component_registry.h"
#include "engine/assets/template.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine {

// ---------------------------------------------------------------- asset types

namespace {

// Built on first call, so a registration can come at any point in start-up and still find the map
// ready, with the Template loader already in it.
std::map<std::type_index, AssetTypes::Entry>& Loaders() {
  static std::map<std::type_index, AssetTypes::Entry> loaders = [] {
    std::map<std::type_index, AssetTypes::Entry> m;
    m.emplace(typeid(Template),
              AssetTypes::Entry{"Template", [](const AssetSource& source) -> std::shared_ptr<void> {
                                  return Template::Load(source);
                                }});
    return m;
  }();
  return loaders;
}

AssetSystem* g_current = nullptr;

std::string Join(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) out += (out.empty() ? "" : "\n") + line;
  return out;
}

}  // namespace

void AssetTypes::RegisterUntyped(std::type_index type, const std::string& name, AssetLoader load) {
  // Registering a type again replaces its loader. Entries sit in map nodes, so pointers handed out
  // by Find stay valid when other types are added.
  Loaders()[type] = Entry{name, std::move(load)};
}

const AssetTypes::Entry* AssetTypes::Find(std::type_index type) {
  auto& loaders = Loaders();
  auto it = loaders.find(type);
  return it == loaders.end() ? nullptr : &it->second;
}

// ---------------------------------------------------------------- shared state

namespace detail {

// Shared by the system and, through weak pointers, by its operations, so a handle released or a
// load falling due after the system has gone can notice that and do nothing to it.
struct AssetSystemState {
  using Key = std::pair<std::string, std::type_index>;  // content path and asset type
  struct Entry {
    std::weak_ptr<void> asset;
    std::shared_ptr<void> pinned;  // while handles hold it
    int handles = 0;
  };

  AssetSystem* owner = nullptr;
  std::shared_ptr<Catalog> catalog = std::make_shared<Catalog>();
  bool catalogRead = false;
  std::vector<std::string> catalogErrors;
  std::map<Key, Entry> cache;
  std::set<Key> loading;

  // Each call needs one matching Unpin. Two handles on one asset give a count of 2 and a single
  // strong reference.
  void Pin(const std::string& path, std::type_index type, const std::shared_ptr<void>& asset) {
    Entry& e = cache[{path, type}];
    e.asset = asset;
    e.pinned = asset;
    ++e.handles;
  }

  void Unpin(const std::string& path, std::type_index type) {
    auto it = cache.find({path, type});
    if (it == cache.end()) return;
    // With two handles, the first release takes the count to 1 and keeps the pin; the second
    // reaches 0 and drops it. The entry stays if someone else still holds the asset, so later
    // loads can share it.
    if (--it->second.handles <= 0) {
      it->second.handles = 0;
      it->second.pinned.reset();
      if (it->second.asset.expired()) cache.erase(it);
    }
  }
};

// Sets done first, so code run from here sees a finished operation. Both lists are moved out
// before anything runs, since a callback may add to them while they are being walked. Callbacks
// run before waiting coroutines resume.
void LoadOperation::Finish() {
  done = true;
  auto cbs = std::move(callbacks);
  auto ws = std::move(waiters);
  callbacks.clear();
  waiters.clear();
  for (auto& cb : cbs) cb();
  for (auto h : ws) h.resume();
}

void LoadOperation::Release() {
  if (released) {
    Log::Warning("the load handle of '" + what + "' was released twice; the second release is ignored");
    return;
  }
  released = true;
  // Only a load that was pinned gives a pin back. A release before completion just sets the flag,
  // and Complete then skips pinning.
  if (counted) {
    counted = false;
    if (auto s = system.lock()) s->Unpin(path, type);
  }
}

}  // namespace detail

// ---------------------------------------------------------------- AssetSystem

AssetSystem::AssetSystem(std::vector<std::filesystem::path> roots)
    : roots_(std::move(roots)), state_(std::make_shared<detail::AssetSystemState>()) {
  // The newest system becomes current: creating B while A is current makes B current, and
  // destroying B brings A back.
  state_->owner = this;
  previous_ = g_current;
  g_current = this;
}

AssetSystem::~AssetSystem() {
  if (g_current == this) g_current = previous_;
}

AssetSystem* AssetSystem::Current() { return g_current; }

const Catalog& AssetSystem::catalog() {
  if (!state_->catalogRead) {
    // Set before reading, so the catalogue is read at most once, even after a failure. Without a
    // catalog.json it stays empty and no error is recorded.
    state_->catalogRead = true;
    std::filesystem::path file;
    if (Locate("catalog.json", file)) {
      std::vector<std::string> errors;
      *state_->catalog = Catalog::Read(file, "catalog.json", errors);
      for (const auto& e : errors) Log::Error(e);
      state_->catalogErrors = std::move(errors);
    }
  }
  return *state_->catalog;
}

bool AssetSystem::Locate(const std::string& contentPath, std::filesystem::path& out) const {
  if (!IsSafeContentPath(contentPath)) return false;
  std::error_code ec;
  // Roots are tried in order, so a file in an earlier root hides one with the same path in a later
  // root.
  for (const auto& root : roots_) {
    std::filesystem::path candidate = root / contentPath;
    if (std::filesystem::is_regular_file(candidate, ec)) {
      out = candidate;
      return true;
    }
  }
  return false;
}

bool AssetSystem::ResolveRef(const std::string& text, AssetRef& out, std::string& error) {
  std::filesystem::path file;
  // The GUID test comes first, so a text of 32 hex digits is never tried as a file name.
  if (IsGuid(text)) {
    AssetRef ref = AssetRef::FromGuid(text);
    const std::string* path = catalog().PathOfGuid(ref.guid);
    if (!path) {
      error = "unknown asset GUID " + ref.guid + " (not in the catalogue)";
      return false;
    }
    if (!Locate(*path, file)) {
      error = "asset GUID " + ref.guid + " names '" + *path + "', which is in none of the content folders";
      return false;
    }
    ref.path = *path;
    out = ref;
    return true;
  }
  if (!IsSafeContentPath(text)) {
    error = "\"" + text + "\" is neither an asset GUID nor a content path (relative, without '..')";
    return false;
  }
  if (!Locate(text, file)) {
    error = "no file '" + text + "' in the content folders";
    return false;
  }
  out = AssetRef::FromPath(text);
  // A file the catalogue doesn't list still resolves, with an empty GUID.
  if (const std::string* guid = catalog().GuidOfPath(text)) out.guid = *guid;
  return true;
}

// Unlike ResolveRef, this doesn't check that the file exists. When both halves are present the
// path wins and the catalogue isn't consulted.
bool AssetSystem::ResolvePath(const AssetRef& ref, std::string& path, std::string& error) {
  if (!ref.path.empty()) {
    if (!IsSafeContentPath(ref.path)) {
      error = "\"" + ref.path + "\" is not a content path (relative, without '..')";
      return false;
    }
    path = ref.path;
    return true;
  }
  if (!ref.guid.empty()) {
    const std::string* p = catalog().PathOfGuid(ref.guid);
    if (!p) {
      error = "unknown asset GUID " + ref.guid + " (not in the catalogue)";
      return false;
    }
    path = *p;
    return true;
  }
  error = "empty asset reference";
  return false;
}

std::shared_ptr<void> AssetSystem::LoadUntyped(const AssetRef& ref, std::type_index type,
                                               std::vector<std::string>& errors) {
  std::string path, error;
  if (!ResolvePath(ref, path, error)) {
    errors.push_back(error);
    return nullptr;
  }
  detail::AssetSystemState& s = *state_;
  detail::AssetSystemState::Key key{path, type};
  auto cached = s.cache.find(key);
  if (cached != s.cache.end()) {
    // An expired entry falls through to a fresh load, which overwrites it below.
    if (auto asset = cached->second.asset.lock()) return asset;
  }
  const AssetTypes::Entry* loader = AssetTypes::Find(type);
  if (!loader) {
    errors.push_back(path + ": no loader is registered for " + ComponentRegistry::NameOf(type));
    return nullptr;
  }
  std::filesystem::path file;
  if (!Locate(path, file)) {
    errors.push_back(path + ": file not found in the content folders");
    return nullptr;
  }
  // The key is present while its loader runs, so an asset whose loading leads back to the same
  // path and type fails here instead of recursing without end.
  if (s.loading.count(key)) {
    errors.push_back(path + ": refers back to itself through its own asset references");
    return nullptr;
  }
  s.loading.insert(key);
  std::shared_ptr<void> asset;
  size_t before = errors.size();
  try {
    asset = loader->load(AssetSource{file, path, this, &errors});
  } catch (const std::exception& e) {
    errors.push_back(path + ": " + e.what());
    asset.reset();
  }
  s.loading.erase(key);
  if (!asset) {
    // Guarantees at least one message for a failed load, even when the loader returned null
    // silently.
    if (errors.size() == before) errors.push_back(path + ": could not be loaded as " + loader->name);
    return nullptr;
  }
  // Stored weakly: without a pin, the asset lives only as long as the callers' own pointers.
  s.cache[key].asset = asset;
  return asset;
}

std::shared_ptr<detail::LoadOperation> AssetSystem::StartLoad(const AssetRef& ref, const std::string& address,
                                                              std::type_index type, bool initialization) {
  auto op = std::make_shared<detail::LoadOperation>(type);
  op->initialization = initialization;
  op->what = address.empty() ? ref.ToString() : "address " + address;
  op->system = state_;
  Runtime* rt = Runtime::Current();
  // Without a loop to post to, the operation comes back already finished and failed.
  if (!rt) {
    op->error = "'" + op->what + "' cannot load: asynchronous loads need a running engine loop";
    Log::Error(op->error);
    op->Finish();
    return op;
  }
  // Held weakly so that a queued load doesn't keep the state alive past its system; the operation
  // itself is held strongly and still gets finished.
  std::weak_ptr<detail::AssetSystemState> weak = state_;
  rt->PostNextFrame([weak, op, ref, address] {
    auto s = weak.lock();
    if (!s) {
      op->error = "the asset system shut down before '" + op->what + "' loaded";
      op->Finish();
      return;
    }
    s->owner->Complete(op, ref, address);
  });
  return op;
}

void AssetSystem::Complete(const std::shared_ptr<detail::LoadOperation>& op, const AssetRef& ref,
                           const std::string& address) {
  std::vector<std::string> errors;
  std::shared_ptr<void> asset;
  if (op->initialization) {
    catalog();
    if (state_->catalogErrors.empty()) {
      asset = state_->catalog;
    } else {
      errors = state_->catalogErrors;
    }
  } else {
    AssetRef target = ref;
    // An address takes precedence over the reference passed with it.
    if (!address.empty()) {
      const std::string* path = catalog().PathOfAddress(address);
      if (path) {
        target = AssetRef::FromPath(*path);
      } else {
        errors.push_back("unknown address '" + address + "' (not in the catalogue)");
      }
    }
    if (errors.empty()) {
      std::string path, error;
      if (ResolvePath(target, path, error)) {
        op->path = path;
        asset = LoadUntyped(AssetRef::FromPath(path), op->type, errors);
      } else {
        errors.push_back(error);
      }
    }
  }
  if (asset) {
    op->succeeded = true;
    op->result = asset;
    // Initialization leaves the path empty, so the catalogue is never pinned or counted.
    if (!op->released && !op->path.empty()) {
      state_->Pin(op->path, op->type, asset);
      op->counted = true;
    }
  } else {
    op->error = Join(errors);
    Log::Error("loading '" + op->what + "' failed: " + op->error);
  }
  op->Finish();
}

AssetHandle<const Catalog> AssetSystem::InitializeAsync() {
  return AssetHandle<const Catalog>(StartLoad(AssetRef::FromPath("catalog.json"), "", typeid(Catalog), true));
}

int AssetSystem::HandleCount(const std::string& key) {
  std::string path = key;
  if (IsGuid(key)) {
    const std::string* p = catalog().PathOfGuid(AssetRef::FromGuid(key).guid);
    if (!p) return 0;
    path = *p;
  }
  int count = 0;
  for (const auto& [k, entry] : state_->cache) {
    // One path may be cached under several types; 2 handles as one type and 1 as another give 3.
    if (k.first == path) count += entry.handles;
  }
  return count;
}

int AssetSystem::LoadedCount() const {
  int count = 0;
  for (const auto& [k, entry] : state_->cache) {
    // Entries can outlive their assets, so the cache size would overstate the number loaded.
    if (!entry.asset.expired()) ++count;
  }
  return count;
}

}  // namespace engine
