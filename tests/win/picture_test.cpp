// Pictures from the program's resources: they load to the pixels expected of them, our decoder
// gives exactly WIC's pixels, and the program's icon holds its four images, the large one
// PNG-compressed. (Decoding, premultiplying and resampling on their own are tested in
// tests/pictures.)
#include <gtest/gtest.h>

#include <windows.h>

#include <wincodec.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/handle.h"
#include "pictures/png.h"
#include "tests/pictures/crc32.h"
#include "tests/support/com.h"
#include "ui/picture.h"

namespace {

std::uint32_t Bgra(int b, int g, int r, int a) {
  return static_cast<std::uint32_t>(b) | static_cast<std::uint32_t>(g) << 8 |
         static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(a) << 24;
}
int Channel(std::uint32_t p, int c) {
  return static_cast<int>((p >> (8 * c)) & 0xFF);
}

// The CRC-32 of each picture's premultiplied BGRA bytes, computed with Python's PIL (Debian's
// python3-pil 9.4) from the files in resources/: for each pixel of
// Image.open(path).convert("RGBA"), the bytes b, g, r, a with each colour c made (c*a+127)//255.
TEST(PictureTest, ResourcesLoadToTheExpectedPixels) {
  struct Case {
    ui::PictureSource source;
    int size;
    bool opaque;
    std::uint32_t crc;
  } cases[] = {
      {{ui::PictureFormat::Png, L"MASCOTA"}, 256, true, 0xDC11D496u},  // on its own background
      {{ui::PictureFormat::Png, L"LUZ"}, 24, false, 0x78F8C23Eu},
      {{ui::PictureFormat::Bmp, L"AYUDA"}, 17, true, 0x72F2894Au},
  };
  ui::PictureCache pictures;
  for (const Case& c : cases) {
    auto picture = pictures.Load(c.source);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), c.size);
    EXPECT_EQ(picture->Height(), c.size);
    const std::vector<std::uint32_t>& bgra = picture->Source().bgra;
    ASSERT_EQ(bgra.size(), static_cast<size_t>(c.size) * c.size);
    EXPECT_EQ(tizmo_test::Crc32(bgra.data(), bgra.size() * sizeof bgra[0]), c.crc)
        << base::Narrow(c.source.resource);
    bool allOpaque = true, someClear = false;
    for (std::uint32_t p : picture->Source().bgra) {
      allOpaque = allOpaque && Channel(p, 3) == 255;
      someClear = someClear || Channel(p, 3) == 0;
    }
    EXPECT_EQ(allOpaque, c.opaque);
    // The eye light is a glowing dot: clear at its corners.
    if (c.size == 24) {
      EXPECT_TRUE(someClear);
    }
    EXPECT_EQ(pictures.Load(c.source), picture);  // decoded once
  }
  // The module's errors come out as the layer's one error type.
  EXPECT_THROW(pictures.Load({ui::PictureFormat::Png, L"LUZ"})->Scaled(0, 24), base::Error);
  EXPECT_THROW(pictures.Load({ui::PictureFormat::Png, L"NO_SUCH_PICTURE"}), std::exception);
  try {
    pictures.Load({ui::PictureFormat::Png, L"NOT_A_PNG"});
    ADD_FAILURE() << "a resource that is no PNG file loaded";
  } catch (const base::Error& e) {
    EXPECT_NE(std::string(e.what()).find("NOT_A_PNG"), std::string::npos) << e.what();
  }
}

// What a scaled copy puts on a clear 32-bit bitmap of its size.
std::vector<std::uint32_t> Drawn(const ui::ScaledBitmap& scaled) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = scaled.Width();
  bi.bmiHeader.biHeight = -scaled.Height();  // top-down
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  base::UniqueBitmap dib(::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
  base::UniqueMemoryDc dc(::CreateCompatibleDC(nullptr));
  if (!dib || !dc) return {};
  HGDIOBJ old = ::SelectObject(dc.get(), dib.get());
  scaled.Draw(dc.get(), 0, 0);
  ::GdiFlush();
  const auto* first = static_cast<const std::uint32_t*>(bits);
  std::vector<std::uint32_t> pixels(first, first + scaled.Width() * scaled.Height());
  ::SelectObject(dc.get(), old);
  return pixels;
}

