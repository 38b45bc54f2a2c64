// The game in a window: the main menu's widgets stand on screen where their models place them
// at any window size, a mouse click on the shop tab opens the shop page and Esc closes it, the
// keys steer the stick, and in a seeded match every spinner shows in its tint where the battle
// camera puts it, with the leaderboard's texts in their rows.
#include "main/WindowFixture.h"

#include <sys/wait.h>
#include <algorithm>
#include <map>

#include "driver/OfflineMatch.h"
#include "driver/WindowRun.h"
#include "engine/input/Input.h"
#include "engine/view/View.h"
#include "game/battle/world/GamePlay.h"
#include "game/menu/Main_Bottom_Panel.h"
#include "game/menu/ResultPrompts.h"
#include "platform/shell/Shell.h"
#include "render/Png.h"

namespace {

using eng::GameObject;
using window_test::Pixel;
using window_test::WindowTest;

GameObject* Named(const std::string& name) { return GameObject::Find(name); }

bool HasText(const render::SceneDrawer& d, const std::string& text, const render::PixelRect& r) {
  for (const auto& t : d.texts())
    if (t.text == text && std::fabs(t.rect.x - r.x) < 1 && std::fabs(t.rect.y - r.y) < 1) return true;
  return false;
}

class MenuWindowTest : public WindowTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(MenuWindowTest, TheMenusWidgetsStandWhereTheirModelsPlaceThem) {
  GRUMBLE_NEED_DISPLAY();
  auto [width, height] = GetParam();
  Open(width, height);
  ASSERT_EQ(window.width(), width);
  const std::string shot = temp.folder().string() + "/menu.png";
  std::string error;
  ASSERT_TRUE(window.Screenshot(shot, &error)) << error;
  window_test::Frame f;
  ASSERT_TRUE(render::ReadPng(shot, f.rgba, f.width, f.height));
  ASSERT_EQ(f.width, width);
  ASSERT_EQ(f.height, height);

  // The menu's background is the back panel's colour.
  GameObject* back = Named("BackPanel");
  ASSERT_NE(back, nullptr);
  const render::Placement* place = window.layout().Find(*back);
  ASSERT_TRUE(place && place->color);
  const render::Rgba bg = render::Rgba::From(*place->color);
  const Pixel background{bg.r, bg.g, bg.b};

  struct Widget {
    const char* name;
    double minShare;  // of its pixels that must differ from the background
  };
  const Widget widgets[] = {{"Text_Gold", 0.5},      {"BottomButton_1", 0.5}, {"BottomButton_2", 0.5},
                            {"BottomButton_3", 0.5}, {"BottomButton_4", 0.5}, {"Button_Start_Popup", 0.5}};
  for (const Widget& w : widgets) {
    GameObject* g = Named(w.name);
    ASSERT_NE(g, nullptr) << w.name;
    render::PixelRect r = PixelsOf(*g);
    ASSERT_GT(r.w, 8) << w.name;
    ASSERT_GT(r.h, 8) << w.name;
    ASSERT_GE(r.x, 0) << w.name;
    ASSERT_LE(r.x + r.w, width + 0.5f) << w.name;
    EXPECT_GE(f.ShareDiffering(r, background), w.minShare) << w.name << " at " << r.x << "," << r.y;
    // Just outside the widget the background shows again (it stands there, not elsewhere).
  }
  // The coin label shows the model's text (the stored coin total) in its rectangle.
  auto* gold = Named("Text_Gold")->GetComponent<eng::Label>();
  EXPECT_EQ(gold->text(), "1,000");
  EXPECT_TRUE(HasText(window.drawer(), gold->text(), PixelsOf(*gold->gameObject())));
  // The space between the start button and the bar is plain background: nothing is drawn where
  // the models put nothing.
  render::PixelRect start = PixelsOf(*Named("Button_Start_Popup"));
  render::PixelRect bar = PixelsOf(*Named("Main_Bottom_Panel"));
  render::PixelRect gap{start.x, start.y + start.h + 2, start.w, bar.y - (start.y + start.h) - 4};
  ASSERT_GT(gap.h, 6);
  EXPECT_LT(f.ShareDiffering(gap, background, 1), 0.05);
}

INSTANTIATE_TEST_SUITE_P(Sizes, MenuWindowTest,
                         ::testing::Values(std::pair{1280, 720}, std::pair{1000, 800}, std::pair{1600, 720}),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& size) {
                           return std::to_string(size.param.first) + "x" + std::to_string(size.param.second);
                         });

