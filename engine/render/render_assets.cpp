/*
 * Turns asset files into textures, render textures, sprites, meshes and materials, and registers a
 * loader for each type. The code that reads JSON parses with ReadObjectFile, gathers field errors
 * in a LoadContext, and ends in Finish, which moves them to the asset's error list and decides
 * whether the load goes on. Requests chain through the asset system under the same path: a mesh
 * loads its sprite, and a sprite its texture. Errors that creation code only logs are collected by
 * Reporting. A failed load returns null.
 */
#include "engine/render/render_assets.h"

#include <epoxy/gl.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/asset_system.h"
#include "engine/assets/asset_types.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/json_file.h"
#include "engine/assets/reflection.h"
#include "engine/core/log.h"
#include "engine/render/builtin_shaders.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

using nlohmann::json;

// The texture and shader code reports by log lines; a failed load hands its error lines to the
// asset's own error list so the load failure names the reason.
template <class F>
auto Reporting(const AssetSource& source, F load) {
  // Must exist before load runs, so that it sees the lines logged meanwhile; they are copied only
  // when the result is null.
  LogCapture capture;
  auto result = load();
  if (!result) {
    for (const LogEntry& entry : capture.Entries()) {
      if (entry.level == LogLevel::Error) source.Error(entry.text);
    }
  }
  return result;
}

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// "textures/x.png" -> "textures/x"
std::string WithoutExtension(const std::string& path) {
  size_t slash = path.rfind('/');
  size_t dot = path.rfind('.');
  // A dot before the last slash belongs to a folder: "art.v2/x" comes back unchanged.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
  return path.substr(0, dot);
}

// A JSON content file whose top level is an object with only the given keys. Errors go to
// `context`; null when the file cannot be used at all.
std::unique_ptr<JsonFile> ReadObjectFile(const std::filesystem::path& file, LoadContext& context,
                                         const std::set<std::string>& keys) {
  std::vector<std::string> errors;
  auto doc = JsonFile::Read(file, context.file(), errors);
  context.AddErrors(errors);
  if (!doc) return nullptr;
  // Duplicates and unknown keys are recorded but do not stop the read, so one load can report them
  // together with bad field values. A returned document can therefore still be unacceptable, and
  // callers must end with Finish.
  for (const JsonDuplicate& d : doc->duplicates())
    context.Error("duplicate key '" + d.key + "' in " + FormatJsonLocation(d.where));
  const json& root = *static_cast<const json*>(doc->root());
  if (!root.is_object()) {
    context.Error("expected a JSON object");
    return nullptr;
  }
  std::string known;
  for (const std::string& k : keys) known += (known.empty() ? "" : ", ") + k;
  for (auto it = root.begin(); it != root.end(); ++it) {
    if (!keys.count(it.key())) context.FieldError(it.key(), "unknown key (known: " + known + ")");
  }
  return doc;
}

const json& Root(const JsonFile& doc) { return *static_cast<const json*>(doc.root()); }

// Moves what went wrong into the asset's errors; true when nothing did.
bool Finish(const AssetSource& source, const LoadContext& context) {
  // Callers run this even without a document, or the read errors would stay behind in the context.
  source.errors->insert(source.errors->end(), context.errors().begin(), context.errors().end());
  return !context.failed();
}

// ---------------------------------------------------------------- textures

