#pragma once

struct SDL_Renderer;

namespace drovik::gui {

// The renderer that textures and glyph atlases live on. The app sets it after making its
// renderer and clears it before destroying it; clearing drops the GPU side of every texture and
// atlas still held (textures kept past that draw nothing).
void set_render_device(SDL_Renderer* renderer);
SDL_Renderer* render_device();

// Something holding renderer objects that must go before the renderer does.
class DeviceResource {
 public:
  DeviceResource();
  virtual ~DeviceResource();
  DeviceResource(const DeviceResource&) = delete;
  DeviceResource& operator=(const DeviceResource&) = delete;
  virtual void release_device() = 0;
};

}  // namespace drovik::gui
