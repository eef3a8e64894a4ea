#pragma once

namespace ludo {

enum class Reachability { NotReachable, ViaCarrierData, ViaLocalArea };

class NetworkReachability {
 public:
  virtual ~NetworkReachability() = default;
  [[nodiscard]] virtual Reachability Current() const = 0;
  [[nodiscard]] bool IsReachable() const { return Current() != Reachability::NotReachable; }
};

// Whether the machine has a network interface that is up and has an address. When every server
// the app talks to is on this machine, the loopback interface counts too.
class SystemNetworkReachability final : public NetworkReachability {
 public:
  explicit SystemNetworkReachability(bool loopbackCounts) : countLoopback(loopbackCounts) {}
  [[nodiscard]] Reachability Current() const override;

 private:
  bool countLoopback;
};

// A network whose state a test switches.
class FakeNetworkReachability final : public NetworkReachability {
 public:
  [[nodiscard]] Reachability Current() const override { return state; }
  void Set(Reachability value) { state = value; }
  void SetReachable(bool reachable) { state = reachable ? Reachability::ViaLocalArea : Reachability::NotReachable; }

 private:
  Reachability state = Reachability::ViaLocalArea;
};

}  // namespace ludo
