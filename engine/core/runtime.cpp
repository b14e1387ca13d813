/*
 * Drives the frame loop and looks after components, routines, delayed work and scene changes.
 * RunFrame advances the clocks, runs its phases in a fixed order and finishes by carrying out
 * queued destruction. Components sit in one flat list that the passes walk by index; removal
 * leaves a null there until the end of a frame. Routines are coroutine frames kept by id, resumed
 * when the wait in their promise is met. Since handlers may create, stop or destroy things while a
 * pass runs, the passes work from fixed counts, copies and flags.
 */
#include "engine/core/runtime.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component.h"
#include "engine/core/frame_timers.h"
#include "engine/core/log.h"

namespace engine {
namespace {
Runtime* g_current = nullptr;
constexpr int kMaxFixedStepsPerFrame = 8;
// Slack for comparing sums of doubles with deadlines, so that rounding does not delay something by
// a whole frame.
constexpr double kTimeTolerance = 1e-9;
}  // namespace

Runtime::Runtime() : Runtime(Options{}) {}

Runtime::Runtime(Options options) : options_(options), scene_(std::make_unique<Scene>(this)) {
  delta_ = options_.frameDelta;
  // Runtimes nest: the newest is current, and its destructor puts the previous one back.
  previous_ = g_current;
  g_current = this;
}

Runtime::~Runtime() {
  // Tear every object down so components release what they hold while the runtime still exists.
  while (!scene_->roots_.empty()) DestroyNow(scene_->roots_.back().get());
  // Coroutine handles own nothing, so frames still in the map must be destroyed by hand before it
  // is cleared.
  for (auto& [id, entry] : routines_) {
    if (entry.handle) entry.handle.destroy();
  }
  routines_.clear();
  // Layers go last and newest first: a later one may lean on an earlier one.
  while (!extensions_.empty()) extensions_.pop_back();
  // Continuations that never ran hold the last references to work that can no longer finish.
  posted_.clear();
  if (g_current == this) g_current = previous_;
  if (!g_current) detail::DestroyPendingTaskFrames();
}

Runtime* Runtime::Current() { return g_current; }

int Runtime::AddFixedStepHook(std::function<void()> hook) {
  int token = ++nextHookToken_;
  fixedHooks_.emplace_back(token, std::move(hook));
  return token;
}

void Runtime::RemoveFixedStepHook(int token) {
  std::erase_if(fixedHooks_, [&](auto& h) { return h.first == token; });
}

void Runtime::SetRealClock(std::function<double()> secondsNow) {
  realClock_ = std::move(secondsNow);
  // Real time counts from this moment. An empty function is accepted too and makes BeginFrame fall
  // back to counting frames.
  if (realClock_) realStart_ = realClock_();
}

void Runtime::SetFixedDeltaTime(float seconds) {
  // Written as a negated comparison so that NaN is refused as well as zero and negatives.
  if (!(seconds > 0) || !std::isfinite(seconds)) {
    Log::Error("fixed time step must be a positive finite number of seconds");
    return;
  }
  fixedDelta_ = seconds;
}

void Runtime::SetTimeScale(float scale) {
  if (!(scale >= 0) || !std::isfinite(scale)) {
    Log::Error("time scale must be a finite number at or above 0");
    return;
  }
  // On the fixed clock, time is computed from the last scale change, so the old scale must be
  // settled here. With a delta of 1/60, halving the scale at frame 60 keeps time 1, and frame 120
  // then reads 1 + 1 * 0.5 = 1.5.
  rebaseTime_ = time_;
  rebaseFrame_ = frame_ < 0 ? 0 : frame_;
  timeScale_ = scale;
}

// ---------------------------------------------------------------- the frame

void Runtime::RunFrames(int count) {
  for (int i = 0; i < count; ++i) RunFrame();
}

void Runtime::BeginFrame() {
  ++frame_;
  if (options_.fixedClock || !realClock_) {
    delta_ = options_.frameDelta;
    realTime_ = static_cast<double>(frame_) * options_.frameDelta;
  } else {
    double now = realClock_() - realStart_;
    // The first frame has no earlier one to measure from and uses the nominal delta. Later deltas
    // are clamped, while realTime_ is not: at scale 1, a 2 s stall moves real time by 2 s but game
    // time by only 1/3 s.
    delta_ = frame_ == 0 ? options_.frameDelta : std::clamp(now - realTime_, 0.0005, 1.0 / 3.0);
    realTime_ = now;
  }
  if (options_.fixedClock || !realClock_) {
    // Exactly frame count x delta on the fixed clock, so 2 s is exactly 120 frames.
    time_ = rebaseTime_ + static_cast<double>(frame_ - rebaseFrame_) * delta_ * timeScale_;
  } else if (frame_ > 0) {
    time_ += delta_ * timeScale_;
  }
}

// The order of phases is something components rely on: Start comes before a component's first
// Update, routines resume between Update and LateUpdate, and objects queued by Destroy stay until
// rendering is over.
void Runtime::RunFrame() {
  BeginFrame();
  {
    FrameTimers::Scope pass("input");
    if (inputPhase) inputPhase();
  }
  {
    FrameTimers::Scope pass("fixed steps");
    FixedSteps();
  }
  {
    FrameTimers::Scope pass("continuations and ui events");
    RunContinuations();
    if (uiEventsPhase) uiEventsPhase();
  }
  {
    FrameTimers::Scope pass("start and update");
    StartPass();
    UpdatePass();
  }
  {
    FrameTimers::Scope pass("routines");
    ResumeRoutines(false);
  }
  {
    FrameTimers::Scope pass("late update");
    LateUpdatePass();
  }
  {
    FrameTimers::Scope pass("render");
    if (renderPhase) renderPhase();
  }
  FinishDestruction();
  if (endOfFramePhase) endOfFramePhase();
}

void Runtime::FixedSteps() {
  // With a delta of 1/60 and a step of 0.02, the first six frames run 0, 1, 1, 1, 1 and 1 steps,
  // and the remainder returns to 0.
  fixedAccumulator_ += delta_ * timeScale_;
  int steps = 0;
  while (fixedAccumulator_ >= fixedDelta_ - 1e-7) {
    // At a step of 0.02, a frame of 1/3 s owes 16 steps; 8 run and the remaining 0.17 s or so is
    // discarded.
    if (steps == kMaxFixedStepsPerFrame) {
      fixedAccumulator_ = 0;  // drop what cannot be caught up rather than spiral
      break;
    }
    ++steps;
    fixedAccumulator_ -= fixedDelta_;
    if (std::fabs(fixedAccumulator_) < 1e-6) fixedAccumulator_ = 0;
    ++fixedSteps_;
    // The count is taken once, so components registered during the pass wait for the next one.
    // Removed components turn to null instead of shifting the list, which keeps the index valid.
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = components_[i];
      if (c && c->started_ && c->enabled_ && !c->pendingDestroy_ && c->gameObject_->activeInHierarchy())
        c->FixedUpdate();
    }
    // Runs a copy, so a hook may add or remove hooks; a hook removed during this step can still
    // run once more.
    auto hooks = fixedHooks_;
    for (auto& [token, hook] : hooks) hook();
    ResumeRoutines(true);
  }
}

