/*
 * Turns the atlas files of the database's folders into named sprites. LoadSpriteAtlases walks the
 * folders and passes each JSON file to LoadAtlas, which decodes the table, finds the image beside
 * it, measures that image and checks the frames against its size. No pixels are kept: a sprite
 * carries the image's path and its own rectangle. Sprites are added under the bare frame name,
 * without the atlas's name.
 */
#include "engine/render/Sprite.h"

#include "engine/data/AssetDatabase.h"
#include "engine/data/AssetFiles.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/Json.h"
#include "engine/render/AtlasTable.h"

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
    // The surface belongs to this function and is needed just for its size, so it is freed before
    // returning.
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
    const AtlasTable table = FieldCodec<AtlasTable>::Decode(ReadJsonFile(file), context);
    ImageSize size{};
    std::filesystem::path imageFile;
    {
        // The block ends this scope before "frames" is entered, so a bad frame is not reported as
        // lying under "image". The size and path are declared outside because the frames need
        // them.
        auto scope = context.Enter("image");
        imageFile = ResolveWrittenPath(folder, file, table.image, context);
        std::error_code error;
        if (!std::filesystem::is_regular_file(imageFile, error)) {
            context.Fail("no image file \"" + table.image + "\" beside the atlas");
        }
        size = DecodedImageSize(imageFile);
    }
    auto framesScope = context.Enter("frames");
    for (const auto& [name, frame] : table.frames) {
        auto scope = context.Enter(name);
        // A frame may touch the edge: in an image 64 wide, x 48 with w 16 ends at 64 and passes,
        // while x 49 fails.
        if (frame.x + frame.w > size.width || frame.y + frame.h > size.height) {
            context.Fail("the frame reaches outside its " + std::to_string(size.width) + " x " +
                         std::to_string(size.height) + " image");
        }
        auto sprite = std::make_unique<Sprite>();
        sprite->name = name;
        sprite->image = imageFile;
        sprite->pixelsPerUnit = table.pixelsPerUnit;
        sprite->x = frame.x;
        sprite->y = frame.y;
        sprite->width = frame.w;
        sprite->height = frame.h;
        sprite->pivot = frame.pivot;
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
