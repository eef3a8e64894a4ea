#pragma once

#include <memory>
#include <set>
#include <string>

namespace ludo {

class MainMenuController;

// The user's picture as the menu sets it: the built-in one of the account first, then the
// downloaded one from the user's address or the social id's public picture. The download belongs
// to the game state, which keeps the picture, so it lands even when the menu is gone by then.
class MenuProfilePicture {
 public:
  // The picture download's name; the downloaded picture is stored under it.
  static constexpr const char* PROFILE_IMAGE_NAME = "facebook";
  // Setting with the address under which a social id's public picture is found.
  static constexpr const char* FACEBOOK_PICTURE_SETTING = "urls.FACEBOOK_PICTURE_URL";

  explicit MenuProfilePicture(MainMenuController& owner) : menu(owner) {}

  void DownloadUserProfilePicture();

 private:
  void DownloadPicture(const std::string& imageUrl);
  // Whoever shows the user's picture (the home screen) shows it again.
  void UpdateProfilePicture();
  [[nodiscard]] std::string FacebookPictureUrl(const std::string& socialId) const;

  MainMenuController& menu;
  // Picture addresses that failed while the network was up; the picture is refreshed after every
  // change of the user's details, and a missing picture would be asked for again each time.
  std::shared_ptr<std::set<std::string>> failedPictureUrls = std::make_shared<std::set<std::string>>();
};

}  // namespace ludo
