/*
 * Turns JSON texts into templates and templates into live objects, checking which mistakes stop a
 * load and what a good instance holds. The fixture registers small component types, writes each
 * text below a temporary folder and loads it through an asset system rooted there, so error texts
 * come from real files. A load gives a template, or null with a list of errors; Instantiate then
 * builds objects in the scene of the fixture's runtime. Registration has to come before the first
 * load, because the JSON names types and fields by the registered strings.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/asset_system.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/template.h"
#include "engine/core/layers.h"
#include "engine/core/runtime.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::AssetRef;
using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Template;
using engine::Vec2;
using engine::Vec3;

// Does not derive from engine::Component and is never registered, so a Ref<IMarked> has to be
// resolved by what a component implements, not by a type name in the JSON.
class IMarked {
 public:
  virtual ~IMarked() = default;
  virtual int Mark() const = 0;
};

enum class Mode { Fade, Scale };

// Fits both Ref<Lid> and Ref<IMarked>. Mark() returns id, so a test can tell which of several Lids
// a reference reached.
class Lid : public engine::Component, public IMarked {
 public:
  int Mark() const override { return id; }
  int id = 0;
};

// Implements nothing beyond Component, which makes it the wrong target: it fits neither a Ref<Lid>
// nor a Ref<IMarked>.
class Plain : public engine::Component {};

class Holder : public engine::Component {
 public:
  // Records what is already set at wake time. Reading text and lid after Instantiate would not
  // show whether they were filled before or after this call.
  void Awake() override {
    awokeWithText = text;
    awokeWithLid = static_cast<bool>(lid);
  }

  // The starting values differ from what the values test writes (false against true, 0 against -4,
  // Fade against Scale), so a field the loader skipped would show.
  bool flag = false;
  int count = 0;
  float speed = 0;
  double area = 0;
  std::string text;
  Vec2 offset;
  Vec3 point;
  Color tint;
  Mode mode = Mode::Fade;
  // A number here but a name in JSON: it is registered with LayerField, so "Water" arrives as 4
  // once the fixture has named that layer.
  int layer = 0;
  Ref<GameObject> target;
  Ref<Lid> lid;
  Ref<IMarked> marked;
  std::vector<Ref<Lid>> lids;
  std::vector<float> steps;
  AssetRef asset;
  std::shared_ptr<Template> nested;

  // These two are left out of the registration, so only Awake writes them.
  std::string awokeWithText;
  bool awokeWithLid = false;
};

// SetUp calls this before each test, so within one process the same names are registered
// repeatedly.
void RegisterTypes() {
  using engine::ComponentRegistry;
  // The names given here are also the ones an error lists: "Spin" is answered with "one of Fade,
  // Scale".
  ComponentRegistry::RegisterEnum<Mode>("Mode", {{"Fade", Mode::Fade}, {"Scale", Mode::Scale}});
  ComponentRegistry::Register<Lid>("Lid").Field("id", &Lid::id);
  ComponentRegistry::Register<Plain>("Plain");
  ComponentRegistry::Register<Holder>("Holder")
      .Field("flag", &Holder::flag)
      .Field("count", &Holder::count)
      .Field("speed", &Holder::speed)
      .Field("area", &Holder::area)
      .Field("text", &Holder::text)
      .Field("offset", &Holder::offset)
      .Field("point", &Holder::point)
      .Field("tint", &Holder::tint)
      .Field("mode", &Holder::mode)
      .LayerField("layer", &Holder::layer)
      .Field("target", &Holder::target)
      .Field("lid", &Holder::lid)
      .Field("marked", &Holder::marked)
      .Field("lids", &Holder::lids)
      .Field("steps", &Holder::steps)
      .Field("asset", &Holder::asset)
      .Field("nested", &Holder::nested);
}

// Parent folders are made first because an ofstream does not create them. The stream is a
// temporary, so the file is flushed and closed when the statement ends, before a load reads it.
void WriteFile(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// Members are built in the order they are declared, so dir exists before assets takes its path.
// They go in reverse: the runtime with its scene first, the folder last.
class TemplateTest : public testing::Test {
 protected:
  void SetUp() override {
    RegisterTypes();
    // Layer names are set through static calls and would outlast the fixture, so TearDown resets
    // them. The values test relies on this pairing of 4 and "Water".
    engine::Layers::SetName(4, "Water");
  }
  void TearDown() override { engine::Layers::ResetNames(); }

  // The text is written below dir and loaded by the same relative path, since dir is the root that
  // assets searches. The errors list is passed on as it is; both callers hand in a fresh one.
  std::shared_ptr<Template> Load(const std::string& path, const std::string& text,
                                 std::vector<std::string>& errors) {
    WriteFile(dir / path, text);
    return assets.Load<Template>(AssetRef::FromPath(path), errors);
  }
  // Each load error becomes a test failure carrying its text, but the test goes on, so callers
  // check for null before they use the template.
  std::shared_ptr<Template> LoadOk(const std::string& path, const std::string& text) {
    std::vector<std::string> errors;
    auto t = Load(path, text, errors);
    for (const auto& e : errors) ADD_FAILURE() << e;
    return t;
  }

  rubout_test::TempDir dir{"assets"};
  engine::AssetSystem assets{{dir.path()}};
  engine::Runtime rt;
};

// Each bad template names the file, the object path, the component and the field, and loads nothing.
TEST_F(TemplateTest, LoadErrorsNameFileObjectAndField) {
  struct Case {
    const char* name;
    const char* json;
    std::vector<std::string> fragments;
  };
  // Error texts put the root's name in front of an object path ("Root/Box"), while references
  // written on the root start below it ("@Box/Lidd"). Component indexes count from 0, so "#1" asks
  // for a second Lid where Box has one. 1e300 fits a double but not a float, whose largest value
  // is about 3.4e38.
  const Case cases[] = {
      {"unknown type",
       R"({"name": "Root", "children": [{"name": "Box", "components": [{"type": "Nope"}]}]})",
       {"bad.json: object 'Root/Box', component 'Nope'", "unknown component type 'Nope'"}},
      {"unknown field",
       R"({"name": "Root", "children": [{"name": "Box", "components": [{"type": "Holder", "speeed": 1}]}]})",
       {"bad.json: object 'Root/Box', component 'Holder', field 'speeed'", "unknown field", "speed"}},
      {"wrong type",
       R"({"name": "Root", "children": [{"name": "Box", "components": [{"type": "Holder", "speed": "fast"}]}]})",
       {"bad.json: object 'Root/Box', component 'Holder', field 'speed'", "expected a number"}},
      {"dangling reference",
       R"({"name": "Root", "components": [{"type": "Holder", "target": "@Box/Lidd"}],
           "children": [{"name": "Box", "children": [{"name": "Lid"}]}]})",
       {"bad.json: object 'Root', component 'Holder', field 'target'", "dangling reference '@Box/Lidd'"}},
      {"duplicate sibling name",
       R"({"name": "Root", "children": [{"name": "Box"}, {"name": "Box"}]})",
       {"bad.json: object 'Root/Box'", "duplicate sibling name 'Box'"}},
      {"duplicate key",
       R"({"name": "Root", "children": [{"name": "Box", "components": [{"type": "Holder", "count": 1, "count": 2}]}]})",
       {"bad.json: object 'Root/Box', component 'Holder'", "duplicate key 'count'"}},
      {"number beyond float",
       R"({"name": "Root", "components": [{"type": "Holder", "speed": 1e300}]})",
       {"bad.json: object 'Root', component 'Holder', field 'speed'", "out of range"}},
      {"reference of the wrong type",
       R"({"name": "Root", "components": [{"type": "Holder", "lid": "@Box:Plain"}],
           "children": [{"name": "Box", "components": [{"type": "Plain"}]}]})",
       {"field 'lid'", "'@Box:Plain' is a Plain, which is not a Lid"}},
      {"component index past the end",
       R"({"name": "Root", "components": [{"type": "Holder", "lid": "@Box:Lid#1"}],
           "children": [{"name": "Box", "components": [{"type": "Lid"}]}]})",
       {"field 'lid'", "dangling reference '@Box:Lid#1'", "only 1 Lid"}},
      {"interface nobody implements",
       R"({"name": "Root", "components": [{"type": "Holder", "marked": "@Box"}],
           "children": [{"name": "Box", "components": [{"type": "Plain"}]}]})",
       {"field 'marked'", "object 'Box' has no IMarked"}},
      {"unknown enum name",
       R"({"name": "Root", "components": [{"type": "Holder", "mode": "Spin"}]})",
       {"field 'mode'", "'Spin' is not a Mode (one of Fade, Scale)"}},
      {"unknown layer",
       R"({"name": "Root", "children": [{"name": "Box", "layer": "Lava"}]})",
       {"bad.json: object 'Root/Box', field 'layer'", "unknown layer 'Lava'"}},
      {"bad list element",
       R"({"name": "Root", "components": [{"type": "Holder", "steps": [1, "two"]}]})",
       {"field 'steps[1]'", "expected a number"}},
      {"asset path leaving the content folder",
       R"({"name": "Root", "components": [{"type": "Holder", "asset": "../outside.json"}]})",
       {"field 'asset'", "neither an asset GUID nor a content path"}},
      {"unknown object key",
       R"({"name": "Root", "postion": [1, 2]})",
       {"bad.json: object 'Root', field 'postion'", "unknown object key"}},
      {"not JSON", R"({"name": "Root",,})", {"bad.json: not valid JSON", "line 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> errors;
    // Each case overwrites the same bad.json and uses the same asset system, so a result kept from
    // the case before would bring the wrong errors.
    auto t = Load("bad.json", c.json, errors);
    EXPECT_EQ(t, nullptr);
    // Fatal, because errors.front() below needs at least one entry.
    ASSERT_FALSE(errors.empty());
    bool found = false;
    for (const auto& e : errors) {
      // Starts true for each error and drops at the first missing fragment, so two errors that
      // hold half the fragments each do not count as a match.
      bool all = true;
      for (const auto& f : c.fragments) all = all && e.find(f) != std::string::npos;
      found = found || all;
    }
    EXPECT_TRUE(found) << errors.front();
    EXPECT_TRUE(rt.scene().roots().empty());
  }
}

// "@Box/Lid" names an object, ":Lid" picks a component type on it, and "#1" takes the second of
// that type. Counting covers Lids alone, so the Plain in between is skipped and "#1" is the Lid
// with id 2. "@:Lid" has an empty path and means the root's own Lid, so the list reads 1, 2, 9.
TEST_F(TemplateTest, ReferencesResolveToTheirObjectsAndComponents) {
  // The // line is part of the JSON text, so the loader has to accept comments.
  auto t = LoadOk("refs.json", R"({
    // the root refers into its own tree
    "name": "Root",
    "components": [{"type": "Holder",
                    "target": "@Box/Lid",
                    "lid": "@Box/Lid:Lid#1",
                    "marked": "@Box/Lid",
                    "lids": ["@Box/Lid:Lid", "@Box/Lid:Lid#1", "@:Lid"]},
                   {"type": "Lid", "id": 9}],
    "children": [{"name": "Box", "children": [{"name": "Lid", "components": [
        {"type": "Lid", "id": 1}, {"type": "Plain"}, {"type": "Lid", "id": 2}]}]}]
  })");
  ASSERT_NE(t, nullptr);
  // Two copies show that references are bound for each instance; pointers kept in the template
  // would make both copies refer to the same objects.
  GameObject* a = t->Instantiate();
  GameObject* b = t->Instantiate();
  ASSERT_NE(a, nullptr);
  for (GameObject* root : {a, b}) {
    auto* h = root->GetComponent<Holder>();
    ASSERT_NE(h, nullptr);
    GameObject* lidObject = root->Find("Box/Lid");
    EXPECT_EQ(h->target.get(), lidObject);
    EXPECT_EQ(h->lid.get(), lidObject->GetComponents<Lid>()[1]);
    EXPECT_EQ(h->marked->Mark(), 1);  // the first component that implements the interface
    ASSERT_EQ(h->lids.size(), 3u);
    EXPECT_EQ(h->lids[0]->id, 1);
    EXPECT_EQ(h->lids[1]->id, 2);
    EXPECT_EQ(h->lids[2]->id, 9);
  }
  // Each copy refers into itself, never into the other.
  EXPECT_NE(a->GetComponent<Holder>()->target.get(), b->GetComponent<Holder>()->target.get());
}

// Short lists are filled up: position [1, 2] gets z 0, scale [2, 3] gets z 1, and tint [1, 0.5, 0]
// gets alpha 1.
TEST_F(TemplateTest, ValuesAndObjectSettingsLandOnTheInstance) {
  // Has to exist before the load, because the "nested" field brings it in as a template of its
  // own.
  WriteFile(dir / "child.json", R"({"name": "Child"})");
  auto t = LoadOk("values.json", R"({
    "name": "Root", "tag": "Puzzle", "layer": "Water",
    "position": [1, 2], "rotation": 30, "scale": [2, 3],
    "components": [{"type": "Holder", "flag": true, "count": -4, "speed": 1.5, "area": 0.25,
                    "text": "hi", "offset": [1, -1], "point": [1, 2, 3], "tint": [1, 0.5, 0],
                    "mode": "Scale", "layer": "Water", "steps": [0.5, 2],
                    "asset": "child.json", "nested": "child.json"},
                   {"type": "Lid", "enabled": false}],
    "children": [{"name": "Sleeper", "active": false, "position": [0, 0, -1],
                  "components": [{"type": "Holder"}]}]
  })");
  ASSERT_NE(t, nullptr);
  GameObject* parent = rt.scene().CreateGameObject("Parent");
  // A parent away from the origin keeps local and world positions apart: local (1, 2, 0) below
  // (10, 0, 0) is world (11, 2, 0). At the origin both checks would expect the same value.
  parent->transform().SetPosition({10, 0, 0});
  GameObject* root = t->Instantiate(parent);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->parent(), parent);
  EXPECT_EQ(root->tag(), "Puzzle");
  EXPECT_EQ(root->layer(), 4);
  EXPECT_EQ(root->transform().localPosition(), Vec3(1, 2, 0));
  EXPECT_EQ(root->transform().position(), Vec3(11, 2, 0));
  EXPECT_FLOAT_EQ(root->transform().localRotation(), 30);
  EXPECT_EQ(root->transform().localScale(), Vec3(2, 3, 1));

  auto* h = root->GetComponent<Holder>();
  EXPECT_TRUE(h->flag);
  EXPECT_EQ(h->count, -4);
  EXPECT_FLOAT_EQ(h->speed, 1.5f);
  EXPECT_DOUBLE_EQ(h->area, 0.25);
  EXPECT_EQ(h->text, "hi");
  EXPECT_EQ(h->offset, Vec2(1, -1));
  EXPECT_EQ(h->point, Vec3(1, 2, 3));
  EXPECT_EQ(h->tint, Color(1, 0.5f, 0, 1));
  EXPECT_EQ(h->mode, Mode::Scale);
  EXPECT_EQ(h->layer, 4);
  // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(h->steps, (std::vector<float>{0.5f, 2}));
  EXPECT_EQ(h->asset.path, "child.json");
  ASSERT_NE(h->nested, nullptr);
  EXPECT_EQ(h->nested->name(), "Child");
  // "enabled" is accepted although Lid registers only "id": it is a setting of the component
  // itself.
  EXPECT_FALSE(root->GetComponent<Lid>()->enabled());

  // Find has to reach the child even though it is inactive.
  GameObject* sleeper = root->Find("Sleeper");
  ASSERT_NE(sleeper, nullptr);
  EXPECT_FALSE(sleeper->activeSelf());
  EXPECT_EQ(sleeper->transform().localPosition(), Vec3(0, 0, -1));
}

// Instantiating has to fill fields and bind references across the whole tree before it wakes
// anything. If Awake ran as soon as the Holder was added, awokeWithText would be empty and
// awokeWithLid false.
TEST_F(TemplateTest, ComponentsWakeAfterEveryFieldAndReferenceIsSet) {
  auto t = LoadOk("wake.json", R"({
    "name": "Root",
    "components": [{"type": "Holder", "text": "ready", "lid": "@Late:Lid"}],
    "children": [{"name": "Late", "components": [{"type": "Lid"}]}]
  })");
  ASSERT_NE(t, nullptr);
  GameObject* root = t->Instantiate();
  auto* h = root->GetComponent<Holder>();
  EXPECT_EQ(h->awokeWithText, "ready");
  EXPECT_TRUE(h->awokeWithLid);  // its target is made after it, yet already set when it wakes
}

TEST_F(TemplateTest, AFailingPreparationLeavesNothingBehind) {
  auto t = LoadOk("fail.json", R"({"name": "Root", "components": [{"type": "Holder"}]})");
  ASSERT_NE(t, nullptr);
  // The callback runs during Instantiate, and its exception has to reach the caller. With a null
  // parent the instance would be a root, so anything left behind shows up in roots().
  EXPECT_THROW(t->Instantiate(nullptr, [](GameObject*) { throw std::runtime_error("refused"); }),
               std::runtime_error);
  EXPECT_TRUE(rt.scene().roots().empty());
}

}  // namespace
