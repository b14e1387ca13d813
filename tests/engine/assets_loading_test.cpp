/*
 * Checks how assets are found, loaded, shared and reported on, using JSON files written to a
 * temporary content folder. References by GUID, address or path are resolved through catalog.json,
 * and an asynchronous load finishes during a later Runtime frame, so the tests start a load, run a
 * frame and then look at the handle. The synchronous Load returns at once and puts its messages in
 * a vector. Other tests cover the catalogue itself, data assets with registered fields, and scenes
 * built from templates.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/asset_system.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/scene_templates.h"
#include "engine/assets/template.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::AssetHandle;
using engine::AssetRef;
using engine::Task;
using engine::Template;

// Catalogued in SetUp as levels/one.json. The digits are lower case on purpose of the format: the
// catalogue test below shows the upper-case spelling being refused.
constexpr const char* kGuid = "0123456789abcdef0123456789abcdef";

// A data asset with both kinds of link: levels holds references that name assets, while anchor
// holds the template itself, loaded together with the list.
struct LevelList {
  std::vector<AssetRef> levels;
  std::shared_ptr<Template> anchor;
  int start = 0;
};

// Replaces a file that already exists, which the tests use to repair or break an asset between
// loads. The stream closes before the function returns, so a load started afterwards sees the full
// text.
void WriteFile(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// Awaits a template load and reports the loaded root's name.
Task<std::string> AwaitName(AssetHandle<Template> handle) {
  // The handle is taken by value so that the coroutine keeps its own copy while suspended. If the
  // load fails, the await throws and the task ends faulted, which the failure test relies on.
  std::shared_ptr<Template> t = co_await handle;
  co_return t->name();
}

class AssetLoadingTest : public testing::Test {
 protected:
  // Runs before each test, so LevelList is registered repeatedly in one process. The files are
  // written after the assets member was constructed, so the catalogue can't have been read by its
  // constructor.
  void SetUp() override {
    engine::ComponentRegistry::RegisterData<LevelList>("LevelList")
        .Field("levels", &LevelList::levels)
        .Field("anchor", &LevelList::anchor)
        .Field("start", &LevelList::start);
    WriteFile(dir / "catalog.json", std::string(R"({
      "guids": { ")") + kGuid + R"(": "levels/one.json" },
      "addresses": { "Anchor": "levels/anchor.json" }
    })");
    WriteFile(dir / "levels/one.json", R"({"name": "One"})");
    WriteFile(dir / "levels/anchor.json", R"({"name": "Anchor"})");
  }

  // The order of these members matters: the folder exists before the asset system is given its
  // path, and destruction runs in reverse, so the runtime goes before the assets and the assets
  // before the folder.
  rubout_test::TempDir dir{"assets"};
  engine::AssetSystem assets{{dir.path()}};
  engine::Runtime rt;
};

TEST_F(AssetLoadingTest, LoadCompletesAtTheNextFramesContinuationPoint) {
  // This is frame 0, so the load started after it completes in frame 1, the number the callback
  // records.
  rt.RunFrame();
  auto handle = assets.LoadAsync<Template>(AssetRef::FromGuid(kGuid));
  std::vector<std::int64_t> completedIn;
  handle.OnCompleted([&](const AssetHandle<Template>& h) {
    EXPECT_TRUE(h.Succeeded());
    completedIn.push_back(rt.frameCount());
  });
  Task<std::string> name = AwaitName(handle);
  EXPECT_FALSE(handle.IsDone());
  EXPECT_FALSE(name.IsDone());

  rt.RunFrame();
  // A single entry also proves that the callback ran just once.
  EXPECT_EQ(completedIn, (std::vector<std::int64_t>{1}));
  ASSERT_TRUE(name.IsDone());
  EXPECT_EQ(name.Result(), "One");
  EXPECT_EQ(handle.Result()->name(), "One");
  EXPECT_EQ(handle.path(), "levels/one.json");

  // A callback attached after completion runs at once.
  int late = 0;
  handle.OnCompleted([&](const AssetHandle<Template>&) { ++late; });
  EXPECT_EQ(late, 1);
}

TEST_F(AssetLoadingTest, ByAddressAndByPathReachTheSameCachedAsset) {
  auto byAddress = assets.LoadByAddressAsync<Template>("Anchor");
  auto byPath = assets.LoadAsync<Template>(AssetRef::FromPath("levels/anchor.json"));
  // An unknown address still yields a handle; the failure shows up in it after the frame.
  auto unknown = assets.LoadByAddressAsync<Template>("Nowhere");
  rt.RunFrame();
  ASSERT_TRUE(byAddress.Succeeded());
  EXPECT_EQ(byAddress.Result(), byPath.Result());
  // The anchor has no GUID, so its path is the key it is counted under, and the two handles share
  // one entry. Assets with a GUID are counted under that GUID, as in the next test.
  EXPECT_EQ(assets.HandleCount("levels/anchor.json"), 2);
  ASSERT_TRUE(unknown.Failed());
  EXPECT_NE(unknown.Error().find("unknown address 'Nowhere'"), std::string::npos);
}

TEST_F(AssetLoadingTest, AHeldAssetIsSharedAndDroppedWhenTheLastHandleIsReleased) {
  auto first = assets.LoadAsync<Template>(AssetRef::FromGuid(kGuid));
  rt.RunFrame();
  std::filesystem::remove(dir / "levels/one.json");

  // Still held: the second load is served from memory although the file is gone.
  auto second = assets.LoadAsync<Template>(AssetRef::FromGuid(kGuid));
  rt.RunFrame();
  ASSERT_TRUE(second.Succeeded()) << second.Error();
  EXPECT_EQ(first.Result().get(), second.Result().get());
  EXPECT_EQ(assets.HandleCount(kGuid), 2);

  {
    engine::LogCapture log;
    first.Release();
    first.Release();  // once per handle, whatever the caller does
    EXPECT_TRUE(log.Contains("released twice", engine::LogLevel::Warning));
  }
  // Still 1 because the repeated release of the first handle was ignored. Had it counted, the
  // asset would have been dropped while the second handle was using it.
  EXPECT_EQ(assets.HandleCount(kGuid), 1);
  EXPECT_EQ(assets.LoadedCount(), 1);
  second.Release();
  EXPECT_EQ(assets.HandleCount(kGuid), 0);

  // The handles still answer with what they loaded, but the system no longer keeps it.
  std::weak_ptr<Template> gone = second.Result();
  // Each handle owns a share of its result even after Release, so both must be cleared before the
  // weak pointer can expire. It would stay alive if the system kept a share of its own.
  first = {};
  second = {};
  EXPECT_TRUE(gone.expired());
  EXPECT_EQ(assets.LoadedCount(), 0);

  // Nothing is cached any more, so this load has to read the file, which was removed above, and
  // fails.
  auto third = assets.LoadAsync<Template>(AssetRef::FromGuid(kGuid));
  rt.RunFrame();
  EXPECT_TRUE(third.Failed());
}

TEST_F(AssetLoadingTest, FailuresReachTheAwaitingCallerAndAreNotCached) {
  engine::LogCapture log;
  auto missing = assets.LoadAsync<Template>(AssetRef::FromPath("levels/late.json"));
  Task<std::string> name = AwaitName(missing);
  rt.RunFrame();
  ASSERT_TRUE(name.IsFaulted());
  try {
    // Result() throws the load's error again, so the message reaches whoever awaited the handle.
    name.Result();
    FAIL() << "the task should have failed";
  } catch (const engine::TaskError& e) {
    EXPECT_NE(std::string(e.what()).find("levels/late.json: file not found"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(log.Contains("levels/late.json", engine::LogLevel::Error));

  // The same path is loaded three times: missing, then with an unknown component, then correct.
  // Each attempt must look at the disk again, or the first failure would hide the repaired file.
  WriteFile(dir / "levels/late.json", R"({"name": "Late", "components": [{"type": "Nope"}]})");
  auto broken = assets.LoadAsync<Template>(AssetRef::FromPath("levels/late.json"));
  rt.RunFrame();
  ASSERT_TRUE(broken.Failed());
  EXPECT_NE(broken.Error().find("levels/late.json: object 'Late', component 'Nope'"), std::string::npos)
      << broken.Error();

  WriteFile(dir / "levels/late.json", R"({"name": "Late"})");
  auto fixed = assets.LoadAsync<Template>(AssetRef::FromPath("levels/late.json"));
  rt.RunFrame();
  EXPECT_TRUE(fixed.Succeeded()) << fixed.Error();
  EXPECT_EQ(assets.HandleCount("levels/late.json"), 1);  // failed loads hold nothing
}

TEST_F(AssetLoadingTest, ReferencesOutsideTheContentFolderAreRefused) {
  // The file really exists beside the content folder, so the refusal can't be put down to a
  // missing file. Being outside the folder, it is removed by hand at the end.
  WriteFile(dir.path().parent_path() / (dir.path().filename().string() + "-outside.json"),
            R"({"name": "X"})");
  const std::string outside = "../" + dir.path().filename().string() + "-outside.json";
  // One path climbs out, one is absolute, and the last reaches an existing file inside the folder
  // but by an unnormalised spelling. Resolving and loading must both refuse them.
  for (const std::string& text : {outside, std::string("/etc/hostname"), std::string("levels/./one.json")}) {
    SCOPED_TRACE(text);
    AssetRef ref;
    std::string error;
    EXPECT_FALSE(assets.ResolveRef(text, ref, error));
    auto handle = assets.LoadAsync<Template>(AssetRef::FromPath(text));
    rt.RunFrame();
    EXPECT_TRUE(handle.Failed());
  }
  std::filesystem::remove(dir.path().parent_path() / (dir.path().filename().string() + "-outside.json"));
}

TEST_F(AssetLoadingTest, InitializationReadsTheCatalogueNextFrame) {
  auto init = assets.InitializeAsync();
  EXPECT_FALSE(init.IsDone());
  rt.RunFrame();
  ASSERT_TRUE(init.Succeeded()) << init.Error();
  // The result of initialization is the parsed catalogue itself.
  EXPECT_EQ(*init.Result()->PathOfGuid(kGuid), "levels/one.json");
}

TEST(AssetCatalogue, BadEntriesAreReportedAndLeftOut) {
  std::vector<std::string> errors;
  // Holds one of each mistake: a repeated GUID, one in upper case, one too short, a path leading
  // out of the folder, one path under two GUIDs, and a misspelt top-level key. Parsing goes on
  // past each of them, so all are reported in one pass.
  engine::Catalog c = engine::Catalog::Parse(R"({
    "guids": {
      "0123456789abcdef0123456789abcdef": "a.json",
      "0123456789ABCDEF0123456789ABCDEF": "b.json",
      "1111": "c.json",
      "22222222222222222222222222222222": "../d.json",
      "33333333333333333333333333333333": "f.json",
      "44444444444444444444444444444444": "f.json",
      "0123456789abcdef0123456789abcdef": "e.json"
    },
    "adresses": {}
  })",
                                             "catalog.json", errors);
  // Searches all messages, so the test doesn't depend on the order in which they are reported.
  auto has = [&](const std::string& fragment) {
    for (const auto& e : errors)
      if (e.find(fragment) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has("catalog.json: GUID '0123456789abcdef0123456789abcdef' is listed twice"));
  EXPECT_TRUE(has("'0123456789ABCDEF0123456789ABCDEF' is not a GUID"));
  EXPECT_TRUE(has("'1111' is not a GUID"));
  EXPECT_TRUE(has("22222222222222222222222222222222': expected a content path"));
  EXPECT_TRUE(has("'f.json' has two GUIDs"));
  EXPECT_TRUE(has("unknown key 'adresses'"));
  EXPECT_EQ(c.guids().size(), 1u);
}

// Parse drops bad entries and returns the rest, but initialization is stricter: a single bad entry
// makes the whole handle fail.
TEST_F(AssetLoadingTest, ABrokenCatalogueFailsInitialization) {
  WriteFile(dir / "catalog.json", R"({"guids": {"nope": "levels/one.json"}})");
  engine::AssetSystem fresh({dir.path()});
  engine::LogCapture log;
  auto init = fresh.InitializeAsync();
  rt.RunFrame();
  ASSERT_TRUE(init.Failed());
  EXPECT_NE(init.Error().find("catalog.json: 'nope' is not a GUID"), std::string::npos) << init.Error();
}

TEST_F(AssetLoadingTest, DataAssetsLoadTheirFieldsAndTheirAssets) {
  WriteFile(dir / "lists/main.json", std::string(R"({"type": "LevelList", "start": 3,
      "levels": [")") + kGuid + R"(", "levels/anchor.json"], "anchor": "levels/anchor.json"})");
  WriteFile(dir / "lists/wrong.json", R"({"type": "Holder", "start": 3})");
  WriteFile(dir / "lists/typo.json", R"({"type": "LevelList", "levls": []})");

  std::vector<std::string> errors;
  auto list = assets.Load<LevelList>(AssetRef::FromPath("lists/main.json"), errors);
  ASSERT_NE(list, nullptr) << (errors.empty() ? "" : errors.front());
  EXPECT_EQ(list->start, 3);
  ASSERT_EQ(list->levels.size(), 2u);
  // A GUID reference keeps the GUID as its key and gets its path from the catalogue. The second
  // entry has no GUID, so its key is its path.
  EXPECT_EQ(list->levels[0].key(), kGuid);
  EXPECT_EQ(list->levels[0].path, "levels/one.json");
  EXPECT_EQ(list->levels[1].key(), "levels/anchor.json");
  ASSERT_NE(list->anchor, nullptr);
  EXPECT_EQ(list->anchor->name(), "Anchor");

  // Cleared because the checks below read the first message, which must come from the load that
  // follows.
  errors.clear();
  EXPECT_EQ(assets.Load<LevelList>(AssetRef::FromPath("lists/wrong.json"), errors), nullptr);
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.front().find("lists/wrong.json: holds a Holder where a LevelList is expected"),
            std::string::npos)
      << errors.front();

  errors.clear();
  EXPECT_EQ(assets.Load<LevelList>(AssetRef::FromPath("lists/typo.json"), errors), nullptr);
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.front().find("lists/typo.json: field 'levls': unknown field"), std::string::npos)
      << errors.front();
}

TEST_F(AssetLoadingTest, TemplatesReferringToThemselvesAreLoadErrors) {
  // Its field holds a loaded template, so reading a component of this type loads the file it
  // names. With a.json and b.json naming each other, that would never end unless the cycle is
  // detected.
  struct Nest : engine::Component {
    std::shared_ptr<Template> next;
  };
  engine::ComponentRegistry::Register<Nest>("Nest").Field("next", &Nest::next);
  WriteFile(dir / "a.json", R"({"components": [{"type": "Nest", "next": "b.json"}]})");
  WriteFile(dir / "b.json", R"({"components": [{"type": "Nest", "next": "a.json"}]})");
  std::vector<std::string> errors;
  EXPECT_EQ(assets.Load<Template>(AssetRef::FromPath("a.json"), errors), nullptr);
  bool found = false;
  for (const auto& e : errors) found = found || e.find("a.json: refers back to itself") != std::string::npos;
  EXPECT_TRUE(found);
}

TEST_F(AssetLoadingTest, ScenesAreBuiltFromTheirTemplatesAtTheNextContinuationPoint) {
  WriteFile(dir / "scenes/Test.json", R"({"name": "TestScene", "children": [{"name": "Camera"}]})");
  std::vector<std::string> prepared;
  // Must come before LoadSceneAsync: it makes the runtime build scenes from the asset system's
  // templates. The callback receives the root of the built scene.
  engine::UseSceneTemplates(rt, assets, [&](engine::GameObject* root) { prepared.push_back(root->name()); });

  // The name "Test" stands for scenes/Test.json, while the root object takes its name, TestScene,
  // from inside the file.
  auto load = rt.LoadSceneAsync("Test");
  EXPECT_FALSE(load.IsDone());
  rt.RunFrame();
  ASSERT_TRUE(load.IsDone());
  EXPECT_FALSE(load.IsFaulted());
  EXPECT_NE(rt.scene().Find("TestScene/Camera"), nullptr);
  EXPECT_EQ(prepared, (std::vector<std::string>{"TestScene"}));

  engine::LogCapture log;
  // The second name would lead back to the existing scenes/Test.json if it were simply joined to
  // the folder, so its failure shows that such names are refused.
  for (const char* name : {"Missing", "../scenes/Test"}) {
    auto bad = rt.LoadSceneAsync(name);
    rt.RunFrame();
    EXPECT_TRUE(bad.IsFaulted()) << name;
    bad.OnCompleted([] {});
  }
  EXPECT_TRUE(log.Contains("scenes/Missing.json: file not found", engine::LogLevel::Error));
}

}  // namespace
