// Reading clip and controller files.
#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/assets/json_file.h"
#include "engine/core/log.h"
#include "engine/core/read_file.h"

namespace engine {
namespace {

using nlohmann::json;

// Thrown by the helpers below and turned into text by ParseClipText and ParseControllerText. The
// field is a path such as "states[0].clip.curves[2].keys"; it is empty when the fault concerns the
// document as a whole.
struct LoadError {
  std::string field;
  std::string message;
};

// Comments allowed; a key given twice in one object is an error rather than a silent overwrite.
json ParseStrict(std::string_view text) {
  // The reader is given an empty source name because the callers of the parse functions put the
  // file name in front of the message themselves.
  std::vector<std::string> errors;
  std::unique_ptr<JsonFile> doc = JsonFile::Parse(text, "", errors);
  if (!doc) {
    std::string what = errors.empty() ? "not valid JSON" : errors.front();
    // The caller names the file; the reader's own (empty) name is dropped.
    if (what.rfind(": ", 0) == 0) what = what.substr(2);
    throw LoadError{"", what};
  }
  // Only the first duplicate is reported, by its bare key and not by its full path.
  if (!doc->duplicates().empty()) throw LoadError{doc->duplicates().front().key, "key given twice"};
  // The tree belongs to doc, which is destroyed on return, so the root is returned as a copy and
  // not by reference.
  const json& root = *static_cast<const json*>(doc->root());
  return root;
}

// Builds a field path without a leading dot at the root: "" and "name" give "name", while
// "states[0].clip" and "name" give "states[0].clip.name".
std::string Join(const std::string& a, const std::string& b) { return a.empty() ? b : a + "." + b; }

float Number(const json& v, const std::string& field) {
  if (!v.is_number()) throw LoadError{field, "expected a number"};
  double d = v.get<double>();
  if (!std::isfinite(d)) throw LoadError{field, "expected a finite number"};
  return static_cast<float>(d);
}

std::string String(const json& v, const std::string& field) {
  if (!v.is_string()) throw LoadError{field, "expected a string"};
  return v.get<std::string>();
}

// Rejects keys outside the list, so a misspelled optional key such as "wrapmode" is an error and
// not a setting silently ignored. It also proves the value is an object, which the contains and []
// lookups after each call rely on. A new key must be added to the caller's list before files may
// use it.
void CheckKeys(const json& obj, const std::string& field, std::initializer_list<std::string_view> allowed) {
  if (!obj.is_object()) throw LoadError{field, "expected an object"};
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
      throw LoadError{Join(field, it.key()), "unknown field"};
  }
}

// Builds a clip from a parsed object, either a whole clip file (field is "") or a clip written
// inline in a controller state (field is "states[i].clip"). The name may come back empty; both
// callers then fill it in. Name, wrap mode, curves and length are all optional, and the clip keeps
// its own defaults for those left out.
std::shared_ptr<AnimationClip> ClipFromJson(const json& j, const std::string& field,
                                            const SpriteResolver& sprites) {
  CheckKeys(j, field, {"name", "length", "wrapMode", "curves"});
  auto clip = std::make_shared<AnimationClip>();
  if (j.contains("name")) clip->SetName(String(j["name"], Join(field, "name")));
  if (j.contains("wrapMode")) {
    std::string w = String(j["wrapMode"], Join(field, "wrapMode"));
    auto mode = WrapModeFromString(w);
    if (!mode)
      throw LoadError{Join(field, "wrapMode"), "unknown wrap mode '" + w + "' (once, loop, clampForever)"};
    clip->SetWrapMode(*mode);
  }
  if (j.contains("curves")) {
    const json& curves = j["curves"];
    std::string cf = Join(field, "curves");
    if (!curves.is_array()) throw LoadError{cf, "expected an array"};
    for (size_t i = 0; i < curves.size(); ++i) {
      std::string f = cf + "[" + std::to_string(i) + "]";
      const json& c = curves[i];
      CheckKeys(c, f, {"path", "property", "keys"});
      std::string path = c.contains("path") ? String(c["path"], f + ".path") : "";
      if (!c.contains("property")) throw LoadError{f + ".property", "missing"};
      std::string pname = String(c["property"], f + ".property");
      auto property = AnimatedPropertyFromString(pname);
      if (!property) throw LoadError{f + ".property", "unknown property '" + pname + "'"};
      // The order matters: presence is tested before [] because looking up a missing key in a
      // const json object is undefined. The non-empty rule means every curve that is stored has at
      // least one key.
      if (!c.contains("keys") || !c["keys"].is_array() || c["keys"].empty())
        throw LoadError{f + ".keys", "expected a non-empty array of [time, value]"};
      const json& keys = c["keys"];
      // Below any accepted time, so the first key passes the order test. Later keys may repeat a
      // time but not go back: 0, 0.5, 0.5 is accepted, 0, 0.5, 0.4 is not.
      float lastTime = -1;
      AnimationCurve curve;
      std::vector<SpriteKey> spriteKeys;
      for (size_t k = 0; k < keys.size(); ++k) {
        std::string kf = f + ".keys[" + std::to_string(k) + "]";
        const json& key = keys[k];
        if (!key.is_array() || key.size() != 2) throw LoadError{kf, "expected [time, value]"};
        float t = Number(key[0], kf + "[0]");
        if (t < 0) throw LoadError{kf + "[0]", "time must not be negative"};
        if (t < lastTime) throw LoadError{kf + "[0]", "keys must be in time order"};
        lastTime = t;
        // The property decides how the value is read: a sprite reference or null for ImageSprite,
        // true or false (stored as 1 or 0) or a number for Active, and a number for the rest.
        if (*property == AnimatedProperty::ImageSprite) {
          std::shared_ptr<Sprite> sprite;
          // A null value stays a key with no sprite. It needs no resolver, so a clip whose sprite
          // keys are all null loads without one.
          if (!key[1].is_null()) {
            std::string ref = String(key[1], kf + "[1]");
            if (!sprites) throw LoadError{kf + "[1]", "no sprite loader to resolve '" + ref + "'"};
            sprite = sprites(ref);
            if (!sprite) throw LoadError{kf + "[1]", "no sprite '" + ref + "'"};
          }
          spriteKeys.push_back(SpriteKey{t, std::move(sprite)});
        } else if (*property == AnimatedProperty::Active && key[1].is_boolean()) {
          curve.AddKey(t, key[1].get<bool>() ? 1.0f : 0.0f);
        } else {
          curve.AddKey(t, Number(key[1], kf + "[1]"));
        }
      }
      // Only one of the two key lists was filled, and the property picks it again here. The sprite
      // call takes no property because it serves this one alone.
      if (*property == AnimatedProperty::ImageSprite)
        clip->SetSpriteCurve(path, std::move(spriteKeys));
      else
        clip->SetCurve(path, *property, std::move(curve));
    }
  }
  if (j.contains("length")) {
    float len = Number(j["length"], Join(field, "length"));
    if (len < 0) throw LoadError{Join(field, "length"), "must not be negative"};
    clip->SetLength(len);
  }
  return clip;
}

// Leaves out unchanged on failure and puts the cause in reason, which the callers add to their log
// line. The size is capped by kContentFileLimit.
bool ReadFile(const std::filesystem::path& file, std::string& out, std::string& reason) {
  std::optional<std::string> text = ReadRegularFile(file, kContentFileLimit, reason);
  if (!text) return false;
  out = std::move(*text);
  return true;
}

std::string Describe(const LoadError& e) { return (e.field.empty() ? "" : e.field + ": ") + e.message; }

}  // namespace

