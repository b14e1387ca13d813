/*
 * Keeps a list of animation states and blends the enabled ones onto a tree of game objects.
 * Requests such as Play and CrossFade change the states; Update then advances times and fades,
 * starts a waiting queued clone when its turn has come, and calls Apply to write the values. Apply
 * keeps one channel per object and property, whose base is the value found when the channel was
 * made and fills whatever weight the states leave over. Higher layers take their share first. A
 * state that ends is shown one last time and stopped after Apply.
 */
#include "engine/anim/animation_mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"

namespace engine {
namespace {

// States at or below this weight are left out of the mix, and a fade this close to its target
// counts as finished.
constexpr float kWeightEpsilon = 1e-6f;
// Frame times summed in single precision land a hair either side of a clip's end.
constexpr float kEndEpsilon = 1e-4f;

bool IsUiColor(AnimatedProperty p) {
  return p == AnimatedProperty::ImageColorR || p == AnimatedProperty::ImageColorG ||
         p == AnimatedProperty::ImageColorB || p == AnimatedProperty::ImageColorA;
}

// Returns a pointer into c, so the caller edits its own copy and hands that back to the component.
// Anything not matched falls to alpha, so only colour properties may be passed.
float* ColorChannel(Color& c, AnimatedProperty p) {
  switch (p) {
    case AnimatedProperty::ImageColorR:
    case AnimatedProperty::SpriteColorR: return &c.r;
    case AnimatedProperty::ImageColorG:
    case AnimatedProperty::SpriteColorG: return &c.g;
    case AnimatedProperty::ImageColorB:
    case AnimatedProperty::SpriteColorB: return &c.b;
    default: return &c.a;
  }
}

// Reads a numeric property; false when the object lacks what the property lives on.
bool ReadNumber(GameObject& go, AnimatedProperty p, float& out) {
  Transform& t = go.transform();
  switch (p) {
    case AnimatedProperty::LocalPositionX: out = t.localPosition().x; return true;
    case AnimatedProperty::LocalPositionY: out = t.localPosition().y; return true;
    case AnimatedProperty::LocalPositionZ: out = t.localPosition().z; return true;
    case AnimatedProperty::LocalRotation: out = t.localRotation(); return true;
    case AnimatedProperty::LocalScaleX: out = t.localScale().x; return true;
    case AnimatedProperty::LocalScaleY: out = t.localScale().y; return true;
    case AnimatedProperty::LocalScaleZ: out = t.localScale().z; return true;
    // Written as a number so it can be blended like the rest; WriteNumber turns it back into a
    // flag at 0.5.
    case AnimatedProperty::Active: out = go.activeSelf() ? 1.0f : 0.0f; return true;
    case AnimatedProperty::AnchoredPositionX:
    case AnimatedProperty::AnchoredPositionY: {
      auto* rt = go.GetComponent<RectTransform>();
      if (!rt) return false;
      Vec2 a = rt->anchoredPosition();
      out = p == AnimatedProperty::AnchoredPositionX ? a.x : a.y;
      return true;
    }
    case AnimatedProperty::CanvasGroupAlpha: {
      auto* g = go.GetComponent<CanvasGroup>();
      if (!g) return false;
      out = g->alpha();
      return true;
    }
    case AnimatedProperty::ImageColorR:
    case AnimatedProperty::ImageColorG:
    case AnimatedProperty::ImageColorB:
    case AnimatedProperty::ImageColorA: {
      auto* img = go.GetComponent<UiImage>();
      if (!img) return false;
      Color c = img->color();
      out = *ColorChannel(c, p);
      return true;
    }
    case AnimatedProperty::SpriteColorR:
    case AnimatedProperty::SpriteColorG:
    case AnimatedProperty::SpriteColorB:
    case AnimatedProperty::SpriteColorA: {
      auto* sr = go.GetComponent<SpriteRenderer>();
      if (!sr) return false;
      Color c = sr->color();
      out = *ColorChannel(c, p);
      return true;
    }
    default: return false;
  }
}

// Counterpart of ReadNumber. A component that is missing by now is skipped quietly, and several
// cases compare first so that an unchanged value does not call the setter.
void WriteNumber(GameObject& go, AnimatedProperty p, float v) {
  Transform& t = go.transform();
  auto setAxis = [](Vec3 cur, int axis, float value) {
    if (axis == 0) cur.x = value;
    if (axis == 1) cur.y = value;
    if (axis == 2) cur.z = value;
    return cur;
  };
  switch (p) {
    case AnimatedProperty::LocalPositionX:
    case AnimatedProperty::LocalPositionY:
    case AnimatedProperty::LocalPositionZ: {
      Vec3 cur = t.localPosition();
      // The axis comes from the distance between enumerators, so X, Y and Z must stay adjacent and
      // in this order: LocalPositionY minus LocalPositionX is 1, which sets cur.y. The scale case
      // below depends on the same order.
      Vec3 next = setAxis(cur, static_cast<int>(p) - static_cast<int>(AnimatedProperty::LocalPositionX), v);
      if (!(next == cur)) t.SetLocalPosition(next);
      return;
    }
    case AnimatedProperty::LocalRotation:
      if (t.localRotation() != v) t.SetLocalRotation(v);
      return;
    case AnimatedProperty::LocalScaleX:
    case AnimatedProperty::LocalScaleY:
    case AnimatedProperty::LocalScaleZ: {
      Vec3 cur = t.localScale();
      Vec3 next = setAxis(cur, static_cast<int>(p) - static_cast<int>(AnimatedProperty::LocalScaleX), v);
      if (!(next == cur)) t.SetLocalScale(next);
      return;
    }
    case AnimatedProperty::Active: {
      // A blend counts as on from the halfway point: a base of 0 mixed with a key of 1 at weight
      // 0.4 gives 0.4 and stays off.
      bool on = v >= 0.5f;
      if (go.activeSelf() != on) go.SetActive(on);
      return;
    }
    case AnimatedProperty::AnchoredPositionX:
    case AnimatedProperty::AnchoredPositionY: {
      auto* rt = go.GetComponent<RectTransform>();
      if (!rt) return;
      Vec2 a = rt->anchoredPosition();
      (p == AnimatedProperty::AnchoredPositionX ? a.x : a.y) = v;
      rt->SetAnchoredPosition(a);
      return;
    }
    case AnimatedProperty::CanvasGroupAlpha:
      if (auto* g = go.GetComponent<CanvasGroup>()) g->SetAlpha(v);
      return;
    case AnimatedProperty::SpriteColorR:
    case AnimatedProperty::SpriteColorG:
    case AnimatedProperty::SpriteColorB:
    case AnimatedProperty::SpriteColorA:
      if (auto* sr = go.GetComponent<SpriteRenderer>()) {
        Color c = sr->color();
        *ColorChannel(c, p) = v;
        if (!(c == sr->color())) sr->SetColor(c);
      }
      return;
    default:
      if (IsUiColor(p)) {
        if (auto* img = go.GetComponent<UiImage>()) {
          Color c = img->color();
          *ColorChannel(c, p) = v;
          img->SetColor(c);
        }
      }
      return;
  }
}

bool ReadSprite(GameObject& go, std::shared_ptr<Sprite>& out) {
  auto* img = go.GetComponent<UiImage>();
  if (!img) return false;
  out = img->sprite();
  return true;
}

}  // namespace

AnimationMixer::AnimationMixer() = default;
AnimationMixer::~AnimationMixer() = default;

AnimationState* AnimationMixer::AddClip(std::shared_ptr<AnimationClip> clip, const std::string& name) {
  if (!clip) return nullptr;
  for (auto& s : states_) {
    // Replacing swaps only the clip, so time, weight, layer and pointers handed out earlier stay
    // valid. Queued clones are passed over, even if one has this name.
    if (s->name_ == name && !s->queued_) {
      s->clip_ = std::move(clip);
      return s.get();
    }
  }
  states_.push_back(std::unique_ptr<AnimationState>(new AnimationState(name, std::move(clip))));
  return states_.back().get();
}

void AnimationMixer::RemoveClip(const std::string& name) {
  // Takes the clones queued from this state along with it. The states are destroyed here, so
  // pointers to them must not be used afterwards.
  std::erase_if(states_,
                [&](const auto& s) { return s->name_ == name || (s->queued_ && s->sourceName_ == name); });
}

AnimationState* AnimationMixer::GetState(const std::string& name) const {
  // The first match wins, which matters for clones: two queued from the same state have the same
  // name.
  for (const auto& s : states_) {
    if (s->name_ == name) return s.get();
  }
  return nullptr;
}

int AnimationMixer::clipCount() const {
  return static_cast<int>(
      std::count_if(states_.begin(), states_.end(), [](const auto& s) { return !s->queued_; }));
}

// Resets playback but leaves the state in the list, along with its layer, speed and clip. A
// stopped clone stays there until RemoveFinishedClones sweeps it.
void AnimationMixer::StopState(AnimationState& s) {
  s.enabled_ = false;
  s.time_ = 0;
  s.weight_ = 0;
  s.fading_ = false;
  s.stopWhenFaded_ = false;
}

bool AnimationMixer::Play(const std::string& name, PlayMode mode, std::int64_t frame) {
  AnimationState* target = GetState(name);
  if (!target) return false;
  for (auto& s : states_) {
    // Pending clones are left waiting, so they can still start once the newly played state has
    // completed.
    if (s.get() == target || s->queuePending_) continue;
    if (mode == PlayMode::StopAll || s->layer_ == target->layer_) StopState(*s);
  }
  // Only a state that was not running is rewound. Its start frame makes the Update of this same
  // frame show time 0 instead of skipping ahead by one delta.
  if (!target->enabled_) {
    target->enabled_ = true;
    target->time_ = 0;
    target->startFrame_ = frame;
  }
  target->weight_ = 1;
  // Cancels a fade in progress; otherwise a state that was fading out would go on losing weight
  // and then be stopped.
  target->fading_ = false;
  target->stopWhenFaded_ = false;
  return true;
}

bool AnimationMixer::CrossFade(const std::string& name, float fadeLength, PlayMode mode, std::int64_t frame) {
  AnimationState* target = GetState(name);
  if (!target) return false;
  // Zero, negative and NaN lengths all fail this test and become an immediate Play, which also
  // keeps the divisions below away from zero.
  if (!(fadeLength > 0)) return Play(name, mode, frame);
  for (auto& s : states_) {
    if (s.get() == target || s->queuePending_ || !s->enabled_) continue;
    if (mode == PlayMode::StopAll || s->layer_ == target->layer_) {
      s->fading_ = true;
      s->fadeTarget_ = 0;
      // The rate comes from the current weight, so each state reaches zero after the same time
      // whatever it started with: weight 0.5 over 0.25 seconds falls at 2 per second.
      s->fadeRate_ = s->weight_ / fadeLength;
      s->stopWhenFaded_ = true;
      s->fadeFrame_ = frame;
    }
  }
  // Blend does the fade in, starting the target from weight 0 if it was not running and clearing
  // any stop left by an earlier fade out.
  Blend(name, 1.0f, fadeLength, frame);
  return true;
}

bool AnimationMixer::Blend(const std::string& name, float targetWeight, float fadeLength,
                           std::int64_t frame) {
  AnimationState* s = GetState(name);
  if (!s) return false;
  if (!std::isfinite(targetWeight)) targetWeight = 1;
  // A state that is already running keeps its time and weight, so the fade begins from what is
  // showing now.
  if (!s->enabled_) {
    s->enabled_ = true;
    s->time_ = 0;
    s->weight_ = 0;
    s->startFrame_ = frame;
  }
  // A state blended to zero stays enabled and keeps advancing; only a fade out started by
  // CrossFade stops it at the end.
  s->stopWhenFaded_ = false;
  if (!(fadeLength > 0)) {
    s->weight_ = targetWeight;
    s->fading_ = false;
    return true;
  }
  s->fading_ = true;
  s->fadeTarget_ = targetWeight;
  // The rate is a magnitude, since the direction comes from the target: going from 0.2 to 0.8 in
  // 0.3 seconds gives 2 per second.
  s->fadeRate_ = std::fabs(targetWeight - s->weight_) / fadeLength;
  s->fadeFrame_ = frame;
  return true;
}

AnimationState* AnimationMixer::PlayQueued(const std::string& name, QueueMode queue, PlayMode mode,
                                           std::int64_t frame) {
  AnimationState* source = GetState(name);
  if (!source) return nullptr;
  auto clone =
      std::unique_ptr<AnimationState>(new AnimationState(source->name_ + " - Queued Clone", source->clip_));
  // The clone copies the settings as they are now, so later changes to the source state's speed,
  // layer or wrap mode do not reach it.
  clone->speed_ = source->speed_;
  clone->layer_ = source->layer_;
  clone->wrapMode_ = source->wrapMode_;
  clone->hasWrapMode_ = source->hasWrapMode_;
  clone->queued_ = true;
  // Queuing a clone again still records the first state's name, so Stop, RemoveClip and IsPlaying
  // by that name find every generation. For "Walk", the second clone is named "Walk - Queued Clone
  // - Queued Clone" but its sourceName_ is "Walk".
  clone->sourceName_ = source->queued_ ? source->sourceName_ : source->name_;
  clone->queuePlayMode_ = mode;
  AnimationState* raw = clone.get();
  states_.push_back(std::move(clone));
  if (queue == QueueMode::PlayNow) {
    for (auto& s : states_) {
      if (s.get() == raw || s->queuePending_) continue;
      if (mode == PlayMode::StopAll || s->layer_ == raw->layer_) StopState(*s);
    }
    raw->enabled_ = true;
    raw->weight_ = 1;
    raw->startFrame_ = frame;
  } else {
    raw->queuePending_ = true;
  }
  // Sweeps clones the loop above has just stopped. The new one survives, being either enabled or
  // pending, so raw is still valid to return.
  RemoveFinishedClones();
  return raw;
}

void AnimationMixer::Stop() {
  // Clones are erased whether running or waiting; otherwise a pending one would find nothing
  // playing and start at the next Update.
  std::erase_if(states_, [](const auto& s) { return s->queued_; });
  for (auto& s : states_) StopState(*s);
}

void AnimationMixer::Stop(const std::string& name) {
  std::erase_if(states_, [&](const auto& s) { return s->queued_ && s->sourceName_ == name; });
  if (AnimationState* s = GetState(name)) StopState(*s);
}

bool AnimationMixer::IsPlaying() const {
  return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->enabled_; });
}

