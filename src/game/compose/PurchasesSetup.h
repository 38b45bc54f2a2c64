#pragma once
// Purchases and ads in the running game: the store and ad-network stand-ins with the root's
// managers (InAppManager, AdNetworkManager, AdsMediation, VideoAdNetworkManager), and on the menu
// the video quota (AdsTickManager), the free-gold block with its start-page button, and the
// links the match's result panel and pause menu call for videos, free gold and interstitials.
namespace eng {
class GameObject;
}
namespace plat {
class LocalStore;
class LocalAds;
}  // namespace plat
class GameStart;
class Main;

// Under the persistent root, after its platform wrappers.
void InstallPurchases(GameStart& root, eng::GameObject* rootObj);
// Into the main scene's menu.
void BuildPurchasesMenu(Main& main, eng::GameObject* canvas);

// The stand-ins of the running root (scripts drive them); null before the start-up scene.
plat::LocalStore* PurchaseStore();
plat::LocalAds* PurchaseAds();
