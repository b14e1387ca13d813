#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/task.h"

namespace engine {

class Component;

// The engine loop: owns the scene, the clock, routines, pending continuations and deferred
// destruction, and runs one frame in the fixed phase order:
// input; fixed steps (FixedUpdate, fixed-step hooks such as the physics world, fixed-step
// routines); task continuations; UI events; Start; Update; frame routines; LateUpdate;
// rendering; deferred destruction; end of frame.
class Runtime {
 public:
  struct Options {
    // Headless runs use a fixed clock: 1/60 s a frame for game and real time alike.
    bool fixedClock = true;
    double frameDelta = 1.0 / 60.0;
  };

  Runtime();
  explicit Runtime(Options options);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The runtime that engine calls act on; the most recently constructed live one.
  static Runtime* Current();

  Scene& scene() { return *scene_; }

  // ---- the frame ----
  void RunFrame();
  void RunFrames(int count);

  // Phase hooks the platform layers plug into.
  std::function<void()> inputPhase;
  std::function<void()> uiEventsPhase;
  std::function<void()> renderPhase;
  // Last in the frame, after deferred destruction: what the frame changed is complete here.
  std::function<void()> endOfFramePhase;
  // Run in order after FixedUpdate in every fixed step. Returns a token for removal.
  int AddFixedStepHook(std::function<void()> hook);
  void RemoveFixedStepHook(int token);

  // ---- clock ----
  void SetRealClock(std::function<double()> secondsNow);
  // The frame being run, or the last one run between frames; 0 before the first frame.
  std::int64_t frameCount() const { return frame_ < 0 ? 0 : frame_; }
  // As frameCount, but -1 before the first frame; waits and posts compare against it.
  std::int64_t rawFrame() const { return frame_; }
  double time() const { return time_; }
  float deltaTime() const { return static_cast<float>(delta_ * timeScale_); }
  float unscaledDeltaTime() const { return static_cast<float>(delta_); }
  double realTime() const { return realTime_; }
  double timeSinceSceneLoad() const { return time_ - sceneLoadTime_; }
  float fixedDeltaTime() const { return fixedDelta_; }
  void SetFixedDeltaTime(float seconds);
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float scale);
  int targetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  std::int64_t fixedStepCount() const { return fixedSteps_; }
  bool usesFixedClock() const { return options_.fixedClock; }

  // ---- destruction ----
  void Destroy(GameObject* go, double delaySeconds = 0);
  void Destroy(Component* c);
  void DestroyImmediate(GameObject* go);
  void DestroyImmediate(Component* c);