bool AnimationMixer::IsPlaying(const std::string& name) const {
  return std::any_of(states_.begin(), states_.end(), [&](const auto& s) {
    // A running clone also answers to the name of the state it was queued from.
    return s->enabled_ && (s->name_ == name || (s->queued_ && s->sourceName_ == name));
  });
}

void AnimationMixer::RemoveFinishedClones() {
  // A pending clone is spared, because not being enabled means it has yet to start.
  std::erase_if(states_, [](const auto& s) { return s->queued_ && !s->queuePending_ && !s->enabled_; });
}

void AnimationMixer::StartPendingQueued(std::int64_t frame) {
  // Only the first pending copy may start: the ones behind it wait for it as one of the "others".
  for (auto& q : states_) {
    if (!q->queuePending_) continue;
    bool othersDone = std::none_of(states_.begin(), states_.end(), [&](const auto& s) {
      // The clone itself, other pending clones and stopped states do not hold it back. Every other
      // enabled state does, in whichever layer it is.
      if (s.get() == q.get() || s->queuePending_ || !s->enabled_) return false;
      // A clip that holds or loops has completed once its time has reached its length.
      WrapMode w = s->wrapMode();
      bool holds = w == WrapMode::ClampForever || w == WrapMode::Loop;
      // The time of a looping state is not wrapped, so it stays past the length after the first
      // pass. A state still fading counts as unfinished.
      return !(holds && s->time_ >= s->length() - kEndEpsilon && !s->fading_);
    });
    if (!othersDone) return;
    AnimationState& s = *q;
    s.queuePending_ = false;
    // Needed for holding and looping states, which count as completed but are still enabled. Those
    // in other layers play on unless the clone was queued with StopAll.
    for (auto& other : states_) {
      if (other.get() == &s || other->queuePending_) continue;
      if (s.queuePlayMode_ == PlayMode::StopAll || other->layer_ == s.layer_) StopState(*other);
    }
    s.enabled_ = true;
    s.time_ = 0;
    s.weight_ = 1;
    s.startFrame_ = frame;
    return;
  }
}

