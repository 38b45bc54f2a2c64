/*
 * Builds the menu's reward screens in code and ties them to the rest of the game. Popups go into
 * the resource pool as templates that create their object tree on demand, while buttons, managers
 * and the two gold panels are created at once under the scene's objects. BuildMenuRewards stores
 * what it makes in Main first and only then binds the links, because their closures take
 * references to those managers and panels. The closures hold an eng::Ref and test it before use,
 * so a click or link call that finds its target gone does nothing. A separate installer handles
 * replies to claims sent in an earlier run, which may arrive before a menu exists.
 */
#include "game/menu/rewards/MenuRewards.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/json/Record.h"
#include "engine/resources/Resources.h"
#include "engine/text/Number.h"
#include "engine/timing/Clock.h"
#include "engine/ui/Widgets.h"
#include "game/app/LocalDataManager.h"
#include "game/backend/AccountLinks.h"
#include "game/backend/ProtocolRequests.h"
#include "game/match/MatchLinks.h"
#include "game/menu/Main.h"
#include "game/menu/MenuLinks.h"
#include "game/menu/rewards/DailyReward.h"
#include "game/menu/rewards/FreeBox.h"
#include "game/menu/rewards/GameOutManager.h"
#include "game/menu/rewards/GiftMail.h"
#include "game/menu/rewards/IdleGold.h"
#include "game/menu/rewards/LoginReward.h"
#include "game/menu/rewards/RewardCommon.h"
#include "game/menu/rewards/RewardPopups.h"

namespace {

using eng::GameObject;

// With `active` false the object is switched off before the caller adds further components or
// children to it.
GameObject* widget(const std::string& name, GameObject* parent, bool active = true) {
  GameObject* g = GameObject::Create(name, parent);
  g->AddComponent<eng::RectTransform>();
  if (!active) g->SetActive(false);
  return g;
}

eng::Label* label(const std::string& name, GameObject* parent, const std::string& text = {}) {
  auto* l = widget(name, parent)->AddComponent<eng::Label>();
  l->setText(text);
  return l;
}

// An empty `text` adds no label child, which the waiting button uses to put its own Text_Timer
// there instead.
template <class F>
GameObject* button(const std::string& name, GameObject* parent, const std::string& text, F fn) {
  GameObject* g = widget(name, parent);
  g->AddComponent<eng::Button>()->onClick.AddListener(fn);
  if (!text.empty()) label("Text", g, text);
  return g;
}

// A popup template of the pool: `build` fills the popup's object after its component is on.
template <class T, class Build>
void registerPopUp(const char* name, Build build) {
  // The check makes a repeated registration harmless: BuildMenuRewards runs the registration for
  // each menu it builds, and the first template stays. The creator captures `name` as a bare
  // pointer, so callers must pass a string that outlives the pool, such as a literal.
  if (eng::Resources::Exists(name)) return;
  eng::Resources::Register(name, [name, build](GameObject* parent) {
    // The object is inactive before T is added and `build` fills it, so a half-built popup is
    // never shown and whoever opens it must switch it on.
    GameObject* g = widget(name, parent, false);
    T* popup = g->AddComponent<T>();
    build(*popup, g);
    return g;
  });
}

// The click handler keeps a reference instead of the raw pointer, since the handler may be called
// when the popup no longer exists.
template <class T>
auto hideButton(T* popup) {
  eng::Ref<T> ref(popup);
  return [ref] {
    if (ref) ref->Hide();
  };
}

// The title is looked up once, when the instance is built. Main_Mail_RewardGold::Hide looks up the
// same key again for the jewel instance, so a change of key has to be made in both places.
void buildMail(Main_Mail_RewardGold& p, GameObject* g, const char* title) {
  p.Text_Title = label("Text_Title", g, rewards::LocalText(title));
  p.Text_Normal = label("Text_Normal", g);
  p.Text_RewardGold = label("Text_RewardGold", g);
  button("Button_OK", g, "OK", hideButton(&p));
}

// The panel starts hidden with the gold icon on and the jewel icon off. Main_RewardGold::Icons
// flips the two together, so they must start as opposites.
Main_RewardGold* rewardGold(const char* name, GameObject* canvas) {
  GameObject* g = widget(name, canvas, false);
  auto* p = g->AddComponent<Main_RewardGold>();
  p->Icon_FreeGold = widget("Icon_FreeGold", g);
  p->Icon_FreeCash = widget("Icon_FreeCash", g, false);
  p->Text_RewardGold = label("Text_RewardGold", g);
  button("Button_OK", g, "OK", hideButton(p));
  return p;
}

}  // namespace

