#pragma once

#include <string>

namespace ludo {

struct DeviceDetails {
  std::string id;  // stable per machine and app; never the raw machine id
  std::string name;
  std::string operatingSystem;
  std::string model;
  std::string processor;
  int ramMegabytes = 0;
};

class DeviceInfo {
 public:
  virtual ~DeviceInfo() = default;
  [[nodiscard]] virtual const DeviceDetails& Details() const = 0;
};

// The machine this program runs on. The id is a SHA-256 of the machine id and an app salt, so it
// is stable for this app and says nothing about the machine to the server.
class SystemDeviceInfo final : public DeviceInfo {
 public:
  explicit SystemDeviceInfo(const std::string& idSalt);
  [[nodiscard]] const DeviceDetails& Details() const override { return details; }

 private:
  DeviceDetails details;
};

// A device whose details a test sets, for instance to sign in from "another phone".
class FixedDeviceInfo final : public DeviceInfo {
 public:
  explicit FixedDeviceInfo(DeviceDetails fixed) : details(std::move(fixed)) {}
  [[nodiscard]] const DeviceDetails& Details() const override { return details; }
  DeviceDetails details;
};

}  // namespace ludo
