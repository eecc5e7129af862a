#include "engine/render/Sprite.h"

#include "engine/data/AssetDatabase.h"
#include "engine/data/AssetFiles.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/Json.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>

namespace engine {

namespace {
struct ImageSize {
    int width;
    int height;
};

// Decodes the whole image once, so that a truncated or broken picture stops the game at load
// rather than showing nothing later.
ImageSize DecodedImageSize(const std::filesystem::path& image) {
    SDL_Surface* surface = IMG_Load(image.c_str());
    if (surface == nullptr) {
        throw DataError(image.string(), "", std::string("cannot be decoded: ") + IMG_GetError());
    }
    const ImageSize size{surface->w, surface->h};
    SDL_FreeSurface(surface);
    return size;
}

void LoadAtlas(AssetDatabase& assets, const std::filesystem::path& folder,
               const std::filesystem::path& file) {
    DecodeContext context(file.string(), &assets);
    const Json json = ReadJsonFile(file);
    if (!json.is_object() || !json.contains("image") || !json.contains("frames")) {
        context.Fail("expected an atlas object with \"image\" and \"frames\"");
    }
    std::string image;
    float pixelsPerUnit = 16.0f;
    {
        auto scope = context.Enter("image");
        image = FieldCodec<std::string>::Decode(json["image"], context);
    }
    if (json.contains("pixelsPerUnit")) {
        auto scope = context.Enter("pixelsPerUnit");
        pixelsPerUnit = FieldCodec<float>::Decode(json["pixelsPerUnit"], context);
        if (pixelsPerUnit <= 0.0f) {
            context.Fail("must be greater than 0");
        }
    }
    ImageSize size{};
    std::filesystem::path imageFile;
    {
        auto scope = context.Enter("image");
        imageFile = ResolveWrittenPath(folder, file, image, context);
        std::error_code error;
        if (!std::filesystem::is_regular_file(imageFile, error)) {
            context.Fail("no image file \"" + image + "\" beside the atlas");
        }
        size = DecodedImageSize(imageFile);
    }
    auto framesScope = context.Enter("frames");
    const Json& frames = json["frames"];
    if (!frames.is_object()) {
        context.Fail("expected an object of frames");
    }
    for (const auto& [name, frame] : frames.items()) {
        auto scope = context.Enter(name);
        auto sprite = std::make_unique<Sprite>();
        sprite->name = name;
        sprite->image = imageFile;
        sprite->pixelsPerUnit = pixelsPerUnit;
        auto read = [&context, &frame = frame](const char* key, int& out) {
            auto keyScope = context.Enter(key);
            if (!frame.contains(key)) {
                context.Fail("missing");
            }
            out = FieldCodec<int32_t>::Decode(frame[key], context);
            if (out < 0) {
                context.Fail("must not be negative");
            }
        };
        read("x", sprite->x);
        read("y", sprite->y);
        read("w", sprite->width);
        read("h", sprite->height);
        if (sprite->x + sprite->width > size.width || sprite->y + sprite->height > size.height) {
            context.Fail("the frame reaches outside its " + std::to_string(size.width) + " x " +
                         std::to_string(size.height) + " image");
        }
        if (frame.contains("pivot")) {
            auto keyScope = context.Enter("pivot");
            sprite->pivot = FieldCodec<Vec2>::Decode(frame["pivot"], context);
        }
        assets.AddNamed(name, std::move(sprite), context);
    }
}
} // namespace

void LoadSpriteAtlases(AssetDatabase& assets) {
    for (const auto& folder : assets.Folders()) {
        for (const auto& file : ListAssetFiles(folder, "atlases", ".json")) {
            LoadAtlas(assets, folder, file);
        }
    }
}

} // namespace engine