// Returns null and sets error on failure; on success error is left alone. The source is used only
// to name a clip that has no name: "anim/open.json" gives "open". Nothing is logged here, so a
// caller can report the message in its own way.
std::shared_ptr<AnimationClip> ParseClipText(std::string_view text, const std::string& source,
                                             const SpriteResolver& sprites, std::string& error) {
  try {
    auto clip = ClipFromJson(ParseStrict(text), "", sprites);
    if (clip->name().empty()) clip->SetName(std::filesystem::path(source).stem().string());
    return clip;
  } catch (const LoadError& e) {
    error = Describe(e);
  } catch (const json::exception& e) {
    // Catches errors the JSON library raises itself, beyond those the checks above turn into a
    // LoadError.
    error = e.what();
  }
  return nullptr;
}

// Same result as ParseClipText, with the error logged behind the source name instead of returned.
std::shared_ptr<AnimationClip> AnimationClip::Parse(std::string_view text, const std::string& source,
                                                    const SpriteResolver& sprites) {
  std::string error;
  auto clip = ParseClipText(text, source, sprites, error);
  if (!clip) Log::Error(source + ": " + error);
  return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::LoadFile(const std::filesystem::path& file,
                                                       const SpriteResolver& sprites) {
  std::string text, reason;
  if (!ReadFile(file, text, reason)) {
    Log::Error(file.string() + ": cannot read the animation clip: " + reason);
    return nullptr;
  }
  return Parse(text, file.string(), sprites);
}

// Reads the sections in a fixed order, whatever their order in the file: triggers and states
// first, then the default state and the transitions, which are checked against them by name.
// Moving a later section up would reject valid names. The controller is returned only when
// everything passed, so a fault in one transition means no controller at all.
std::shared_ptr<AnimatorController> ParseControllerText(std::string_view text, const std::string& source,
                                                        const AnimatorController::ClipLoader& clips,
                                                        const SpriteResolver& sprites, std::string& error) {
  try {
    json j = ParseStrict(text);
    CheckKeys(j, "", {"name", "triggers", "defaultState", "states", "transitions"});
    auto ctl = std::make_shared<AnimatorController>();
    ctl->SetName(j.contains("name") ? String(j["name"], "name")
                                    : std::filesystem::path(source).stem().string());
    if (j.contains("triggers")) {
      if (!j["triggers"].is_array()) throw LoadError{"triggers", "expected an array of names"};
      for (size_t i = 0; i < j["triggers"].size(); ++i)
        ctl->AddTrigger(String(j["triggers"][i], "triggers[" + std::to_string(i) + "]"));
    }
    if (!j.contains("states") || !j["states"].is_array() || j["states"].empty())
      throw LoadError{"states", "expected a non-empty array"};
    for (size_t i = 0; i < j["states"].size(); ++i) {
      std::string f = "states[" + std::to_string(i) + "]";
      const json& s = j["states"][i];
      CheckKeys(s, f, {"name", "clip", "speed"});
      if (!s.contains("name")) throw LoadError{f + ".name", "missing"};
      AnimatorStateDef def;
      def.name = String(s["name"], f + ".name");
      // States are referred to by name, so a second one with the same name would make the default
      // state and transitions ambiguous.
      if (ctl->FindState(def.name)) throw LoadError{f + ".name", "a second state named '" + def.name + "'"};
      if (s.contains("speed")) def.speed = Number(s["speed"], f + ".speed");
      if (s.contains("clip")) {
        const json& c = s["clip"];
        // An object is an inline clip; anything else must be a string that the clip loader
        // resolves. A state without a clip is accepted.
        if (c.is_object()) {
          def.clip = ClipFromJson(c, f + ".clip", sprites);
          // An inline clip has no file to take a name from, so it borrows the state's.
          if (def.clip->name().empty()) def.clip->SetName(def.name);
        } else {
          std::string ref = String(c, f + ".clip");
          if (!clips) throw LoadError{f + ".clip", "no clip loader to resolve '" + ref + "'"};
          def.clip = clips(ref);
          if (!def.clip) throw LoadError{f + ".clip", "cannot load clip '" + ref + "'"};
        }
      }
      ctl->AddState(std::move(def));
    }
    if (j.contains("defaultState")) {
      std::string d = String(j["defaultState"], "defaultState");
      if (!ctl->FindState(d)) throw LoadError{"defaultState", "no state named '" + d + "'"};
      ctl->SetDefaultState(d);
    }
    if (j.contains("transitions")) {
      if (!j["transitions"].is_array()) throw LoadError{"transitions", "expected an array"};
      for (size_t i = 0; i < j["transitions"].size(); ++i) {
        std::string f = "transitions[" + std::to_string(i) + "]";
        const json& t = j["transitions"][i];
        CheckKeys(t, f, {"from", "to", "trigger", "duration", "exitTime"});
        AnimatorTransition tr;
        // A missing "from" and "*" mean the same, any state, which is stored as an empty tr.from.
        // The trigger rule below depends on that.
        std::string from = t.contains("from") ? String(t["from"], f + ".from") : "*";
        if (from != "*") {
          if (!ctl->FindState(from)) throw LoadError{f + ".from", "no state named '" + from + "'"};
          tr.from = from;
        }
        if (!t.contains("to")) throw LoadError{f + ".to", "missing"};
        tr.to = String(t["to"], f + ".to");
        if (!ctl->FindState(tr.to)) throw LoadError{f + ".to", "no state named '" + tr.to + "'"};
        if (t.contains("trigger")) {
          tr.trigger = String(t["trigger"], f + ".trigger");
          // A trigger must be listed under "triggers", so a misspelled name fails at load.
          if (!ctl->HasTrigger(tr.trigger))
            throw LoadError{f + ".trigger", "'" + tr.trigger + "' is not one of the triggers"};
        } else if (tr.from.empty()) {
          // Reached only without a trigger. A transition from a named state may leave it out; one
          // from any state may not.
          throw LoadError{f + ".trigger", "a transition from any state needs a trigger"};
        }
        if (t.contains("duration")) {
          tr.duration = Number(t["duration"], f + ".duration");
          if (tr.duration < 0) throw LoadError{f + ".duration", "must not be negative"};
        }
        if (t.contains("exitTime")) tr.exitTime = Number(t["exitTime"], f + ".exitTime");
        ctl->AddTransition(std::move(tr));
      }
    }
    return ctl;
  } catch (const LoadError& e) {
    error = Describe(e);
  } catch (const json::exception& e) {
    error = e.what();
  }
  return nullptr;
}

std::shared_ptr<AnimatorController> AnimatorController::Parse(std::string_view text,
                                                              const std::string& source,
                                                              const ClipLoader& clips,
                                                              const SpriteResolver& sprites) {
  std::string error;
  auto ctl = ParseControllerText(text, source, clips, sprites, error);
  if (!ctl) Log::Error(source + ": " + error);
  return ctl;
}

// Reads the file and hands the text to Parse. An unreadable file is logged and gives null, as does
// text that fails to parse.
std::shared_ptr<AnimatorController> AnimatorController::LoadFile(const std::filesystem::path& file,
                                                                 ClipLoader clips,
                                                                 const SpriteResolver& sprites) {
  std::string text, reason;
  if (!ReadFile(file, text, reason)) {
    Log::Error(file.string() + ": cannot read the animator controller: " + reason);
    return nullptr;
  }
  if (!clips) {
    std::filesystem::path dir = file.parent_path();
    // Without a loader from the caller, clip references are taken relative to the controller's
    // folder: "open.json" in "ui/popup.json" loads "ui/open.json". The lambda holds copies of the
    // folder and the resolver. A clip that fails is logged by its own loader, and then the
    // controller fails too with the state's field in its message.
    clips = [dir, sprites](const std::string& ref) { return AnimationClip::LoadFile(dir / ref, sprites); };
  }
  return Parse(text, file.string(), clips, sprites);
}

}  // namespace engine