void RegisterRewardPopupTemplates() {
  registerPopUp<Main_Mail_RewardGold>("Main_Mail_RewardGold", [](Main_Mail_RewardGold& p, GameObject* g) {
    buildMail(p, g, "Mail_RewardGold_Text_Title");
  });
  registerPopUp<Main_Mail_RewardGold>("Main_Mail_RewardJewel", [](Main_Mail_RewardGold& p, GameObject* g) {
    buildMail(p, g, "Mail_RewardGold_Text_Title");
    widget("Icon_Jewel", g);
  });
  registerPopUp<Main_RewardBox>("Main_RewardBox", [](Main_RewardBox& p, GameObject* g) {
    label("Text", g, "A chest went into a slot!");
    // The names are matched, not just shown: Main_RewardBox::SetItem compares each icon's name
    // with "Chest_100" plus a digit. A renamed widget would never light up.
    for (const char* id : {"Chest_1004", "Chest_1005", "Chest_1006", "Chest_1007", "Chest_1008"})
      p.IconChests.emplace_back(widget(id, g, false));
    button("Button_OK", g, "OK", hideButton(&p));
  });
  registerPopUp<Main_LoginReward>("Main_LoginReward", [](Main_LoginReward& p, GameObject* g) {
    label("Text_Title", g, "Login reward");
    const char* names[] = {"A", "B", "C"};
    // Slot i belongs to window i of Data_TimeLoginRewardTime, so 0 is A, 1 is B and 2 is C. Each
    // slot starts as not acquired.
    for (int i = 0; i < 3; ++i) {
      GameObject* slot = widget(std::string("Window_") + names[i], g);
      p.NotAcquired[i] = widget("NotAcquired", slot);
      p.Acquired[i] = widget("Acquired", slot, false);
      label("Text", p.Acquired[i].get(), "Claimed");
    }
    p.Text_Gold = label("Text_Gold", g);
    eng::Ref<Main_LoginReward> ref(&p);
    p.Button_Get = button("Button_Get", g, "Get", [ref] {
      if (ref) ref->Click_ButtonGet();
    });
    p.Button_Waiting = button("Button_Waiting", g, "", [ref] {
      if (ref) ref->Click_ButtonWaiting();
    });
    // The countdown is a child of the waiting button and so disappears with it. The popup starts
    // with Get on and waiting off.
    p.Text_Timer = label("Text_Timer", p.Button_Waiting.get());
    p.Button_Waiting->SetActive(false);
    button("Button_Close", g, "Close", hideButton(&p));
  });
  registerPopUp<Main_AttendanceCheck>("Main_AttendanceCheck", [](Main_AttendanceCheck& p, GameObject* g) {
    label("Text_Title", g, "Attendance");
    // The three lists grow together, so index k in each of them is day k + 1: "Day_1" sits at
    // index 0.
    for (int k = 0; k < DailyRewardManager::kMaxDays; ++k) {
      GameObject* day = widget("Day_" + std::to_string(k + 1), g);
      p.DayText.emplace_back(label("DayText", day));
      p.DayCount.emplace_back(label("DayCount", day));
      p.DayClear.emplace_back(widget("DayClear", day, false));
    }
    button("Button_OK", g, "OK", hideButton(&p));
  });
}

