#pragma once

#include <coroutine>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/assets/asset_ref.h"
#include "engine/assets/asset_types.h"
#include "engine/assets/catalog.h"
#include "engine/core/task.h"

namespace engine {

class AssetSystem;

namespace detail {

struct AssetSystemState;

// One asynchronous load; shared by the copies of its handle.
struct LoadOperation {
  explicit LoadOperation(std::type_index t) : type(t) {}

  std::type_index type;
  std::string what;  // the reference or address as asked for, for messages
  std::string path;  // resolved content path, once known
  bool done = false;
  bool succeeded = false;
  bool counted = false;  // holds one count on its cached asset
  bool released = false;
  bool initialization = false;  // reads the catalogue rather than an asset
  std::shared_ptr<void> result;
  std::string error;
  std::vector<std::function<void()>> callbacks;
  std::vector<std::coroutine_handle<>> waiters;
  std::weak_ptr<AssetSystemState> system;

  void Finish();
  void Release();
};

}  // namespace detail

// A pending or finished asynchronous load. Copies share one load; Release() gives up the load's
// hold on the asset once, and the asset system drops an asset when no handle holds it any more.
// `co_await handle` gives the asset or raises the failure as TaskError.
template <class T>
class AssetHandle {
 public:
  AssetHandle() = default;
  explicit AssetHandle(std::shared_ptr<detail::LoadOperation> op) : op_(std::move(op)) {}

  bool valid() const { return static_cast<bool>(op_); }
  bool IsDone() const { return op_ && op_->done; }
  bool Succeeded() const { return op_ && op_->done && op_->succeeded; }
  bool Failed() const { return op_ && op_->done && !op_->succeeded; }
  // The failure message: every error, file, object and field included.
  std::string Error() const { return op_ ? op_->error : std::string("empty asset handle"); }
  // The asset once loaded; null before and on failure.
  std::shared_ptr<T> Result() const {
    return Succeeded() ? std::static_pointer_cast<T>(op_->result) : std::shared_ptr<T>();
  }
  // Content path of the loaded file, once resolved.
  const std::string& path() const { return op_->path; }

  // Runs `fn` when the load finishes (at once when it has), before any awaiting caller resumes.
  void OnCompleted(std::function<void(const AssetHandle&)> fn) const {
    if (!op_) return;
    if (op_->done) {
      fn(*this);
      return;
    }
    std::weak_ptr<detail::LoadOperation> weak = op_;  // no cycle through the handle
    op_->callbacks.push_back([fn = std::move(fn), weak] {
      if (auto op = weak.lock()) fn(AssetHandle(op));
    });
  }

  Task<std::shared_ptr<T>> ToTask() const {
    TaskSource<std::shared_ptr<T>> source;
    if (!op_) {
      source.SetError("empty asset handle");
      return source.GetTask();
    }
    OnCompleted([source](const AssetHandle& h) mutable {
      if (h.Succeeded()) {
        source.SetResult(h.Result());
      } else {
        source.SetError(h.Error());
      }
    });
    return source.GetTask();
  }

  void Release() const {
    if (op_) op_->Release();
  }

  bool await_ready() const noexcept { return !op_ || op_->done; }
  void await_suspend(std::coroutine_handle<> h) const { op_->waiters.push_back(h); }
  std::shared_ptr<T> await_resume() const {
    if (!op_) throw TaskError("awaited an empty asset handle");
    if (!op_->succeeded) throw TaskError(op_->error);
    return std::static_pointer_cast<T>(op_->result);
  }

 private:
  std::shared_ptr<detail::LoadOperation> op_;
};

// The content folders and everything loaded from them. Loads are synchronous file reads; an
// asynchronous load completes at the next frame's continuation point, so every run is repeatable.
// The most recently constructed live system is Current().
class AssetSystem {
 public:
  // Content paths are looked up in `roots` in order (the source content folder, then the build's
  // generated content).
  explicit AssetSystem(std::vector<std::filesystem::path> roots);
  ~AssetSystem();
  AssetSystem(const AssetSystem&) = delete;
  AssetSystem& operator=(const AssetSystem&) = delete;

  static AssetSystem* Current();

  const std::vector<std::filesystem::path>& roots() const { return roots_; }

  // The catalogue (catalog.json in the first root that has one), read when first needed.
  const Catalog& catalog();
  // Reads the catalogue; completes at the next frame's continuation point, failing when the
  // catalogue has errors.
  AssetHandle<const Catalog> InitializeAsync();

  // A content reference: a GUID the catalogue knows or a safe content path to an existing file.
  bool ResolveRef(const std::string& text, AssetRef& out, std::string& error);
  // The file behind a content path: the first root that has it.
  bool Locate(const std::string& contentPath, std::filesystem::path& out) const;

  // Loads now, sharing the asset with every other holder. Null with errors on failure.
  template <class T>
  std::shared_ptr<T> Load(const AssetRef& ref, std::vector<std::string>& errors) {
    return std::static_pointer_cast<T>(LoadUntyped(ref, typeid(T), errors));
  }
  std::shared_ptr<void> LoadUntyped(const AssetRef& ref, std::type_index type,
                                    std::vector<std::string>& errors);

  template <class T>
  AssetHandle<T> LoadAsync(const AssetRef& ref) {
    return AssetHandle<T>(StartLoad(ref, "", typeid(T)));
  }
  template <class T>
  AssetHandle<T> LoadByAddressAsync(const std::string& address) {
    return AssetHandle<T>(StartLoad({}, address, typeid(T)));
  }

  // Handles holding the asset behind a GUID or content path (all types).
  int HandleCount(const std::string& key);
  // Assets loaded now, held by handles or by anyone else.
  int LoadedCount() const;

 private:
  friend struct detail::LoadOperation;

  std::shared_ptr<detail::LoadOperation> StartLoad(const AssetRef& ref, const std::string& address,
                                                   std::type_index type, bool initialization = false);
  void Complete(const std::shared_ptr<detail::LoadOperation>& op, const AssetRef& ref,
                const std::string& address);
  bool ResolvePath(const AssetRef& ref, std::string& path, std::string& error);

  std::vector<std::filesystem::path> roots_;
  std::shared_ptr<detail::AssetSystemState> state_;
  AssetSystem* previous_ = nullptr;
};

}  // namespace engine
