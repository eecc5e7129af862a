#pragma once

#include "engine/core/Result.h"
#include "engine/core/Vec.h"
#include "engine/render/Sprite.h"

#include <SDL.h>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// An SDL colour from channels 0..1.
SDL_Color ToSdlColor(Color color);

// The one place that talks to SDL_Renderer: an accelerated renderer on a window (vsync where the
// driver offers it), or a software renderer drawing into an image in memory (headless runs, tests).
// Points are device pixels with the origin at the top-left; callers convert from screen points.
// Textures are loaded once per image file and sampled nearest-neighbour, as pixel art wants.
class RenderDevice {
public:
    struct Texture {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };

    // Throws std::runtime_error when SDL cannot make the renderer.
    static std::unique_ptr<RenderDevice> CreateOffscreen(int width, int height);
    static std::unique_ptr<RenderDevice> CreateForWindow(SDL_Window* window, bool vsync);
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    int Width() const;
    int Height() const;
    const std::string& DriverName() const { return m_driverName; }

    void Clear(Color color);
    // The texture of an image file, loaded on first use; none (with an error logged once) when the file
    // cannot be read. A greyscale texture is the image's brightness only (kept light, so that a tint
    // shows in its own colour), for drawing a picture in one colour.
    const Texture* TextureOf(const std::filesystem::path& image, bool greyscale = false);
    // A sprite's texture and the texture coordinates of a point given as a fraction of the sprite
    // (0..1, y up from the sprite's bottom edge).
    const Texture* TextureOf(const Sprite& sprite, bool greyscale = false) {
        return TextureOf(sprite.image, greyscale);
    }
    static SDL_FPoint SpriteUv(const Sprite& sprite, const Texture& texture, Vec2 fraction);

    // Triangles in device pixels; texture may be none for plain colour.
    void DrawTriangles(SDL_Texture* texture, std::span<const SDL_Vertex> vertices,
                       std::span<const int> indices);
    // A sprite stretched over a quad given bottom-left, bottom-right, top-right, top-left.
    void DrawSprite(const Sprite& sprite, const std::array<Vec2, 4>& corners, Color color,
                    bool greyscale = false) {
        DrawSpriteRegion(sprite, {0, 0}, {1, 1}, corners, color, greyscale);
    }
    // The part of a sprite between two fractions of it (0..1, y up) over a quad.
    void DrawSpriteRegion(const Sprite& sprite, Vec2 low, Vec2 high, const std::array<Vec2, 4>& corners,
                          Color color, bool greyscale = false);
    // A whole texture over a quad.
    void DrawTexture(SDL_Texture* texture, const std::array<Vec2, 4>& corners, Color color);
    void FillQuad(const std::array<Vec2, 4>& corners, Color color);

    // Draws content, keeps of it only what lies inside (or outside) the coverage drawn by mask (pixels
    // whose alpha is above alphaCutoff), and puts the result on the output. Both draw into an area of
    // device pixels (whole pixels, clipped to the output) with the same coordinates as usual.
    void DrawMasked(SDL_Rect area, bool visibleInside, float alphaCutoff, const std::function<void()>& mask,
                    const std::function<void()>& content);

    void Present();
    // Writes what is on the output now to a PNG file, through WriteFileAtomically (a failed write
    // leaves no part of a picture behind); an error saying why when it cannot.
    Outcome SavePng(const std::filesystem::path& file);

    SDL_Renderer* Native() const { return m_renderer; }

private:
    RenderDevice(SDL_Renderer* renderer, SDL_Surface* surface);
    // A textured or plain quad: rectangles are copied, other shapes drawn as two triangles.
    void DrawQuad(SDL_Texture* texture, const SDL_Rect* source, const std::array<SDL_FPoint, 4>& uvs,
                  const std::array<Vec2, 4>& corners, Color color);
    SDL_Texture* MaskTarget(int width, int height, int which);
    std::vector<uint32_t> DrawInto(SDL_Texture* target, SDL_Rect area, const std::function<void()>& draw);

    SDL_Renderer* m_renderer = nullptr;
    SDL_Surface* m_surface = nullptr; // the image an offscreen device draws into
    std::string m_driverName;
    bool m_software = false;
    std::unordered_map<std::string, Texture> m_textures;
    // The texture found last and its file: sprites come in long runs of one atlas, and each after the
    // first finds the texture without making a key.
    std::string m_lastFile;
    bool m_lastGreyscale = false;
    const Texture* m_lastTexture = nullptr;
    // Two render targets and an upload texture for masked drawing, grown as needed.
    std::array<Texture, 3> m_maskTextures{};
    // Subtracted from every point while drawing into a mask target.
    Vec2 m_offset;
};

} // namespace engine
