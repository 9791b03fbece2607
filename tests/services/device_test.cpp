// Device information and reachability: the stable unique id under the data folder, the settable
// facts, and the system readers.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/file_io.hpp"
#include "services/device/local_device_info.hpp"
#include "services/device/reachability.hpp"
#include "support/log_capture.hpp"
#include "support/temp_data_dir.hpp"

namespace {

namespace dev = lv::services::device;

// Starting from ViaLAN, three calls to Set give two events: the second NotReachable equals the
// current value, so it reaches no listener, and ViaCarrier is the next one heard.
TEST(ReachabilityTest, SettingTheReachabilityTellsItsListenersOfChangesOnly) {
  dev::LocalReachability reachability;
  EXPECT_EQ(reachability.InternetReachability(), dev::NetworkReachability::ViaLAN);
  std::vector<dev::NetworkReachability> heard;
  // The listener writes to `heard` by reference, so `heard` is declared before the connection and
  // is destroyed after it.
  lv::ScopedConnection c =
      reachability.Changed.Add([&](dev::NetworkReachability r) { heard.push_back(r); });
  reachability.Set(dev::NetworkReachability::NotReachable);
  reachability.Set(dev::NetworkReachability::NotReachable);
  reachability.Set(dev::NetworkReachability::ViaCarrier);
  EXPECT_EQ(reachability.InternetReachability(), dev::NetworkReachability::ViaCarrier);
  EXPECT_EQ(heard, (std::vector{dev::NetworkReachability::NotReachable,
                                dev::NetworkReachability::ViaCarrier}));
  EXPECT_EQ(dev::NetworkReachabilityName(dev::NetworkReachability::NotReachable), "NotReachable");
  // The number behind the enumerator is pinned as well, so reordering the enum or inserting a
  // value ahead of ViaLAN fails here.
  EXPECT_EQ(static_cast<int>(dev::NetworkReachability::ViaLAN), 2);
}

// Follows one id through its life: created at the first request, read back by later objects,
// replaced when the file's content is not an id, and kept in memory alone when the file cannot be
// written.
TEST(DeviceInfoTest, TheUniqueIdIsStableAcrossRunsAndReplacedWhenItsFileIsDamaged) {
  // Must come before the first LocalDeviceInfo: objects built without settings keep their
  // `device_id` file in this folder.
  lv::test::TempDataDir dataDir;
  const auto file = dataDir.Path() / "device_id";
  std::string first;
  {
    // The inner scope ends this object, so the equality checked after it can only come from the
    // stored file, not from a value cached in the object.
    dev::LocalDeviceInfo device;
    first = device.DeviceUniqueIdentifier();
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(device.DeviceUniqueIdentifier(), first);
  }
  EXPECT_EQ(dev::LocalDeviceInfo().DeviceUniqueIdentifier(), first);
  // The stored form is the 32 lowercase hex digits plus one newline, 33 bytes in all.
  EXPECT_EQ(lv::engine::File::ReadAllText(file), first + "\n");

  lv::engine::File::WriteAllText(file, "not an id");
  // Capturing starts before the damaged file is read, because that read logs the message checked
  // below; the same capture also serves the failed write at the end.
  lv::test::LogCapture log;
  const std::string replaced = dev::LocalDeviceInfo().DeviceUniqueIdentifier();
  EXPECT_NE(replaced, first);
  EXPECT_EQ(replaced.size(), 32u);
  EXPECT_TRUE(log.Contains("holds no device id"));
  // The replacement was written back, so a further object reads it instead of generating a third
  // id.
  EXPECT_EQ(dev::LocalDeviceInfo().DeviceUniqueIdentifier(), replaced);

  // An id file that cannot be written gives an id for the run, with an error.
  std::ofstream(dataDir.Path() / "blocker") << "x";
  // `blocker` is a regular file, so no path beneath it can be created. Unlike a permission bit,
  // this also stops a process running as root.
  dev::LocalDeviceInfo unstored({.uniqueIdFile = dataDir.Path() / "blocker" / "device_id"});
  const std::string transient = unstored.DeviceUniqueIdentifier();
  EXPECT_EQ(transient.size(), 32u);
  // With nothing on disk to read back, the second call can match only if the object remembers the
  // id it made.
  EXPECT_EQ(unstored.DeviceUniqueIdentifier(), transient);
  EXPECT_TRUE(log.Contains("could not be stored"));
}

TEST(DeviceInfoTest, SettingsAndSettersReplaceTheSystemFacts) {
  lv::test::TempDataDir dataDir;
  dev::LocalDeviceInfo device({.platform = dev::RuntimePlatform::Android,
                               .graphicsMemoryMb = 2048,
                               .deviceModel = std::string("Pixel Test"),
                               .deviceKind = dev::DeviceKind::Handheld,
                               .androidApiLevel = 25});
  EXPECT_EQ(device.Platform(), dev::RuntimePlatform::Android);
  EXPECT_EQ(device.GraphicsMemorySize(), 2048);
  EXPECT_EQ(device.DeviceModel(), "Pixel Test");
  EXPECT_EQ(device.DeviceType(), dev::DeviceKind::Handheld);
  EXPECT_EQ(device.AndroidApiLevel(), 25);
  // The settings above leave out the operating system and the processor, so these two come from
  // the system readers; only their presence can be checked, as the text differs by machine.
  EXPECT_FALSE(device.OperatingSystem().empty());
  EXPECT_FALSE(device.ProcessorType().empty());
  device.SetAndroidApiLevel(26);
  device.SetProcessorType("ARM64 FP ASIMD AES");
  device.SetOperatingSystem("Android OS 8.0.0 / API-26");
  EXPECT_EQ(device.AndroidApiLevel(), 26);
  EXPECT_EQ(device.ProcessorType(), "ARM64 FP ASIMD AES");
  EXPECT_EQ(device.OperatingSystem(), "Android OS 8.0.0 / API-26");

  dev::LocalDeviceInfo desktop;
  EXPECT_EQ(desktop.Platform(), dev::RuntimePlatform::Linux);
  EXPECT_EQ(desktop.DeviceType(), dev::DeviceKind::Desktop);
  // The API level is an optional: empty on a desktop, which is distinct from a level of 0.
  EXPECT_FALSE(desktop.AndroidApiLevel());
  EXPECT_EQ(desktop.GraphicsMemorySize(), 0);
  EXPECT_EQ(dev::RuntimePlatformName(dev::RuntimePlatform::Android), "Android");
  EXPECT_EQ(dev::DeviceKindName(dev::DeviceKind::Handheld), "Handheld");
}

TEST(DeviceInfoTest, TheProcessorIsTheFirstModelNameOfCpuInfo) {
  // The `model` line with 85 stands before `model name`, so matching on the prefix `model` alone
  // would return "85". The second processor's name checks that the search stops at the first
  // match.
  const char* cpuinfo =
      "processor\t: 0\nvendor_id\t: GenuineIntel\nmodel\t\t: 85\nmodel name\t: Intel(R) Xeon(R) "
      "Gold 6148\n"
      "processor\t: 1\nmodel name\t: Second\n";
  EXPECT_EQ(dev::LocalDeviceInfo::ProcessorFromCpuInfo(cpuinfo), "Intel(R) Xeon(R) Gold 6148");
  EXPECT_EQ(dev::LocalDeviceInfo::ProcessorFromCpuInfo("processor : 0\nmodel : 85\n"), "");
  EXPECT_EQ(dev::LocalDeviceInfo::ProcessorFromCpuInfo(""), "");
}

}  // namespace
