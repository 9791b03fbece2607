/*
 * Follows a picture from its source to a file: pixels come from a render target, the screen or a
 * drawing view, go into a texture, are encoded as PNG and are written to disk or the gallery.
 * Textures store their rows from the bottom up and PNG from the top down, so the encoder and
 * loader flip them. What ReadPixels reads depends on the static active target, which must be set
 * before the read and cleared before the target is released. The screen, the target pool and the
 * gallery's permission are static as well and are reset around each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/text.hpp"
#include "engine/camera.hpp"
#include "engine/file_io.hpp"
#include "engine/gallery.hpp"
#include "engine/png.hpp"
#include "engine/screen.hpp"
#include "engine/screen_frames.hpp"
#include "engine/texture.hpp"
#include "support/log_capture.hpp"
#include "support/scene_fixture.hpp"
#include "support/temp_data_dir.hpp"

namespace lv::engine {
namespace {

class CaptureTest : public test::SceneFixture {
 protected:
  CaptureTest() { Reset(); }
  ~CaptureTest() override { Reset(); }
  static void Reset() {
    Screen::ResetForTests();
    RenderTexture::ResetForTests();
    NativeGallery::ResetForTests();
  }
  // As a member it is built before the constructor's body and destroyed after the destructor's, so
  // the folder exists during both resets.
  test::TempDataDir data;
};

TEST_F(CaptureTest, TexturePixelsFormatsAndPngRows) {
  Texture2D tex(3, 2);
  EXPECT_EQ(tex.format(), TextureFormat::RGBA32);
  // A 3 x 2 picture halves once, to 1 x 1, which makes two levels.
  EXPECT_EQ(tex.mipmapCount(), 2);
  EXPECT_EQ(Texture2D(4, 4, TextureFormat::RGBA32, false).mipmapCount(), 1);
  EXPECT_EQ(tex.GetPixel(0, 0), Color::clear());
  tex.SetPixel(0, 1, Color::red());  // the top-left pixel (rows run from the bottom)
  tex.SetPixel(2, 0, Color(0, 0, 1, 0.5f));
  tex.SetPixel(9, 9, Color::green());  // outside: ignored
  // (-5, 7) is clamped to (0, 1), the pixel just set to red; writes outside are dropped instead.
  EXPECT_EQ(tex.GetPixel(-5, 7), Color::red());  // reads clamp to the edge
  tex.Apply();
  EXPECT_EQ(tex.applyCount(), 1);

  const auto img = Png::Decode(tex.EncodeToPNG());
  ASSERT_TRUE(img);
  EXPECT_EQ(img->width, 3);
  EXPECT_EQ(img->height, 2);
  EXPECT_EQ(Bytes(img->rgba.begin(), img->rgba.begin() + 4), (Bytes{255, 0, 0, 255}));  // PNG: top row first
  // The last pixel of the PNG is the bottom-right one, (2, 0), with alpha 0.5 stored as 128.
  EXPECT_EQ(Bytes(img->rgba.end() - 4, img->rgba.end()), (Bytes{0, 0, 255, 128}));

  Texture2D back(1, 1);
  // Loading replaces the size as well as the pixels: the 1 x 1 texture becomes 3 x 2, and equal
  // pixels show that the rows were turned back.
  ASSERT_TRUE(back.LoadImage(tex.EncodeToPNG()));
  EXPECT_EQ(back.width(), 3);
  EXPECT_EQ(back.GetPixels32(), tex.GetPixels32());

  Texture2D rgb(1, 1, TextureFormat::RGB24);
  // A new RGB24 picture reads opaque black, where the RGBA one above reads transparent.
  EXPECT_EQ(rgb.GetPixel(0, 0), Color::black());
  rgb.SetPixel(0, 0, Color(1, 1, 1, 0));
  EXPECT_EQ(rgb.GetPixel(0, 0).a, 1.f);  // no alpha kept
  EXPECT_EQ(Png::Decode(rgb.EncodeToPNG())->rgba, (Bytes{255, 255, 255, 255}));

  test::LogCapture log;
  // Data that cannot be decoded is refused before the texture changes, so its size and pixels
  // survive.
  EXPECT_FALSE(back.LoadImage(ToBytes("not a png")));
  EXPECT_TRUE(log.Contains("LoadImage: not a PNG file"));
  EXPECT_EQ(back.width(), 3);  // unchanged
  // The second argument gives up the readable pixels; encoding then logs and returns no bytes, and
  // does not throw.
  back.Apply(false, true);
  EXPECT_FALSE(back.isReadable());
  EXPECT_TRUE(back.EncodeToPNG().empty());
  EXPECT_TRUE(log.Contains("is not readable"));
  EXPECT_THROW(Texture2D(0, 5), std::invalid_argument);
}

TEST_F(CaptureTest, RawTextureDataInTheFormatsByteOrder) {
  Texture2D source(2, 1, TextureFormat::ARGB32, false);
  // Each channel has a value of its own, so two channels swapped anywhere would show.
  source.SetPixels32(std::vector<Color32>{Color32(10, 20, 30, 40), Color32(50, 60, 70, 80)});
  EXPECT_EQ(source.GetRawTextureData(), (Bytes{40, 10, 20, 30, 80, 50, 60, 70}));  // A, R, G, B

  Texture2D back(2, 1, TextureFormat::ARGB32, false);
  ASSERT_TRUE(back.LoadRawTextureData(source.GetRawTextureData()));
  EXPECT_EQ(back.GetPixels32(), source.GetPixels32());

  Texture2D rgba(2, 1, TextureFormat::RGBA32, false);
  rgba.SetPixels32(source.GetPixels32());
  EXPECT_EQ(rgba.GetRawTextureData(), (Bytes{10, 20, 30, 40, 50, 60, 70, 80}));

  // Refused: a byte short, a byte over, an RGB24 length for a 32-bit picture, and a texture with
  // a mip chain; the pixels stay as they were.
  test::LogCapture log;
  const Bytes raw = source.GetRawTextureData();
  // Two pixels of four bytes need exactly 8. The lengths tried are 7, 9, 6 (two pixels of three
  // bytes) and 0, and each refusal logs one message.
  for (const Bytes& wrong : {Bytes(raw.begin(), raw.end() - 1), Bytes(9, 1), Bytes(6, 1), Bytes()}) {
    EXPECT_FALSE(back.LoadRawTextureData(wrong)) << wrong.size();
  }
  EXPECT_EQ(back.GetPixels32(), source.GetPixels32());
  EXPECT_EQ(log.Count("LoadRawTextureData: "), 4);
  Texture2D mipped(2, 2, TextureFormat::ARGB32, true);
  // 16 bytes is the right length for 2 x 2 pixels, so the mip chain alone is the reason for the
  // refusal.
  EXPECT_FALSE(mipped.LoadRawTextureData(Bytes(16, 7)));
  EXPECT_TRUE(log.Contains("has a mip chain"));
}

TEST_F(CaptureTest, SetPixels32KeepsWhatTheFormatHolds) {
  // Each format gets the colours as given, but an RGB24 picture keeps no alpha: it reads opaque.
  const std::vector<Color32> given = {Color32(10, 20, 30, 0), Color32(50, 60, 70, 128), Color32(1, 2, 3, 255)};
  const struct {
    TextureFormat format;
    std::vector<Color32> kept;
  } cases[] = {
      {TextureFormat::RGBA32, given},
      {TextureFormat::ARGB32, given},
      {TextureFormat::RGB24, {Color32(10, 20, 30, 255), Color32(50, 60, 70, 255), Color32(1, 2, 3, 255)}},
  };
  for (const auto& c : cases) {
    Texture2D tex(3, 1, c.format, false);
    tex.SetPixels32(given);
    // The format is cast to int because a failure message cannot print a scoped enum directly.
    EXPECT_EQ(tex.GetPixels32(), c.kept) << static_cast<int>(c.format);
  }
  test::LogCapture log;
  Texture2D tex(3, 1);
  tex.SetPixels32(std::vector<Color32>(2, Color32(9, 9, 9, 9)));  // one short: refused, unchanged
  EXPECT_TRUE(log.Contains("Texture2D.SetPixels32: 2 colours for a 3 x 1 texture."));
  // The refused call leaves the new texture as it was made, transparent black throughout.
  EXPECT_EQ(tex.GetPixels32(), std::vector<Color32>(3, Color32(0, 0, 0, 0)));
}

// A picture counts every change of its pixels (what a copy of them, the view's texture, is kept
// by), and nothing else: reads, refused writes and an upload that keeps the pixels leave it.
TEST_F(CaptureTest, EveryChangeOfAPicturesPixelsIsCounted) {
  Texture2D source(2, 2);
  source.SetPixels32(std::vector<Color32>(4, Color32(200, 10, 10, 255)));
  // Encoded once from another texture, so loading it brings the tested picture pixels that differ
  // from its own.
  const Bytes png = source.EncodeToPNG();
  test::LogCapture log;
  // Each row is one call on a fresh texture and says whether the count must move. Refused and
  // out-of-range writes sit among the reads, because they leave the pixels alone.
  const struct {
    const char* what;
    std::function<void(Texture2D&)> act;
    bool changes;
  } cases[] = {
      {"GetPixel", [](Texture2D& t) { (void)t.GetPixel(0, 0); }, false},
      {"GetPixels32", [](Texture2D& t) { (void)t.GetPixels32(); }, false},
      {"EncodeToPNG", [](Texture2D& t) { (void)t.EncodeToPNG(); }, false},
      {"Apply", [](Texture2D& t) { t.Apply(); }, false},
      {"SetPixel outside", [](Texture2D& t) { t.SetPixel(5, 5, Color::red()); }, false},
      {"SetPixels32 of the wrong size", [](Texture2D& t) { t.SetPixels32(std::vector<Color32>(3)); }, false},
      {"SetPixel", [](Texture2D& t) { t.SetPixel(1, 1, Color::red()); }, true},
      {"SetPixels32", [](Texture2D& t) { t.SetPixels32(std::vector<Color32>(4)); }, true},
      {"SetPixels", [](Texture2D& t) { t.SetPixels(std::vector<Color>(4)); }, true},
      {"ReadPixels", [](Texture2D& t) { t.ReadPixels(Rect(0, 0, 2, 2), 0, 0); }, true},
      {"Reinitialize", [](Texture2D& t) { t.Reinitialize(4, 4, TextureFormat::RGB24); }, true},
      {"LoadImage", [&png](Texture2D& t) { EXPECT_TRUE(t.LoadImage(png)); }, true},
      {"LoadRawTextureData", [](Texture2D& t) { EXPECT_TRUE(t.LoadRawTextureData(Bytes(16, 7))); }, true},
      {"Apply releasing the pixels", [](Texture2D& t) { t.Apply(true, true); }, true},
  };
  for (const auto& c : cases) {
    // A new texture per row keeps the rows independent; it has no mip chain, as the raw load of 2
    // * 2 * 4 = 16 bytes would otherwise be refused.
    Texture2D tex(2, 2, TextureFormat::RGBA32, false);
    const long long before = tex.changeCount();
    c.act(tex);
    // Only a difference is asked for, so one call may raise the count by more than one.
    EXPECT_EQ(tex.changeCount() != before, c.changes) << c.what;
  }
}

TEST_F(CaptureTest, ReadPixelsFromTheActiveTargetOrTheScreen) {
  auto rt = RenderTexture::GetTemporary(4, 4);
  rt->Clear(Color(0, 1, 0, 1));
  RenderTexture::SetActive(rt);
  Texture2D tex(3, 3);
  // Copies a 2 x 2 block to (1, 1) through (2, 2) and leaves the rest of the texture as it was.
  tex.ReadPixels(Rect(0, 0, 2, 2), 1, 1);
  EXPECT_EQ(Color32(tex.GetPixel(1, 1)), Color32(0, 255, 0, 255));
  EXPECT_EQ(Color32(tex.GetPixel(2, 2)), Color32(0, 255, 0, 255));
  EXPECT_EQ(Color32(tex.GetPixel(0, 0)), Color32(0, 0, 0, 0));  // not written

  test::LogCapture log;
  // Of the four pixels asked for only (3, 3) lies in the 4 x 4 target, and it lands at (0, 0); the
  // read is logged but not abandoned.
  tex.ReadPixels(Rect(3, 3, 2, 2), 0, 0);  // half outside the target
  EXPECT_TRUE(log.Contains("ReadPixels: reading outside the bounds"));
  EXPECT_EQ(Color32(tex.GetPixel(0, 0)), Color32(0, 255, 0, 255));  // the part inside was copied

  RenderTexture::SetActive(nullptr);  // the screen: blank, opaque black
  tex.ReadPixels(Rect(0, 0, 3, 3), 0, 0);
  EXPECT_EQ(Color32(tex.GetPixel(2, 2)), ScreenCapture::kFrameBufferColor);
  RenderTexture::ReleaseTemporary(rt);
}

TEST_F(CaptureTest, TemporaryTargetsArePooled) {
  test::LogCapture log;
  auto a = RenderTexture::GetTemporary(64, 32);
  // The first target is still in use, so an equal request has to get another one.
  auto b = RenderTexture::GetTemporary(64, 32);
  EXPECT_NE(a, b);
  EXPECT_EQ(RenderTexture::temporaryInUseCount(), 2);
  RenderTexture::SetActive(a);
  RenderTexture::ReleaseTemporary(a);
  EXPECT_EQ(RenderTexture::active(), nullptr);  // a released target is no longer active
  // Released targets wait in the pool, and a request of the same size and depth takes one back.
  EXPECT_EQ(RenderTexture::GetTemporary(64, 32), a);  // reused
  EXPECT_NE(RenderTexture::GetTemporary(64, 32, 24), a);  // another description
  RenderTexture::ReleaseTemporary(b);
  // The second release finds the target no longer in use and only logs.
  RenderTexture::ReleaseTemporary(b);
  EXPECT_TRUE(log.Contains("is not a temporary render texture in use"));
  auto own = std::make_shared<RenderTexture>(8, 8, 20);
  // The depth asked for is raised to a supported one: 20 becomes 24.
  EXPECT_EQ(own->depth(), 24);
  // A target made directly does not belong to the pool, so releasing it gets the same message as a
  // double release.
  RenderTexture::ReleaseTemporary(own);
  EXPECT_EQ(log.Count("is not a temporary render texture in use"), 2);
}

TEST_F(CaptureTest, ScreenshotOfTheBlankFrameBuffer) {
  Screen::SetResolution(40, 30);
  auto shot = ScreenCapture::CaptureScreenshotAsTexture();
  EXPECT_EQ(shot->width(), 40);
  EXPECT_EQ(shot->height(), 30);
  EXPECT_EQ(Color32(shot->GetPixel(20, 10)), Color32(0, 0, 0, 255));
  // The factor multiplies both sides of the screen: 40 becomes 80.
  EXPECT_EQ(ScreenCapture::CaptureScreenshotAsTexture(2)->width(), 80);
  ASSERT_TRUE(ScreenCapture::CaptureScreenshot("shot.png"));
  // A bare file name ends up in the data folder.
  const auto img = Png::Decode(File::ReadAllBytes(data.Path() / "shot.png"));
  ASSERT_TRUE(img);
  EXPECT_EQ(img->width, 40);
}

// With a view drawing the frames, a screenshot is the frame it draws at the asked size, rows from
// the bottom up; a view that cannot draw (or draws another size) leaves the black frame, said.
TEST_F(CaptureTest, AScreenshotIsTheFrameTheViewDraws) {
  Screen::SetResolution(4, 3);
  std::vector<std::pair<int, int>> asked;
  // Each pixel's red and green its place, blue whether it lies in the bottom row.
  const auto gradient = [&asked](int w, int h, std::vector<Color32>& pixels) {
    asked.emplace_back(w, h);
    pixels.clear();
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        pixels.emplace_back(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), y == 0 ? 255 : 0, 255);
      }
    }
    return true;
  };
  struct Case {
    const char* name;
    // The callback that draws a frame. It gets the size and fills the pixels, and returns false
    // when it cannot draw.
    ScreenFrameSource source;
    int superSize;
    // Whether the screenshot must show the view's pixels; otherwise it must be the black frame,
    // and a message must be logged.
    bool drawn;
  };
  const Case cases[] = {
      {"the view's frame", gradient, 1, true},
      {"twice the screen", gradient, 2, true},
      {"a view that cannot draw", [](int, int, std::vector<Color32>&) { return false; }, 1, false},
      {"a frame of another size",
       [](int, int, std::vector<Color32>& pixels) {
         // Claims success with 5 pixels where 4 x 3 = 12 are needed, so the count has to be
         // checked as well as the result.
         pixels.assign(5, Color32(255, 255, 255, 255));
         return true;
       },
       1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    asked.clear();
    test::LogCapture log;
    SetScreenFrameSource(c.source);
    auto shot = ScreenCapture::CaptureScreenshotAsTexture(c.superSize);
    // Cleared before the assertions, since a failing ASSERT leaves the test at once and the static
    // source would keep a reference to the local `asked`.
    SetScreenFrameSource(nullptr);
    ASSERT_EQ(shot->width(), 4 * c.superSize);
    ASSERT_EQ(shot->height(), 3 * c.superSize);
    if (c.drawn) {
      // The view is asked once and at the final size, 8 x 6 for a factor of 2, so the frame is
      // drawn large and not scaled up.
      EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{4 * c.superSize, 3 * c.superSize}}));
      // Index 4 * superSize + 3 is column 3 of row 1, counted from the bottom: red 3, green 1 and
      // no blue.
      EXPECT_EQ(shot->GetPixels32()[static_cast<std::size_t>(4 * c.superSize + 3)], Color32(3, 1, 0, 255));
      EXPECT_EQ(Color32(shot->GetPixel(2, 0)), Color32(2, 0, 255, 255)) << "the bottom row stays the bottom row";
      EXPECT_FALSE(log.Contains("ScreenCapture"));
    } else {
      EXPECT_EQ(Color32(shot->GetPixel(1, 1)), ScreenCapture::kFrameBufferColor);
      EXPECT_TRUE(log.Contains("ScreenCapture.CaptureScreenshotAsTexture: the view gave no frame of 4x3"));
    }
  }
  // Without a view again: the black frame, nothing said.
  test::LogCapture log;
  EXPECT_EQ(Color32(ScreenCapture::CaptureScreenshotAsTexture()->GetPixel(0, 0)), ScreenCapture::kFrameBufferColor);
  EXPECT_FALSE(log.Contains("ScreenCapture"));
}

// The picture export: a camera rendered into a temporary target, read into an RGBA picture,
// encoded and saved to the gallery.
TEST_F(CaptureTest, RenderCameraToPngInTheGallery) {
  auto* cam = GameObject::Create("PhotoCamera")->AddComponent<Camera>();
  cam->SetClearFlags(CameraClearFlags::SolidColor);
  cam->SetBackgroundColor(Color(0.2f, 0.4f, 0.6f, 0.0f));
  const int w = 32, h = 18;
  auto rt = RenderTexture::GetTemporary(w, h, 0);
  cam->SetTargetTexture(rt);
  Texture2D picture(w, h, TextureFormat::RGBA32, false);
  // The order matters: the camera has to render before the target is made active and read, or the
  // picture would hold the target's earlier content.
  cam->Render();
  RenderTexture::SetActive(rt);
  picture.ReadPixels(Rect(0, 0, static_cast<float>(w), static_cast<float>(h)), 0, 0);
  picture.Apply();
  // Camera and active target let go before the release, because a later request may be given this
  // same texture.
  cam->SetTargetTexture(nullptr);
  RenderTexture::SetActive(nullptr);
  RenderTexture::ReleaseTemporary(rt);
  EXPECT_EQ(cam->targetTexture(), nullptr);

  std::string savedPath;
  bool ok = false;
  NativeGallery::SaveImageToGallery(picture, "Lumaville", "Lumaville_1700000000000.png",
                                    [&](bool success, const std::string& path) {
                                      ok = success;
                                      savedPath = path;
                                    });
  // The callback has run by the time the save returns, so its captured locals can be checked
  // directly.
  ASSERT_TRUE(ok);
  EXPECT_EQ(std::filesystem::path(savedPath), data.Path() / "Gallery" / "Lumaville" / "Lumaville_1700000000000.png");
  const auto img = Png::Decode(File::ReadAllBytes(savedPath));
  ASSERT_TRUE(img);
  EXPECT_EQ(img->width, w);
  EXPECT_EQ(img->height, h);
  // 0.2, 0.4 and 0.6 of 255 are 51, 102 and 153; the alpha of 0 reaches the file.
  EXPECT_EQ(Bytes(img->rgba.begin(), img->rgba.begin() + 4), (Bytes{51, 102, 153, 0}));  // with its alpha
}

TEST_F(CaptureTest, GalleryNamesAreSanitised) {
  struct Case {
    std::string in;
    std::string out;
  };
  // Separators, reserved characters, control characters and broken UTF-8 each become an
  // underscore, while dots and spaces at either end are dropped. "../../etc/passwd" loses its
  // leading dots and keeps the inner pair, which is plain text once the slashes are gone. A name
  // is cut to 200 bytes with its ending kept, 196 + 4. The row with a zero byte passes its length,
  // as the literal would otherwise end there.
  const std::vector<Case> cases = {
      {"Lumaville", "Lumaville"},
      {"..", ""},
      {".", ""},
      {"  . ", ""},
      {"../../etc/passwd", "_.._etc_passwd"},
      {"a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j"},
      {std::string("nul\0byte", 8), "nul_byte"},
      {"tab\tand\nline", "tab_and_line"},
      {".hidden.png", "hidden.png"},
      {"trailing dots...", "trailing dots"},
      {"ภาพถ่าย.png", "ภาพถ่าย.png"},
      {"bad\xFFutf8", "bad_utf8"},
      {std::string(300, 'x') + ".png", std::string(196, 'x') + ".png"},
  };
  for (const Case& c : cases) EXPECT_EQ(NativeGallery::SanitizeName(c.in), c.out) << c.in;
  // A long Thai name is cut on a character boundary (3 bytes each).
  std::string thai;
  for (int i = 0; i < 100; ++i) thai += "ก";
  const std::string cut = NativeGallery::SanitizeName(thai);
  // 200 bytes would split the 67th character, so the cut falls back to 66 * 3 = 198.
  EXPECT_EQ(cut.size(), 198u);
  EXPECT_TRUE(IsValidUtf8(cut));
}

TEST_F(CaptureTest, GallerySavesStayInsideTheFolderAndNeverOverwrite) {
  const Bytes first = ToBytes("first picture");
  const Bytes second = ToBytes("second picture");
  std::vector<std::string> paths;
  auto keep = [&](bool success, const std::string& path) {
    EXPECT_TRUE(success);
    paths.push_back(path);
  };
  NativeGallery::SaveImageToGallery(first, "../outside", "../../escape.png", keep);
  // The same album and name again: the second picture gets a number before its ending, and the
  // first keeps its bytes.
  NativeGallery::SaveImageToGallery(second, "../outside", "../../escape.png", keep);
  ASSERT_EQ(paths.size(), 2u);
  const auto album = data.Path() / "Gallery" / "_outside";
  EXPECT_EQ(std::filesystem::path(paths[0]), album / "_.._escape.png");
  EXPECT_EQ(std::filesystem::path(paths[1]), album / "_.._escape (1).png");
  EXPECT_EQ(File::ReadAllBytes(paths[0]), first);
  EXPECT_EQ(File::ReadAllBytes(paths[1]), second);
  // This is where "../outside" would lead from the gallery folder if it were used as given.
  EXPECT_FALSE(std::filesystem::exists(data.Path() / "outside"));

  test::LogCapture log;
  // Both start at the opposite of what is expected, so the checks pass only if the callback ran.
  bool called = false, success = true;
  // ".." has nothing left after sanitising; the save is refused, but the callback still runs, with
  // false and an empty path.
  NativeGallery::SaveImageToGallery(first, "Lumaville", "..", [&](bool s, const std::string& p) {
    called = true;
    success = s;
    EXPECT_TRUE(p.empty());
  });
  EXPECT_TRUE(called);
  EXPECT_FALSE(success);
  EXPECT_TRUE(log.Contains("nothing usable as a file name"));

  Texture2D tex(2, 2);
  success = true;
  // A texture is stored as PNG, so a name with another ending is refused, not changed.
  NativeGallery::SaveImageToGallery(tex, "Lumaville", "picture.jpg", [&](bool s, const std::string&) { success = s; });
  EXPECT_FALSE(success);
  EXPECT_TRUE(log.Contains("does not end in .png"));
}

TEST_F(CaptureTest, GalleryPermission) {
  EXPECT_EQ(NativeGallery::CheckPermission(GalleryPermissionType::Write, GalleryMediaType::Image),
            GalleryPermission::ShouldAsk);
  // Sets what the simulated prompt will answer; it is not the permission itself, which changes
  // when it is requested.
  NativeGallery::SetPermissionAnswer(GalleryPermission::Denied);
  EXPECT_EQ(NativeGallery::RequestPermission(GalleryPermissionType::Write, GalleryMediaType::Image),
            GalleryPermission::Denied);
  bool success = true;
  // Without permission the save reports failure through both the result and the callback, and
  // writes no file.
  const GalleryPermission result = NativeGallery::SaveImageToGallery(
      ToBytes("x"), "Lumaville", "a.png", [&](bool s, const std::string&) { success = s; });
  EXPECT_EQ(result, GalleryPermission::Denied);
  EXPECT_FALSE(success);
  EXPECT_FALSE(std::filesystem::exists(data.Path() / "Gallery" / "Lumaville" / "a.png"));

  NativeGallery::SetPermissionAnswer(GalleryPermission::Granted);
  GalleryPermission answered = GalleryPermission::Denied;
  NativeGallery::RequestPermissionAsync([&](GalleryPermission p) { answered = p; }, GalleryPermissionType::Write,
                                        GalleryMediaType::Image);
  // A refusal is not final: the next request asks again, and its callback runs before the call
  // returns.
  EXPECT_EQ(answered, GalleryPermission::Granted);
  NativeGallery::SetPermissionAnswer(GalleryPermission::Denied);  // a granted permission is kept
  EXPECT_EQ(NativeGallery::RequestPermission(GalleryPermissionType::Write, GalleryMediaType::Image),
            GalleryPermission::Granted);
}

}  // namespace
}  // namespace lv::engine