std::shared_ptr<RenderTexture> LoadRenderTexture(const AssetSource& source) {
  LoadContext context(source.display, source.assets);
  auto doc = ReadObjectFile(source.file, context, {"width", "height", "format", "filter"});
  if (!doc) {
    Finish(source, context);
    return nullptr;
  }
  const json& root = Root(*doc);
  int size[2] = {0, 0};
  const char* sides[2] = {"width", "height"};
  const int max = Texture::MaxSize();
  // Both sides are checked before giving up, so a file with two bad sizes reports both.
  for (int i = 0; i < 2; ++i) {
    auto it = root.find(sides[i]);
    if (it == root.end()) {
      context.FieldError(sides[i], "missing (a whole number of pixels)");
      continue;
    }
    FieldReader reader(context, &*it, sides[i]);
    if (!reader.Read(size[i])) continue;
    // A limit of 0 or less is taken as having no graphics context; no size could pass the range
    // test then.
    if (max <= 0) {
      reader.Fail("no graphics context to make the texture in");
    } else if (size[i] < 1 || size[i] > max) {
      reader.Fail("must be from 1 to " + std::to_string(max) + " pixels");
    }
  }
  TextureFormat format = TextureFormat::RGBA8;
  FilterMode filter = FilterMode::Bilinear;
  long long value = 0;
  if (auto it = root.find("format"); it != root.end()) {
    if (FieldReader(context, &*it, "format").ReadEnum(EnumTableOf<TextureFormat>(), value))
      format = static_cast<TextureFormat>(value);
  }
  if (auto it = root.find("filter"); it != root.end()) {
    if (FieldReader(context, &*it, "filter").ReadEnum(EnumTableOf<FilterMode>(), value))
      filter = static_cast<FilterMode>(value);
  }
  // Past this point both sizes were read and lie in 1..max; nothing is created from a file with a
  // recorded error.
  if (!Finish(source, context)) return nullptr;
  return Reporting(source, [&] { return RenderTexture::Create(size[0], size[1], format, filter); });
}

std::shared_ptr<Texture> LoadTexture(const AssetSource& source) {
  // A render texture named where a texture is wanted is that very render texture, so a material
  // reads what a camera draws.
  if (EndsWith(source.display, ".json"))
    return source.assets->Load<RenderTexture>(AssetRef::FromPath(source.display), *source.errors);
  return Reporting(source, [&] { return Texture::LoadPng(source.file); });
}

// ---------------------------------------------------------------- sprites

struct SpriteShape {
  Vec2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100;
  Rect rect;
  SpriteOutlineSettings outline;
};

// The sidecar beside the PNG ("textures/x.sprite.json") or beside the SVG the PNG is built from
// ("art/x.sprite.json"). Empty when there is none; false (with an error) when both exist.
bool FindSidecar(const AssetSource& source, std::string& out) {
  const std::string stem = WithoutExtension(source.display);
  // For "textures/ui/x.png" the candidates are "textures/ui/x.sprite.json" and
  // "art/ui/x.sprite.json".
  std::vector<std::string> candidates = {stem + ".sprite.json"};
  const std::string built = "textures/";
  // Searching backwards from position 0 tests for a prefix, so only paths under textures/ get the
  // second candidate.
  if (stem.rfind(built, 0) == 0) candidates.push_back("art/" + stem.substr(built.size()) + ".sprite.json");
  std::vector<std::string> found;
  for (const std::string& candidate : candidates) {
    std::filesystem::path file;
    if (source.assets->Locate(candidate, file)) found.push_back(candidate);
  }
  if (found.size() > 1) {
    source.Error("two sprite sidecars, '" + found[0] + "' and '" + found[1] + "'; keep one");
    return false;
  }
  // An empty name tells LoadSprite to keep its defaults; a missing sidecar is not an error.
  out = found.empty() ? std::string() : found.front();
  return true;
}

