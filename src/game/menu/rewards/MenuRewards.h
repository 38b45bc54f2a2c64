#pragma once
// Builds the menu's rewards into the main scene: the two gold reward popups, the login-reward
// button, the free chest, the mail button's claim, the idle-gold anchor and labels, the watcher of
// pause and focus, the attendance check, and the templates of the popups 1, 17, 29, 45 and 83 in
// the popup pool. Binds the links through which the back key, the tab bar, the match and the login
// reach them.
namespace eng {
class GameObject;
}
class Main;

void BuildMenuRewards(Main& main, eng::GameObject* canvas);
// The popup templates only (idempotent).
void RegisterRewardPopupTemplates();
// Replies to reward claims sent before a restart: each is paid once, when it arrives.
void InstallRewardRestoredReplies();
