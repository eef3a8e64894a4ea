/*
 * Turns the host's device details into the text fields that two request records share, then copies
 * them into either record through one template.
 */
#include "account/DeviceFields.h"

#include <algorithm>

#include "host/DeviceInfo.h"
#include "net/RequestRecords.h"

namespace ludo {

DeviceFields DeviceFields::Of(const DeviceDetails& device) {
  std::string name = device.name;
  // Apostrophes become spaces: "Dev's PC" is sent as "Dev s PC".
  std::replace(name.begin(), name.end(), '\'', ' ');
  // Filled by position, so the order must follow the struct's members; the cleaned name serves as
  // both name and model.
  return DeviceFields{device.id, name, device.operatingSystem, std::to_string(device.ramMegabytes), name,
                      device.processor};
}

namespace {

// Both request records name their device members alike.
template <typename Record>
void Fill(const DeviceFields& fields, Record& record) {
  record.deviceId = fields.deviceId;
  record.deviceName = fields.deviceName;
  record.deviceOs = fields.deviceOs;
  record.deviceRam = fields.deviceRam;
  record.deviceModel = fields.deviceModel;
  record.deviceProcessor = fields.deviceProcessor;
}

}  // namespace

void DeviceFields::FillInto(RegistrationData& record) const { Fill(*this, record); }

void DeviceFields::FillInto(UpdateDeviceIdData& record) const { Fill(*this, record); }

}  // namespace ludo