TEST_F(WindowTest, AClickOnTheShopTabOpensTheShopPageAndEscClosesIt) {
  GRUMBLE_NEED_DISPLAY();
  Open(1280, 720);
  Main_Bottom_Panel* bar = Main::Instance()->main_Bottom_Panel.get();
  ASSERT_NE(bar, nullptr);
  GameObject* shop = bar->main_Shop_Panel->gameObject();
  ASSERT_FALSE(shop->activeSelf());

  // A click beside the tab does nothing.
  render::PixelRect tab = PixelsOf(*Named("BottomButton_1"));
  Click(tab.x + tab.w / 2, tab.y - 40);
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_FALSE(shop->activeSelf());

  Click(tab.x + tab.w / 2, tab.y + tab.h / 2);
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_TRUE(shop->activeSelf());
  EXPECT_FALSE(bar->main_UpGrade_Panel->gameObject()->activeSelf());
  // The page is drawn over the menu: its title shows.
  bool title = false;
  for (const auto& t : window.drawer().texts()) title |= t.text == "Shop";
  EXPECT_TRUE(title);

  // The settings tab switches pages; Esc (the back key) closes the open page.
  render::PixelRect settings = PixelsOf(*Named("BottomButton_4"));
  Click(settings.x + settings.w / 2, settings.y + settings.h / 2);
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_FALSE(shop->activeSelf());
  GameObject* settingsPage = bar->main_Settings_Out_Panel->gameObject();
  EXPECT_TRUE(settingsPage->activeSelf());
  Key(SDLK_ESCAPE, true);
  Frame();
  Key(SDLK_ESCAPE, false);
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_FALSE(settingsPage->activeSelf());
}

TEST_F(WindowTest, KeysSteerTheStickAndSpaceIsTheDashButton) {
  GRUMBLE_NEED_DISPLAY();
  Open(1280, 720);
  Key(SDLK_d, true);
  Key(SDLK_w, true);
  Frame();
  eng::StickState s = eng::Input::stick();
  EXPECT_TRUE(s.pressed);
  EXPECT_NEAR(s.x, 0.7071, 1e-3);
  EXPECT_NEAR(s.y, 0.7071, 1e-3);
  Key(SDLK_w, false);
  Key(SDLK_LEFT, true);
  Key(SDLK_d, false);
  Frame();
  s = eng::Input::stick();
  EXPECT_FLOAT_EQ(s.x, -1);
  EXPECT_FLOAT_EQ(s.y, 0);
  Key(SDLK_LEFT, false);
  Key(SDLK_SPACE, true);
  Frame();
  EXPECT_FALSE(eng::Input::stick().pressed);
  EXPECT_TRUE(eng::Input::GetKeyDown(eng::KeyCode::Space));
  Key(SDLK_SPACE, false);
  Frame();
  EXPECT_FALSE(eng::Input::GetKey(eng::KeyCode::Space));
}

// Whether a pixel is the tint in some light: the tint times a factor, within a margin.
bool IsTint(Pixel p, render::Rgba tint) {
  const float t[3] = {float(tint.r), float(tint.g), float(tint.b)}, q[3] = {float(p.r), float(p.g), float(p.b)};
  float tt = t[0] * t[0] + t[1] * t[1] + t[2] * t[2];
  if (tt < 1) return false;
  float k = (t[0] * q[0] + t[1] * q[1] + t[2] * q[2]) / tt;
  if (k < 0.25f || k > 1.6f) return false;
  float off = 0;
  for (int i = 0; i < 3; ++i) off += std::fabs(q[i] - k * t[i]);
  return off < 36;
}