void Runtime::RunContinuations() {
  // Sorts the due work out before running any of it. Something posted in frame 10 runs in frame 11
  // at the earliest, even if its real time has already come.
  std::vector<Posted> ready;
  std::vector<Posted> later;
  for (auto& p : posted_) {
    bool due =
        p.byRealTime ? (realTime_ >= p.realTime - kTimeTolerance && frame_ > p.frame) : frame_ > p.frame;
    (due ? ready : later).push_back(std::move(p));
  }
  // Must happen before the calls below, since they may post new work, which this assignment would
  // otherwise discard.
  posted_ = std::move(later);
  for (auto& p : ready) p.fn();
}

void Runtime::StartPass() {
  size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    // A disabled component is skipped but not marked, so it is tried again each frame and starts
    // once it becomes enabled and active.
    if (!c || c->started_ || !c->awoken_ || !c->enabled_ || c->pendingDestroy_) continue;
    if (!c->gameObject_->activeInHierarchy()) continue;
    c->started_ = true;
    c->Start();
  }
}

void Runtime::UpdatePass() {
  size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c && c->started_ && c->enabled_ && !c->pendingDestroy_ && c->gameObject_->activeInHierarchy())
      c->Update();
  }
}

void Runtime::LateUpdatePass() {
  size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c && c->started_ && c->enabled_ && !c->pendingDestroy_ && c->gameObject_->activeInHierarchy())
      c->LateUpdate();
  }
}

// ---------------------------------------------------------------- components

void Runtime::Register(Component* c) { components_.push_back(c); }

// Leaves a null in place because a pass may be walking the list; FinishDestruction removes the
// gaps later.
void Runtime::Unregister(Component* c) {
  auto it = std::find(components_.rbegin(), components_.rend(), c);
  if (it != components_.rend()) {
    *it = nullptr;
    componentsDirty_ = true;
  }
}

