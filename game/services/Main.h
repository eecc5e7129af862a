#pragma once

#include "engine/core/Component.h"
#include "engine/data/Declarations.h"
#include "game/core/CodeNames.h"

#include <cstdint>
#include <string>

namespace game {

class ProtectionSdk;
class StoreServices;

// Starts the second store's minor-protection service while the logo shows, listens to it, and ends
// the game on its exit code or on the back (Escape) key; NextScene hands over to "StartUp". The
// service is released when this goes; a Main that never started it releases nothing.
class Main : public engine::Component {
public:
    static inline const std::string kNextScene = DeclareCodeName(NameTable::Scene, "StartUp");

    StoreServices* storeContext = nullptr;
    // The service started by InitSDK, kept for the release.
    ProtectionSdk* protectionSdkClass = nullptr;

    static void DeclareActions(engine::ComponentActions<Main>& actions);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void InitSDK();
    void NextScene();
    // The service's listener, on the main thread.
    void onProtectionResult(int32_t code, const std::string& msg);
};

} // namespace game
