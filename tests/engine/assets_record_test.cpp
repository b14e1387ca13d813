/*
 * Checks records, plain structs nested in a component's fields, as they are read from template
 * JSON. RegisterTypes makes the types known by name, Template::FromText parses the text and
 * collects errors, and Instantiate builds the objects whose fields are then compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/field_record.h"
#include "engine/assets/template.h"
#include "engine/core/runtime.h"

namespace {

// Empty, as it just gives Step's reference something to point at.
class Dial : public engine::Component {};

// Not a component: it derives from FieldRecord and is registered with RegisterRecord, and can then
// be used as a single field or as a vector element.
struct Step : engine::FieldRecord {
  float speed = 0;
  engine::Ref<Dial> dial;
  std::vector<int> marks;
};

class Stepper : public engine::Component {
 public:
  std::vector<Step> steps;
  Step single;
};

// The names given here are the keys the JSON uses, and their order is the one in which the
// unknown-field message lists them.
void RegisterTypes() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<Dial>("Dial");
  ComponentRegistry::RegisterRecord<Step>("Step")
      .Field("speed", &Step::speed)
      .Field("dial", &Step::dial)
      .Field("marks", &Step::marks);
  ComponentRegistry::Register<Stepper>("Stepper")
      .Field("steps", &Stepper::steps)
      .Field("single", &Stepper::single);
}

class RecordFieldTest : public testing::Test {
 protected:
  void SetUp() override { RegisterTypes(); }
  engine::Runtime rt;
};

TEST_F(RecordFieldTest, RecordsReadTheirFieldsAndReferencesPerInstance) {
  std::vector<std::string> errors;
  auto t = engine::Template::FromText(R"({
    "name": "Root",
    "components": [{"type": "Stepper",
                    "steps": [{"speed": 0.5, "dial": "@Knob:Dial", "marks": [1, 2]}, {}],
                    "single": {"speed": 2}}],
    "children": [{"name": "Knob", "components": [{"type": "Dial"}]}]
  })",
                                      "records.json", nullptr, errors);
  // Reports the parse errors before the fatal check below ends the test.
  for (const auto& e : errors) ADD_FAILURE() << e;
  ASSERT_NE(t, nullptr);
  // Two copies are made because "@Knob:Dial" must be resolved anew for each instance: the second
  // copy has to point at its own Knob, not at the first one's.
  for (int copy = 0; copy < 2; ++copy) {
    engine::GameObject* root = t->Instantiate();
    auto* stepper = root->GetComponent<Stepper>();
    ASSERT_EQ(stepper->steps.size(), 2u);
    EXPECT_FLOAT_EQ(stepper->steps[0].speed, 0.5f);
    EXPECT_EQ(stepper->steps[0].dial.get(), root->Find("Knob")->GetComponent<Dial>())
        << "this copy's own dial";
    EXPECT_EQ(stepper->steps[0].marks, (std::vector<int>{1, 2}));
    EXPECT_FALSE(stepper->steps[1].dial) << "an empty record keeps its defaults";
    EXPECT_FLOAT_EQ(stepper->single.speed, 2);
  }
}

TEST_F(RecordFieldTest, ErrorsInsideARecordNameTheFieldPath) {
  struct Case {
    const char* json;
    const char* fragment;
  };
  // An element of a list is named with its index, as in steps[0].speed, a lone record without one,
  // as in single.dial.
  const Case cases[] = {
      {R"({"name": "Root", "components": [{"type": "Stepper", "steps": [{"sped": 1}]}]})",
       "field 'steps[0].sped': unknown field of Step (it has speed, dial, marks)"},
      {R"({"name": "Root", "components": [{"type": "Stepper", "steps": [{"speed": "fast"}]}]})",
       "field 'steps[0].speed': expected a number"},
      {R"({"name": "Root", "components": [{"type": "Stepper", "single": [1]}]})",
       "field 'single': expected an object"},
      {R"({"name": "Root", "components": [{"type": "Stepper", "single": {"dial": "@Nowhere:Dial"}}]})",
       "field 'single.dial'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    std::vector<std::string> errors;
    // The template is never instantiated, so even the reference to a missing object has to be
    // caught while parsing.
    auto t = engine::Template::FromText(c.json, "bad.json", nullptr, errors);
    EXPECT_EQ(t, nullptr);
    bool found = false;
    // Both conditions must hold for the same message: it contains the fragment and begins with the
    // file name.
    for (const auto& e : errors)
      found = found || (e.find(c.fragment) != std::string::npos && e.find("bad.json") == 0);
    EXPECT_TRUE(found) << (errors.empty() ? "no error" : errors.front());
  }
}

}  // namespace