void Runtime::WakeOrDefer(Component* c) {
  if (awakeSuspension_ > 0) {
    // Queued as a Ref, so a component destroyed before the suspension ends is skipped rather than
    // woken.
    pendingWake_.push_back(Ref<Component>(c));
    return;
  }
  Wake(c);
}

// Awake runs once in a component's life, OnEnable once for each enabledCalled_ cycle. Nothing
// happens while the object is inactive, so the component has to be woken again after activation.
void Runtime::Wake(Component* c) {
  if (!c || c->pendingDestroy_ || !c->gameObject_->activeInHierarchy()) return;
  if (!c->awoken_) {
    c->awoken_ = true;
    c->Awake();
  }
  if (c->IsAlive() && c->enabled_ && !c->enabledCalled_ && !c->pendingDestroy_ &&
      c->gameObject_->activeInHierarchy()) {
    c->enabledCalled_ = true;
    c->OnEnable();
  }
}

Runtime::AwakeSuspension::AwakeSuspension(Runtime& runtime) : runtime_(runtime) {
  ++runtime_.awakeSuspension_;
}

Runtime::AwakeSuspension::~AwakeSuspension() {
  // Suspensions nest by count, and only the end of the outermost one wakes the queued components.
  if (--runtime_.awakeSuspension_ == 0) runtime_.ProcessPendingWake();
}

void Runtime::ProcessPendingWake() {
  // The queue is emptied first because an Awake may open a suspension of its own, whose end comes
  // back into this method.
  auto pending = std::move(pendingWake_);
  pendingWake_.clear();
  for (auto& ref : pending) {
    if (Component* c = ref.get()) Wake(c);
  }
}

void Runtime::NotifyDeactivated(GameObject* go) {
  std::vector<GameObject*> objects;
  go->CollectDepthFirst(objects, true);
  for (GameObject* o : objects) {
    for (auto& c : o->components_) {
      StopRoutinesOf(c.get());
      if (c->enabledCalled_) {
        // Cleared before the call, so a handler that sets off another deactivation or teardown
        // does not get OnDisable a second time.
        c->enabledCalled_ = false;
        c->OnDisable();
      }
    }
  }
}

// ---------------------------------------------------------------- destruction

void Runtime::Destroy(GameObject* go, double delaySeconds) {
  if (!go || go->pendingDestroy_) return;
  if (delaySeconds > 0) {
    // A delayed object is not marked as pending: it goes on updating, and a later call without a
    // delay can still destroy it sooner.
    delayedDestroy_.emplace_back(time_ + delaySeconds, Ref<GameObject>(go));
    return;
  }
  go->pendingDestroy_ = true;
  // Only queued here; FinishDestruction does the work at the end of the frame, and the mark above
  // keeps the passes from updating it until then.
  pendingDestroy_.emplace_back(go);
}

void Runtime::Destroy(Component* c) {
  if (!c || c->pendingDestroy_) return;
  c->pendingDestroy_ = true;
  pendingComponentDestroy_.emplace_back(c);
}

void Runtime::DestroyImmediate(GameObject* go) {
  if (go) DestroyNow(go);
}

void Runtime::DestroyImmediate(Component* c) {
  if (c) DestroyComponentNow(c);
}

// Works in two rounds over the whole tree: routines stop and OnDisable runs on all the objects
// before the first OnDestroy. A component that never had Awake gets no OnDestroy either.
void Runtime::TeardownObjectTree(GameObject* go) {
  std::vector<GameObject*> objects;
  go->CollectDepthFirst(objects, true);
  for (GameObject* o : objects) {
    o->pendingDestroy_ = true;
    for (auto& c : o->components_) {
      StopRoutinesOf(c.get());
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
      }
    }
  }
  for (GameObject* o : objects) {
    for (auto& c : o->components_) {
      c->pendingDestroy_ = true;
      if (c->awoken_) c->OnDestroy();
      Unregister(c.get());
    }
  }
}

void Runtime::DestroyNow(GameObject* go) {
  if (!go || !go->IsAlive()) return;
  // Tells whether `go` survived the handlers run below, which may destroy it themselves; the raw
  // pointer cannot show that.
  Ref<GameObject> ref(go);
  TeardownObjectTree(go);
  if (!ref) return;  // an OnDestroy handler already took it down
  std::unique_ptr<GameObject> owned;
  if (GameObject* p = go->parent_) {
    auto& siblings = p->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == go; });
    if (it != siblings.end()) {
      // Ownership is taken out of the parent's list first, so the object is deleted only after the
      // list is whole again.
      owned = std::move(*it);
      siblings.erase(it);
    }
  } else {
    owned = scene_->DetachRoot(go);
  }
  owned.reset();
}

