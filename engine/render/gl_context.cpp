#include "engine/render/gl_context.h"

#include <vector>

namespace engine {
namespace {

bool g_alive = false;
uint64_t g_generation = 0;

// Never destroyed: a display held in a static may end after other statics are gone.
std::vector<std::function<void()>>& Hooks() {
  static auto* hooks = new std::vector<std::function<void()>>();
  return *hooks;
}

}  // namespace

bool GlContext::Alive() { return g_alive; }
uint64_t GlContext::Generation() { return g_generation; }

void GlContext::Begin() {
  ++g_generation;
  g_alive = true;
}

void GlContext::End() {
  // Hooks may release objects that register nothing new; run them newest first.
  auto hooks = std::move(Hooks());
  Hooks().clear();
  for (auto it = hooks.rbegin(); it != hooks.rend(); ++it) (*it)();
  g_alive = false;
}

void GlContext::AtShutdown(std::function<void()> hook) { Hooks().push_back(std::move(hook)); }

void GlObject::Reset() {
  if (id_ != 0 && deleter_ != nullptr && GlContext::Alive() && generation_ == GlContext::Generation())
    deleter_(id_);
  id_ = 0;
}

}  // namespace engine