// Once its first scaled copy is made, a picture lets its decoded pixels go; a size asked for
// later (after a change of DPI) is made from the picture decoded again, as from kept pixels.
TEST(PictureTest, ASizeAskedForLaterComesOutAsFromKeptPixels) {
  ui::PictureCache pictures;
  const auto loaded = pictures.Load({ui::PictureFormat::Png, L"MASCOTA"});
  loaded->Scaled(167, 167);
  const std::vector<std::uint32_t> later = Drawn(loaded->Scaled(250, 250));
  const pictures::Pixels& source = loaded->Source();
  EXPECT_EQ(tizmo_test::Crc32(source.bgra.data(), source.bgra.size() * sizeof source.bgra[0]),
            0xDC11D496u);
  const ui::Picture kept(source);
  ASSERT_EQ(later.size(), 250u * 250u);
  EXPECT_EQ(later, Drawn(kept.Scaled(250, 250)));
}

std::span<const std::uint8_t> ResourceBytes(const wchar_t* name) {
  HMODULE self = ::GetModuleHandleW(nullptr);
  HRSRC res = ::FindResourceW(self, name, MAKEINTRESOURCEW(10) /* RT_RCDATA */);
  if (!res) return {};
  return {static_cast<const std::uint8_t*>(::LockResource(::LoadResource(self, res))),
          ::SizeofResource(self, res)};
}

