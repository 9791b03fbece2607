// The view of the client without the drawing libraries: a start that asks for pictures or a
// window becomes the program with the view, "lumaville-view" beside this one, with the same
// arguments and environment. So a headless start maps none of Cairo, Pango, HarfBuzz, GLib or SDL2.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "client_view.hpp"

namespace Lumaville {

namespace {

constexpr const char* kViewProgram = "lumaville-view";

std::filesystem::path ViewProgram() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path(kViewProgram) : self.parent_path() / kViewProgram;
}

}  // namespace

void HandOverToView(int argc, char** argv) {
  ViewOptions options;
  try {
    options = ReadViewOptions(argc, argv);
  } catch (const std::exception&) {
    return;  // the start reports the faulty argument itself
  }
  if (!options.screenshots && !options.window) return;
  const std::string program = ViewProgram().string();
  std::vector<char*> arguments(argv, argv + argc);
  arguments[0] = const_cast<char*>(program.c_str());
  arguments.push_back(nullptr);
  std::fflush(stdout);
  execv(program.c_str(), arguments.data());
  // Only a failed exec comes back.
  std::fprintf(stderr, "lumaville: the view program %s cannot be started: %s; running headless\n", program.c_str(),
               std::strerror(errno));
}

// Without the view program nothing is drawn: the client runs headless.
struct ClientView::Impl {};

ClientView::ClientView(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
ClientView::~ClientView() = default;

std::unique_ptr<ClientView> ClientView::Make(const ViewOptions& /*options*/, lv::engine::SceneManager& /*scenes*/,
                                             Output /*output*/) {
  return nullptr;
}

void ClientView::AfterFrame() {}
void ClientView::TakePicture(const std::string& /*name*/) {}
bool ClientView::HasWindow() const { return false; }

}  // namespace Lumaville
