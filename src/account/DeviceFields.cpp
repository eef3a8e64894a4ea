#include "account/DeviceFields.h"

#include <algorithm>

#include "host/DeviceInfo.h"
#include "net/RequestRecords.h"

namespace ludo {

DeviceFields DeviceFields::Of(const DeviceDetails& device) {
  std::string name = device.name;
  std::replace(name.begin(), name.end(), '\'', ' ');
  return DeviceFields{device.id, name, device.operatingSystem, std::to_string(device.ramMegabytes), name,
                      device.processor};
}

void DeviceFields::FillInto(RegistrationData& record) const {
  record.deviceId = deviceId;
  record.deviceName = deviceName;
  record.deviceOs = deviceOs;
  record.deviceRam = deviceRam;
  record.deviceModel = deviceModel;
  record.deviceProcessor = deviceProcessor;
}

void DeviceFields::FillInto(UpdateDeviceIdData& record) const {
  record.deviceId = deviceId;
  record.deviceName = deviceName;
  record.deviceOs = deviceOs;
  record.deviceRam = deviceRam;
  record.deviceModel = deviceModel;
  record.deviceProcessor = deviceProcessor;
}

}  // namespace ludo
