/*
 * Draws sprites, fills and triangles through an SDL renderer, into a window or an offscreen
 * surface. Sprite and fill calls meet in DrawQuad, which chooses between SDL's rectangle calls and
 * DrawTriangles; images come from a cache filled by TextureOf. DrawMasked redirects drawing into
 * scratch textures, combines them pixel by pixel on the processor and copies the result back.
 * While it does so, m_offset shifts everything drawn, so each path that reaches SDL with positions
 * has to subtract it. SavePng reads the finished picture back and encodes it in memory before
 * writing.
 */
#include "engine/render/RenderDevice.h"

#include "engine/core/Log.h"
#include "engine/core/TextFile.h"

#include <SDL_image.h>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

namespace {
// Two triangles sharing the diagonal from corner 0 to corner 2.
constexpr int kIndicesOfQuad[6] = {0, 1, 2, 0, 2, 3};

// The static's initialiser runs once per process, so further devices neither repeat the setup nor
// log the failure again.
void InitImageLoading() {
    static const bool ready = [] {
        if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
            Log::Error("PNG images cannot be loaded: {}", IMG_GetError());
            return false;
        }
        return true;
    }();
    (void)ready;
}

// An SDL stream that appends what is written to a string: a PNG is encoded in memory first, so that
// only a whole file is ever put in place.
SDL_RWops* StringWriter(std::string& bytes) {
    // The stream holds only a pointer to the string, which therefore has to outlive it.
    SDL_RWops* stream = SDL_AllocRW();
    if (stream == nullptr) {
        return nullptr;
    }
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->hidden.unknown.data1 = &bytes;
    stream->size = [](SDL_RWops* self) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
    };
    stream->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
        // Writing only appends; asking where the end is is all an encoder may do.
        const auto size = static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
        return (whence == RW_SEEK_END || whence == RW_SEEK_CUR) && offset == 0 ? size
                                                                               : SDL_SetError("not seekable");
    };
    stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    // SDL counts in items, not bytes: returning the full count reports that everything was
    // written.
    stream->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(self->hidden.unknown.data1)
            ->append(static_cast<const char*>(data), size * count);
        return count;
    };
    // Frees the stream alone; the string stays with the caller.
    stream->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return stream;
}

bool IsSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

std::string NameOf(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    return info.name != nullptr ? info.name : "unknown";
}
} // namespace

// Channels outside 0 to 1 are clamped before the conversion, and the rest are rounded: 0.5 becomes
// 128.
SDL_Color ToSdlColor(Color color) {
    auto byte = [](float channel) {
        return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
    };
    return {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
}

// Takes over the renderer and, for an offscreen device, the surface; the destructor frees both. A
// null surface is what marks a window device.
RenderDevice::RenderDevice(SDL_Renderer* renderer, SDL_Surface* surface)
    : m_renderer(renderer), m_surface(surface), m_driverName(NameOf(renderer)),
      m_software(IsSoftware(renderer)) {
    InitImageLoading();
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
}

std::unique_ptr<RenderDevice> RenderDevice::CreateOffscreen(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        throw std::runtime_error(std::string("cannot make an offscreen image: ") + SDL_GetError());
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer == nullptr) {
        // No device exists yet to own the surface, so it is freed here before the throw.
        SDL_FreeSurface(surface);
        throw std::runtime_error(std::string("cannot make the software renderer: ") + SDL_GetError());
    }
    return std::unique_ptr<RenderDevice>(new RenderDevice(renderer, surface));
}

