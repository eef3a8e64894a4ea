/*
 * Sends the match's REST requests and writes the answers into the match record, the seats and the
 * game state. Requests are tied to the manager's Life() and their callbacks capture this object,
 * so it must live as long as the manager does. The balance answer looks the game state up again
 * instead of keeping a pointer across the wait.
 */
#include "engine/MatchRequests.h"

#include <spdlog/spdlog.h>

#include "contracts/GameState.h"
#include "contracts/RestPipeline.h"
#include "engine/BalanceRefresh.h"
#include "engine/InGameManager.h"
#include "engine/PlayerScript.h"
#include "host/DeviceInfo.h"
#include "runtime/ServiceRegistry.h"

namespace ludo {
namespace {

constexpr const char* PICTURE_TAG = "facebook";

}  // namespace

void MatchRequests::DownloadPictures() {
  RestPipeline* web = manager.Services().Lookup<RestPipeline>();
  if (!web) return;
  for (const PlayerDetails& player : manager.Match().playerDetails) {
    if (player.profileUrl.empty() || player.profileImage) continue;
    // The callback holds its own copy of the user id, since the loop's reference may no longer be
    // valid when the answer arrives. A failed download brings no picture and leaves the seat as it
    // is.
    web->DownloadImage(manager.Life(), player.profileUrl, PICTURE_TAG,
                       [this, userId = player.userId](PicturePtr picture, const std::string&) {
                         if (picture) OnPictureDownloaded(userId, picture);
                       });
  }
}

void MatchRequests::OnPictureDownloaded(const std::string& userId, const PicturePtr& picture) {
  for (PlayerDetails& player : manager.Match().playerDetails)
    if (player.userId == userId) player.profileImage = picture;
  // The local user's seat shows the user's own picture, held by the game state.
  if (PlayerScript* seat = manager.GetPlayerObject(userId); seat && !seat->IsMe()) seat->SetProfilePicture(picture);
}

void MatchRequests::FetchUserData() {
  const GameState* game = manager.Services().Find<GameState>();
  RestPipeline* web = manager.Services().Find<RestPipeline>();
  const DeviceInfo* device = manager.Services().Find<DeviceInfo>();
  if (!game || !web || !device) {
    spdlog::debug("balance refresh skipped: no game state, REST client or device details");
    return;
  }
  web->SendRequest(manager.Life(), RequestType::Login,
                   BalanceRefresh::RequestBody(game->playerPersonalDetails, device->Details().id), false, false,
                   [this](RequestType requestType, const std::string& serverResponse, bool isShowErrorMessage,
                          const std::string& errorMessage) {
                     OnServerResponseFound(requestType, serverResponse, isShowErrorMessage, errorMessage);
                   });
}

void MatchRequests::OnServerResponseFound(RequestType requestType, const std::string& serverResponse, bool,
                                          const std::string& errorMessage) {
  // Failed, empty and unrelated answers are dropped without a log line; the old balance stays.
  if (requestType != RequestType::Login || !errorMessage.empty() || serverResponse.empty()) return;
  GameState* game = manager.Services().Lookup<GameState>();
  if (!game) return;
  // The answer is read into a copy, which replaces the stored details only once ApplyAnswer has
  // succeeded.
  PlayerPersonalDetails user = game->playerPersonalDetails;
  if (!BalanceRefresh::ApplyAnswer(serverResponse, user, *game)) {
    spdlog::warn("balance refresh answer not usable");
    return;
  }
  // Coins are copied out before the details are moved away. The event comes last, so its listeners
  // already find the new details in the game state.
  const std::string coins = user.coins;
  game->SetPlayerPersonalDetails(std::move(user));
  manager.UpdateBalanceEvent.Invoke(coins);
}

}  // namespace ludo
