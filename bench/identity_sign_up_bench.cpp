// The identity's sign-ups: a new guest's sign-in (the world's side, as a device over the network
// asks for it) in a store that already holds 1,000 or 8,000 users, with the store's commits synced
// to its log (the default); "bytes": the store's size with its log after the run.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/debug.hpp"
#include "services/identity/local_identity_service.hpp"

namespace {

namespace id = lv::services::identity;

std::filesystem::path BenchStore() {
  static const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("lumaville-identity-bench-" + std::to_string(::getpid())) / "users.db";
  return file;
}

std::uintmax_t StoreBytes(const std::filesystem::path& file) {
  std::uintmax_t bytes = 0;
  for (const std::filesystem::path& part : id::LocalIdentityService::StoreFiles(file)) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(part, ec);
    if (!ec) bytes += size;
  }
  return bytes;
}

void BM_GuestSignUp(benchmark::State& state) {
  lv::engine::Debug::SetConsoleEnabled(false);
  std::filesystem::remove_all(BenchStore().parent_path());
  id::LocalIdentitySettings settings;
  settings.storeFile = BenchStore();
  std::optional<id::LocalIdentityService> identity(std::in_place, settings);
  for (std::int64_t i = 0; i < state.range(0); ++i) identity->ServeSignInAnonymously();
  for (auto _ : state) benchmark::DoNotOptimize(identity->ServeSignInAnonymously());
  state.counters["bytes"] = static_cast<double>(StoreBytes(BenchStore()));
  identity.reset();
  std::filesystem::remove_all(BenchStore().parent_path());
}
BENCHMARK(BM_GuestSignUp)->Arg(1000)->Arg(8000)->Unit(benchmark::kMicrosecond);

}  // namespace
