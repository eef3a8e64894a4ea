#pragma once

#include <string>

#include "contracts/RequestType.h"
#include "runtime/Picture.h"

namespace ludo {

class InGameManager;

// The REST requests of a match: the balance refresh of every match start and the other players'
// pictures. They belong to the match controller, so nothing of them arrives after the table.
class MatchRequests {
 public:
  explicit MatchRequests(InGameManager& owner) : manager(owner) {}

  void FetchUserData();
  void OnServerResponseFound(RequestType requestType, const std::string& serverResponse, bool isShowErrorMessage,
                             const std::string& errorMessage);
  // Starts the download of every player's picture that is not there yet.
  void DownloadPictures();

 private:
  void OnPictureDownloaded(const std::string& userId, const PicturePtr& picture);

  InGameManager& manager;
};

}  // namespace ludo