std::unique_ptr<RenderDevice> RenderDevice::CreateForWindow(SDL_Window* window, bool vsync) {
    const Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE |
                         (vsync ? static_cast<Uint32>(SDL_RENDERER_PRESENTVSYNC) : 0u);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
    if (renderer == nullptr) {
        // Falls back to software where no accelerated renderer can be made; only when that fails
        // too does the call throw. The fallback does not ask for vsync.
        Log::Info("No accelerated renderer ({}); drawing in software", SDL_GetError());
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (renderer == nullptr) {
        throw std::runtime_error(std::string("cannot make a renderer for the window: ") + SDL_GetError());
    }
    return std::unique_ptr<RenderDevice>(new RenderDevice(renderer, nullptr));
}

// Textures belong to the renderer and go first. The surface goes last, because the software
// renderer draws into its pixels.
RenderDevice::~RenderDevice() {
    for (auto& [file, texture] : m_textures) {
        SDL_DestroyTexture(texture.texture);
    }
    for (Texture& texture : m_maskTextures) {
        if (texture.texture != nullptr) {
            SDL_DestroyTexture(texture.texture);
        }
    }
    SDL_DestroyRenderer(m_renderer);
    if (m_surface != nullptr) {
        SDL_FreeSurface(m_surface);
    }
}

// Asks SDL on each call, so the answer follows a resized window.
int RenderDevice::Width() const {
    int width = 0;
    SDL_GetRendererOutputSize(m_renderer, &width, nullptr);
    return width;
}

int RenderDevice::Height() const {
    int height = 0;
    SDL_GetRendererOutputSize(m_renderer, nullptr, &height);
    return height;
}

void RenderDevice::Clear(Color color) {
    const SDL_Color c = ToSdlColor(color);
    SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, c.a);
    // The colour replaces what is there, alpha included, which DrawInto needs for a transparent
    // start. Blending is switched back on afterwards because plain fills rely on it.
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_RenderClear(m_renderer);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
}

namespace {
// The image's brightness in every pixel, alpha kept; the square root keeps mid-tones light.
SDL_Texture* LoadGreyscale(SDL_Renderer* renderer, const std::string& file) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (loaded == nullptr) {
        return nullptr;
    }
    // RGBA32 fixes the byte order as red, green, blue, alpha on every machine, which the indices 0
    // to 2 below depend on.
    SDL_Surface* pixels = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (pixels == nullptr) {
        return nullptr;
    }
    for (int y = 0; y < pixels->h; ++y) {
        // Rows are stepped by the pitch, as a surface may pad them beyond width times 4.
        auto* row = static_cast<uint8_t*>(pixels->pixels) + static_cast<ptrdiff_t>(y) * pixels->pitch;
        for (int x = 0; x < pixels->w; ++x) {
            uint8_t* pixel = row + static_cast<ptrdiff_t>(x) * 4;
            const float luminance = (0.299f * pixel[0] + 0.587f * pixel[1] + 0.114f * pixel[2]) / 255.0f;
            // A grey of 64 is a luminance of about 0.25, whose root is about 0.5, so it is stored
            // as 128; black and white stay as they are.
            const auto grey = static_cast<uint8_t>(std::lround(std::sqrt(luminance) * 255.0f));
            pixel[0] = pixel[1] = pixel[2] = grey;
        }
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, pixels);
    SDL_FreeSurface(pixels);
    return texture;
}
} // namespace

// Looks first at the texture used last, which spares building a key when one image is drawn many
// times in a row, and then in the map. Null means that the image could not be loaded. The texture
// stays owned by the cache.
const RenderDevice::Texture* RenderDevice::TextureOf(const std::filesystem::path& image, bool greyscale) {
    if (m_lastTexture != nullptr && greyscale == m_lastGreyscale && image.native() == m_lastFile) {
        return m_lastTexture;
    }
    const std::string file = image.string();
    // The suffix lets the coloured and the grey version of one file live side by side in the map.
    const std::string key = greyscale ? file + "#greyscale" : file;
    // The entry is made before loading and stays when loading fails. Its null texture then answers
    // later calls, so a missing file is tried and logged once instead of on every draw.
    const auto [it, added] = m_textures.try_emplace(key);
    Texture& entry = it->second;
    if (added) {
        entry.texture =
            greyscale ? LoadGreyscale(m_renderer, file) : IMG_LoadTexture(m_renderer, file.c_str());
        if (entry.texture == nullptr) {
            Log::Error("Cannot load the image {}: {}", key, IMG_GetError());
            return nullptr;
        }
        // Nearest sampling keeps enlarged pixels sharp instead of blurring them.
        SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeNearest);
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        SDL_QueryTexture(entry.texture, nullptr, nullptr, &entry.width, &entry.height);
    } else if (entry.texture == nullptr) {
        return nullptr;
    }
    // Map entries stay where they are as the map grows.
    m_lastFile = file;
    m_lastGreyscale = greyscale;
    m_lastTexture = &entry;
    return &entry;
}