void Runtime::DestroyComponentNow(Component* c) {
  if (!c || !c->IsAlive()) return;
  GameObject* go = c->gameObject_;
  StopRoutinesOf(c);
  if (c->enabledCalled_) {
    c->enabledCalled_ = false;
    c->OnDisable();
  }
  c->pendingDestroy_ = true;
  if (c->awoken_) c->OnDestroy();
  // Must come before the erase below, which would otherwise leave the passes with a pointer to a
  // component that is gone.
  Unregister(c);
  auto& list = go->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
  if (it != list.end()) list.erase(it);
}

void Runtime::FinishDestruction() {
  // Destroy(go, 2) called at game time 3 falls due in the first frame whose time reaches 5.
  // Objects already gone are simply dropped from the list.
  for (auto it = delayedDestroy_.begin(); it != delayedDestroy_.end();) {
    if (!it->second) {
      it = delayedDestroy_.erase(it);
    } else if (time_ >= it->first - kTimeTolerance) {
      GameObject* go = it->second.get();
      it = delayedDestroy_.erase(it);
      go->pendingDestroy_ = true;
      pendingDestroy_.emplace_back(go);
    } else {
      ++it;
    }
  }
  // Destruction handlers may destroy more; keep going until nothing is pending.
  while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
    // Takes the batch out of the member first, so that handlers can queue more while it is
    // processed; the outer loop picks those up.
    auto comps = std::move(pendingComponentDestroy_);
    pendingComponentDestroy_.clear();
    for (auto& c : comps)
      if (c) DestroyComponentNow(c.get());
    auto objs = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (auto& o : objs)
      if (o) DestroyNow(o.get());
  }
  if (componentsDirty_) {
    // Closing the gaps moves the entries, which is fine here because the frame's indexed passes
    // have ended.
    std::erase(components_, nullptr);
    componentsDirty_ = false;
  }
}

// ---------------------------------------------------------------- routines

RoutineHandle Runtime::StartRoutine(Component* owner, Routine routine) {
  // A refused routine is freed by the Routine parameter's destructor. An accepted one runs at once
  // to its first wait, so it may already have finished when the handle is returned.
  if (!routine) return {};
  if (!owner || !owner->gameObject_->activeInHierarchy() || owner->pendingDestroy_) {
    Log::Error("routine could not be started because the game object '" +
               (owner ? owner->gameObject_->name() : std::string("?")) + "' is inactive");
    return {};
  }
  std::uint64_t id = ++nextRoutineId_;
  RoutineEntry entry;
  // The entry takes over the frame from here, and the runtime has to destroy it.
  entry.handle = routine.Release();
  entry.owner = owner;
  // Lets ResumeRoutines see that the owner is gone without touching the raw owner pointer.
  entry.ownerLife = owner->lifetime();
  routines_.emplace(id, std::move(entry));
  ResumeEntry(id);
  return RoutineHandle{id};
}

void Runtime::ResumeEntry(std::uint64_t id) {
  auto it = routines_.find(id);
  if (it == routines_.end()) return;
  it->second.running = true;
  Routine::Handle h = it->second.handle;
  h.resume();
  it = routines_.find(id);  // map nodes are stable; re-find for clarity
  RoutineEntry& e = it->second;
  e.running = false;
  // The final suspend keeps the frame alive, so the promise can still be read here; it has to be
  // read before the destroy.
  if (h.promise().finished || e.stopRequested) {
    h.destroy();
    routines_.erase(it);
  }
}

void Runtime::StopRoutine(RoutineHandle handle) {
  auto it = routines_.find(handle.id);
  if (it == routines_.end()) return;
  if (it->second.running) {
    it->second.stopRequested = true;  // never destroy a frame that is running
    return;
  }
  it->second.handle.destroy();
  routines_.erase(it);
}

void Runtime::StopRoutinesOf(const Component* owner) {
  for (auto it = routines_.begin(); it != routines_.end();) {
    if (it->second.owner != owner) {
      ++it;
      continue;
    }
    // A routine that destroys its own component gets here while running. It is only flagged, and
    // ResumeEntry frees it when it next suspends or ends.
    if (it->second.running) {
      it->second.stopRequested = true;
      ++it;
    } else {
      it->second.handle.destroy();
      it = routines_.erase(it);
    }
  }
}