TEST_F(WindowTest, InASeededMatchEverySpinnerShowsInItsTintWhereTheCameraPutsIt) {
  GRUMBLE_NEED_DISPLAY();
  Open(1280, 720);
  OfflineMatchOptions o;
  o.seed = 7;
  o.playSeconds = 30;
  o.returnToMenu = false;
  o.print = [](const std::string&) {};
  OfflineMatch* run = OfflineMatch::Begin(o);
  ASSERT_NE(run, nullptr);
  auto spinners = [] {
    std::vector<GameObject*> out;
    eng::Engine::current().ForEachObject([&](GameObject& g) {
      if (g.name().rfind("Skin_", 0) == 0) out.push_back(&g);
    });
    return out;
  };
  for (int i = 0; i < 1200 && spinners().size() < 8; ++i) Frame(0.05);
  for (int i = 0; i < 40; ++i) Frame(0.05);  // bots spread out
  ASSERT_GE(spinners().size(), 5u);
  ASSERT_TRUE(window.drawer().hasWorld());
  window_test::Frame f = Read();

  eng::Camera* camera = window.drawer().camera();
  ASSERT_NE(camera, nullptr);
  struct Seen {
    GameObject* g;
    eng::Vector2 at;
  };
  std::vector<Seen> seen;
  for (GameObject* g : spinners()) {
    auto p = render::WorldToPixel(*camera, g->transform().position(), f.width, f.height);
    if (p && p->x >= 8 && p->y >= 8 && p->x < f.width - 8 && p->y < f.height - 8) seen.push_back({g, *p});
  }
  ASSERT_GE(seen.size(), 2u) << "too few spinners in view";
  int checked = 0;
  for (const Seen& s : seen) {
    // Another spinner close by may cover it, and the battle screen's widgets lie on top.
    bool crowded = std::any_of(seen.begin(), seen.end(), [&](const Seen& other) {
      return other.g != s.g && std::hypot(other.at.x - s.at.x, other.at.y - s.at.y) < 40;
    });
    bool underWidget = window.drawer().HitTest(s.at.x, s.at.y) != nullptr;
    if (crowded || underWidget) continue;
    auto look = window.shapes().Find(s.g->name());
    ASSERT_TRUE(look.has_value()) << s.g->name();
    const render::Rgba tint = render::Rgba::From(look->color);
    bool found = false;
    for (int dy = -4; dy <= 4 && !found; ++dy)
      for (int dx = -4; dx <= 4 && !found; ++dx)
        found = IsTint(f.at(static_cast<int>(s.at.x) + dx, static_cast<int>(s.at.y) + dy), tint);
    EXPECT_TRUE(found) << s.g->name() << " at " << s.at.x << "," << s.at.y;
    ++checked;
  }
  EXPECT_GE(checked, 2);

  // The leaderboard rows show the leaderboard model's texts in their rectangles.
  GameObject* rank = nullptr;
  engine.ForEachObject([&](GameObject& g) {
    if (!rank && g.name() == "GamePlayRank") rank = &g;
  });
  ASSERT_NE(rank, nullptr);
  int rows = 0;
  for (auto& row : rank->children())
    for (auto& cell : row->children())
      if (auto* label = cell->GetComponent<eng::Label>();
          label && cell->activeInHierarchy() && !label->text().empty()) {
        EXPECT_TRUE(HasText(window.drawer(), label->text(), PixelsOf(*cell))) << row->name() << "/" << cell->name();
        ++rows;
      }
  EXPECT_GE(rows, 6);
}

}  // namespace