void AnimationMixer::Update(GameObject& root, float deltaTime, std::int64_t frame) {
  // A bad delta becomes zero, so the frame still applies the mix without corrupting the stored
  // times.
  if (!std::isfinite(deltaTime) || deltaTime < 0) deltaTime = 0;
  // Finished clones go first, then a pending one may start, so a clone starting now is already
  // part of this frame's mix.
  RemoveFinishedClones();
  StartPendingQueued(frame);

  // Stopping is put off until after Apply, because StopState clears the weight and the last frame
  // would not be drawn. A state can be listed twice, when its fade and its clip end together; the
  // second stop changes nothing.
  std::vector<AnimationState*> ended;
  for (auto& sp : states_) {
    AnimationState& s = *sp;
    if (!s.enabled_) continue;
    // A state started in frame 10 shows time 0 in that frame's Update and first advances in frame
    // 11. The same rule holds fades back through fadeFrame_.
    if (s.startFrame_ < frame) s.time_ += deltaTime * s.speed_;
    if (s.fading_ && s.fadeFrame_ < frame) {
      s.weight_ = MoveTowards(s.weight_, s.fadeTarget_, s.fadeRate_ * deltaTime);
      if (std::fabs(s.weight_ - s.fadeTarget_) <= kWeightEpsilon) {
        // Snapping to the exact target ends the fade cleanly despite rounding.
        s.weight_ = s.fadeTarget_;
        s.fading_ = false;
        if (s.stopWhenFaded_) ended.push_back(&s);
      }
    }
    WrapMode w = s.wrapMode();
    // Looping and clamped states have no end of their own here. A negative time is the end of
    // backward playback, so that state finishes on its first frame.
    if ((w == WrapMode::Once || w == WrapMode::Default) &&
        (s.time_ >= s.length() - kEndEpsilon || s.time_ < 0)) {
      s.time_ = s.time_ < 0 ? 0 : s.length();  // its last frame is shown before it stops
      ended.push_back(&s);
    }
  }
  Apply(root);
  for (AnimationState* s : ended) StopState(*s);
  RemoveFinishedClones();
}

