/*
 * Checks that components which add further components during Awake disturb neither the wake order
 * nor the number of wakes. The components log their names to a shared list, and the test wakes the
 * same object in two ways.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/runtime.h"

namespace {

std::vector<std::string> g_woken;

struct Helper : engine::Component {
  void Awake() override { g_woken.push_back("Helper"); }
};

// Adds helpers to its own object while it wakes, as a user-interface item adds its runner.
struct Adder : engine::Component {
  void Awake() override {
    g_woken.push_back("Adder");
    // Grows the object's component list in the middle of waking it, while `Last` still waits for
    // its turn.
    for (int i = 0; i < 8; ++i) gameObject()->AddComponent<Helper>();
  }
};

struct Last : engine::Component {
  void Awake() override { g_woken.push_back("Last"); }
};

TEST(ActivationTest, AComponentAddingComponentsWhileItWakesLeavesTheOthersToWakeOnce) {
  for (bool byParent : {false, true}) {
    g_woken.clear();
    engine::Runtime rt;
    auto* holder = rt.scene().CreateGameObject("Holder");
    holder->SetActive(false);
    auto* go = rt.scene().CreateGameObject("Item", byParent ? nullptr : holder);
    // In this pass the object starts as a root and is moved under the inactive holder before it
    // gets components, so nothing wakes yet.
    if (byParent) go->SetActive(true);
    if (byParent) go->SetParent(holder);
    go->AddComponent<Adder>();
    go->AddComponent<Last>();
    if (byParent) {
      go->SetParent(nullptr);  // activates by leaving the inactive parent
    } else {
      holder->SetActive(true);
    }
    // The helpers come before `Last`, although it was added first: the object is already active,
    // so each one wakes inside AddComponent.
    std::vector<std::string> expected{"Adder"};
    expected.insert(expected.end(), 8, "Helper");
    expected.push_back("Last");
    EXPECT_EQ(g_woken, expected) << (byParent ? "re-parented" : "activated");
    EXPECT_EQ(go->GetComponents<Helper>().size(), 8u);
  }
}

}  // namespace
