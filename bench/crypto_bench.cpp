// Reading the encrypted master-data bundle: the version hash of the stored Base64 text, then Base64
// decoding and AES-256-CBC decryption into the bundle's JSON. Figures are per byte of the 5 MiB
// JSON bundle (the stored text is a third larger); each stage is also measured on its own.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "base/base64.hpp"
#include "base/crypto.hpp"

namespace {

constexpr std::size_t kBundleSize = 5 * 1024 * 1024;

// A JSON array of {"collection","key","value"} records, like a published bundle.
std::string MakeBundle() {
  std::mt19937 rng(42);
  std::string json = "[";
  int i = 0;
  while (json.size() < kBundleSize - 200) {
    if (i != 0) json += ',';
    json += R"({"collection":"items","key":")" + std::to_string(i) + R"(","value":"{\"id\":)" +
            std::to_string(rng() % 100000) + R"(,\"name\":\"Item )" + std::to_string(rng()) +
            R"(\",\"price\":)" + std::to_string(rng() % 5000) + R"(}"})";
    ++i;
  }
  json += ']';
  json.resize(kBundleSize - 1);
  json += ']';
  return json;
}

struct Fixture {
  lv::Bytes key = lv::RandomBytes(32);
  lv::Bytes iv = lv::RandomBytes(16);
  std::string bundle = MakeBundle();
  std::string stored = lv::Aes256CbcEncryptToBase64(lv::AsBytes(bundle), key, iv);
  lv::Bytes cipher = lv::Base64Decode(stored);
};

const Fixture& Data() {
  static const Fixture fixture;
  return fixture;
}

void SetCounters(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(kBundleSize));
  state.counters["stored_MB/s"] = benchmark::Counter(
      static_cast<double>(Data().stored.size()) * static_cast<double>(state.iterations()) / 1e6,
      benchmark::Counter::kIsRate);
}

// The whole read: hash, decode, decrypt.
void BM_ReadBundle(benchmark::State& state) {
  const auto& d = Data();
  for (auto _ : state) {
    const std::string hash = lv::ToHexUpper(lv::Sha256(d.stored));
    lv::Bytes plain = lv::Aes256CbcDecryptFromBase64(d.stored, d.key, d.iv);
    benchmark::DoNotOptimize(hash.data());
    benchmark::DoNotOptimize(plain.data());
  }
  SetCounters(state);
}
BENCHMARK(BM_ReadBundle)->Unit(benchmark::kMillisecond);

// Decode and decrypt only (what ReadLocalMasterdata does after the hash check).
void BM_DecryptBundle(benchmark::State& state) {
  const auto& d = Data();
  for (auto _ : state) {
    lv::Bytes plain = lv::Aes256CbcDecryptFromBase64(d.stored, d.key, d.iv);
    benchmark::DoNotOptimize(plain.data());
  }
  SetCounters(state);
}
BENCHMARK(BM_DecryptBundle)->Unit(benchmark::kMillisecond);

void BM_HashStored(benchmark::State& state) {
  const auto& d = Data();
  for (auto _ : state) benchmark::DoNotOptimize(lv::Sha256(d.stored));
  SetCounters(state);
}
BENCHMARK(BM_HashStored)->Unit(benchmark::kMillisecond);

void BM_Base64Decode(benchmark::State& state) {
  const auto& d = Data();
  for (auto _ : state) {
    lv::Bytes bytes = lv::Base64Decode(d.stored);
    benchmark::DoNotOptimize(bytes.data());
  }
  SetCounters(state);
}
BENCHMARK(BM_Base64Decode)->Unit(benchmark::kMillisecond);

void BM_Aes256CbcDecrypt(benchmark::State& state) {
  const auto& d = Data();
  for (auto _ : state) {
    lv::Bytes plain = lv::Aes256CbcDecrypt(d.cipher, d.key, d.iv);
    benchmark::DoNotOptimize(plain.data());
  }
  SetCounters(state);
}
BENCHMARK(BM_Aes256CbcDecrypt)->Unit(benchmark::kMillisecond);

// The writer's side, for reference.
void BM_EncryptBundle(benchmark::State& state) {
  const auto& d = Data();
  for (auto _ : state) {
    std::string text = lv::Aes256CbcEncryptToBase64(lv::AsBytes(d.bundle), d.key, d.iv);
    benchmark::DoNotOptimize(text.data());
  }
  SetCounters(state);
}
BENCHMARK(BM_EncryptBundle)->Unit(benchmark::kMillisecond);

}  // namespace