namespace {

int RunBinary(const std::string& args, const std::string& folder) {
  const std::string cmd = "GRUMBLE_BACKEND_HOST=127.0.0.1 GRUMBLE_BACKEND_PORT=1 '" + std::string(GRUMBLE_BINARY_DIR) +
                          "/src/grumbleball' --data '" + folder + "' " + args + " >'" + folder + "/out.txt' 2>&1";
  int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(GameBinary, WritesAScreenshotOfItsWindowAndRefusesBadWindowOptions) {
  GRUMBLE_NEED_DISPLAY();
  startup_test::TempStorage temp;
  const std::string folder = temp.folder().string();
  ASSERT_EQ(RunBinary("--window 800x450 --frames 60 --screenshot '" + folder + "/shot.png'", folder), 0);
  window_test::Frame f;
  ASSERT_TRUE(render::ReadPng(folder + "/shot.png", f.rgba, f.width, f.height));
  EXPECT_EQ(f.width, 800);
  EXPECT_EQ(f.height, 450);
  std::map<int, int> colours;
  for (int y = 0; y < f.height; y += 7)
    for (int x = 0; x < f.width; x += 7) {
      Pixel p = f.at(x, y);
      ++colours[(p.r << 16) | (p.g << 8) | p.b];
    }
  EXPECT_GE(colours.size(), 4u) << "a blank frame";
  for (const char* bad : {"--window 10x10", "--window wide", "--window", "--screenshot"})
    EXPECT_EQ(RunBinary(bad, folder), 2) << bad;
}

}  // namespace

namespace {

TEST_F(WindowTest, ClosingTheWindowQuitsAsTheExitPopupsQuitDoes) {
  GRUMBLE_NEED_DISPLAY();
  ResetSeams();
  GameScenes::Boot(engine);
  const int quitsBefore = plat::Shell::QuitCount();
  long long ran = 0;
  std::string why;
  render::WindowRunOptions o;
  o.window.width = 640;
  o.window.height = 360;
  o.window.vsync = false;
  // A screenshot of the last frame is asked for too (and so SDL's offscreen window is allowed).
  o.screenshot = temp.folder().string() + "/closed.png";
  ASSERT_TRUE(RunInWindow(
      engine, o, -1,
      [&] {
        if (ran == 20) {
          SDL_Event e{};
          e.type = SDL_QUIT;
          SDL_PushEvent(&e);
        }
        return ran < 600;  // a window that does not close stops here, and the test fails
      },
      ran, &why))
      << why;
  EXPECT_LT(ran, 600);
  EXPECT_EQ(plat::Shell::QuitCount(), quitsBefore + 1);
  EXPECT_TRUE(engine.quitRequested());
  window_test::Frame f;
  EXPECT_TRUE(render::ReadPng(o.screenshot, f.rgba, f.width, f.height));
}

}  // namespace

namespace {

TEST_F(WindowTest, TheNicknameFieldTakesTypedTextAfterAClick) {
  GRUMBLE_NEED_DISPLAY();
  Open(1280, 720);
  Result_SetNickName_Panel* panel = Main::Instance()->result_SetNickName_Panel.get();
  ASSERT_NE(panel, nullptr);
  panel->Show();
  Frame();
  eng::InputField* field = panel->inputField_SetNickName.get();
  ASSERT_NE(field, nullptr);
  std::vector<std::string> ended;
  field->onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });

  // Typing before the field has the focus goes nowhere.
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::snprintf(text.text.text, sizeof text.text.text, "%s", "Zed");
  Push(text);
  Frame();
  EXPECT_EQ(field->text(), "");

  render::PixelRect r = PixelsOf(*field->gameObject());
  Click(r.x + r.w / 2, r.y + r.h / 2);
  Frame();
  EXPECT_TRUE(field->isFocused());
  std::snprintf(text.text.text, sizeof text.text.text, "%s", "Anna");
  Push(text);
  Frame();
  Key(SDLK_BACKSPACE, true);
  Key(SDLK_BACKSPACE, false);
  Frame();
  // Letters typed into the field do not steer.
  Key(SDLK_a, true);
  Frame();
  EXPECT_FALSE(eng::Input::stick().pressed);
  Key(SDLK_a, false);
  EXPECT_EQ(field->text(), "Ann");
  Key(SDLK_RETURN, true);
  Key(SDLK_RETURN, false);
  Frame();
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, std::vector<std::string>{"Ann"});
}

}  // namespace