// Fractions run from the sprite's bottom-left, image rows from the top, hence the 1 - y. For a
// sprite at y 16, 16 high, in a texture 64 high, the bottom edge gives 32 / 64 = 0.5 and the top
// edge 0.25.
SDL_FPoint RenderDevice::SpriteUv(const Sprite& sprite, const Texture& texture, Vec2 fraction) {
    const float x = static_cast<float>(sprite.x) + fraction.x * static_cast<float>(sprite.width);
    const float y = static_cast<float>(sprite.y) + (1.0f - fraction.y) * static_cast<float>(sprite.height);
    return {x / static_cast<float>(texture.width), y / static_cast<float>(texture.height)};
}

void RenderDevice::DrawTriangles(SDL_Texture* texture, std::span<const SDL_Vertex> vertices,
                                 std::span<const int> indices) {
    if (vertices.empty()) {
        return;
    }
    // Vertices can go to SDL untouched only when nothing has to be shifted or rounded; otherwise a
    // copy is changed, since the span belongs to the caller.
    if (m_offset == Vec2{} && !m_software) {
        SDL_RenderGeometry(m_renderer, texture, vertices.data(), static_cast<int>(vertices.size()),
                           indices.data(), static_cast<int>(indices.size()));
        return;
    }
    std::vector<SDL_Vertex> moved(vertices.begin(), vertices.end());
    for (SDL_Vertex& vertex : moved) {
        vertex.position.x -= m_offset.x;
        vertex.position.y -= m_offset.y;
        if (m_software) {
            // The software renderer cuts each position down to half a pixel, so an edge a hair short
            // of a pixel's edge (a sum in floats) would drop that pixel's row or column, such as the
            // last one of the screen; rounded to the nearest half pixel, it lands where it is meant to.
            vertex.position.x = std::round(vertex.position.x * 2.0f) * 0.5f;
            vertex.position.y = std::round(vertex.position.y * 2.0f) * 0.5f;
        }
    }
    SDL_RenderGeometry(m_renderer, texture, moved.data(), static_cast<int>(moved.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

// Corners come as bottom-left, bottom-right, top-right, top-left of the picture, in device pixels.
// The source rectangle serves the copy and the uvs serve the triangles, so both must describe the
// same part of the texture.
void RenderDevice::DrawQuad(SDL_Texture* texture, const SDL_Rect* source,
                            const std::array<SDL_FPoint, 4>& uvs, const std::array<Vec2, 4>& corners,
                            Color color) {
    const SDL_Color tint = ToSdlColor(color);
    const Vec2 along = corners[1] - corners[0];
    const Vec2 up = corners[3] - corners[0];
    const float width = along.Length();
    const float height = up.Length();
    // A rectangle (upright or turned) is a copy; SDL draws it much faster than triangles, and its
    // software renderer mirrors quads turned by a right angle when they come as triangles.
    const bool rectangle = width > 0.0f && height > 0.0f &&
                           std::abs(Vec2::Dot(along, up)) < 0.01f * width * height &&
                           Vec2::Distance(corners[2], corners[1] + up) < 0.01f;
    // SDL's plain fill takes only upright rectangles, so a turned one without a texture goes out
    // as triangles.
    if (!rectangle || (texture == nullptr && std::abs(along.y) > 0.01f)) {
        SDL_Vertex vertices[4];
        for (size_t i = 0; i < 4; ++i) {
            vertices[i] = {{corners[i].x, corners[i].y}, tint, uvs[i]};
        }
        DrawTriangles(texture, vertices, kIndicesOfQuad);
        return;
    }
    // SDL turns the copy about the middle of its target, so the target is the unturned rectangle
    // around the same centre. The offset is subtracted here because this path does not pass
    // through DrawTriangles.
    const Vec2 center = (corners[0] + corners[2]) * 0.5f - m_offset;
    const SDL_FRect target{center.x - width * 0.5f, center.y - height * 0.5f, width, height};
    if (texture == nullptr) {
        SDL_SetRenderDrawColor(m_renderer, tint.r, tint.g, tint.b, tint.a);
        SDL_RenderFillRectF(m_renderer, &target);
        return;
    }
    // Device y grows downwards: an unmirrored picture turns from its bottom edge to its top edge
    // anticlockwise on the screen, which makes this cross product negative.
    const bool mirrored = along.x * up.y - along.y * up.x > 0.0f;
    const double angle = std::atan2(along.y, along.x) * 57.29577951308232;
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    SDL_RenderCopyExF(m_renderer, texture, source, &target, angle, nullptr,
                      mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
    // The tint is stored in the texture, which the cache shares between sprites, so it is set back
    // to white after the copy.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
}

// Low and high are fractions of the sprite measured from its bottom-left corner, and the corners
// say where that part lands. An image that cannot be loaded draws nothing.
void RenderDevice::DrawSpriteRegion(const Sprite& sprite, Vec2 low, Vec2 high,
                                    const std::array<Vec2, 4>& corners, Color color, bool greyscale) {
    const Texture* texture = TextureOf(sprite, greyscale);
    if (texture == nullptr) {
        return;
    }
    const auto width = static_cast<float>(sprite.width);
    const auto height = static_cast<float>(sprite.height);
    // Rounds to whole image pixels and turns y over: the lower half (0 to 0.5) of a sprite 32 high
    // starts 16 rows below its top and is 16 rows high.
    const SDL_Rect source{sprite.x + static_cast<int>(std::lround(low.x * width)),
                          sprite.y + static_cast<int>(std::lround((1.0f - high.y) * height)),
                          static_cast<int>(std::lround((high.x - low.x) * width)),
                          static_cast<int>(std::lround((high.y - low.y) * height))};
    // A part that rounds to no pixels has nothing to copy.
    if (source.w <= 0 || source.h <= 0) {
        return;
    }
    const std::array<SDL_FPoint, 4> uvs{
        SpriteUv(sprite, *texture, low), SpriteUv(sprite, *texture, {high.x, low.y}),
        SpriteUv(sprite, *texture, high), SpriteUv(sprite, *texture, {low.x, high.y})};
    DrawQuad(texture->texture, &source, uvs, corners, color);
}

void RenderDevice::DrawTexture(SDL_Texture* texture, const std::array<Vec2, 4>& corners, Color color) {
    // The null source means the whole texture; v is 1 along the bottom because rows count from the
    // top.
    DrawQuad(texture, nullptr, {SDL_FPoint{0, 1}, SDL_FPoint{1, 1}, SDL_FPoint{1, 0}, SDL_FPoint{0, 0}},
             corners, color);
}

void RenderDevice::FillQuad(const std::array<Vec2, 4>& corners, Color color) {
    DrawQuad(nullptr, nullptr, {}, corners, color);
}

// Hands out one of the scratch textures, at least as large as asked and kept for later calls. Its
// contents are whatever the last use left, and it may be larger than the area, so callers name the
// part they use.
SDL_Texture* RenderDevice::MaskTarget(int width, int height, int which) {
    Texture& slot = m_maskTextures[static_cast<size_t>(which)];
    if (slot.texture == nullptr || slot.width < width || slot.height < height) {
        if (slot.texture != nullptr) {
            SDL_DestroyTexture(slot.texture);
        }
        // Slots 0 and 1 are drawn into; slot 2 receives pixels from the processor.
        const int access = which < 2 ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STREAMING;
        // Each side only grows: 100 x 50 followed by 60 x 80 makes 100 x 80, so areas of changing
        // shape soon stop causing new textures.
        slot.width = std::max(width, slot.width);
        slot.height = std::max(height, slot.height);
        slot.texture =
            SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, access, slot.width, slot.height);
        if (slot.texture != nullptr) {
            SDL_SetTextureBlendMode(slot.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(slot.texture, SDL_ScaleModeNearest);
        }
    }
    return slot.texture;
}

// Runs draw with the target in place of the screen and returns the area's pixels, packed without
// gaps between rows. The callback must not start another masked draw: that would use the same
// scratch textures and leave m_offset at zero.
std::vector<uint32_t> RenderDevice::DrawInto(SDL_Texture* target, SDL_Rect area,
                                             const std::function<void()>& draw) {
    SDL_Texture* previous = SDL_GetRenderTarget(m_renderer);
    SDL_SetRenderTarget(m_renderer, target);
    Clear(Color::Clear());
    // Moves the area's corner to the texture's origin: with area.x = 200, a point at 250 lands on
    // column 50.
    m_offset = {static_cast<float>(area.x), static_cast<float>(area.y)};
    draw();
    m_offset = {};
    std::vector<uint32_t> pixels(static_cast<size_t>(area.w) * static_cast<size_t>(area.h));
    const SDL_Rect local{0, 0, area.w, area.h};
    // Has to come before the old target is restored, since SDL reads from the current one.
    SDL_RenderReadPixels(m_renderer, &local, SDL_PIXELFORMAT_ARGB8888, pixels.data(), area.w * 4);
    SDL_SetRenderTarget(m_renderer, previous);
    return pixels;
}

// Shows the content only where the mask's alpha is above the cutoff, or only where it is not when
// visibleInside is false. Both are drawn in ordinary device coordinates, and content outside the
// area is lost.
void RenderDevice::DrawMasked(SDL_Rect area, bool visibleInside, float alphaCutoff,
                              const std::function<void()>& mask, const std::function<void()>& content) {
    const SDL_Rect output{0, 0, Width(), Height()};
    // Clipping to the output keeps the scratch textures and the pixel loop no larger than what can
    // be seen.
    if (!SDL_IntersectRect(&area, &output, &area)) {
        return;
    }
    SDL_Texture* maskTarget = MaskTarget(area.w, area.h, 0);
    SDL_Texture* contentTarget = MaskTarget(area.w, area.h, 1);
    SDL_Texture* upload = MaskTarget(area.w, area.h, 2);
    if (maskTarget == nullptr || contentTarget == nullptr || upload == nullptr) {
        return;
    }
    const std::vector<uint32_t> coverage = DrawInto(maskTarget, area, mask);
    std::vector<uint32_t> pixels = DrawInto(contentTarget, area, content);
    // Drawing onto a clear target leaves colours multiplied by their alpha; undo that, then keep the
    // pixels the mask allows.
    const auto cutoff = static_cast<uint32_t>(std::clamp(alphaCutoff, 0.0f, 1.0f) * 255.0f);
    for (size_t i = 0; i < pixels.size(); ++i) {
        const uint32_t pixel = pixels[i];
        const uint32_t alpha = pixel >> 24;
        const bool inside = (coverage[i] >> 24) > cutoff;
        // Skipping empty pixels also keeps the division below from dividing by zero.
        if (alpha == 0 || inside != visibleInside) {
            pixels[i] = 0;
            continue;
        }
        auto channel = [&](int shift) {
            const uint32_t value = (pixel >> shift) & 0xffu;
            // A stored 64 at alpha 128 is restored to 127. The limit keeps a channel that rounding
            // left above its alpha from spilling into the next one.
            return std::min(255u, value * 255u / alpha) << shift;
        };
        pixels[i] = alpha << 24 | channel(16) | channel(8) | channel(0);
    }
    const SDL_Rect local{0, 0, area.w, area.h};
    SDL_UpdateTexture(upload, &local, pixels.data(), area.w * 4);
    // Blends onto the target that was current before, with its alpha applied this once, as if the
    // content had been drawn directly.
    SDL_RenderCopy(m_renderer, upload, &local, &area);
}

// An offscreen device has no window to show; its picture stays in the surface.
void RenderDevice::Present() {
    if (m_surface == nullptr) {
        SDL_RenderPresent(m_renderer);
    }
}

// Reads back what has been drawn so far. For a window this belongs before Present, after which SDL
// does not promise to keep the picture.
Outcome RenderDevice::SavePng(const std::filesystem::path& file) {
    const int width = Width();
    const int height = Height();
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (shot == nullptr) {
        return Unexpected(SDL_GetError());
    }
    std::string png;
    bool saved =
        SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
    if (saved) {
        // A screenshot is opaque, whatever alpha the drawing left behind.
        SDL_SetSurfaceBlendMode(shot, SDL_BLENDMODE_NONE);
        auto* pixels = static_cast<uint32_t*>(shot->pixels);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // The pitch is in bytes and a pixel takes four, so a quarter of it is the step
                // from row to row.
                pixels[y * (shot->pitch / 4) + x] |= 0xff000000u;
            }
        }
        SDL_RWops* stream = StringWriter(png);
        // The 1 has SDL_image close the stream, which frees it; the encoded bytes remain in png.
        saved = stream != nullptr && IMG_SavePNG_RW(shot, stream, 1) == 0;
    }
    // Copied before the surface is freed, as SDL keeps a single message that later calls may
    // replace.
    const std::string failure = saved ? std::string() : std::string(SDL_GetError());
    SDL_FreeSurface(shot);
    if (!saved) {
        return Unexpected(failure);
    }
    return WriteFileAtomically(file, png);
}

} // namespace engine
