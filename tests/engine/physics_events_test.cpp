/*
 * Drops, moves, reshapes and destroys boxes around trigger zones and floors, and compares the
 * messages each side receives with the exact expected list. Message logs sit on the objects
 * involved; Take returns what has gathered and empties the log, so successive checks see only new
 * messages. Contact changes made between frames are expected to be delivered by the next step, not
 * at the call. Gravity is switched off for a box that must stay in contact over several frames.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/runtime.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "tests/engine/physics_test_support.h"

namespace {

using engine::Rigidbody2D;
using engine::Vec2;
using namespace physics_test;
using Messages = std::vector<std::string>;

class PhysicsEventsTest : public testing::Test {
 protected:
  // A static sensor zone around the origin and a box that can be dropped through it.
  void MakeZone() {
    // The zone spans x -2 to 2 and y -1 to 1. Its log is the first component added after the
    // collider, so it hears a message before any handler that a test adds later.
    zone = StaticBox(rt, "Zone", {0, 0}, {4, 2});
    zone->GetComponent<engine::Collider2D>()->SetIsTrigger(true);
    zoneLog = zone->AddComponent<MessageLog>();
  }

  engine::Runtime rt;
  engine::GameObject* zone = nullptr;
  MessageLog* zoneLog = nullptr;
};

TEST_F(PhysicsEventsTest, TriggerEnterAndExitReachDisabledComponentsOnBothSides) {
  MakeZone();
  zoneLog->SetEnabled(false);  // a switched-off component still hears its triggers
  auto* box = DynamicBox(rt, "Box", {0, 3}, {1, 1});
  auto* boxLog = box->AddComponent<MessageLog>();
  box->GetComponent<Rigidbody2D>()->SetVelocity({0, -6});

  // The cap of 120 frames turns a missing message into a failed check instead of an endless loop.
  int frames = 0;
  while (zoneLog->messages.empty() && frames < 120) rt.RunFrame(), ++frames;
  EXPECT_EQ(zoneLog->Take(), Messages{"TriggerEnter:Box"});
  EXPECT_EQ(boxLog->Take(), Messages{"TriggerEnter:Zone"});
  // A box of height 1 touches the zone's top at y 1 once its centre reaches 1.5, so a centre below
  // that at delivery shows real overlap.
  EXPECT_LT(box->transform().position().y, 1.5f) << "delivered in the step the box arrived";

  for (int i = 0; i < 120 && zoneLog->messages.empty(); ++i) rt.RunFrame();
  EXPECT_EQ(zoneLog->Take(), Messages{"TriggerExit:Box"});
  EXPECT_EQ(boxLog->Take(), Messages{"TriggerExit:Zone"});
  // The exit is due only when the box has cleared the zone's bottom at y -1, which puts its centre
  // below -1.5.
  EXPECT_LT(box->transform().position().y, -1.5f);
  // Stay calls are counted apart from the message list. If they were listed too, the loops that
  // wait for an empty list to fill would stop at once.
  EXPECT_GT(zoneLog->stays, 0);
  rt.RunFrames(30);
  EXPECT_TRUE(zoneLog->messages.empty()) << "no repeats";
}

// The body is on the cart and the collider on its child wheel. Both objects hear about the zone,
// but the zone is told of the wheel, the object that owns the collider, and only once.
TEST_F(PhysicsEventsTest, MessagesAlsoReachTheBodysObject) {
  MakeZone();
  auto* cart = rt.scene().CreateGameObject("Cart");
  cart->transform().SetPosition({0, 3, 0});
  cart->AddComponent<Rigidbody2D>()->SetVelocity({0, -6});
  auto* cartLog = cart->AddComponent<MessageLog>();
  auto* wheel = rt.scene().CreateGameObject("Wheel", cart);
  wheel->AddComponent<engine::BoxCollider2D>();
  auto* wheelLog = wheel->AddComponent<MessageLog>();
  for (int i = 0; i < 120 && zoneLog->messages.empty(); ++i) rt.RunFrame();
  EXPECT_EQ(wheelLog->Take(), Messages{"TriggerEnter:Zone"});
  EXPECT_EQ(cartLog->Take(), Messages{"TriggerEnter:Zone"});
  EXPECT_EQ(zoneLog->Take(), Messages{"TriggerEnter:Wheel"});
}

TEST_F(PhysicsEventsTest, CollisionEnterCarriesTheFirstContactPoint) {
  auto* floor = StaticBox(rt, "Floor", {0, 0}, {20, 1});
  auto* floorLog = floor->AddComponent<MessageLog>();
  auto* box = DynamicBox(rt, "Box", {2, 3}, {1, 1});
  auto* boxLog = box->AddComponent<MessageLog>();
  for (int i = 0; i < 120 && boxLog->messages.empty(); ++i) rt.RunFrame();
  ASSERT_EQ(boxLog->Take(), Messages{"CollisionEnter:Floor"});
  EXPECT_EQ(floorLog->Take(), Messages{"CollisionEnter:Box"});

  // The collision is seen from the receiver's side: rigidbody belongs to the other party, null
  // here because the floor has no body, and otherRigidbody is the box's own. Relative velocity is
  // likewise the other's minus the receiver's, so a falling box sees the still floor move up.
  const engine::Collision2D& hit = boxLog->lastCollision;
  ASSERT_GE(hit.contactCount(), 1);
  EXPECT_NEAR(hit.GetContact(0).point.y, 0.5f, 0.05f) << "on the floor's top";
  // The box covers x 1.5 to 2.5, so a first contact at either corner is 0.5 away from its centre;
  // the tolerance of 0.6 accepts both.
  EXPECT_NEAR(hit.GetContact(0).point.x, 2.0f, 0.6f);
  EXPECT_NEAR(hit.GetContact(0).normal.y, 1.0f, 1e-3f) << "points from the floor to the box";
  EXPECT_GT(hit.relativeVelocity.y, 1.0f) << "the floor rises towards the falling box";
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_EQ(hit.otherRigidbody, box->GetComponent<Rigidbody2D>());
  EXPECT_NEAR(floorLog->lastCollision.GetContact(0).normal.y, -1.0f, 1e-3f);
  rt.RunFrames(60);
  EXPECT_TRUE(boxLog->messages.empty()) << "a resting box does not enter again";
}

TEST_F(PhysicsEventsTest, DisablingATouchingColliderQueuesTheExitToTheNextStep) {
  MakeZone();
  auto* box = DynamicBox(rt, "Box", {0, 0}, {1, 1});
  // Without gravity the box stays inside the zone, so only the calls below can end the contact.
  box->GetComponent<Rigidbody2D>()->SetGravityScale(0);
  auto* boxLog = box->AddComponent<MessageLog>();
  rt.RunFrame();
  EXPECT_EQ(zoneLog->Take(), Messages{"TriggerEnter:Box"});

  zone->GetComponent<engine::Collider2D>()->SetEnabled(false);
  EXPECT_TRUE(zoneLog->messages.empty()) << "nothing is delivered outside the step";
  rt.RunFrame();
  EXPECT_EQ(zoneLog->Take(), Messages{"TriggerExit:Box"});
  // The box's log was not emptied after the first frame, so it holds the enter and the exit in
  // order.
  EXPECT_EQ(boxLog->Take(), (Messages{"TriggerEnter:Zone", "TriggerExit:Zone"}));

  // The collider comes back on while the box still lies inside it, which counts as a fresh enter
  // although nothing moved.
  zone->GetComponent<engine::Collider2D>()->SetEnabled(true);
  rt.RunFrame();
  EXPECT_EQ(zoneLog->Take(), Messages{"TriggerEnter:Box"});
  box->SetActive(false);
  rt.RunFrame();
  EXPECT_EQ(zoneLog->Take(), Messages{"TriggerExit:Box"}) << "deactivating the object leaves too";
}

TEST_F(PhysicsEventsTest, ReshapingAColliderReportsOnlyRealChanges) {
  auto* stroke = rt.scene().CreateGameObject("Stroke")->AddComponent<engine::PolygonCollider2D>();
  stroke->SetIsTrigger(true);
  auto* log = stroke->gameObject()->AddComponent<MessageLog>();
  stroke->SetPoints(Rect({-1, -1}, {1, 1}));
  // The piece covers -0.25 to 0.25 on both axes. The next two outlines both contain that square,
  // and the last one, from 5 to 6, is clear of it.
  auto* piece = DynamicBox(rt, "Piece", {0, 0}, {0.5f, 0.5f});
  piece->GetComponent<Rigidbody2D>()->SetGravityScale(0);
  rt.RunFrame();
  EXPECT_EQ(log->Take(), Messages{"TriggerEnter:Piece"});

  // A new outline that still covers the piece: no exit and enter between them.
  stroke->SetPoints(Rect({-2, -1}, {1, 2}));
  rt.RunFrame();
  stroke->SetPoints(Rect({-1, -2}, {2, 1}));
  rt.RunFrame();
  EXPECT_TRUE(log->messages.empty());
  // Moved off the piece: one exit.
  stroke->SetPoints(Rect({5, 5}, {6, 6}));
  rt.RunFrame();
  EXPECT_EQ(log->Take(), Messages{"TriggerExit:Piece"});
  rt.RunFrames(3);
  EXPECT_TRUE(log->messages.empty());
}

// Handlers that tear things down mid-delivery: the rest of the delivery skips what is gone.
class Destroyer : public engine::Component {
 public:
  // Destroys the other object at once, while the enter message is still being handed out, instead
  // of leaving it to the end of the frame.
  void OnTriggerEnter2D(engine::Collider2D* other) override { engine::DestroyImmediate(other->gameObject()); }
};

TEST_F(PhysicsEventsTest, HandlersMayDestroyTheOtherSide) {
  MakeZone();
  zone->AddComponent<Destroyer>();
  auto* box = DynamicBox(rt, "Box", {0, 0}, {1, 1});
  box->AddComponent<MessageLog>();
  engine::Ref<engine::GameObject> boxRef(box);
  // The id has to be read now, because the collider no longer exists when the exit is checked.
  const std::string boxId = std::to_string(box->GetComponent<engine::Collider2D>()->id());
  rt.RunFrame();
  // The reference turns empty when its object is destroyed, whereas the raw box pointer would
  // dangle; box must not be used from here on.
  EXPECT_FALSE(boxRef);
  EXPECT_EQ(zoneLog->Take(), Messages{"TriggerEnter:Box"}) << "the log came before the destroyer";
  rt.RunFrames(3);
  EXPECT_EQ(zoneLog->Take(), Messages{"TriggerExitDestroyed:" + boxId})
      << "named by id: the collider is gone";
}

// However a touching collider goes away, the zone hears one exit, at the next step.
TEST_F(PhysicsEventsTest, DestroyingATouchingColliderQueuesAnExitByIdToTheNextStep) {
  struct Case {
    const char* how;
    // Receives the box and removes its collider in one particular way, directly or through an
    // owner.
    std::function<void(engine::Runtime&, engine::GameObject*)> remove;
  };
  const Case cases[] = {
      {"Destroy the object", [](engine::Runtime& rt, engine::GameObject* box) { rt.Destroy(box); }},
      {"DestroyImmediate the object",
       [](engine::Runtime& rt, engine::GameObject* box) { rt.DestroyImmediate(box); }},
      {"Destroy the collider",
       [](engine::Runtime& rt, engine::GameObject* box) {
         rt.Destroy(box->GetComponent<engine::Collider2D>());
       }},
      {"Destroy the parent", [](engine::Runtime& rt, engine::GameObject* box) { rt.Destroy(box->parent()); }},
  };
  for (const Case& c : cases) {
    // Each case builds its own runtime and scene. These locals hide the fixture's members of the
    // same names, so no message carries over between cases.
    engine::Runtime rt;
    auto* zone = StaticBox(rt, "Zone", {0, 0}, {4, 2});
    zone->GetComponent<engine::Collider2D>()->SetIsTrigger(true);
    auto* zoneLog = zone->AddComponent<MessageLog>();
    auto* holder = rt.scene().CreateGameObject("Holder");
    auto* box = DynamicBox(rt, "Box", {0, 0}, {1, 1});
    // The extra parent exists for the last case, which destroys the holder and takes the box with
    // it.
    box->SetParent(holder);
    box->GetComponent<Rigidbody2D>()->SetGravityScale(0);
    const std::string boxId = std::to_string(box->GetComponent<engine::Collider2D>()->id());
    rt.RunFrame();
    ASSERT_EQ(zoneLog->Take(), Messages{"TriggerEnter:Box"}) << c.how;

    c.remove(rt, box);
    EXPECT_TRUE(zoneLog->messages.empty()) << c.how << ": nothing is delivered outside the step";
    rt.RunFrames(3);
    EXPECT_EQ(zoneLog->Take(), Messages{"TriggerExitDestroyed:" + boxId}) << c.how;
  }
}

TEST_F(PhysicsEventsTest, GetContactsListsTouchingColliders) {
  auto* floor = StaticBox(rt, "Floor", {0, 0}, {20, 1});
  MakeZone();
  // Moved up, the zone spans y 0 to 2. A box centred at y 1 then rests on the floor's top at 0.5
  // and overlaps the zone at the same time.
  zone->transform().SetPosition({0, 1, 0});
  auto* box = DynamicBox(rt, "Box", {0, 1.0f}, {1, 1});
  rt.RunFrames(10);
  engine::ColliderList contacts;
  auto* boxCollider = box->GetComponent<engine::Collider2D>();
  boxCollider->GetContacts(contacts);
  // Comparing whole lists also fixes the order: the floor before the zone.
  EXPECT_EQ(contacts, (engine::ColliderList{floor->GetComponent<engine::Collider2D>(),
                                            zone->GetComponent<engine::Collider2D>()}));
  // A default filter leaves triggers out. The same list is passed again, and the expected result
  // holds the floor alone, so the call must replace the old contents and not append to them.
  boxCollider->GetContacts(engine::ContactFilter2D{}, contacts);
  EXPECT_EQ(contacts, (engine::ColliderList{floor->GetComponent<engine::Collider2D>()})) << "no triggers";
  EXPECT_TRUE(boxCollider->IsTouching(*floor->GetComponent<engine::Collider2D>()));
}

}  // namespace
