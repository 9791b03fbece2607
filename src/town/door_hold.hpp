#pragma once
// DoorHold: the hold of one kind of door a feature opens into another (a panel of a feature above
// it, a record it keeps), without knowing the feature behind it. The composition root hands the
// client's doors when it wires the features (`DoorHold<ProfileDoors>::Hand(&doors)`, null to take
// them back); a feature reads them with Held(), null before the client is wired (a test that builds
// the feature alone), and then does nothing. Main thread.

namespace Lumaville {

template <class Doors>
class DoorHold {
 public:
  static void Hand(Doors* doors) { doors_ = doors; }
  static Doors* Held() { return doors_; }

 private:
  static inline Doors* doors_ = nullptr;
};

}  // namespace Lumaville
