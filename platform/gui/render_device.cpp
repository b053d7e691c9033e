#include "platform/gui/render_device.hpp"

#include <algorithm>
#include <vector>

#include "platform/gui/texture.hpp"

namespace drovik::gui {

namespace {
SDL_Renderer* g_renderer = nullptr;
std::vector<DeviceResource*>& resources() {
  static std::vector<DeviceResource*> list;
  return list;
}
}  // namespace

DeviceResource::DeviceResource() {
  resources().push_back(this);
}

DeviceResource::~DeviceResource() {
  auto& list = resources();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void set_render_device(SDL_Renderer* renderer) {
  if (renderer == g_renderer) return;
  if (g_renderer != nullptr) {
    clear_texture_cache();
    // Releasing one resource may destroy others (an atlas drops its pages), so each one is looked
    // up again before it is released.
    const auto snapshot = resources();
    for (DeviceResource* r : snapshot) {
      const auto& now = resources();
      if (std::find(now.begin(), now.end(), r) != now.end()) r->release_device();
    }
  }
  g_renderer = renderer;
}

SDL_Renderer* render_device() {
  return g_renderer;
}

}  // namespace drovik::gui
