// The client program: arguments, window, services, the router, the frame loop.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "client/main.hpp"
#include "client/startup/options.hpp"
#include "client/startup/resources.hpp"
#include "platform/app/app.hpp"
#include "platform/core/args.hpp"
#include "platform/core/paths.hpp"

int main(int argc, char** argv) {
  using namespace drovik;
  core::set_args(argc, argv);

  const CommandLine line = read_command_line(core::args());
  switch (line.action) {
    case CommandLine::Action::HELP:
      std::fputs(help_text().c_str(), stdout);
      return 0;
    case CommandLine::Action::VERSION:
      std::fputs(version_text().c_str(), stdout);
      return 0;
    case CommandLine::Action::REFUSE:
      std::fprintf(stderr, "drovik: %s (drovik --help lists the options)\n", line.problem.c_str());
      return 2;
    case CommandLine::Action::RUN:
      break;
  }
  // A game without its fonts and cards would open blank: say what is missing instead.
  if (const std::string problem = check_resources(); !problem.empty()) {
    std::fprintf(stderr, "drovik: %s\n", problem.c_str());
    return 1;
  }

  std::string error;
  app::AppOptions options;
  options.icon_path = core::resource_path("assets/icons/drovik_128.png");
  std::unique_ptr<app::App> window = app::App::create(options, &error);
  if (!window) {
    std::fprintf(stderr, "drovik: cannot start: %s\n", error.c_str());
    return 1;
  }
  ServiceOptions services;
  services.find_server = true;
  start_services(services);
  Main* root = window->root().add_child(std::make_unique<Main>());
  root->set_size(window->canvas_size());
  root->start();
  if (core::has_arg("--exit-after-first-frame")) {
    window->step_frame(0.0);
    // Read against the same clock by whoever started the program: exec to the first frame.
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::printf("first frame %lld\n",
                static_cast<long long>(std::chrono::nanoseconds(now).count()));
  } else {
    window->run();
  }
  const int status = window->exit_status();

  // The tree goes before the services it uses.
  root->queue_free();
  window->root().free_queued();
  stop_services();
  return status;
}