// Each handler takes the reply's code and text and pays without the popup that sent the claim. A
// code other than Success leaves the store untouched.
void InstallRewardRestoredReplies() {
  using RC = DefineType::ResponseCode;
  Protocol_TimeLoginReward::RestoredResponse = [](RC code, const std::string& text) {
    if (code != RC::Success) return;
    try {
      // A reply that says no reward, or one that cannot be parsed, ends here without paying.
      if (!eng::json::read<RES_TimeLoginReward>(text).IsReward) return;
    } catch (const std::exception&) {
      return;
    }
    // The window is chosen as the reply arrives, not remembered from the claim. A claim sent in
    // window A and answered in window B is therefore booked on B.
    Main_LoginReward::ApplyClaim(login_reward::OfferedWindow());
  };
  Protocol_GetOutGameReward::RestoredResponse = [](RC code, const std::string& text) {
    if (code != RC::Success) return;
    if (LocalDataManager* store = rewards::Store()) store->ResetLogOutGameTime();
    GameOutManager::PayReply(text);
  };
  Protocol_FreeBox::RestoredResponse = [](RC code, const std::string& text) {
    if (code != RC::Success) return;
    int count = 0;
    try {
      // The count is read before anything is stored, so an unreadable reply neither restarts the
      // chest's waiting time nor opens a chest.
      count = eng::json::read<RES_FreeBox>(text).RewardCount;
    } catch (const std::exception&) {
      return;
    }
    if (LocalDataManager* store = rewards::Store())
      store->SetData(FreeBoxManager::kKey, std::to_string(eng::DateTime::UtcNow()));
    FreeBoxManager::OpenChests(count);
  };
  Protocol_DailyReward::RestoredResponse = [](RC code, const std::string& text) {
    if (code != RC::Success) return;
    Main* main = Main::Instance();
    // With a menu present its manager handles the whole reply. The return keeps the code below
    // from paying the same day a second time.
    if (main && main->dailyRewardManager) {
      main->dailyRewardManager->Protocol_DailyReward_Complete(code, text);
      return;
    }
    // Before the menu: the jewels of the last collected day, and the day stored.
    try {
      auto res = eng::json::read<RES_DailyReward>(text);
      if (res.rewardType != RES_DailyReward_Type::Get) return;
      const int n = DailyRewardManager::CollectedDays(res.rewardListDataJSON);
      // A missing "Attendance" value is read as an empty list, which the size check below turns
      // into no payment.
      auto table = eng::json::read<std::vector<std::string>>(rewards::BalanceText("Attendance").value_or("[]"));
      LocalDataManager* store = rewards::Store();
      // Day n is counted from 1 and the table from 0, so n = 3 pays table[2]. A day below 1, above
      // kMaxDays or past the table's end pays nothing and stores no day.
      if (!store || n < 1 || n > DailyRewardManager::kMaxDays || static_cast<size_t>(n) > table.size()) return;
      // An entry that is not a whole number adds 0 jewels, and the day is still marked as
      // collected.
      store->SetJewel(store->GetJewel() + eng::text::ParseInt32(table[n - 1]).value_or(0));
      store->storage().prefs().setInt(DailyRewardManager::kPrefKey,
                                      eng::DateTime::DayOfMonth(eng::DateTime::LocalNow()));
    } catch (const std::exception&) {
    }
  };
}

