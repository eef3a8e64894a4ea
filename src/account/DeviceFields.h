#pragma once

#include <string>

namespace ludo {

struct DeviceDetails;
struct RegistrationData;
struct UpdateDeviceIdData;

// The device members that sign-up and the device move send, filled alike wherever they occur.
struct DeviceFields {
  std::string deviceId;
  std::string deviceName;
  std::string deviceOs;
  std::string deviceRam;
  std::string deviceModel;
  std::string deviceProcessor;

  // The device name goes out with apostrophes blanked, as the model too: the server stores it
  // in quoted text.
  [[nodiscard]] static DeviceFields Of(const DeviceDetails& device);
  void FillInto(RegistrationData& record) const;
  void FillInto(UpdateDeviceIdData& record) const;
};

}  // namespace ludo
