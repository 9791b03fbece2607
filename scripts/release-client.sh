# Sourced by scripts/run, scripts/play and scripts/function-order (with $root the checkout): installs
# what the build needs, builds the release client and the world process (build/release), and names
# the embedded world's voice server by the four voice settings unless the caller set them, its
# signing key made for this run.
# Several clients started at once build one after the other: the first builds, the others wait for
# its lock and find the build done.
mkdir -p "$root/build"
(
  flock 9
  "$root/scripts/setup"
  cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DLV_BUILD_TESTS=OFF -DLV_UNITY=ON >/dev/null
  cmake --build "$root/build/release" -j "$("$root/scripts/build-jobs" 1536)" --target lumaville lumaville-world
) 9>"$root/build/release.lock"
export LUMAVILLE_VOICE_ISSUER="${LUMAVILLE_VOICE_ISSUER:-lumaville-local}"
export LUMAVILLE_VOICE_SERVER="${LUMAVILLE_VOICE_SERVER:-https://voice.lumaville.local/api/$LUMAVILLE_VOICE_ISSUER}"
export LUMAVILLE_VOICE_DOMAIN="${LUMAVILLE_VOICE_DOMAIN:-voice.lumaville.local}"
if [ -z "${LUMAVILLE_VOICE_KEY:-}" ]; then
  LUMAVILLE_VOICE_KEY=$(head -c 32 /dev/urandom | base64)
  export LUMAVILLE_VOICE_KEY
fi