// COM on this thread for the length of a test; only the tests use it.
class ComScope {
 public:
  ComScope() : hr_(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ~ComScope() {
    if (SUCCEEDED(hr_)) ::CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;
  bool Ok() const { return SUCCEEDED(hr_); }

 private:
  HRESULT hr_;
};

// WIC's decoding as straight (not premultiplied) BGRA: the reference for our decoder.
struct WicImage {
  UINT width = 0, height = 0;
  std::vector<std::uint8_t> bgra;
};

WicImage DecodeWithWic(std::span<const std::uint8_t> file) {
  WicImage image;
  tizmo_test::ComPtr<IWICImagingFactory> factory;
  tizmo_test::ComPtr<IWICStream> stream;
  tizmo_test::ComPtr<IWICBitmapDecoder> decoder;
  tizmo_test::ComPtr<IWICBitmapFrameDecode> frame;
  tizmo_test::ComPtr<IWICFormatConverter> converter;
  tizmo_test::CheckHr(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                         IID_IWICImagingFactory, factory.put_void()),
                      "CoCreateInstance");
  tizmo_test::CheckHr(factory->CreateStream(stream.put()), "CreateStream");
  tizmo_test::CheckHr(
      stream->InitializeFromMemory(const_cast<BYTE*>(file.data()), static_cast<DWORD>(file.size())),
      "InitializeFromMemory");
  tizmo_test::CheckHr(factory->CreateDecoderFromStream(
                          stream.get(), nullptr, WICDecodeMetadataCacheOnDemand, decoder.put()),
                      "CreateDecoderFromStream");
  tizmo_test::CheckHr(decoder->GetFrame(0, frame.put()), "GetFrame");
  tizmo_test::CheckHr(factory->CreateFormatConverter(converter.put()), "CreateFormatConverter");
  tizmo_test::CheckHr(
      converter->Initialize(frame.get(), GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone,
                            nullptr, 0.0, WICBitmapPaletteTypeCustom),
      "Initialize");
  tizmo_test::CheckHr(converter->GetSize(&image.width, &image.height), "GetSize");
  image.bgra.resize(static_cast<size_t>(image.width) * image.height * 4);
  tizmo_test::CheckHr(
      converter->CopyPixels(nullptr, image.width * 4, static_cast<UINT>(image.bgra.size()),
                            image.bgra.data()),
      "CopyPixels");
  return image;
}

TEST(DecodePngTest, GivesWicsPixelsForTheProgramsPictures) {
  ComScope com;
  ASSERT_TRUE(com.Ok());
  for (const wchar_t* name : {L"MASCOTA", L"LUZ"}) {
    const std::span<const std::uint8_t> file = ResourceBytes(name);
    ASSERT_FALSE(file.empty());
    const pictures::Rgba ours = pictures::DecodePng(file);
    const WicImage wic = DecodeWithWic(file);
    ASSERT_EQ(ours.width, static_cast<int>(wic.width));
    ASSERT_EQ(ours.height, static_cast<int>(wic.height));
    ASSERT_EQ(ours.bytes.size(), wic.bgra.size());
    size_t differing = 0, first = 0;
    for (size_t i = 0; i < ours.bytes.size(); i += 4) {
      const std::uint8_t* o = &ours.bytes[i];
      const std::uint8_t* w = &wic.bgra[i];
      if (o[0] != w[2] || o[1] != w[1] || o[2] != w[0] || o[3] != w[3]) {
        if (differing++ == 0) first = i / 4;
      }
    }
    EXPECT_EQ(differing, 0u) << base::Narrow(name) << ": first at pixel " << first;
  }
}

#pragma pack(push, 2)
struct GroupIconEntry {  // GRPICONDIRENTRY
  BYTE width, height, colours, reserved;
  WORD planes, bitCount;
  DWORD bytes;
  WORD id;
};
#pragma pack(pop)

TEST(ProgramIconTest, HoldsFourImagesAndTheLargeOneKeepsItsTransparency) {
  HMODULE self = ::GetModuleHandleW(nullptr);
  HRSRC group = ::FindResourceW(self, L"MAINICON", MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */);
  ASSERT_NE(group, nullptr);
  const auto* dir = static_cast<const WORD*>(::LockResource(::LoadResource(self, group)));
  ASSERT_EQ(dir[2], 4);
  const auto* entries = reinterpret_cast<const GroupIconEntry*>(dir + 3);
  const int expected[4][2] = {{16, 8}, {32, 24}, {48, 24}, {256, 32}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(entries[i].width ? entries[i].width : 256, expected[i][0]);
    EXPECT_EQ(entries[i].bitCount, expected[i][1]);
  }

  // The three small images are bitmaps; the large one is a PNG file of the same pixels: 8-bit RGBA
  // whose alpha only says shown or not, as the small ones' masks do.
  for (int i = 0; i < 4; ++i) {
    HRSRC res =
        ::FindResourceW(self, MAKEINTRESOURCEW(entries[i].id), MAKEINTRESOURCEW(3) /* RT_ICON */);
    ASSERT_NE(res, nullptr);
    const std::span<const std::uint8_t> image(
        static_cast<const std::uint8_t*>(::LockResource(::LoadResource(self, res))),
        ::SizeofResource(self, res));
    ASSERT_GE(image.size(), 26u);
    const bool png = image[0] == 0x89 && image[1] == 'P' && image[2] == 'N' && image[3] == 'G';
    EXPECT_EQ(png, i == 3) << i;
    if (!png) continue;
    EXPECT_LT(image.size(), 64u * 1024);  // as a bitmap with its mask it took 200 KiB
    const pictures::Rgba decoded = pictures::DecodePng(image);
    ASSERT_EQ(decoded.width, 256);
    ASSERT_EQ(decoded.height, 256);
    size_t shown = 0;
    for (size_t p = 3; p < decoded.bytes.size(); p += 4) {
      ASSERT_TRUE(decoded.bytes[p] == 0 || decoded.bytes[p] == 255) << p / 4;
      shown += decoded.bytes[p] == 255;
    }
    EXPECT_EQ(decoded.bytes[3], 0);                            // top-left corner: clear
    EXPECT_EQ(decoded.bytes[(128 * 256 + 128) * 4 + 3], 255);  // the face: shown
    EXPECT_GT(shown, 256u * 256 / 2);
  }

  // Drawn at 256 x 256 on blue: the corners stay blue, the face is not.
  base::UniqueIcon icon(
      static_cast<HICON>(::LoadImageW(self, L"MAINICON", IMAGE_ICON, 256, 256, 0)));
  ASSERT_TRUE(icon);
  BITMAPINFO bi{};
  bi.bmiHeader = {sizeof bi.bmiHeader, 256, -256, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  base::UniqueBitmap dib(::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
  ASSERT_TRUE(dib);
  base::UniqueMemoryDc dc(::CreateCompatibleDC(nullptr));
  base::SelectGuard select(dc.get(), dib.get());
  const std::uint32_t blue = Bgra(200, 80, 20, 0);
  std::fill_n(static_cast<std::uint32_t*>(bits), 256 * 256, blue);
  EXPECT_TRUE(::DrawIconEx(dc.get(), 0, 0, icon.get(), 256, 256, 0, nullptr, DI_NORMAL));
  ::GdiFlush();
  const auto* px = static_cast<const std::uint32_t*>(bits);
  const auto rgb = [](std::uint32_t p) { return p & 0xFFFFFF; };
  EXPECT_EQ(rgb(px[0]), rgb(blue));
  EXPECT_EQ(rgb(px[255]), rgb(blue));
  EXPECT_EQ(rgb(px[255 * 256]), rgb(blue));
  EXPECT_NE(rgb(px[128 * 256 + 128]), rgb(blue));
}

}  // namespace
