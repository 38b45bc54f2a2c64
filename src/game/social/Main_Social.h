#pragma once
// The social tab (bottom tab 3): the friends and clan sub-tabs, reopening the one shown last. The
// clan sub-tab shows the clan screens' panel for players without a clan, or their members' panel,
// by the stored clan name; those panels come with the clan screens (ClanPanels).
#include <functional>

#include "engine/core/GameObject.h"
#include "game/menu/MenuPage.h"
#include "game/seams/SeamRegistry.h"

class Main_Friend_Panel;

// The two clan panels, which the clan screens bring; unset, the clan sub-tab shows no panel.
struct ClanPanels {
  std::function<void()> showJoining, hideJoining;        // `Main_SocialClanJoining_Panel`
  std::function<void()> showNotJoining, hideNotJoining;  // `Main_SocialClanNotJoining_Panel`
};

class Main_Social : public MenuPage {
 public:
  enum class TabType { Friend = 0, Clan = 1 };

  TabType CurrentTabType = TabType::Friend;
  eng::Ref<Main_Friend_Panel> main_Friend_Panel;
  eng::Ref<eng::GameObject> Friend_ON, Friend_OFF, Clan_ON, Clan_OFF;
  eng::Ref<eng::GameObject> Select, NoneSelect;

  void Show() override;
  void Hide() override;
  void Click_Firend();
  void Click_Clan();
};
