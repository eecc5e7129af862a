#include "engine/core/StoredFiles.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

void StoredFilesChanged() {
#ifdef __EMSCRIPTEN__
    // The page's script writes back one change at a time, and once more when more came meanwhile.
    EM_ASM({
        if (Module.persistFiles) {
            Module.persistFiles();
        }
    });
#endif
}

} // namespace engine
