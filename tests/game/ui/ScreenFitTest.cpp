/*
 * Measures the game's screens on many window shapes, in two ways. ScreensFit starts a scene, shows
 * its menus one by one at several UI sizes and in two languages, runs the UI layout and compares
 * the resulting rectangles with the window, with their texts and with each other. DrawnToTheEdges
 * renders frames and reads the pixels along the border to find places the scene leaves uncovered.
 * The window is the test parameter, so each test runs once per listed size. Rectangles are valid
 * only after a layout, so each change of size, text or page is followed by one before measuring.
 */
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/camera/ZoomCamera2D.h"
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

// An upright rectangle in screen pixels with y growing upwards, so top is the larger value.
// Overlaps wants more than half a pixel of shared width and height: a box ending at x = 100 and
// one starting at 99.6 only touch, since 99.6 + 0.5 is not below 100.
struct Box {
    float left, bottom, right, top;
    bool Overlaps(const Box& other) const {
        constexpr float kTouch = 0.5f; // edges that meet are not an overlap
        return left + kTouch < other.right && other.left + kTouch < right && bottom + kTouch < other.top &&
               other.bottom + kTouch < top;
    }
};

// Starts from the first corner and widens over all of them, so the order of the corners does not
// matter and a rotated element gets the box that encloses it.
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
    // Divides the on-screen length of the side between corners 0 and 1 by the local width: 200
    // units drawn 300 pixels long give 1.5. An element without width gives 0, which avoids the
    // division.
    const auto corners = rect.ScreenCorners();
    const float width = rect.LocalRect().width;
    return width > 0.0f ? Vec2::Distance(corners[0], corners[1]) / width : 0.0f;
}

