/*
 * Checks the engine's argument list by itself, then the whole setup step against fakes and a
 * temporary folder. The fake application keeps blocking jobs in a list instead of running them. A
 * test can therefore look at the state setup leaves behind, and then call the first job itself to
 * see what the supervisor spawns.
 */
#include "app/setup.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/overlay_flag.h"
#include "app/test_fakes.h"
#include "log/log.h"

namespace orvia {
namespace {

TEST(EngineCommandLine, FixedPartThenSidecarThenOllama) {
  const std::vector<std::string> fixed = {"serve",          "--embed",     "--addr",
                                          "127.0.0.1:7878", "--workspace", "/data/dev.orvia"};
  EXPECT_EQ(engine_command_line("/data/dev.orvia", std::nullopt, std::nullopt), fixed);
  auto with_ollama = fixed;
  with_ollama.insert(with_ollama.end(), {"--ollama", "/b/ollama"});
  EXPECT_EQ(
      engine_command_line("/data/dev.orvia", std::nullopt, std::filesystem::path("/b/ollama")),
      with_ollama);
  auto both = fixed;
  both.insert(both.end(), {"--sidecar", "/b/tov", "--ollama", "/b/ollama"});
  EXPECT_EQ(engine_command_line("/data/dev.orvia", std::filesystem::path("/b/tov"),
                                std::filesystem::path("/b/ollama")),
            both);
  // Paths that are not UTF-8 are passed on lossily.
  EXPECT_EQ(engine_command_line("/d\xFF", std::nullopt, std::nullopt)[5], "/d\xEF\xBF\xBD");
}

// The process id in the folder name keeps test processes running side by side apart. SetUp clears
// leftovers but does not create the root, so a folder found there later was made by the test or
// the code under test.
class SetupApp : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() / ("orvia-setup-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root_);
    fake.paths.app_data_dir = root_ / "data" / "dev.orvia";
    fake.paths.executable_dir = root_ / "bin";
  }
  void TearDown() override { std::filesystem::remove_all(root_); }
  std::filesystem::path root_;
  testing::FakeApp fake;
};

TEST_F(SetupApp, StartsTheSupervisorPlacesTheRecordsAndBuildsTheTray) {
  // Set to true so that it differs from the record setup places: had the later manage call
  // replaced that one, the last overlay check would read true.
  auto overlay_on = std::make_shared<OverlayFlag>();
  overlay_on->enabled = true;
  ASSERT_TRUE(setup_app(fake.app()).ok());

  EXPECT_TRUE(std::filesystem::is_directory(root_ / "data" / "dev.orvia" / "logs"));
  EXPECT_EQ(log::file_path(), root_ / "data" / "dev.orvia" / "logs" / "orvia.log");
  ASSERT_EQ(fake.blocking_jobs.size(), 1u);  // the supervisor, not yet run
  EXPECT_TRUE(fake.runner.spawns.empty());

  auto overlay = fake.app().state.get<OverlayFlag>();
  ASSERT_TRUE(overlay);
  EXPECT_FALSE(overlay->enabled.load());
  EXPECT_FALSE(fake.app().state.manage(overlay_on));  // a second record of a kind is dropped
  EXPECT_FALSE(fake.app().state.get<OverlayFlag>()->enabled.load());

  ASSERT_EQ(fake.tray.definitions.size(), 1u);
  const TrayDefinition& tray = fake.tray.definitions[0];
  EXPECT_EQ(tray.id, "orvia-tray");
  EXPECT_EQ(tray.tooltip, "orvia");
  EXPECT_EQ(tray.icon, fake.context.default_window_icon);
  ASSERT_EQ(tray.menu.size(), 3u);
  EXPECT_EQ(tray.menu[0].id, "show");
  EXPECT_EQ(tray.menu[0].text, "Show orvia");
  EXPECT_TRUE(tray.menu[1].id.empty());
  EXPECT_EQ(tray.menu[2].id, "quit");
  EXPECT_EQ(tray.menu[2].text, "Quit orvia");

  // The workspace is the last argument only because neither executable was found; otherwise a
  // sidecar path would follow it.
  fake.blocking_jobs[0]();
  ASSERT_EQ(fake.runner.spawns.size(), 1u);
  EXPECT_EQ(fake.runner.spawns[0].second.back(), (root_ / "data" / "dev.orvia").string());
}

// The fake tray's text must come back unchanged, as an error and not as a fatal end.
TEST_F(SetupApp, ATrayFailureIsReturned) {
  fake.tray.failure = "no tray";
  const auto done = setup_app(fake.app());
  ASSERT_FALSE(done.ok());
  EXPECT_EQ(done.error(), "no tray");
}

TEST_F(SetupApp, AnUncreatableDataFolderLeavesTheProgramRunning) {
  std::filesystem::create_directories(root_);
  // A plain file named "data" makes it impossible to create "data/dev.orvia" or its logs folder,
  // whatever rights the test runs with.
  std::ofstream(root_ / "data") << "a file where the folder should be";
  ASSERT_TRUE(setup_app(fake.app()).ok());
  // Logging without a usable file must neither crash nor create the folder.
  log::info("goes nowhere");
  EXPECT_FALSE(std::filesystem::exists(root_ / "data" / "dev.orvia"));
  fake.blocking_jobs[0]();
  // Index 5 is the value after "--workspace": the path is passed on even though the folder could
  // not be made.
  EXPECT_EQ(fake.runner.spawns[0].second[5], (root_ / "data" / "dev.orvia").string());
}

}  // namespace
}  // namespace orvia
