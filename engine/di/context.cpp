/*
 * Gives each Context in a tree its container, then injects the tree's components. The two passes
 * must keep this order, because injection looks for the nearest installed Context.
 */
#include "engine/di/context.h"

#include "engine/assets/component_registry.h"
#include "engine/core/game_object.h"

namespace engine::di {

void Context::Install(Container* parent) {
  // A repeated call keeps the first container and ignores the new `parent`.
  if (container_) return;
  container_ = std::make_unique<Container>(parent);
  if (!parent) container_->SetDefaultParent(gameObject());
  for (Installer* installer : gameObject()->GetComponents<Installer>())
    installer->InstallBindings(*container_);
  container_->Build();
}

void PrepareTree(GameObject* root, Container* parent) {
  if (!root) return;
  for (Context* context : root->GetComponentsInChildren<Context>(true)) {
    // The search starts one object up, so a context does not find itself as its outer one.
    Context* outer = context->gameObject()->parent()
                         ? context->gameObject()->parent()->GetComponentInParent<Context>()
                         : nullptr;
    // An outer container can become the parent only if it was installed earlier; otherwise
    // `parent` is used.
    context->Install(outer && outer->installed() ? &outer->container() : parent);
  }
  // Installers are injected here too, after Install has called their InstallBindings, so bindings
  // must not rely on injected members.
  for (Component* component : root->GetComponentsInChildren<Component>(true)) {
    if (dynamic_cast<Context*>(component)) continue;
    Context* nearest = component->gameObject()->GetComponentInParent<Context>();
    Container* container = nearest && nearest->installed() ? &nearest->container() : parent;
    if (container) container->Inject(*component);
  }
}

// Captures the raw pointer, so `parent` must outlive the returned function.
std::function<void(GameObject*)> TreePreparation(Container* parent) {
  return [parent](GameObject* root) { PrepareTree(root, parent); };
}

void RegisterComponents() { ComponentRegistry::Register<Context>("Context"); }

}  // namespace engine::di
