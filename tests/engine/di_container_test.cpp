/*
 * Exercises the dependency container: creation order, single instances, parent lookup, error
 * messages, and injection into components made from code, templates and scene files. The small
 * services and components below append to one shared log as they are made, constructed, woken and
 * initialized, so a test can compare the exact sequence. Components also note in Awake whether
 * their dependencies had arrived by then. The fixture registers the types and their Construct
 * methods before each test, which the container and the template loader rely on.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_system.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/scene_templates.h"
#include "engine/assets/template.h"
#include "engine/core/runtime.h"
#include "engine/di/container.h"
#include "engine/di/context.h"
#include "engine/di/injection.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::GameObject;
using engine::di::Container;
using engine::di::ContainerError;
using engine::di::IInitializable;

// Points at the running fixture's log and is null between tests, when Note does nothing.
std::vector<std::string>* g_log = nullptr;
void Note(const std::string& what) {
  if (g_log) g_log->push_back(what);
}

// Services named after the ones the game composes, to read like its installers.
class VorlinService {
 public:
  VorlinService() { Note("make Vorlin"); }
};

class IHintService {
 public:
  virtual ~IHintService() = default;
};

class HintService : public IHintService, public IInitializable {
 public:
  // Keeps the address of the service without owning it, so tests can check that the very instance
  // held by the container was passed.
  explicit HintService(VorlinService& vorlin) : vorlin(&vorlin) { Note("make Hint"); }
  void Initialize() override { Note("init Hint"); }
  VorlinService* vorlin;
};

class ProgressService : public IInitializable {
 public:
  ProgressService() { Note("make Progress"); }
  void Initialize() override { Note("init Progress"); }
};

class LevelService {};

// Takes its own type, so a factory that resolves the argument asks for Loop while Loop is still
// being made.
class Loop {
 public:
  explicit Loop(Loop* other) : other(other) {}
  Loop* other;
};

// A component that wants its dependencies before it wakes.
class Receiver : public engine::Component {
 public:
  // Takes one dependency by pointer and one by reference, so both parameter forms of an injected
  // method are covered.
  void Construct(LevelService* levels, IHintService& hints) {
    Note("construct " + name());
    level = levels;
    hint = &hints;
  }
  // The flag is fixed at wake time; checking the pointers after the test would not show whether
  // injection came first.
  void Awake() override {
    Note("awake " + name());
    awokeInjected = level != nullptr && hint != nullptr;
  }
  LevelService* level = nullptr;
  IHintService* hint = nullptr;
  bool awokeInjected = false;
};

class PhysicsLike : public engine::Component, public IInitializable {
 public:
  void Construct(LevelService& levels) { level = &levels; }
  void Awake() override { awokeInjected = level != nullptr; }
  void Initialize() override { Note("init Physics"); }
  LevelService* level = nullptr;
  bool awokeInjected = false;
};

// Its Construct is registered by the fixture, but the test that uses it leaves VorlinService
// unbound to provoke an error.
class Needy : public engine::Component {
 public:
  void Construct(VorlinService&) {}
};

// Leaves LevelService unbound on purpose: a receiver in the installed scene must get it from the
// parent container.
class TestInstaller : public engine::di::Installer {
 public:
  void InstallBindings(Container& c) override {
    c.BindInterfacesAndSelf<HintService, IHintService>().FromFactory(
        [](Container& c) { return std::make_unique<HintService>(c.Resolve<VorlinService>()); });
    c.BindInterfacesAndSelf<VorlinService>();
  }
};

void WriteFile(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

class ContainerTest : public testing::Test {
 protected:
  void SetUp() override {
    // The log is a member of the fixture, so TearDown has to reset this pointer before the vector
    // is destroyed.
    g_log = &log;
    engine::ComponentRegistry::Register<Receiver>("Receiver");
    engine::ComponentRegistry::Register<PhysicsLike>("PhysicsLike");
    engine::ComponentRegistry::Register<TestInstaller>("TestInstaller");
    engine::di::RegisterComponents();
    engine::di::RegisterConstruct<Receiver>(&Receiver::Construct);
    engine::di::RegisterConstruct<PhysicsLike>(&PhysicsLike::Construct);
    engine::di::RegisterConstruct<Needy>(&Needy::Construct);
  }
  void TearDown() override { g_log = nullptr; }

  // The game's order: the hint service is bound before the service it takes.
  void BindServices(Container& c) {
    // The factory resolves VorlinService when it runs, not when it is bound, so the later binding
    // of that service is already in place.
    c.BindInterfacesAndSelf<HintService, IHintService>().FromFactory(
        [](Container& c) { return std::make_unique<HintService>(c.Resolve<VorlinService>()); });
    c.BindInterfacesAndSelf<ProgressService>();
    c.BindInterfacesAndSelf<VorlinService>();
  }

  std::vector<std::string> log;
  engine::Runtime rt;
};

TEST_F(ContainerTest, DependenciesAreMadeFirstAndInitializeFollowsBindingOrder) {
  Container c;
  BindServices(c);
  c.Build();
  // Making Hint first pulls in Vorlin, although Vorlin is bound last. Initialize calls come after
  // all three are made, in binding order: Hint, then Progress.
  EXPECT_EQ(log, (std::vector<std::string>{"make Vorlin", "make Hint", "make Progress", "init Hint",
                                           "init Progress"}));
  EXPECT_EQ(c.Resolve<HintService>().vorlin, &c.Resolve<VorlinService>());
  // Compared as interface pointers, the two lookups must reach one object, not one instance per
  // bound type.
  EXPECT_EQ(&c.Resolve<IHintService>(), static_cast<IHintService*>(&c.Resolve<HintService>()));

  // Single instances: building again makes and initializes nothing more.
  log.clear();
  c.Build();
  EXPECT_TRUE(log.empty());
}

TEST_F(ContainerTest, ASceneContainerResolvesFromItsParent) {
  Container app;
  app.BindInterfacesAndSelf<LevelService>();
  app.Build();
  // Holds a pointer to the app container. Being declared later, it is also destroyed first.
  Container scene(&app);
  BindServices(scene);
  scene.Build();
  GameObject* go = rt.scene().CreateGameObject("Holder");
  auto* r = scene.InstantiateComponent<Receiver>(go);
  EXPECT_EQ(r->level, &app.Resolve<LevelService>());
  EXPECT_TRUE(r->awokeInjected);
  // Lookup goes from child to parent and not back, so services of the scene stay unknown to the
  // app container.
  EXPECT_FALSE(app.HasBinding<HintService>());
  EXPECT_THROW(app.Resolve<HintService>(), ContainerError);
}

TEST_F(ContainerTest, UnsatisfiableBindingsNameWhatWasBeingMadeAndWhatIsMissing) {
  struct Case {
    const char* name;
    std::function<void(Container&)> run;
    std::string message;
  };
  // Each message is a fragment to be found in the exception text. The part before the colon, where
  // there is one, tells what was being made when the lookup failed.
  const Case cases[] = {
      {"missing constructor dependency",
       [](Container& c) {
         c.BindInterfacesAndSelf<HintService>().FromFactory(
             [](Container& c) { return std::make_unique<HintService>(c.Resolve<VorlinService>()); });
         c.Build();
       },
       "creating HintService: no binding for VorlinService"},
      {"missing Construct dependency",
       [this](Container& c) { c.InstantiateComponent<Needy>(rt.scene().CreateGameObject("N")); },
       "injecting Needy: no binding for VorlinService"},
      {"cycle",
       [](Container& c) {
         c.BindInterfacesAndSelf<Loop>().FromFactory(
             [](Container& c) { return std::make_unique<Loop>(&c.Resolve<Loop>()); });
         c.Build();
       },
       "dependency cycle: Loop -> Loop"},
      {"ambiguous interface",
       [](Container& c) {
         // The factories return null, yet the ambiguity must be what is reported: two bindings
         // offer IHintService and neither may be picked.
         c.BindInterfacesAndSelf<HintService, IHintService>().FromFactory(
             [](Container&) { return std::unique_ptr<HintService>(); });
         c.BindInterfaces<HintService, IHintService>().FromFactory(
             [](Container&) { return std::unique_ptr<HintService>(); });
         c.Resolve<IHintService>();
       },
       "IHintService is bound more than once"},
      {"factory making nothing",
       [](Container& c) {
         c.BindInterfacesAndSelf<HintService>().FromFactory(
             [](Container&) { return std::unique_ptr<HintService>(); });
         c.Build();
       },
       "creating HintService: the factory of HintService made nothing"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Container c;
    // Caught by hand because the text has to be examined; a case that throws nothing is recorded
    // as a failure and the loop goes on.
    try {
      k.run(c);
      ADD_FAILURE() << "expected a ContainerError";
    } catch (const ContainerError& e) {
      EXPECT_NE(std::string(e.what()).find(k.message), std::string::npos) << e.what();
    }
  }
  // Nothing half-made stays on the scene.
  ASSERT_EQ(rt.scene().roots().size(), 1u);
  EXPECT_TRUE(rt.scene().Find("N")->components().empty());
}

TEST_F(ContainerTest, ACycleThroughTwoBindingsIsReportedAlongItsPath) {
  // The void pointer parameter lets A be declared before B exists; the factories below supply the
  // real addresses.
  struct A {
    explicit A(void*) {}
  };
  struct B {
    explicit B(void*) {}
  };
  Container c;
  c.BindInterfacesAndSelf<A>().FromFactory([](Container& c) { return std::make_unique<A>(&c.Resolve<B>()); });
  c.BindInterfacesAndSelf<B>().FromFactory([](Container& c) { return std::make_unique<B>(&c.Resolve<A>()); });
  try {
    c.Build();
    FAIL() << "expected a cycle";
  } catch (const ContainerError& e) {
    std::string what = e.what();
    // The path is checked in pieces, so it may start at either type: A -> B -> A holds both
    // arrows, and so does B -> A -> B.
    EXPECT_NE(what.find("dependency cycle: "), std::string::npos) << what;
    EXPECT_NE(what.find("A -> "), std::string::npos) << what;
    EXPECT_NE(what.find("B -> "), std::string::npos) << what;
  }
}

TEST_F(ContainerTest, ComponentOnANewObjectIsNamedAfterItsTypeAndInjectedBeforeItWakes) {
  Container c;
  c.BindInterfacesAndSelf<PhysicsLike>().FromNewComponentOnNewGameObject();
  c.BindInterfacesAndSelf<LevelService>();
  c.Build();
  // The binding gave no object name, so finding it under the type's name proves the default.
  GameObject* go = rt.scene().Find("PhysicsLike");
  ASSERT_NE(go, nullptr);
  auto* p = go->GetComponent<PhysicsLike>();
  EXPECT_EQ(&c.Resolve<PhysicsLike>(), p);
  EXPECT_TRUE(p->awokeInjected);
  // LevelService logs nothing and PhysicsLike does not log its waking, which leaves the Initialize
  // call as the single entry.
  EXPECT_EQ(log, (std::vector<std::string>{"init Physics"}));

  engine::DestroyImmediate(go);
  EXPECT_THROW(c.Resolve<PhysicsLike>(), ContainerError);  // a destroyed instance is not handed out
}

TEST_F(ContainerTest, OnlyForItsInitializeHook) {
  auto progress = std::make_shared<ProgressService>();
  // Drops the "make Progress" entry written by the constructor, so the log shows just what the
  // container does.
  log.clear();
  Container c;
  // Bound by its interface alone: Build still calls Initialize, while the concrete type cannot be
  // looked up.
  c.BindInterfaces<ProgressService, IInitializable>().FromInstance(progress);
  c.Build();
  EXPECT_EQ(log, (std::vector<std::string>{"init Progress"}));
  EXPECT_FALSE(c.HasBinding<ProgressService>());
}

class TemplateInjectionTest : public ContainerTest {
 protected:
  void SetUp() override {
    // This override replaces the base version, so the registrations and the log pointer have to be
    // set up by calling it.
    ContainerTest::SetUp();
    WriteFile(dir / "gameplay.json", R"({"name": "Eraser", "components": [{"type": "PhysicsLike"}],
                                         "children": [{"name": "Brush", "components": [{"type": "Receiver"}]}]})");
  }
  // Must stay above assets, whose initializer reads this directory's path; members are initialized
  // in declaration order.
  rubout_test::TempDir dir{"di"};
  engine::AssetSystem assets{{dir.path()}};
};

TEST_F(TemplateInjectionTest, TemplateComponentsAreInjectedBeforeAnyOfThemWakes) {
  std::vector<std::string> errors;
  auto tmpl = assets.Load<engine::Template>(engine::AssetRef::FromPath("gameplay.json"), errors);
  ASSERT_NE(tmpl, nullptr);
  Container c;
  c.BindInterfacesAndSelf<LevelService>();
  GameObject* holder = rt.scene().CreateGameObject("GameplayComponents");
  // The component sits on the template's child Brush, so the binding has to search the whole new
  // tree, which is placed under the holder.
  c.BindInterfacesAndSelf<Receiver>().FromComponentInNewTemplate(tmpl, holder);
  BindServices(c);
  c.Build();

  auto& r = c.Resolve<Receiver>();
  EXPECT_EQ(r.gameObject(), holder->Find("Eraser/Brush"));
  EXPECT_TRUE(r.awokeInjected);
  // PhysicsLike has no binding here; it is injected because it belongs to the same new tree as the
  // receiver.
  EXPECT_TRUE(holder->Find("Eraser")->GetComponent<PhysicsLike>()->awokeInjected);
  // The receiver's hint service, bound after it, is made for its Construct; all before it wakes.
  EXPECT_EQ(log, (std::vector<std::string>{"make Vorlin", "make Hint", "construct Brush", "awake Brush",
                                           "make Progress", "init Hint", "init Progress"}));
}

TEST_F(TemplateInjectionTest, SceneContextsInstallAndInjectTheirSceneBeforeItWakes) {
  WriteFile(dir / "scenes/Game.json",
            R"({"name": "Scene", "components": [{"type": "Context"}, {"type": "TestInstaller"}],
                                          "children": [{"name": "Panel", "components": [{"type": "Receiver"}]}]})");
  Container app;
  app.BindInterfacesAndSelf<LevelService>();
  app.Build();
  // The preparation step gets the app container as parent and has to be installed before the scene
  // is loaded.
  engine::UseSceneTemplates(rt, assets, engine::di::TreePreparation(&app));
  auto load = rt.LoadSceneAsync("Game");
  // The load is expected to complete within this one frame, including waking the scene's
  // components.
  rt.RunFrame();
  ASSERT_TRUE(load.IsDone());
  ASSERT_FALSE(load.IsFaulted());
  auto* r = rt.scene().Find("Scene/Panel")->GetComponent<Receiver>();
  EXPECT_TRUE(r->awokeInjected);
  // The two dependencies come from different levels: LevelService from the app container, the hint
  // service from the one the scene's context built.
  EXPECT_EQ(r->level, &app.Resolve<LevelService>());
  auto* context = rt.scene().Find("Scene")->GetComponent<engine::di::Context>();
  EXPECT_EQ(r->hint, &context->container().Resolve<IHintService>());
}

}  // namespace