// Goes depth first, parent before children. The starting object is visited without a check of its
// own state, while an inactive child is skipped together with everything below it.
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

    // GoogleTest sets the parameter before it constructs the fixture, so GetParam can already be
    // used here. OnWindow is static because the fixture is not yet complete at this point.
    ScreensFit() : m_game(OnWindow(GetParam())) {}

    void Enter(const std::string& scene) {
        m_game.StartIn(scene);
        // The frames let the scene get past its first updates before anything is measured.
        m_game.Frames(40);
    }

    // Shows each screen alone at every UI size and language, lays the UI out and checks it; between,
    // step(screen) may page the screen on (true while there is more to show).
    void CheckScreens(SceneObject& canvas, const std::vector<std::string>& screens,
                      const std::function<bool(SceneObject&)>& step = {}) {
        // Each name in screens must be a child of canvas, as the result of FindChild is used
        // unchecked. With two languages and four sizes, five screens are set up 40 times per
        // window, and paging adds further checks.
        for (const char* language : kLanguages) {
            game::LanguageSetting::Select(m_game.World(), language);
            for (const float size : kUiSizes) {
                game::GameSettings::Of(m_game.World()).m_uiScale = size;
                game::GameSettings::ApplyUiScale(m_game.World());
                for (const std::string& name : screens) {
                    // Hides the wanted screen along with the others, so that it goes from hidden
                    // to shown on each pass even if it was already up.
                    for (const std::string& other : screens) {
                        canvas.FindChild(other)->SetActive(false);
                    }
                    SceneObject& screen = *canvas.FindChild(name);
                    screen.SetActive(true);
                    // The current page is checked before step moves on, so a screen is checked at
                    // least once, and an empty step ends the loop after that. The layout is inside
                    // the loop because a new page brings new texts, and no frame runs in between
                    // to lay them out.
                    do {
                        m_game.World().GetSystem<engine::UiSystem>()->LayoutAll();
                        CheckScreen(screen, size,
                                    ::testing::Message()
                                        << name << " at UI size " << size << " in " << language);
                    } while (step && step(screen));
                }
            }
        }
        // Checks that callers make after this run in English. The UI size is not put back and
        // stays at the last one, 1.5, so those callers set their own.
        game::LanguageSetting::Select(m_game.World(), "en");
    }

    // Checks each active element for three things: its box lies in the window, its text fits its
    // width, and a row label stays clear of its neighbours. The text checks need a loaded font, so
    // without one the function stops at once.
    void CheckScreen(SceneObject& screen, float uiSize, const ::testing::Message& where) {
        const auto width = static_cast<float>(GetParam().width);
        const auto height = static_cast<float>(GetParam().height);
        engine::TextRenderer& renderer = m_game.World().GetSystem<engine::UiSystem>()->Text();
        ASSERT_TRUE(renderer.Ready()) << "the UI font is needed to measure the labels";
        ForEachActive(screen, [&](SceneObject& object) {
            const auto* rect = object.GetComponent<engine::RectTransform>();
            // Returning from the lambda skips this object only; its children are still visited.
            if (rect == nullptr) {
                return;
            }
            const Box box = ScreenBox(*rect);
            // The half pixel on each side absorbs rounding in the layout.
            EXPECT_TRUE(box.left >= -0.5f && box.bottom >= -0.5f && box.right <= width + 0.5f &&
                        box.top <= height + 0.5f)
                << object.Name() << " reaches off the screen: " << box.left << "," << box.bottom << " to "
                << box.right << "," << box.top << "; " << where;
            const auto* text = object.GetComponent<engine::Text>();
            if (text == nullptr || text->m_text.empty()) {
                return;
            }
            const float scale = PixelsPerUnit(*rect);
            // The font size is in canvas units and the renderer measures in whole pixels, so a
            // size of 24 at 1.5 pixels per unit is measured at 36.
            const int pixelSize = static_cast<int>(std::lround(text->m_fontSize * scale));
            // Only text on a single line has to fit the width as it stands. Wrapped text is broken
            // to fit, and a string with line breaks would be measured as one long line.
            if (!text->m_wrap && text->m_text.find('\n') == std::string::npos) {
                EXPECT_LE(static_cast<float>(renderer.Measure(text->m_text, pixelSize)),
                          rect->LocalRect().width * scale + 1.0f)
                    << "\"" << text->m_text << "\" (" << object.Name() << ") is wider than its place; "
                    << where;
            }
            // Readability is judged at one reference setting, UI size 1 on 1280x800. Capitals of
            // 12 pixels need a font of about 17.2 pixels, since 12 / 0.7 is 17.14.
            if (uiSize == 1.0f && GetParam().width == 1280 && GetParam().height == 800) {
                // Capital letters are about 0.7 of the em.
                EXPECT_GE(text->m_fontSize * scale * 0.7f, 12.0f)
                    << "\"" << text->m_text << "\" (" << object.Name() << ") is too small to read; " << where;
            }
            // Labels are recognised by object name, so a row's text under another name does not
            // get this check.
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
            // A sibling counts as a control if it can be selected or has a picture. Plain text
            // beside the label is ignored, and so is a background image on the parent, which is no
            // sibling.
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
    // Steps a paged menu on and returns false once its index is back at 0. With three stages that
    // checks 0, 1 and 2, and the menu ends on 0, ready for the next size or language. It relies on
    // the menu starting at 0; from a later page the earlier ones would be missed. Screens with
    // neither component have one page.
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
        // CheckScreens leaves the last screen of its list shown, so ControlsMenu has to give way
        // to the title's own parts.
        canvas.FindChild("ControlsMenu")->SetActive(false);
        canvas.FindChild("TitleMenu")->SetActive(true);
        m_game.World().GetSystem<engine::UiSystem>()->LayoutAll();
        const char* parts[] = {"BoxCounter", "Logo/Picture", "Buttons", "Hint", "Version"};
        for (size_t i = 0; i < std::size(parts); ++i) {
            // Starting at i + 1 compares each pair once and no part with itself: five parts make
            // ten pairs.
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
    SceneObject& loading = *m_game.World().Find("LoadingScreen");
    // CheckScreens switches only the children it is given by name. The panel below the curtain is
    // turned on here, as an inactive one would be skipped by the walk.
    loading.FindChild("Curtain/Panel")->SetActive(true);
    CheckScreens(loading, {"Curtain"});
    SceneObject& hud = *m_game.World().Find("HUD");
    // The HUD is checked as a whole, without switching its pieces on or off, so only those active
    // at this moment are covered.
    for (const float size : kUiSizes) {
        game::GameSettings::Of(m_game.World()).m_uiScale = size;
        game::GameSettings::ApplyUiScale(m_game.World());
        m_game.World().GetSystem<engine::UiSystem>()->LayoutAll();
        CheckScreen(hud, size, ::testing::Message() << "the HUD at UI size " << size);
    }
}

// Each HUD piece that belongs to an edge or a corner keeps to it, whatever the window's shape, and the
// pieces keep apart (the touch sticks, shown only in touch play, aside).
TEST_P(ScreensFit, TheHudHoldsTheEdgesOfEveryWindowShape) {
    Enter("Dream_0");
    SceneObject& hud = *m_game.World().Find("HUD");
    // The bar is switched on by hand so that it takes part in the checks without a boss fight
    // being started.
    hud.FindChild("BossBar")->SetActive(true);
    const auto width = static_cast<float>(GetParam().width);
    const auto height = static_cast<float>(GetParam().height);
    for (const float size : kUiSizes) {
        game::GameSettings::Of(m_game.World()).m_uiScale = size;
        game::GameSettings::ApplyUiScale(m_game.World());
        m_game.World().GetSystem<engine::UiSystem>()->LayoutAll();
        const auto rectOf = [&](const char* piece) -> const engine::RectTransform& {
            return *hud.FindChild(piece)->GetComponent<engine::RectTransform>();
        };
        const auto where = [&](const char* piece) {
            return ::testing::Message() << piece << " at UI size " << size;
        };
        // Within a few canvas units of its edges.
        const auto nearEdge = [&](const char* piece, float distance) {
            // The distance is the gap in pixels between a piece and its edge. At 1.5 pixels per
            // unit up to 8 * 1.5 + 0.5 = 12.5 pass, and anything below -0.5 means the piece sticks
            // out of the window.
            return distance >= -0.5f && distance <= 8.0f * PixelsPerUnit(rectOf(piece)) + 0.5f;
        };
        const Box lives = ScreenBox(rectOf("Lives"));
        EXPECT_TRUE(nearEdge("Lives", lives.left) && nearEdge("Lives", height - lives.top)) << where("Lives");
        const Box pause = ScreenBox(rectOf("PauseButton"));
        EXPECT_TRUE(nearEdge("PauseButton", width - pause.right) &&
                    nearEdge("PauseButton", height - pause.top))
            << where("PauseButton");
        for (const char* centred : {"Score", "BossBar"}) {
            const Box box = ScreenBox(rectOf(centred));
            EXPECT_NEAR((box.left + box.right) * 0.5f, width * 0.5f, 1.0f) << where(centred);
        }
        EXPECT_TRUE(nearEdge("Score", height - ScreenBox(rectOf("Score")).top)) << where("Score");
        const Box hint = ScreenBox(rectOf("ControlsHint"));
        EXPECT_NEAR((hint.left + hint.right) * 0.5f, width * 0.5f, 1.0f) << where("ControlsHint");
        EXPECT_TRUE(nearEdge("ControlsHint", hint.bottom)) << where("ControlsHint");

        // Six pieces make fifteen pairs. The boxes are compared whether or not a piece is active.
        // NewWeaponLabel has no edge to keep to and is checked only here.
        const char* apart[] = {"Lives", "Score", "BossBar", "PauseButton", "NewWeaponLabel", "ControlsHint"};
        for (size_t i = 0; i < std::size(apart); ++i) {
            for (size_t j = i + 1; j < std::size(apart); ++j) {
                EXPECT_FALSE(ScreenBox(rectOf(apart[i])).Overlaps(ScreenBox(rectOf(apart[j]))))
                    << apart[i] << " covers " << apart[j] << " at UI size " << size;
            }
        }
    }
}

// Names the test instances, such as 1280x720. GoogleTest accepts only letters, digits and
// underscores here and wants each name once per suite, so a window must not be listed twice.
std::string WindowName(const ::testing::TestParamInfo<Window>& shown) {
    return std::to_string(shown.param.width) + "x" + std::to_string(shown.param.height);
}

// 16:9 from 720p to 4K, 16:10, 4:3, 5:4, 21:9 (2560 and 3440 wide), 32:9 and two portrait phones.
INSTANTIATE_TEST_SUITE_P(Windows, ScreensFit,
                         ::testing::Values(Window{1280, 720}, Window{1920, 1080}, Window{2560, 1440},
                                           Window{3840, 2160}, Window{1280, 800}, Window{1920, 1200},
                                           Window{1024, 768}, Window{1280, 960}, Window{1600, 1200},
                                           Window{1280, 1024}, Window{2560, 1080}, Window{3440, 1440},
                                           Window{3840, 1080}, Window{1080, 1920}, Window{720, 1280}),
                         WindowName);

// What each scene draws on windows of every shape, drawn small to keep the software renderer quick:
// the scene covers the whole frame, and no edge shows the bare background the camera clears to.
class DrawnToTheEdges : public ::testing::TestWithParam<Window> {
protected:
    // Differs from OnWindow in turning drawing on, which reading pixels depends on.
    static testing_support::PresentationGame::Options Drawn(Window window) {
        testing_support::PresentationGame::Options options;
        options.width = window.width;
        options.height = window.height;
        options.draw = true;
        return options;
    }

    DrawnToTheEdges() : m_game(Drawn(GetParam())) {}

    // Runs the frames without drawing, then draws one over a background that no art uses.
    void Frames(int count) {
        // With no device the first count - 1 frames update the game without the cost of rendering.
        // The device comes back for the last frame, the one the pixels are read from, so count
        // must be at least 1.
        m_game.Systems().render.SetDevice(nullptr);
        m_game.Frames(count - 1);
        engine::Camera* camera = engine::Camera::Main(m_game.World());
        ASSERT_NE(camera, nullptr);
        // Set just before the drawn frame, on the camera that is the main one by then.
        camera->m_backgroundColor = {1.0f, 0.0f, 1.0f, 1.0f};
        m_game.Systems().render.SetDevice(&m_game.Device());
        m_game.Frames(1);
    }

    // Every pixel along the frame's four edges shows the scene (the magenta background, also under a
    // translucent shade, is bare).
    void ExpectNoBareEdge(const std::string& scene) {
        const auto isBare = [&](int x, int y) {
            const engine::Color pixel = m_game.PixelAt(x, y);
            // Bare magenta is 1, 0, 1. Under a black shade of 30 percent it becomes 0.7, 0, 0.7
            // and still counts, while white or grey art fails on its green.
            return pixel.r > 0.6f && pixel.b > 0.6f && pixel.g < 0.2f;
        };
        const int width = GetParam().width;
        const int height = GetParam().height;
        int bareCount = 0;
        // The corner pixels are counted in both loops, which does no harm because the expected
        // count is zero.
        for (int x = 0; x < width; ++x) {
            bareCount += (isBare(x, 0) ? 1 : 0) + (isBare(x, height - 1) ? 1 : 0);
        }
        for (int y = 0; y < height; ++y) {
            bareCount += (isBare(0, y) ? 1 : 0) + (isBare(width - 1, y) ? 1 : 0);
        }
        EXPECT_EQ(bareCount, 0) << "edge pixels of " << scene << " show the bare background";
    }

    testing_support::PresentationGame m_game;
};

TEST_P(DrawnToTheEdges, TheConsentAndTheTitleFillTheWindow) {
    for (const char* scene : {"Privacy", "Title"}) {
        m_game.StartIn(scene);
        Frames(20);
        ExpectNoBareEdge(scene);
    }
}

// Wide is the largest view; in each corner of the arena the view meets two of its edges.
TEST_P(DrawnToTheEdges, TheArenaFillsTheWindowInABossFightInEveryCorner) {
    m_game.StartIn("Dream_0");
    // Calls the game's own Frames, not the fixture's, to let the scene start before its camera is
    // looked up.
    m_game.Frames(2);
    game::ZoomCamera2D* camera = game::ZoomCamera2D::Of(m_game.World()).Instance.Get();
    ASSERT_NE(camera, nullptr);
    SceneObject& spot = m_game.World().CreateObject("Spot");
    // The camera follows an empty object in place of the player, so the test can put the view
    // wherever it wants.
    camera->PlayerBase = &spot;
    camera->zoommode = game::ZoomCamera2D::ZoomMode::Wide;
    // Two opposite corners, upper left and lower right, are enough to bring the view against all
    // four edges of the arena.
    for (const Vec2 corner : {Vec2{-16.0f, 10.0f}, Vec2{75.0f, -10.0f}}) {
        spot.GetTransform().SetPosition(engine::Vec3{corner, 0.0f});
        // The camera gets 299 undrawn frames to move to the new spot and settle its zoom before
        // the frame that is examined.
        Frames(300);
        ExpectNoBareEdge("the arena near " + std::to_string(corner.x) + "," + std::to_string(corner.y));
    }
}

// The proportions of the windows above (and the squarest landscape and a tall phone), a few hundred
// pixels across.
INSTANTIATE_TEST_SUITE_P(Shapes, DrawnToTheEdges,
                         ::testing::Values(Window{640, 360}, Window{640, 400}, Window{640, 480},
                                           Window{640, 512}, Window{420, 400}, Window{840, 360},
                                           Window{860, 360}, Window{1280, 360}, Window{360, 640},
                                           Window{360, 780}),
                         WindowName);

} // namespace
