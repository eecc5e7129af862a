#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/TextRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/persistence/GameSettings.h"
#include "game/persistence/LanguageSetting.h"
#include "game/ui/PlayMenu.h"
#include "game/ui/WeaponsMenu.h"
#include "tests/support/PresentationGame.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::SceneObject;
using engine::Vec2;

struct Window {
    int width;
    int height;
};

struct Box {
    float left, bottom, right, top;
    bool Overlaps(const Box& other) const {
        constexpr float kTouch = 0.5f; // edges that meet are not an overlap
        return left + kTouch < other.right && other.left + kTouch < right && bottom + kTouch < other.top &&
               other.bottom + kTouch < top;
    }
};

Box ScreenBox(const engine::RectTransform& rect) {
    const auto corners = rect.ScreenCorners();
    Box box{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const Vec2 corner : corners) {
        box = {std::min(box.left, corner.x), std::min(box.bottom, corner.y), std::max(box.right, corner.x),
               std::max(box.top, corner.y)};
    }
    return box;
}

// Screen pixels per canvas unit where the element is.
float PixelsPerUnit(const engine::RectTransform& rect) {
    const auto corners = rect.ScreenCorners();
    const float width = rect.LocalRect().width;
    return width > 0.0f ? Vec2::Distance(corners[0], corners[1]) / width : 0.0f;
}

void ForEachActive(SceneObject& object, const std::function<void(SceneObject&)>& visit) {
    visit(object);
    for (SceneObject* child : object.GetTransform().Children()) {
        if (child->IsActiveInHierarchy()) {
            ForEachActive(*child, visit);
        }
    }
}

// The stage or title scene on a screen of one size, its menus shown one at a time at each UI size
// and in each language, every element of the menu shown laid out by the engine's UI layout.
class ScreensFit : public ::testing::TestWithParam<Window> {
protected:
    static constexpr float kUiSizes[] = {0.75f, 1.0f, 1.25f, 1.5f};
    static constexpr const char* kLanguages[] = {"en", "zh-Hans"};

    static testing_support::PresentationGame::Options OnWindow(Window window) {
        testing_support::PresentationGame::Options options;
        options.width = window.width;
        options.height = window.height;
        return options;
    }

    ScreensFit() : m_game(OnWindow(GetParam())) {}

    void Enter(const std::string& scene) {
        m_game.StartIn(scene);
        m_game.Frames(40);
    }

    // Shows each screen alone at every UI size and language, lays the UI out and checks it; between,
    // step(screen) may page the screen on (true while there is more to show).
    void CheckScreens(SceneObject& canvas, const std::vector<std::string>& screens,
                      const std::function<bool(SceneObject&)>& step = {}) {
        for (const char* language : kLanguages) {
            game::LanguageSetting::Select(m_game.World(), language);
            for (const float size : kUiSizes) {
                game::GameSettings::Of(m_game.World()).m_uiScale = size;
                game::GameSettings::ApplyUiScale(m_game.World());
                for (const std::string& name : screens) {
                    for (const std::string& other : screens) {
                        canvas.FindChild(other)->SetActive(false);
                    }
                    SceneObject& screen = *canvas.FindChild(name);
                    screen.SetActive(true);
                    do {
                        m_game.World().GetSystem<engine::UiSystem>()->LayoutAll();
                        CheckScreen(screen, size,
                                    ::testing::Message()
                                        << name << " at UI size " << size << " in " << language);
                    } while (step && step(screen));
                }
            }
        }
        game::LanguageSetting::Select(m_game.World(), "en");
    }

    void CheckScreen(SceneObject& screen, float uiSize, const ::testing::Message& where) {
        const auto width = static_cast<float>(GetParam().width);
        const auto height = static_cast<float>(GetParam().height);
        engine::TextRenderer& renderer = m_game.World().GetSystem<engine::UiSystem>()->Text();
        ASSERT_TRUE(renderer.Ready()) << "the UI font is needed to measure the labels";
        ForEachActive(screen, [&](SceneObject& object) {
            const auto* rect = object.GetComponent<engine::RectTransform>();
            if (rect == nullptr) {
                return;
            }
            const Box box = ScreenBox(*rect);
            EXPECT_TRUE(box.left >= -0.5f && box.bottom >= -0.5f && box.right <= width + 0.5f &&
                        box.top <= height + 0.5f)
                << object.Name() << " reaches off the screen: " << box.left << "," << box.bottom << " to "
                << box.right << "," << box.top << "; " << where;
            const auto* text = object.GetComponent<engine::Text>();
            if (text == nullptr || text->m_text.empty()) {
                return;
            }
            const float scale = PixelsPerUnit(*rect);
            const int pixelSize = static_cast<int>(std::lround(text->m_fontSize * scale));
            if (!text->m_wrap && text->m_text.find('\n') == std::string::npos) {
                EXPECT_LE(static_cast<float>(renderer.Measure(text->m_text, pixelSize)),
                          rect->LocalRect().width * scale + 1.0f)
                    << "\"" << text->m_text << "\" (" << object.Name() << ") is wider than its place; "
                    << where;
            }
            if (uiSize == 1.0f && GetParam().width == 1280 && GetParam().height == 800) {
                // Capital letters are about 0.7 of the em.
                EXPECT_GE(text->m_fontSize * scale * 0.7f, 12.0f)
                    << "\"" << text->m_text << "\" (" << object.Name() << ") is too small to read; " << where;
            }
            if (object.Name() == "Label") {
                CheckLabelClear(object, box, where);
            }
        });
    }

