/*
 * Turns shader source text into linked GL programs and answers lookups by name from tables filled
 * at that moment. Create compiles both stages of each pass, links them and records the active
 * uniforms; one failing pass logs its error and makes the whole shader null, so callers do not get
 * a partly built one. Lookups afterwards read the stored maps and make no GL calls.
 */
#include "engine/render/shader.h"

#include <epoxy/gl.h>

#include "engine/core/log.h"

namespace engine {
namespace {

void DeleteProgram(unsigned id) { glDeleteProgram(id); }

std::string InfoLog(GLuint object, bool program) {
  GLint length = 0;
  if (program)
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // The length GL reports includes the terminating zero and is 0 when there is no log; one byte at
  // least keeps the buffer non-empty.
  std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
  GLsizei written = 0;
  if (program)
    glGetProgramInfoLog(object, length, &written, log.data());
  else
    glGetShaderInfoLog(object, length, &written, log.data());
  log.resize(static_cast<size_t>(std::max(written, 0)));
  while (!log.empty() && (log.back() == '\n' || log.back() == '\0')) log.pop_back();
  return log;
}

GLuint CompileStage(GLenum stage, const std::string& source, const std::string& what) {
  GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  // Zero is not a valid shader name, so returning it marks failure for Create, after the reason
  // has been logged and the object deleted.
  if (ok != GL_TRUE) {
    Log::Error("Shader " + what + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
               " stage does not compile: " + InfoLog(shader, false));
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

std::shared_ptr<Shader> Shader::Create(const ShaderSource& source) {
  if (!GlContext::Alive()) {
    Log::Error("Shader " + source.name + " cannot be built: no graphics context");
    return nullptr;
  }
  if (source.passes.empty()) {
    Log::Error("Shader " + source.name + " has no pass");
    return nullptr;
  }
  // The constructor is private, which rules out make_shared here.
  std::shared_ptr<Shader> shader(new Shader());
  shader->name_ = source.name;
  shader->defaults_ = source.defaults;
  for (size_t i = 0; i < source.passes.size(); ++i) {
    const std::string what = "'" + source.name + "' pass " + std::to_string(i);
    GLuint vs = CompileStage(GL_VERTEX_SHADER, source.passes[i].vertex, what);
    GLuint fs = CompileStage(GL_FRAGMENT_SHADER, source.passes[i].fragment, what);
    // Both stages are compiled before this test, so one attempt logs the errors of both. Whichever
    // stage did compile must still be deleted.
    if (vs == 0 || fs == 0) {
      if (vs) glDeleteShader(vs);
      if (fs) glDeleteShader(fs);
      return nullptr;
    }
    Pass pass;
    // The program has an owner from here on, so the early return after a failed link releases it
    // too.
    pass.program = GlObject(glCreateProgram(), DeleteProgram);
    pass.blend = source.passes[i].blend;
    const GLuint program = pass.program.id();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only marks it; GL frees it when the program goes away.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
      Log::Error("Shader " + what + " does not link: " + InfoLog(program, true));
      return nullptr;
    }
    GLint count = 0, max_name = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    glGetProgramiv(program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &max_name);
    std::string name(static_cast<size_t>(std::max(max_name, 1)), '\0');
    for (GLint u = 0; u < count; ++u) {
      GLsizei length = 0;
      GLint size = 0;
      GLenum type = 0;
      glGetActiveUniform(program, static_cast<GLuint>(u), max_name, &length, &size, &type, name.data());
      std::string key(name.data(), static_cast<size_t>(length));
      // GL lists an array under its first element: "u_Weights[0]" is stored as "u_Weights", its
      // length staying in `size`.
      if (key.size() > 3 && key.ends_with("[0]")) key.resize(key.size() - 3);
      Uniform uniform;
      // Members of uniform blocks have no location and give -1 here.
      uniform.location = glGetUniformLocation(program, key.c_str());
      uniform.type = type;
      uniform.size = size;
      pass.uniforms.emplace(std::move(key), uniform);
    }
    shader->passes_.push_back(std::move(pass));
  }
  return shader;
}

int Shader::UniformLocation(int pass, std::string_view name) const {
  // A pass out of range answers like an unused uniform, whereas the inline accessors index without
  // a check.
  if (pass < 0 || pass >= PassCount()) return -1;
  const auto& uniforms = passes_[static_cast<size_t>(pass)].uniforms;
  auto it = uniforms.find(name);
  return it == uniforms.end() ? -1 : it->second.location;
}

const ShaderDefault* Shader::Default(std::string_view property) const {
  auto it = defaults_.find(property);
  return it == defaults_.end() ? nullptr : &it->second;
}

}  // namespace engine