bool ReadSidecar(const AssetSource& source, const std::string& path, const Texture& texture,
                 SpriteShape& shape) {
  std::filesystem::path file;
  // FindSidecar has already located this path; the call here fetches the file to read.
  source.assets->Locate(path, file);
  // Named after the sidecar, so errors point at that file and not at the picture.
  LoadContext context(path, source.assets);
  auto doc = ReadObjectFile(file, context, {"pivot", "pixelsPerUnit", "rect", "outline"});
  if (!doc) {
    Finish(source, context);
    return false;
  }
  const json& root = Root(*doc);
  if (auto it = root.find("pivot"); it != root.end()) FieldReader(context, &*it, "pivot").Read(shape.pivot);
  if (auto it = root.find("pixelsPerUnit"); it != root.end()) {
    FieldReader reader(context, &*it, "pixelsPerUnit");
    // Written as a negated test so that NaN fails as well.
    if (reader.Read(shape.pixelsPerUnit) && !(shape.pixelsPerUnit > 0)) reader.Fail("must be above 0");
  }
  if (auto it = root.find("rect"); it != root.end()) {
    FieldReader reader(context, &*it, "rect");
    Rect r;
    if (reader.Read(r)) {
      // Edges may touch the border: x 32 with width 32 fits a picture 64 wide, width 33 does not.
      if (!(r.width > 0 && r.height > 0 && r.x >= 0 && r.y >= 0 && r.xMax() <= texture.Width() &&
            r.yMax() <= texture.Height())) {
        reader.Fail("must be a non-empty rectangle inside the " + std::to_string(texture.Width()) + " x " +
                    std::to_string(texture.Height()) + " picture");
      } else {
        shape.rect = r;
      }
    }
  }
  if (auto it = root.find("outline"); it != root.end()) {
    if (!it->is_object()) {
      context.FieldError("outline", "expected { \"alphaThreshold\": 0.5, \"tolerance\": 1 }");
    } else {
      // Each setting keeps its default from SpriteOutlineSettings unless the file gives a value in
      // range; a bad one does not stop the other from being checked.
      for (auto o = it->begin(); o != it->end(); ++o) {
        FieldReader reader(context, &o.value(), "outline." + o.key());
        if (o.key() == "alphaThreshold") {
          float v = 0;
          if (reader.Read(v)) {
            if (v > 0 && v <= 1) {
              shape.outline.alphaThreshold = v;
            } else {
              reader.Fail("must be above 0 and at most 1");
            }
          }
        } else if (o.key() == "tolerance") {
          float v = 0;
          if (reader.Read(v)) {
            if (v >= 0) {
              shape.outline.tolerance = v;
            } else {
              reader.Fail("must be at least 0 pixels");
            }
          }
        } else {
          reader.Fail("unknown key (known: alphaThreshold, tolerance)");
        }
      }
    }
  }
  return Finish(source, context);
}

