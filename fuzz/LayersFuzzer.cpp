// The layer table and its collision matrix (layers.json).
#include "engine/data/LayerTable.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::LoadOrRefuse([&] {
        engine::LayerTable layers;
        layers.Load("layers.json", std::string(fuzzing::AsText(data, size)));
    });
    return 0;
}
