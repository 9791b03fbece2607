// contact_sheet: one picture of small pictures, for reviewing every screen at once. Reads the PNG
// files of a folder (the client's --screenshots pictures) in the order of their names, shrinks each
// to a cell of the sheet (the average of the pixels it covers), lays them out in rows of --columns
// and writes the sheet as a PNG, with a list of the cells and their pictures beside it (.txt).
// A file that is no picture is named on stderr and left out.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/file_io.hpp"
#include "engine/png.hpp"

namespace {

namespace fs = std::filesystem;

struct Options {
  fs::path input;
  fs::path output;
  int columns = 6;
  int cellWidth = 320;
};

constexpr int kGutter = 8;
constexpr std::uint8_t kBackground[3] = {24, 26, 34};

int Usage() {
  std::cerr << "usage: contact_sheet --input FOLDER --output SHEET.png [--columns N] [--cell-width PIXELS]\n";
  return 2;
}

bool ParseNumber(std::string_view text, int low, int high, int& value) {
  try {
    std::size_t used = 0;
    const int parsed = std::stoi(std::string(text), &used);
    if (used != text.size() || parsed < low || parsed > high) return false;
    value = parsed;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// The picture shrunk into w x h (RGB): each target pixel the average of the source pixels it covers,
// blended over the sheet's background by their alpha.
std::vector<std::uint8_t> Shrink(const lv::engine::PngImage& image, int w, int h) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y) {
    const int y0 = y * image.height / h;
    const int y1 = std::max(y0 + 1, (y + 1) * image.height / h);
    for (int x = 0; x < w; ++x) {
      const int x0 = x * image.width / w;
      const int x1 = std::max(x0 + 1, (x + 1) * image.width / w);
      double sum[3] = {0, 0, 0};
      int count = 0;
      for (int sy = y0; sy < y1; ++sy) {
        for (int sx = x0; sx < x1; ++sx) {
          const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(sy) * image.width + sx) * 4];
          const double a = p[3] / 255.0;
          for (int c = 0; c < 3; ++c) sum[c] += p[c] * a + kBackground[c] * (1 - a);
          ++count;
        }
      }
      for (int c = 0; c < 3; ++c) {
        out[(static_cast<std::size_t>(y) * w + x) * 3 + c] = static_cast<std::uint8_t>(sum[c] / count + 0.5);
      }
    }
  }
  return out;
}

int Run(const Options& options) {
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(options.input)) {
    if (entry.is_regular_file() && entry.path().extension() == ".png") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  struct Cell {
    std::string name;
    std::vector<std::uint8_t> rgb;
  };
  std::vector<Cell> cells;
  const int cellHeight = options.cellWidth * 9 / 16;
  for (const fs::path& file : files) {
    std::string error;
    const lv::Bytes bytes = lv::engine::File::ReadAllBytes(file);
    const std::optional<lv::engine::PngImage> image = lv::engine::Png::Decode(bytes, &error);
    if (!image) {
      std::cerr << "contact_sheet: " << file.string() << " left out: " << error << "\n";
      continue;
    }
    cells.push_back({file.filename().string(), Shrink(*image, options.cellWidth, cellHeight)});
  }
  if (cells.empty()) {
    std::cerr << "contact_sheet: no pictures in " << options.input.string() << "\n";
    return 1;
  }
  const int columns = std::min<int>(options.columns, static_cast<int>(cells.size()));
  const int rows = (static_cast<int>(cells.size()) + columns - 1) / columns;
  const int width = columns * options.cellWidth + (columns + 1) * kGutter;
  const int height = rows * cellHeight + (rows + 1) * kGutter;
  if (width > lv::engine::Png::kMaxSide || height > lv::engine::Png::kMaxSide) {
    std::cerr << "contact_sheet: a sheet of " << width << " x " << height << " is too large; use smaller cells\n";
    return 1;
  }
  std::vector<std::uint8_t> sheet(static_cast<std::size_t>(width) * height * 3);
  for (std::size_t i = 0; i < sheet.size(); i += 3) std::copy(kBackground, kBackground + 3, sheet.begin() + i);
  std::string index;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const int column = static_cast<int>(i) % columns;
    const int row = static_cast<int>(i) / columns;
    const int left = kGutter + column * (options.cellWidth + kGutter);
    const int top = kGutter + row * (cellHeight + kGutter);
    for (int y = 0; y < cellHeight; ++y) {
      std::copy_n(cells[i].rgb.begin() + static_cast<std::ptrdiff_t>(y) * options.cellWidth * 3, options.cellWidth * 3,
                  sheet.begin() + (static_cast<std::ptrdiff_t>(top + y) * width + left) * 3);
    }
    index += "row " + std::to_string(row + 1) + ", column " + std::to_string(column + 1) + ": " + cells[i].name + "\n";
  }
  lv::engine::File::WriteAllBytes(options.output, lv::engine::Png::Encode(width, height, 3, sheet));
  fs::path list = options.output;
  list.replace_extension(".txt");
  lv::engine::File::WriteAllText(list, index);
  std::cout << cells.size() << " pictures on " << options.output.string() << " (" << width << " x " << height << ")\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--input" && hasValue) {
      options.input = argv[++i];
    } else if (arg == "--output" && hasValue) {
      options.output = argv[++i];
    } else if (arg == "--columns" && hasValue) {
      if (!ParseNumber(argv[++i], 1, 20, options.columns)) return Usage();
    } else if (arg == "--cell-width" && hasValue) {
      if (!ParseNumber(argv[++i], 32, 960, options.cellWidth)) return Usage();
    } else {
      return Usage();
    }
  }
  if (options.input.empty() || options.output.empty()) return Usage();
  try {
    return Run(options);
  } catch (const std::exception& e) {
    std::cerr << "contact_sheet: " << e.what() << "\n";
    return 1;
  }
}