    // A row's label keeps clear of the controls beside it.
    static void CheckLabelClear(SceneObject& label, const Box& box, const ::testing::Message& where) {
        const engine::Transform* parent = label.GetTransform().Parent();
        if (parent == nullptr) {
            return;
        }
        for (SceneObject* sibling : parent->Children()) {
            const auto* rect = sibling->GetComponent<engine::RectTransform>();
            const bool control = sibling->GetComponent<engine::Selectable>() != nullptr ||
                                 sibling->GetComponent<engine::Image>() != nullptr;
            if (sibling != &label && sibling->IsActiveInHierarchy() && rect != nullptr && control) {
                EXPECT_FALSE(box.Overlaps(ScreenBox(*rect)))
                    << "the label of " << label.GetTransform().Parent()->GetObject().Name() << " runs into "
                    << sibling->Name() << "; " << where;
            }
        }
    }

    testing_support::PresentationGame m_game;
};

TEST_P(ScreensFit, EveryTitleScreenFitsAndTheTitlesPartsKeepApart) {
    Enter("Title");
    SceneObject& canvas = *m_game.World().Find("TitleCanvas");
    const auto pageThrough = [](SceneObject& screen) {
        if (auto* stages = screen.GetComponent<game::PlayMenu>()) {
            stages->NextStage();
            return stages->m_index != 0;
        }
        if (auto* weapons = screen.GetComponent<game::WeaponsMenu>()) {
            weapons->NextWeapon();
            return weapons->m_index != 0;
        }
        return false;
    };
    CheckScreens(canvas, {"TitleMenu", "PlayMenu", "WeaponsMenu", "SettingsMenu", "ControlsMenu"},
                 pageThrough);

    for (const float size : kUiSizes) {
        game::GameSettings::Of(m_game.World()).m_uiScale = size;
        game::GameSettings::ApplyUiScale(m_game.World());
        canvas.FindChild("ControlsMenu")->SetActive(false);
        canvas.FindChild("TitleMenu")->SetActive(true);
        m_game.World().GetSystem<engine::UiSystem>()->LayoutAll();
        const char* parts[] = {"BoxCounter", "Logo/Picture", "Buttons", "Hint", "Version"};
        for (size_t i = 0; i < std::size(parts); ++i) {
            for (size_t j = i + 1; j < std::size(parts); ++j) {
                const auto box = [&](const char* part) {
                    return ScreenBox(*canvas.FindChild(std::string("TitleMenu/") + part)
                                          ->GetComponent<engine::RectTransform>());
                };
                EXPECT_FALSE(box(parts[i]).Overlaps(box(parts[j])))
                    << parts[i] << " covers " << parts[j] << " at UI size " << size;
            }
        }
    }
}

TEST_P(ScreensFit, EveryStageScreenFits) {
    Enter("Dream_0");
    CheckScreens(*m_game.World().Find("Menus"),
                 {"PauseMenu", "SettingsMenu", "ControlsMenu", "GameOverMenu", "GameWinMenu"});
    SceneObject& hud = *m_game.World().Find("HUD");
    for (const float size : kUiSizes) {
        game::GameSettings::Of(m_game.World()).m_uiScale = size;
        game::GameSettings::ApplyUiScale(m_game.World());
        m_game.World().GetSystem<engine::UiSystem>()->LayoutAll();
        CheckScreen(hud, size, ::testing::Message() << "the HUD at UI size " << size);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, ScreensFit,
                         ::testing::Values(Window{1280, 720}, Window{1280, 800}, Window{1280, 960},
                                           Window{1920, 1080}, Window{2560, 1440}, Window{3840, 2160}),
                         [](const ::testing::TestParamInfo<Window>& shown) {
                             return std::to_string(shown.param.width) + "x" +
                                    std::to_string(shown.param.height);
                         });

} // namespace