// Uses the weights and times as they stand, so stopped states add nothing.
void AnimationMixer::Sample(GameObject& root) { Apply(root); }

// Remembers lookups by path. An empty entry, from an object that was not found or is gone, is
// searched for again on each call, so an object that appears later is picked up.
GameObject* AnimationMixer::Resolve(GameObject& root, const std::string& path) {
  if (path.empty()) return &root;
  auto it = paths_.find(path);
  if (it != paths_.end()) {
    if (GameObject* go = it->second.get()) return go;
  }
  GameObject* go = root.Find(path);
  paths_[path] = Ref<GameObject>(go);
  return go;
}

void AnimationMixer::Apply(GameObject& root) {
  for (auto it = channels_.begin(); it != channels_.end();) {
    // Channels whose target is gone are dropped before anything else, since their key is a raw
    // address that a new object could reuse and then inherit the old base.
    if (!it->second.target) {
      it = channels_.erase(it);
      continue;
    }
    it->second.touched = false;
    it->second.sum = 0;
    it->second.taken = 0;
    // Below any real weight, so the first sprite offered is accepted.
    it->second.bestWeight = -1;
    it->second.bestSprite.reset();
    ++it;
  }

  std::vector<AnimationState*> live;
  for (auto& s : states_) {
    if (s->enabled_ && s->weight_ > kWeightEpsilon && s->clip_) live.push_back(s.get());
  }
  // Higher layers come first and take weight before lower ones. Stability keeps states of one
  // layer in list order, which settles ties between sprites.
  std::stable_sort(live.begin(), live.end(), [](auto* a, auto* b) { return a->layer_ > b->layer_; });

  auto sampleTime = [](const AnimationState& s) {
    float len = s.length();
    float t = s.time_;
    // Wraps looping time into the clip, also when playing backward: with length 2, time 5 samples
    // at 1 and time -0.5 at 1.5. Other modes clamp to the ends.
    if (s.wrapMode() == WrapMode::Loop && len > 0) {
      t = std::fmod(t, len);
      if (t < 0) t += len;
    } else {
      t = std::clamp(t, 0.0f, len);
    }
    return t;
  };

  // Both maps are per layer and keyed like channels_. Takes are collected here and added to the
  // channel only after the layer is done, so that states in one layer do not reduce each other's
  // share.
  std::map<std::pair<const void*, int>, float> layerSum;
  std::map<std::pair<const void*, int>, float> layerTake;
  size_t i = 0;
  while (i < live.size()) {
    size_t end = i;
    while (end < live.size() && live[end]->layer_ == live[i]->layer_) ++end;
    layerSum.clear();
    layerTake.clear();
    // First the layer's total weight on each property, then each state's share of what is left.
    for (int pass = 0; pass < 2; ++pass) {
      for (size_t k = i; k < end; ++k) {
        AnimationState& s = *live[k];
        float t = sampleTime(s);
        for (const CurveBinding& c : s.clip_->curves()) {
          GameObject* go = Resolve(root, c.path);
          if (!go) {
            // insert reports whether the pair is new, so each path and property warns once and not
            // on every frame.
            if (warned_.insert({c.path, static_cast<int>(c.property)}).second)
              Log::Warning("animation on '" + root.Path() + "': clip '" + s.clip_->name() + "' animates '" +
                           c.path + "', which does not exist");
            continue;
          }
          auto key = std::make_pair(static_cast<const void*>(go), static_cast<int>(c.property));
          // The first pass only creates channels and adds up weights, because a state's share
          // cannot be known until the whole layer has been counted.
          if (pass == 0) {
            auto ch = channels_.find(key);
            if (ch == channels_.end()) {
              // The base is read before this mixer writes the property, and is kept for as long as
              // some live state drives it. Reading it anew each frame would blend the result into
              // itself.
              Channel fresh;
              fresh.target = Ref<GameObject>(go);
              bool ok = c.property == AnimatedProperty::ImageSprite ? ReadSprite(*go, fresh.baseSprite)
                                                                    : ReadNumber(*go, c.property, fresh.base);
              if (!ok) {
                if (warned_.insert({c.path, static_cast<int>(c.property)}).second)
                  Log::Warning("animation on '" + root.Path() + "': '" + go->Path() +
                               "' has nothing to take " + std::string(ToString(c.property)));
                // No channel is made, so the second pass skips this curve, and the read is tried
                // again on the next Apply.
                continue;
              }
              ch = channels_.emplace(key, std::move(fresh)).first;
            }
            ch->second.touched = true;
            layerSum[key] += s.weight_;
            continue;
          }
          auto ch = channels_.find(key);
          if (ch == channels_.end()) continue;
          Channel& channel = ch->second;
          float total = layerSum[key];
          float remaining = std::max(0.0f, 1.0f - channel.taken);
          // Weights are scaled down only when they add up to more than 1. Two states at weight 1
          // take half each, while two at 0.3 keep 0.3 and leave 0.4 for lower layers or the base.
          float eff = (total > 1.0f ? s.weight_ / total : s.weight_) * remaining;
          layerTake[key] += eff;
          if (c.property == AnimatedProperty::ImageSprite) {
            // Sprites cannot be mixed, so the largest share wins. On a tie the earlier one stays,
            // which favours the higher layer and then list order.
            if (eff > channel.bestWeight) {
              channel.bestWeight = eff;
              channel.bestSprite = c.EvaluateSprite(t);
            }
          } else {
            channel.sum += eff * c.EvaluateNumber(t);
          }
        }
      }
    }
    // With a value of 10 at weight 0.25 in the upper layer and 2 at weight 1 below, taken becomes
    // 0.25, the lower layer gets 0.75, and the sum is 2.5 + 1.5 = 4.
    for (auto& [key, take] : layerTake) channels_[key].taken += take;
    i = end;
  }

  for (auto it = channels_.begin(); it != channels_.end();) {
    Channel& ch = it->second;
    // No live state drives this property any more. It is not written back to its base, so the
    // object keeps the last value, which becomes the base of the next clip to drive it.
    if (!ch.touched) {
      it = channels_.erase(it);
      continue;
    }
    GameObject* go = ch.target.get();
    auto property = static_cast<AnimatedProperty>(it->first.second);
    // What the states left goes to the base: with base 5 and one state of value 9 at weight 0.25,
    // the result is 5 * 0.75 + 2.25 = 6.
    float rest = std::max(0.0f, 1.0f - ch.taken);
    if (property == AnimatedProperty::ImageSprite) {
      // The winning sprite shows once its share is at least the base's, so a single state fading
      // in switches the image at weight 0.5.
      if (auto* img = go->GetComponent<UiImage>())
        img->SetSprite(ch.bestWeight >= rest ? ch.bestSprite : ch.baseSprite);
    } else {
      WriteNumber(*go, property, ch.base * rest + ch.sum);
    }
    ++it;
  }
}

}  // namespace engine