  // ---- routines ----
  RoutineHandle StartRoutine(Component* owner, Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopRoutinesOf(const Component* owner);
  bool IsRoutineRunning(RoutineHandle handle) const;

  // ---- continuations ----
  // Runs at the task-continuation point of the next frame (never in the current one).
  void PostNextFrame(std::function<void()> fn);
  // Runs at the first continuation point at which real time has reached `realTime`.
  void PostAtRealTime(double realTime, std::function<void()> fn);

  // ---- scenes ----
  // Builds the named scene's objects; returns false when there is no such scene.
  using SceneBuilder = std::function<bool(const std::string& name, Scene& scene)>;
  void SetSceneBuilder(SceneBuilder builder) { sceneBuilder_ = std::move(builder); }
  // Single mode: at the next frame's continuation point every object not kept across loads is
  // destroyed and the named scene is built. The task fails when the scene cannot be built.
  Task<void> LoadSceneAsync(const std::string& name);
  void DontDestroyOnLoad(GameObject* go);

  // While alive, newly added or activated components do not wake; they all wake, in order, when
  // the last suspension ends. Lets a template be built and injected before anything in it wakes.
  class AwakeSuspension {
   public:
    explicit AwakeSuspension(Runtime& runtime);
    ~AwakeSuspension();
    AwakeSuspension(const AwakeSuspension&) = delete;
    AwakeSuspension& operator=(const AwakeSuspension&) = delete;

   private:
    Runtime& runtime_;
  };
  bool awakeSuspended() const { return awakeSuspension_ > 0; }

  // ---- per-runtime state of engine layers ----
  // The T of this runtime (the physics world), made on first use as T(runtime). Destroyed with the
  // runtime after every object is gone, so components can still reach it while they are torn down.
  template <class T>
  T& Extension();
  // The T of this runtime if it was made, else null.
  template <class T>
  T* ExistingExtension() const;

 private:
  template <class T>
  static const void* ExtensionKey() {
    static const char key = 0;
    return &key;
  }
  friend class GameObject;
  friend class Component;

  struct RoutineEntry {
    Routine::Handle handle;
    Component* owner;
    std::shared_ptr<Lifetime> ownerLife;
    bool running = false;
    bool stopRequested = false;
  };
  struct Posted {
    std::int64_t frame;
    double realTime;
    bool byRealTime;
    std::function<void()> fn;
  };

  void BeginFrame();
  void FixedSteps();
  void RunContinuations();
  void StartPass();
  void UpdatePass();
  void LateUpdatePass();
  void ResumeRoutines(bool fixedPhase);
  bool WaitSatisfied(const RoutineWait& wait, bool fixedPhase) const;
  void ResumeEntry(std::uint64_t id);
  void FinishDestruction();
  void ProcessPendingWake();

  void Register(Component* c);
  void Unregister(Component* c);
  void WakeOrDefer(Component* c);
  void Wake(Component* c);
  void DestroyNow(GameObject* go);
  void DestroyComponentNow(Component* c);
  void NotifyDeactivated(GameObject* go);
  void TeardownObjectTree(GameObject* go);

  Options options_;
  std::unique_ptr<Scene> scene_;
  std::function<double()> realClock_;
  double realStart_ = 0;

  std::int64_t frame_ = -1;
  double time_ = 0;
  double rebaseTime_ = 0;
  std::int64_t rebaseFrame_ = 0;
  double delta_ = 1.0 / 60.0;
  double realTime_ = 0;
  double sceneLoadTime_ = 0;
  float timeScale_ = 1;
  float fixedDelta_ = 1.0f / 60.0f;
  double fixedAccumulator_ = 0;
  std::int64_t fixedSteps_ = 0;
  int targetFrameRate_ = 60;
  bool frameStarted_ = false;

  std::vector<Component*> components_;
  bool componentsDirty_ = false;
  std::vector<std::pair<int, std::function<void()>>> fixedHooks_;
  int nextHookToken_ = 0;

  std::map<std::uint64_t, RoutineEntry> routines_;
  std::uint64_t nextRoutineId_ = 0;

  std::vector<Posted> posted_;
  std::vector<Ref<GameObject>> pendingDestroy_;
  std::vector<std::pair<double, Ref<GameObject>>> delayedDestroy_;
  std::vector<Ref<Component>> pendingComponentDestroy_;
  SceneBuilder sceneBuilder_;

  int awakeSuspension_ = 0;
  std::vector<Ref<Component>> pendingWake_;

  Runtime* previous_ = nullptr;
  std::vector<std::pair<const void*, std::shared_ptr<void>>> extensions_;
};

template <class T>
T& Runtime::Extension() {
  if (T* existing = ExistingExtension<T>()) return *existing;
  auto made = std::make_shared<T>(*this);
  T* raw = made.get();
  extensions_.emplace_back(ExtensionKey<T>(), std::move(made));
  return *raw;
}

template <class T>
T* Runtime::ExistingExtension() const {
  for (const auto& [key, value] : extensions_) {
    if (key == ExtensionKey<T>()) return static_cast<T*>(value.get());
  }
  return nullptr;
}

// Shorthands on the current runtime.
GameObject* CreateGameObject(std::string name, GameObject* parent = nullptr);
void Destroy(GameObject* go, double delaySeconds = 0);
void Destroy(Component* c);
void DestroyImmediate(GameObject* go);
void DestroyImmediate(Component* c);
void DontDestroyOnLoad(GameObject* go);

}  // namespace engine
