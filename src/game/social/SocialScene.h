#pragma once
// Builds the social screens into the main scene and joins them to the rest of the game: the chat
// client on the menu root, the social tab in place of the bar's plain page, the friends page with
// its three tabs, the cell and popup templates, and the links through which login, the match,
// the menu refresh, the nickname entry and the room-full popup reach them. The chat toast goes on
// the persistent root's canvas.
namespace eng {
class GameObject;
}
class Main;
class GameStart;

void BuildChatToast(GameStart& root, eng::GameObject* canvas);
void BuildSocial(Main& main, eng::GameObject* canvas);
// The templates of the cells and the popups (idempotent).
void RegisterSocialTemplates();
