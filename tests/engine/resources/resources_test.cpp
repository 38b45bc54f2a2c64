/*
 * Covers both kinds of resource lookup: builders registered under a path, which make a new object
 * per call, and text files read from a data folder. Registrations and the folder setting are
 * reached through static calls, so the tests undo what they set up.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"

using namespace eng;
namespace fs = std::filesystem;

TEST(Resources, TemplatesBuildFreshInstancesUnderTheirParent) {
  Engine e;
  int built = 0;
  Resources::Register("Spinner3D/Skin_80000", [&](GameObject* parent) {
    ++built;
    auto* g = GameObject::Create("Skin_80000", parent);
    GameObject::Create("Rock", g);
    return g;
  });
  Resources::Register("Spinner3D/Skin_80001", [](GameObject*) { return GameObject::Create("Loose"); });
  auto* dummy = GameObject::Create("CharacterDummy");
  GameObject* a = Resources::Instantiate("Spinner3D/Skin_80000", dummy);
  GameObject* b = Resources::Load("Spinner3D/Skin_80000").Instantiate(dummy);
  EXPECT_NE(a, b);
  // One build per Instantiate; Load on its own builds nothing.
  EXPECT_EQ(built, 2);
  EXPECT_EQ(a->parent(), dummy);
  EXPECT_NE(a->transform().Find("Rock"), nullptr);
  // A builder that ignores the parent still ends up under it.
  EXPECT_EQ(Resources::Instantiate("Spinner3D/Skin_80001", dummy)->parent(), dummy);

  EXPECT_EQ(Resources::List("Spinner3D/"), (std::vector<std::string>{"Spinner3D/Skin_80000", "Spinner3D/Skin_80001"}));
  EXPECT_EQ(Resources::Instantiate("Spinner3D/Skin_99999"), nullptr);
  EXPECT_FALSE(Resources::Load("Spinner3D/Skin_99999"));
  EXPECT_EQ(Resources::LoadSprite("ChestBox/Grade_Back_1").name, "ChestBox/Grade_Back_1");
  // The builder holds a reference to the local counter, so it must be unregistered before the test
  // returns.
  Resources::Unregister("Spinner3D/Skin_80000");
  Resources::Unregister("Spinner3D/Skin_80001");
  EXPECT_TRUE(Resources::List("Spinner3D/").empty());
}

TEST(Resources, TextResourcesComeFromTheDataFolderAndUnsafePathsAreRefused) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  fs::path dir = fs::temp_directory_path() / ("grumble_res_" + std::to_string(::getpid()));
  fs::create_directories(dir / "Maps");
  // The temporary stream closes at the end of the statement, so the text is written out before
  // LoadText reads it.
  std::ofstream(dir / "PData_Balance.json") << "{\"v\":1}";
  std::ofstream(dir / "Maps" / "Map_A.txt") << "map";
  std::ofstream(dir / "plain") << "exact";

  Resources::SetDataFolder(dir.string());
  EXPECT_EQ(Resources::DataFolder(), dir.string());
  // Names are given without an extension: this one finds the .json file, the next a .txt file, and
  // "plain" matches as it stands.
  EXPECT_EQ(Resources::LoadText("PData_Balance").value_or(""), "{\"v\":1}");
  EXPECT_EQ(Resources::LoadText("Maps/Map_A").value_or(""), "map");
  EXPECT_EQ(Resources::LoadText("plain").value_or(""), "exact");
  std::string err;
  EXPECT_FALSE(Resources::LoadText("Missing", &err));
  EXPECT_NE(err.find("Missing"), std::string::npos);

  for (const char* bad :
       {"", "../secret", "Maps/../../etc/passwd", "/etc/passwd", "Maps\\Map_A", "Maps//Map_A", "./plain", "Maps/"}) {
    SCOPED_TRACE(bad);
    // "./plain" and "Maps//Map_A" would lead to existing files, so the refusal must come from the
    // form of the path.
    EXPECT_FALSE(Resources::IsSafePath(bad));
    EXPECT_FALSE(Resources::LoadText(bad));
  }

  // Without an explicit folder the environment decides.
  Resources::SetDataFolder("");
  ::setenv("GRUMBLE_DATA_DIR", dir.string().c_str(), 1);
  EXPECT_EQ(Resources::DataFolder(), dir.string());
  ::unsetenv("GRUMBLE_DATA_DIR");
  // The variable is read at each call, so removing it changes the answer at once.
  EXPECT_NE(Resources::DataFolder(), dir.string());
  fs::remove_all(dir);
}
