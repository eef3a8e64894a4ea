/*
 * Picks the user's picture, stores it in the game state and invokes OnUserPictureReplaced after
 * each change of it. A built-in sprite comes first where the account type calls for one, and a
 * download may replace it later. Addresses that failed are remembered in a set shared with the
 * pending downloads.
 */
#include "menu/MenuProfilePicture.h"

#include <cctype>

#include "contracts/GameState.h"
#include "contracts/RestPipeline.h"
#include "host/AppConfig.h"
#include "menu/MainMenuController.h"
#include "runtime/Resources.h"
#include "runtime/World.h"

namespace ludo {

namespace {

// Every byte but the unreserved ones as %XX, so that the text stays one path step.
std::string PercentEncode(std::string_view text) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    // std::isalnum is defined only for unsigned char values and EOF, and a negative char would
    // give a wrong index into HEX.
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '-' || c == '_' || c == '~') {
      out += c;
    } else {
      out += '%';
      // The high four bits come first: '/' is 0x2F, so it becomes "%2F".
      out += HEX[byte >> 4];
      out += HEX[byte & 15];
    }
  }
  return out;
}

}  // namespace

void MenuProfilePicture::UpdateProfilePicture() {
  if (GameState* game = menu.Services().Lookup<GameState>()) game->OnUserPictureReplaced.Invoke();
}

void MenuProfilePicture::DownloadUserProfilePicture() {
  GameState* game = menu.Services().Lookup<GameState>();
  if (!game) return;
  const PlayerPersonalDetails& user = game->playerPersonalDetails;
  Resources& resources = menu.GetWorld().GetResources();
  // Without a social id a facebook account ends here with the default avatar; its imageUrl is not
  // tried.
  if (user.loginType == LoginType::facebook && user.socialId.empty()) {
    game->userProfileSprite = resources.GetPicture(GameState::DEFAULT_AVATAR_PICTURE);
    UpdateProfilePicture();
    return;
  }
  // A facebook account with an id skips this step and keeps its present sprite until the download
  // lands.
  if (user.loginType != LoginType::facebook) {
    const std::string& name = game->playerProgressData.profilePicture;
    PicturePtr builtIn = resources.GetPicture("user_icon/" + (name.empty() ? std::string("user") : name));
    game->userProfileSprite = builtIn ? builtIn : resources.GetPicture(GameState::DEFAULT_AVATAR_PICTURE);
    UpdateProfilePicture();
  }
  if (!user.imageUrl.empty()) {
    DownloadPicture(user.imageUrl);
  } else if (!user.socialId.empty()) {
    DownloadPicture(FacebookPictureUrl(user.socialId));
  }
}

std::string MenuProfilePicture::FacebookPictureUrl(const std::string& socialId) const {
  const AppConfig* config = menu.Services().Find<AppConfig>();
  std::string host = config ? config->GetString(FACEBOOK_PICTURE_SETTING) : std::string();
  while (!host.empty() && host.back() == '/') host.pop_back();
  // The id comes from the server and becomes part of the path, so it may not add path steps.
  return host + "/" + PercentEncode(socialId) + "/picture?type=large";
}

void MenuProfilePicture::DownloadPicture(const std::string& imageUrl) {
  RestPipeline* web = menu.Services().Lookup<RestPipeline>();
  GameState* game = menu.Services().Lookup<GameState>();
  if (!web || !game || failedPictureUrls->contains(imageUrl)) return;
  // Read before the request starts, so a failure while offline is not remembered and the address
  // can be tried again.
  const bool online = web->IsInternetAvailable();
  // The callback captures no menu object: the set is held by shared pointer, and the request is
  // tied to the life of the game state it writes to.
  web->DownloadImage(game->Life(), imageUrl, PROFILE_IMAGE_NAME,
                     [game, failed = failedPictureUrls, imageUrl, online](PicturePtr picture, const std::string&) {
                       if (!picture && online) failed->insert(imageUrl);
                       if (!picture) return;
                       game->userProfileSprite = std::move(picture);
                       game->OnUserPictureReplaced.Invoke();
                     });
}

}  // namespace ludo
