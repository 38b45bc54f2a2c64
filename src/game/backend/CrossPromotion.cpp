/*
 * Keeps a cross-promotion list on the device and shows randomly chosen entries in a popup and on a
 * button. SetDatas stores a new list with its version, and Awake reads both back through the
 * root's local storage. The manager's Show copies an entry into the popup, while the button picks
 * its own; each view then asks FetchPicture for its image and receives the local path in SetImage.
 * Download clicks pass through OpenLink, which checks the address before the shell opens it.
 */
#include "game/backend/CrossPromotion.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/json/Record.h"
#include "engine/random/Random.h"
#include "engine/save/AtomicFile.h"
#include "engine/text/Number.h"
#include "game/app/GameSoundManager.h"
#include "game/app/GameStart.h"
#include "game/app/LocalDataManager.h"
#include "game/app/StaticSet.h"
#include "game/backend/AccountLinks.h"
#include "game/backend/CrossPromotionImages.h"
#include "platform/shell/Shell.h"

namespace {

// The storage belongs to the root's data manager. Null means there is none yet; GetData then finds
// nothing and SetData writes nothing.
LocalStorage* Storage() {
  GameStart* root = GameStart::Instance();
  return root && root->localDataManager ? &root->localDataManager->storage() : nullptr;
}

ImagebufferManager* Images() {
  GameStart* root = GameStart::Instance();
  return root ? root->imagebufferManager.get() : nullptr;
}

CrosspromotionManager* Manager() {
  GameStart* root = GameStart::Instance();
  return root ? root->crosspromotionManager.get() : nullptr;
}

bool StartsWithNoCase(const std::string& s, const char* prefix) {
  size_t n = std::char_traits<char>::length(prefix);
  if (s.size() <= n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

void SetAlpha(const eng::Ref<eng::Image>& image, float alpha) {
  if (image) image->setColor(eng::Color(1, 1, 1, alpha));
}

// An entry chosen uniformly at random; nothing for an empty or absent list.
const Tovix::PData_CrosspromotionItem* PickItem(const std::optional<Tovix::PData_Crosspromotion>& list) {
  if (!list || list->CrosspromotionDataList.empty()) return nullptr;
  int count = static_cast<int>(list->CrosspromotionDataList.size());
  // The pointer leads into the list itself and is valid only until the list is replaced, so
  // callers copy the texts they need at once.
  return &list->CrosspromotionDataList[static_cast<size_t>(eng::Random::Range(0, count))];
}

void FetchPicture(const std::string& url, eng::Component* owner, void (*show)(eng::Component*, const std::string&)) {
  ImagebufferManager* images = Images();
  if (!images || url.empty()) return;
  // The picture can arrive after the view has gone, so the callback holds a ref and tests it
  // before calling show, rather than keeping the raw pointer.
  eng::Ref<eng::Component> ref(owner);
  images->GetImage(
      [ref, show](const std::string& localPath) {
        if (ref) show(ref.get(), localPath);
      },
      url, ImagebufferManager::FileNameFor(url));
}

}  // namespace

std::optional<eng::Sprite> LoadLocalPicture(const std::string& localPath) {
  try {
    auto bytes = eng::readWholeFile(localPath);
    if (!bytes || bytes->empty()) return std::nullopt;
  } catch (const std::exception&) {
    return std::nullopt;
  }
  return eng::Sprite{"file://" + localPath};
}

// ---- the manager ----------------------------------------------------------------------------------

void CrosspromotionManager::Awake() {
  onlyOne = false;
  GameStart* root = GameStart::Instance();
  if (auto version = GetData(kVersionKey)) {
    // A version that is not a number leaves the value in StaticSet as it was.
    if (auto v = eng::text::ParseInt32(*version); v && root && root->staticSet)
      root->staticSet->CrossPromotionDataVersion = *v;
  }
  // Cleared first, so a stored list that cannot be read leaves no list at all, and there is no
  // entry to show.
  crossPromotionData.reset();
  if (auto data = GetData(kDataKey)) {
    try {
      crossPromotionData = eng::json::read<Tovix::PData_Crosspromotion>(*data);
    } catch (const eng::json::Error& e) {
      Seam<AccountLinks>().Report(ZarqErrorManager::ErrorTitle::SaveFileStore,
                                  std::string("CrosspromotionManager / the stored list cannot be read: ") + e.what());
    }
  }
}

void CrosspromotionManager::SetDatas(const std::optional<Tovix::PData_Crosspromotion>& data) {
  // No data means nothing new came, so the current and the stored list both stay.
  if (!data) return;
  crossPromotionData = data;
  SetData(kVersionKey, std::to_string(data->CrossPromotionDataVersion));
  SetData(kDataKey, eng::json::write(*data, eng::json::EnumStyle::Number));
}

// Tries the file first and the preferences second, where an empty text counts as absent. File
// name, tag and preference name must be built exactly as in SetData or stored values are not found
// again; app id 47 gives the file "LocalData_47.es".
std::optional<std::string> CrosspromotionManager::GetData(const std::string& key) {
  LocalStorage* storage = Storage();
  if (!storage) return std::nullopt;
  const std::string id = std::to_string(storage->appId());
  if (auto v = storage->ReadFileString("LocalData_" + id + ".es", kTagPrefix + key, key)) return v;
  auto pref = storage->GetPlayerPref_String("LocalData_" + id + kTagPrefix + key, key);
  if (!pref || pref->empty()) return std::nullopt;
  return pref;
}

void CrosspromotionManager::SetData(const std::string& key, const std::string& data) {
  LocalStorage* storage = Storage();
  if (!storage) return;
  const std::string id = std::to_string(storage->appId());
  // The value goes into both stores, so GetData still has the preference copy when the file lacks
  // the entry.
  storage->SetPlayerPref_String("LocalData_" + id + kTagPrefix + key, data, key);
  storage->WriteFileString("LocalData_" + id + ".es", kTagPrefix + key, data, key);
}

void CrosspromotionManager::Show() {
  // This check comes before onlyOne is set, so a call made while offline does not use up the one
  // showing; a later call can still bring the popup.
  if (!Seam<AccountLinks>().IsConnected()) return;
  if (!crossPromotionData || onlyOne) return;
  onlyOne = true;
  const Tovix::PData_CrosspromotionItem* item = PickItem(crossPromotionData);
  if (!item || !PopUp_CrossPromotion_Normal) return;
  auto& popup = *PopUp_CrossPromotion_Normal;
  // The popup's Show reads these fields to fill its texts and start the download, so they have to
  // be set before it is called.
  popup.title = item->CrossPromotion_Title;
  popup.detail = item->CrossPromotion_Detail;
  popup.imageURL_L = item->CrossPromotion_ImageURL_L;
  popup.imageURL_S = item->CrossPromotion_ImageURL_S;
  popup.videoURL = item->CrossPromotion_VideoURL;
  popup.storeURL = item->CrossPromotion_StoreURL;
  if (Crosspromotion) Crosspromotion->SetActive(true);
  popup.Show();
}

bool CrosspromotionManager::IsOpenableLink(const std::string& url) {
  // Refuses blanks, control characters and DEL anywhere in the address. The unsigned type matters:
  // as negative chars, bytes of non-ASCII text would fall under the first test.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7F) return false;
  return StartsWithNoCase(url, "https://") || StartsWithNoCase(url, "market://") ||
         StartsWithNoCase(url, "itms-apps://");
}

bool CrosspromotionManager::OpenLink(const std::string& url) {
  if (!IsOpenableLink(url)) {
    eng::LogInfo("account", "CrosspromotionManager / not opened (not an https or store link): " + url);
    return false;
  }
  plat::Shell::OpenURL(url);
  return true;
}

// ---- the popup ------------------------------------------------------------------------------------

void PopUp_CrossPromotion_Normal::Show() {
  gameObject()->SetActive(true);
  if (textTitle) textTitle->setText(title);
  if (textDetail) textDetail->setText(detail);
  // FetchPicture takes a plain function pointer, so the lambda cannot capture anything and gets
  // the view back as its argument. The cast holds because this same object was passed as owner.
  FetchPicture(imageURL_L, this, [](eng::Component* c, const std::string& path) {
    static_cast<PopUp_CrossPromotion_Normal*>(c)->SetImage(path);
  });
}

void PopUp_CrossPromotion_Normal::SetImage(const std::string& localPath) {
  eng::LogInfo("account", "localPath = " + localPath);
  auto picture = LoadLocalPicture(localPath);
  // If the file cannot be read, the popup stays open with its texts and the image it had.
  if (picture && crossPromotionImage) crossPromotionImage->setSprite(*picture);
}

void PopUp_CrossPromotion_Normal::Click_Cancel() { gameObject()->SetActive(false); }

void PopUp_CrossPromotion_Normal::Click_Download() {
  // The result is ignored: the popup closes whether or not the link was opened.
  CrosspromotionManager::OpenLink(storeURL);
  gameObject()->SetActive(false);
}

// ---- the button -----------------------------------------------------------------------------------

void Button_CrossPromotion::Show() {
  // Everything is hidden until SetImage has a picture. The images are made transparent through
  // their alpha, and the button's own object stays active.
  if (CrossText) CrossText->SetActive(false);
  SetAlpha(Button_CrossPromotion_Root, 0);
  SetAlpha(Button_CrossPromotion_Mask, 0);
  SetAlpha(crossPromotionImage, 0);
  // Without a manager or an entry the two addresses keep the values they had, and the test for an
  // empty image address decides whether a download starts.
  if (CrosspromotionManager* manager = Manager()) {
    if (const auto* item = PickItem(manager->crossPromotionData)) {
      imageURL_S = item->CrossPromotion_ImageURL_S;
      storeURL = item->CrossPromotion_StoreURL;
    }
  }
  if (imageURL_S.empty()) return;
  FetchPicture(imageURL_S, this, [](eng::Component* c, const std::string& path) {
    static_cast<Button_CrossPromotion*>(c)->SetImage(path);
  });
}

void Button_CrossPromotion::SetImage(const std::string& localPath) {
  eng::LogInfo("account", "localPath = " + localPath);
  auto picture = LoadLocalPicture(localPath);
  // An unreadable file ends here, before anything is made visible.
  if (!picture) return;
  if (crossPromotionImage) crossPromotionImage->setSprite(*picture);
  if (CrossText) CrossText->SetActive(true);
  SetAlpha(Button_CrossPromotion_Root, 1);
  SetAlpha(Button_CrossPromotion_Mask, 1);
  SetAlpha(crossPromotionImage, 1);
  // Set last, after the button has become visible; Click_Download tests it.
  isLoaded = true;
}

void Button_CrossPromotion::Click_Cancel() { gameObject()->SetActive(false); }

void Button_CrossPromotion::Click_Download() {
  // Before a picture has been shown, a click neither plays the sound nor opens the link.
  if (!isLoaded) return;
  GameStart* root = GameStart::Instance();
  if (root && root->gameSoundManager) root->gameSoundManager->PlayClick();
  CrosspromotionManager::OpenLink(storeURL);
}