bool Runtime::IsRoutineRunning(RoutineHandle handle) const { return routines_.count(handle.id) != 0; }

bool Runtime::WaitSatisfied(const RoutineWait& w, bool fixedPhase) const {
  using K = RoutineWait::Kind;
  // fixedSteps_ is raised before the step's work, so a wait begun in Update at count 7 ends in
  // step 8.
  if (fixedPhase) return w.kind == K::FixedStep && fixedSteps_ > w.frame;
  switch (w.kind) {
    case K::None: return true;
    case K::NextFrame: return frame_ > w.frame;
    // The frame test makes even a wait of 0 seconds last until the next frame. At time scale 0
    // game time stands still and so do these waits, while real-time waits go on.
    case K::GameSeconds: return frame_ > w.frame && time_ >= w.until - kTimeTolerance;
    case K::RealSeconds: return frame_ > w.frame && realTime_ >= w.until - kTimeTolerance;
    case K::FixedStep: return false;
    // An empty predicate is never satisfied, so such a wait lasts until the routine is stopped.
    case K::Until: return frame_ > w.frame && w.predicate && w.predicate();
    // Ended routines leave the map, so waiting for one that has already ended, or for an unknown
    // id, is satisfied at the next check.
    case K::Routine: return routines_.count(w.other.id) == 0;
  }
  return false;
}

void Runtime::ResumeRoutines(bool fixedPhase) {
  // Iterates over a copy of the ids because a resumed routine may start or stop others. Those
  // stopped meanwhile are skipped by the lookup, and new ones wait for the next pass.
  std::vector<std::uint64_t> ids;
  ids.reserve(routines_.size());
  for (auto& [id, e] : routines_) ids.push_back(id);
  for (std::uint64_t id : ids) {
    auto it = routines_.find(id);
    if (it == routines_.end() || it->second.running) continue;
    RoutineEntry& e = it->second;
    if (!e.ownerLife->alive) {
      e.handle.destroy();
      routines_.erase(it);
      continue;
    }
    if (!WaitSatisfied(e.handle.promise().wait, fixedPhase)) continue;
    ResumeEntry(id);
  }
}

// ---------------------------------------------------------------- continuations and scenes

void Runtime::PostNextFrame(std::function<void()> fn) {
  posted_.push_back({frame_, 0, false, std::move(fn)});
}

void Runtime::PostAtRealTime(double realTime, std::function<void()> fn) {
  posted_.push_back({frame_, realTime, true, std::move(fn)});
}

Task<void> Runtime::LoadSceneAsync(const std::string& name) {
  TaskSource<void> source;
  // The old scene stays until the next frame's continuations; the returned task is completed from
  // inside this function.
  PostNextFrame([this, name, source]() mutable {
    for (size_t i = scene_->roots_.size(); i-- > 0;) {
      // Going backwards keeps the lower indices in place as roots disappear. The bound is tested
      // again because a teardown handler may have removed further roots.
      if (i < scene_->roots_.size() && !scene_->roots_[i]->persistent_) DestroyNow(scene_->roots_[i].get());
    }
    scene_->name_ = name;
    sceneLoadTime_ = time_;
    // Having no builder counts as a failure. By this point the old roots that are not persistent
    // are already gone, so a failed load does not bring them back.
    bool built = sceneBuilder_ && sceneBuilder_(name, *scene_);
    if (built) {
      source.SetResult();
    } else {
      Log::Error("scene '" + name + "' could not be loaded");
      source.SetError("scene '" + name + "' could not be loaded");
    }
  });
  return source.GetTask();
}

void Runtime::DontDestroyOnLoad(GameObject* go) {
  if (!go) return;
  // The mark goes on the root because scene loading looks only at roots; the whole tree around
  // `go` is kept.
  go->root()->persistent_ = true;
}

// ---------------------------------------------------------------- shorthands

GameObject* CreateGameObject(std::string name, GameObject* parent) {
  // This and the shorthands below use the current runtime without a test, so one must exist when
  // they are called.
  return Runtime::Current()->scene().CreateGameObject(std::move(name), parent);
}
void Destroy(GameObject* go, double delaySeconds) { Runtime::Current()->Destroy(go, delaySeconds); }
void Destroy(Component* c) { Runtime::Current()->Destroy(c); }
void DestroyImmediate(GameObject* go) { Runtime::Current()->DestroyImmediate(go); }
void DestroyImmediate(Component* c) { Runtime::Current()->DestroyImmediate(c); }
void DontDestroyOnLoad(GameObject* go) { Runtime::Current()->DontDestroyOnLoad(go); }

}  // namespace engine