// `main` receives references to what is built here, and `canvas` becomes the parent of the visible
// parts. The managers hang under Main's own object instead, so switching the canvas off does not
// switch them off.
void BuildMenuRewards(Main& main, GameObject* canvas) {
  RegisterRewardPopupTemplates();
  GoldUp::RegisterTemplate();
  GameObject* mainObj = main.gameObject();
  // Without a "Main_Panel" child the buttons are placed directly on the canvas.
  eng::Transform* panelT = canvas->transform().Find("Main_Panel");
  GameObject* mainPanel = panelT ? panelT->gameObject() : canvas;

  main.main_RewardGold = rewardGold("Main_RewardGold", canvas);
  main.main_RewardGold_OffLine = rewardGold("Main_RewardGold_OffLine", canvas);

  // The login reward button and its badge.
  auto* login = GameObject::Create("LoginRewardManager", mainObj)->AddComponent<LoginRewardManager>();
  eng::Ref<LoginRewardManager> loginRef(login);
  login->Button_LoginReward = button("Button_LoginReward", mainPanel, "Login reward", [loginRef] {
    if (loginRef) loginRef->Click_Button_LoginReward();
  });
  // The badge starts off and stays so until CheckLoginReward finds a window open and unclaimed.
  login->Button_LoginReward_Accent = widget("Button_LoginReward_Accent", login->Button_LoginReward.get(), false);
  main.loginRewardManager = login;

  // The free chest: the enabled button with its two pictures, the disabled one with the countdown.
  auto* box = GameObject::Create("FreeBoxManager", mainObj)->AddComponent<FreeBoxManager>();
  eng::Ref<FreeBoxManager> boxRef(box);
  GameObject* freeBox = widget("FreeBox", mainPanel);
  box->Button_FreeBox_On = button("Button_FreeBox_On", freeBox, "Free chest", [boxRef] {
    if (boxRef) boxRef->Click_Box();
  });
  box->Box_1 = widget("Box_1", box->Button_FreeBox_On.get(), false);
  box->Box_2 = widget("Box_2", box->Button_FreeBox_On.get(), false);
  // The pair starts with the enabled button off and the disabled one on, so the chest cannot be
  // clicked before its manager has decided that it is ready.
  box->Button_FreeBox_On->SetActive(false);
  box->Button_FreeBox_Off = widget("Button_FreeBox_Off", freeBox);
  box->Button_FreeBox_Off->AddComponent<eng::Button>()->setInteractable(false);
  box->Button_FreeBox_Off_Time = label("Button_FreeBox_Off_Time", box->Button_FreeBox_Off.get());
  main.freeBoxManager = box;

  // The mail button claims one gift per click.
  if (main.Button_Mail) {
    GameObject* mail = main.Button_Mail.get();
    // The mail button was made elsewhere and may already have a RectTransform, so one is added
    // only when it is lacking.
    if (!mail->GetComponent<eng::RectTransform>()) mail->AddComponent<eng::RectTransform>();
    auto* gift = mail->AddComponent<Button_GiftMail>();
    eng::Ref<Button_GiftMail> giftRef(gift);
    mail->AddComponent<eng::Button>()->onClick.AddListener([giftRef] {
      if (giftRef) giftRef->ButtonClick();
    });
    label("Text", mail, "Mail");
  }

  // Idle gold: the anchor of the rising labels on the main page; the manager beside the root so
  // it keeps watching while the menu UI is off during a match.
  auto* idle = GameObject::Create("IdleGameManager", mainObj)->AddComponent<IdleGameManager>();
  idle->IdleGameGoldUpPos = widget("IdleGameGoldUpPos", mainPanel);
  main.idleGameManager = idle;

  main.gameOutManager = GameObject::Create("GameOutManager", mainObj)->AddComponent<GameOutManager>();
  main.dailyRewardManager = GameObject::Create("DailyRewardManager", mainObj)->AddComponent<DailyRewardManager>();

  // The links of the back key, the tab bar, the match and the login.
  eng::Ref<Main_RewardGold> gold(main.main_RewardGold.get());
  eng::Ref<Main_RewardGold> offline(main.main_RewardGold_OffLine.get());
  MenuLinks& menuLinks = Seam<MenuLinks>();
  // The slot in `panel` is the enum's numeric value. When the panel is gone the link still
  // answers, with a handle holding null, so callers must be ready for that.
  menuLinks.panel[static_cast<size_t>(MenuPanel::RewardGold)] = [gold] {
    return MenuPanelHandle{gold ? gold->gameObject() : nullptr};
  };
  menuLinks.panel[static_cast<size_t>(MenuPanel::RewardGold_OffLine)] = [offline] {
    return MenuPanelHandle{offline ? offline->gameObject() : nullptr};
  };
  eng::Ref<IdleGameManager> idleRef(idle);
  // This link saves the idle gold but leaves the ticking on, unlike the match link of the same
  // name below.
  menuLinks.saveIdleCoin = [idleRef] {
    if (idleRef) idleRef->SaveLocalCoin();
  };
  MatchLinks& matchLinks = Seam<MatchLinks>();
  // A match start commits the idle gold; the ticking stops as the menu goes.
  matchLinks.saveIdleCoin = [idleRef] {
    if (!idleRef) return;
    idleRef->SaveLocalCoin();
    idleRef->Idle_End();
  };
  eng::Ref<GameOutManager> outRef(main.gameOutManager.get());
  matchLinks.setOfflineGoldPossible = [outRef](bool possible) {
    if (outRef) outRef->isGetPossible = possible;
  };
  matchLinks.showRewardGold = [gold](int kind, double amount) {
    // The match passes the kind as a plain number that must equal a GetType value. With 3 (Honey)
    // or 4 (Offline) the amount is written, while 0 to 2 show the panel with its previous text.
    if (gold) gold->Show(static_cast<Main_RewardGold::GetType>(kind), amount);
  };
  eng::Ref<DailyRewardManager> dailyRef(main.dailyRewardManager.get());
  Seam<AccountLinks>().checkDailyReward = [dailyRef] {
    if (dailyRef) dailyRef->CheckDailyReward();
  };
}
