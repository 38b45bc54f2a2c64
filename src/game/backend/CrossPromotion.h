#pragma once
// Cross-promotion: the list of other games the backend delivers with the login. The latest list
// is kept across runs, one randomly chosen entry is shown in a popup once per run when the menu
// starts, and the small promotion button shows another random entry's small picture.
//
// The list and its version are kept twice, each under "Crosspromotion_Normal_Version" and
// "Crosspromotion_Normal_Data": in the player preferences, enciphered, as
// "LocalData_<AppID>DataCrosspromotion_" + key, and in the save file "LocalData_<AppID>.es" under
// the tag "DataCrosspromotion_" + key.
//
// Store links are opened only when they are https addresses or store links ("market://",
// "itms-apps://"); anything else from the server is logged and not opened.
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Widgets.h"
#include "protocol/ProtocolRecords.h"

class PopUp_CrossPromotion_Normal;

class CrosspromotionManager : public eng::Component {
 public:
  static constexpr const char* kVersionKey = "Crosspromotion_Normal_Version";
  static constexpr const char* kDataKey = "Crosspromotion_Normal_Data";
  static constexpr const char* kTagPrefix = "DataCrosspromotion_";

  eng::Ref<eng::GameObject> Crosspromotion;
  eng::Ref<::PopUp_CrossPromotion_Normal> PopUp_CrossPromotion_Normal;
  std::optional<Tovix::PData_Crosspromotion> crossPromotionData;
  bool onlyOne = false;

  // Copies the stored version into StaticSet.CrossPromotionDataVersion and reads the stored list.
  void Awake() override;
  // A new list (null changes nothing): kept and stored, version first. The version reaches
  // StaticSet only at the next start.
  void SetDatas(const std::optional<Tovix::PData_Crosspromotion>& data);
  // The popup, once per run (see the header).
  void Show();

  std::optional<std::string> GetData(const std::string& key);
  void SetData(const std::string& key, const std::string& data);

  // An address the game may open: https, or a store link.
  static bool IsOpenableLink(const std::string& url);
  // Opens an openable link in the platform's browser or store; false (logged) otherwise.
  static bool OpenLink(const std::string& url);
};

// The promotion popup; reached through the manager.
class PopUp_CrossPromotion_Normal : public eng::Component {
 public:
  std::string title, detail, imageURL_L, imageURL_S, videoURL, storeURL;
  eng::Ref<eng::Image> crossPromotionImage;
  eng::Ref<eng::Label> textTitle;
  eng::Ref<eng::Label> textDetail;

  void Show();
  void SetImage(const std::string& localPath);
  void Click_Cancel();
  void Click_Download();
};

// The small promotion button of the main menu; re-picks an entry each time it is enabled.
class Button_CrossPromotion : public eng::Component {
 public:
  eng::Ref<eng::Image> Button_CrossPromotion_Root;
  eng::Ref<eng::Image> Button_CrossPromotion_Mask;
  eng::Ref<eng::GameObject> CrossText;
  std::string imageURL_S;
  std::string storeURL;
  eng::Ref<eng::Image> crossPromotionImage;
  bool isLoaded = false;

  void OnEnable() override { Show(); }
  void Show();
  void SetImage(const std::string& localPath);
  void Click_Cancel();
  void Click_Download();
};

// A picture read from a local file for an image widget: the sprite "file://" + path, or nothing
// when the file cannot be read.
std::optional<eng::Sprite> LoadLocalPicture(const std::string& localPath);
