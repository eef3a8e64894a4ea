#pragma once

#include <array>
#include <string>
#include <vector>

#include "contracts/MatchDetails.h"
#include "contracts/RequestType.h"
#include "contracts/RoomData.h"
#include "runtime/Behaviour.h"
#include "screenkit/ButtonWiring.h"

namespace ludo {

class InputField;
class Node;

enum class PlayWithFriendsScreens : int { RoomCode = 0, JoinRoom = 1, RoomDetails = 2 };

// The friends' table screen: the creator's room code, the code entry of a joiner and the details
// of the table before playing. It creates the room once the game server is there, asks for a
// table's details by its code, and seats the user with the entry fee checked. It provides itself
// under its own type while it exists. Named children: the sub-screens "RoomCode", "JoinRoom" and
// "RoomDetails", each with its buttons under "Buttons"; the code entry "JoinRoom/RoomCode" and
// its keys "JoinRoom/Keypad/0".."9" and "JoinRoom/Keypad/del".
class PlayWithFriendsModeManager : public Behaviour {
 public:
  static constexpr std::size_t CODE_LENGTH = 10;
  static constexpr int CREATE_CHECKS = 31;
  static constexpr int RECONNECT_EVERY = 5;
  static constexpr double DEFAULT_COMMISSION = 0.1;
  static constexpr const char* INSUFFICIENT_BALANCE =
      "You dont have sufficient balance to play, please recharge your account.";
  static constexpr const char* NO_CONNECTION = "Unable to connect to server please check your internet connection";
  static constexpr const char* ROOM_NOT_FOUND = "Room details not found";

  static inline PlayWithFriendsModeManager* instance = nullptr;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  [[nodiscard]] bool NeedsEveryFrame() const override { return false; }

  void ShowScreen(PlayWithFriendsScreens screen);
  [[nodiscard]] PlayWithFriendsScreens GetActiveScreen() const;
  void OnClickOnButton(const std::string& eventName);
  void OnClickOnBackKey();
  void onnumber_click(const std::string& number);
  void OnClickOnBack_number();
  // The game server's details of a table (the event's argument list).
  void OnRoomDataFound(const std::string& serverResponse);
  void OnServerResponseFound(RequestType requestType, const std::string& serverResponse, bool isShowErrorMessage,
                             const std::string& errorMessage);
  [[nodiscard]] double GetRoomCommision(const std::string& roomId) const;

  [[nodiscard]] const std::string& RoomCode() const { return roomCode; }
  [[nodiscard]] int EntryAmount() const { return entryAmount; }
  [[nodiscard]] const std::vector<RoomData>& RoomsList() const { return roomsList; }

 private:
  [[nodiscard]] static const ButtonTable<PlayWithFriendsModeManager>& Buttons();
  void OnClickOnJoinRoom();
  void OnClickOnShare();
  void OnClickOnSubmitCode();
  void OnClickOnPlay();
  [[nodiscard]] bool CoversEntry();
  Task CreateRoom();
  void StartCreating();
  void LeaveToMenu();
  void ShowFailure(const std::string& text);
  void ShowLoading(bool show);
  [[nodiscard]] MatchDetails* Match() const;
  [[nodiscard]] Node* Screen(PlayWithFriendsScreens screen) const;

  std::array<Node*, 3> screens{};
  std::string roomCode;
  int entryAmount = 0;
  double commission = 0;
  std::vector<RoomData> roomsList;
  bool myjoinmetchfrommenurequest = false;
  InputField* OTP = nullptr;
  TaskHandle createTask;
};

}  // namespace ludo