std::shared_ptr<Sprite> LoadSprite(const AssetSource& source) {
  // Loaded first because the default rectangle and the sidecar's range check need the picture's
  // size; its errors land in the same list.
  auto texture = source.assets->Load<Texture>(AssetRef::FromPath(source.display), *source.errors);
  if (!texture) return nullptr;
  SpriteShape shape;
  shape.rect = {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
  std::string sidecar;
  if (!FindSidecar(source, sidecar)) return nullptr;
  if (!sidecar.empty() && !ReadSidecar(source, sidecar, *texture, shape)) return nullptr;
  auto sprite = Reporting(
      source, [&] { return Sprite::Create(texture, shape.rect, shape.pivot, shape.pixelsPerUnit); });
  if (sprite) sprite->SetOutlineSettings(shape.outline);
  return sprite;
}

// Builds the quad from the finished sprite, so a mesh asset follows the same sidecar as the sprite
// at that path.
std::shared_ptr<Mesh> LoadMesh(const AssetSource& source) {
  auto sprite = source.assets->Load<Sprite>(AssetRef::FromPath(source.display), *source.errors);
  return sprite ? Mesh::FromSprite(*sprite) : nullptr;
}

// ---------------------------------------------------------------- materials

struct PropertyKind {
  enum { Float, Vector, Texture } kind = Float;
  // Matters for Vector only: ReadVector demands a list of exactly this length.
  int components = 1;
};

// What a shader lets a material set under `name`; false with the reason when nothing.
bool DescribeProperty(const Shader& shader, const std::string& name, PropertyKind& out, std::string& why) {
  if (name == "u_MVP") {
    why = "is set by the renderer";
    return false;
  }
  for (int pass = 0; pass < shader.PassCount(); ++pass) {
    // The first pass that declares the name settles the answer, since each branch after a hit
    // returns.
    const auto& uniforms = shader.Uniforms(pass);
    auto it = uniforms.find(name);
    if (it == uniforms.end()) continue;
    const std::string suffix = "_TexelSize";
    // Refused only beside its texture: "_MainTex_TexelSize" is reserved when the same pass has
    // "_MainTex", and is treated like other uniforms otherwise.
    if (EndsWith(name, suffix) && uniforms.count(name.substr(0, name.size() - suffix.size()))) {
      why = "is set by the renderer from the texture's size";
      return false;
    }
    if (it->second.size > 1) {
      why = "is a list of values, set by the game's code";
      return false;
    }
    // Types not listed here, such as matrices and integers, end in the default branch and are
    // refused.
    switch (it->second.type) {
      case GL_FLOAT: out = {PropertyKind::Float, 1}; return true;
      case GL_FLOAT_VEC2: out = {PropertyKind::Vector, 2}; return true;
      case GL_FLOAT_VEC3: out = {PropertyKind::Vector, 3}; return true;
      case GL_FLOAT_VEC4: out = {PropertyKind::Vector, 4}; return true;
      case GL_SAMPLER_2D: out = {PropertyKind::Texture, 1}; return true;
      default: why = "has a type materials cannot set"; return false;
    }
  }
  // Declared but unused by the compiled passes: its default still says what it holds.
  if (const ShaderDefault* d = shader.Default(name)) {
    // With no uniform to give the width, a default that is not a float asks for all four
    // components.
    out = std::holds_alternative<float>(*d) ? PropertyKind{PropertyKind::Float, 1}
                                            : PropertyKind{PropertyKind::Vector, 4};
    return true;
  }
  std::set<std::string> known;
  for (int pass = 0; pass < shader.PassCount(); ++pass) {
    for (const auto& [uniform, info] : shader.Uniforms(pass)) {
      PropertyKind kind;
      std::string ignored;
      // Lists just the names that would be accepted. The inner call finds its uniform in a pass
      // and returns there, so it never reaches this listing and the recursion is one level deep.
      if (uniform != name && DescribeProperty(shader, uniform, kind, ignored)) known.insert(uniform);
    }
  }
  std::string list;
  for (const std::string& k : known) list += (list.empty() ? "" : ", ") + k;
  why = "is not a property of shader '" + shader.Name() + "'" +
        (list.empty() ? " (it has none)" : " (it has " + list + ")");
  return false;
}

bool ReadVector(const FieldReader& reader, const json& value, int components, Vec4& out) {
  if (!value.is_array() || static_cast<int>(value.size()) != components) {
    return reader.Fail("expected a list of " + std::to_string(components) + " numbers");
  }
  float v[4] = {0, 0, 0, 0};
  for (int i = 0; i < components; ++i) {
    // Each element has its own field name, so a bad third number is reported as
    // "properties._Color[2]".
    FieldReader element(reader.context(), &value[static_cast<size_t>(i)],
                        reader.field() + "[" + std::to_string(i) + "]");
    if (!element.Read(v[i])) return false;
  }
  // Components beyond the list stay 0: [1, 2] for a two-component property gives (1, 2, 0, 0).
  out = {v[0], v[1], v[2], v[3]};
  return true;
}

std::string ShaderNames() {
  std::string names;
  for (const ShaderSource& s : BuiltinShaderSources()) names += (names.empty() ? "" : ", ") + s.name;
  return names;
}

std::shared_ptr<Material> LoadMaterial(const AssetSource& source) {
  LoadContext context(source.display, source.assets);
  auto doc = ReadObjectFile(source.file, context, {"shader", "properties"});
  if (!doc) {
    Finish(source, context);
    return nullptr;
  }
  const json& root = Root(*doc);
  std::shared_ptr<Shader> shader;
  auto shaderIt = root.find("shader");
  if (shaderIt == root.end()) {
    context.FieldError("shader", "missing (one of " + ShaderNames() + ")");
  } else {
    FieldReader reader(context, &*shaderIt, "shader");
    std::string name;
    if (reader.Read(name)) {
      bool builtin = false;
      // Checked against the list before Find, so an unknown name gets the list of choices, while a
      // known shader that fails to build gets its logged build errors.
      for (const ShaderSource& s : BuiltinShaderSources()) builtin = builtin || s.name == name;
      if (!builtin) {
        reader.Fail("unknown shader '" + name + "' (one of " + ShaderNames() + ")");
      } else {
        LogCapture capture;
        shader = Shader::Find(name);
        if (!shader) {
          std::string why;
          for (const LogEntry& e : capture.Entries())
            if (e.level == LogLevel::Error) why += (why.empty() ? "" : "; ") + e.text;
          reader.Fail("shader '" + name + "' cannot be built" + (why.empty() ? "" : ": " + why));
        }
      }
    }
  }
  // Named after the file: "materials/wood.json" gives "wood". With no shader there is nothing to
  // check properties against, so the loop below is skipped.
  auto material =
      shader ? std::make_shared<Material>(shader, std::filesystem::path(source.display).stem().string())
             : nullptr;
  auto props = root.find("properties");
  if (props != root.end() && !props->is_object()) {
    context.FieldError("properties", "expected an object of shader properties by name");
  } else if (props != root.end() && material) {
    for (auto it = props->begin(); it != props->end(); ++it) {
      FieldReader reader(context, &it.value(), "properties." + it.key());
      PropertyKind kind;
      std::string why;
      // A rejected property does not end the loop, so the remaining ones are still checked and
      // reported.
      if (!DescribeProperty(*shader, it.key(), kind, why)) {
        reader.Fail(why);
        continue;
      }
      switch (kind.kind) {
        case PropertyKind::Float: {
          float v = 0;
          if (reader.Read(v)) material->SetFloat(it.key(), v);
          break;
        }
        case PropertyKind::Vector: {
          Vec4 v;
          if (ReadVector(reader, it.value(), kind.components, v)) material->SetVector(it.key(), v);
          break;
        }
        case PropertyKind::Texture: {
          // Filled by a request for typeid(Texture), which is what makes the static cast below
          // right; the requested type and the cast must change together.
          std::shared_ptr<void> texture;
          if (reader.ReadAsset(typeid(Texture), texture))
            material->SetTexture(it.key(), std::static_pointer_cast<Texture>(texture));
          break;
        }
      }
    }
  }
  // One bad property discards the whole material, even though the good ones are already set on it.
  if (!Finish(source, context)) return nullptr;
  return material;
}

}  // namespace

// Must run before assets of these types are loaded, as it ties each type to its loader;
// LoadRenderTexture also reads its format and filter through tables of the two enums registered
// here.
void RegisterRenderAssets() {
  ComponentRegistry::RegisterEnum<FilterMode>(
      "FilterMode", {{"Point", FilterMode::Point}, {"Bilinear", FilterMode::Bilinear}});
  ComponentRegistry::RegisterEnum<TextureFormat>(
      "TextureFormat", {{"RGBA8", TextureFormat::RGBA8}, {"R8", TextureFormat::R8}});
  AssetTypes::Register<Texture>("Texture", LoadTexture);
  AssetTypes::Register<RenderTexture>("RenderTexture", LoadRenderTexture);
  AssetTypes::Register<Sprite>("Sprite", LoadSprite);
  AssetTypes::Register<Mesh>("Mesh", LoadMesh);
  AssetTypes::Register<Material>("Material", LoadMaterial);
}

}  // namespace engine
