// The client program: arguments, window, services, the router, the frame loop.
#include <cstdio>
#include <memory>
#include <string>

#include "client/main.hpp"
#include "platform/app/app.hpp"
#include "platform/core/args.hpp"
#include "platform/core/paths.hpp"

int main(int argc, char** argv) {
  using namespace drovik;
  core::set_args(argc, argv);

  std::string error;
  app::AppOptions options;
  options.icon_path = core::resource_path("assets/icons/drovik_128.png");
  std::unique_ptr<app::App> window = app::App::create(options, &error);
  if (!window) {
    std::fprintf(stderr, "drovik: cannot start: %s\n", error.c_str());
    return 1;
  }
  start_services();
  Main* root = window->root().add_child(std::make_unique<Main>());
  root->set_size(window->canvas_size());
  root->start();
  window->run();

  // The tree goes before the services it uses.
  root->queue_free();
  window->root().free_queued();
  stop_services();
  return 0;
}
