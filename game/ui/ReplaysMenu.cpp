/*
 * Rebuilds a page of recorded runs from the replay store whenever the menu is enabled. BuildRows
 * discards the old rows, turns each run into one line of text and instantiates the row template
 * for it, handing the run's file to the row's ReplayButton. Pressing a row is then that button's
 * business. m_rowList refers to the current rows, and both the next build and RowTexts work from
 * it.
 */
#include "game/ui/ReplaysMenu.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Strings.h"
#include "game/core/GameManager.h"
#include "game/persistence/ReplayRequests.h"
#include "game/persistence/ReplayStore.h"
#include "game/ui/ReplayButton.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace game {

namespace {
const engine::TextKey kEmpty = engine::CodeTextKey("replays.empty");
const engine::TextKey kNormal = engine::CodeTextKey("replays.normal");
const engine::TextKey kHard = engine::CodeTextKey("replays.hard");
const engine::TextKey kWin = engine::CodeTextKey("replays.win");
const engine::TextKey kLoss = engine::CodeTextKey("replays.loss");
const engine::TextKey kBest = engine::CodeTextKey("replays.best");

std::string Length(double seconds) {
    // Rounding comes before the split into minutes and seconds, so 59.6 becomes 60 and shows as
    // 1:00, not 0:60; 125 shows as 2:05. A negative length shows as 0:00.
    const int whole = static_cast<int>(std::max(0.0, std::round(seconds)));
    return fmt::format("{}:{:02}", whole / 60, whole % 60);
}
} // namespace

void ReplaysMenu::DeclareFields(engine::ComponentFields<ReplaysMenu>& fields) {
    fields.Field("m_rowTemplate", &ReplaysMenu::m_rowTemplate)
        .Field("m_rows", &ReplaysMenu::m_rows)
        .Field("m_rowSpacing", &ReplaysMenu::m_rowSpacing)
        .Field("m_message", &ReplaysMenu::m_message);
}

void ReplaysMenu::OnEnable() {
    // The rows come first so that the base's OnEnable runs with defaultSelection already on the
    // new first row, if there is one.
    BuildRows();
    Menu::OnEnable();
}

std::vector<std::string> ReplaysMenu::RowTexts() const {
    std::vector<std::string> texts;
    for (const engine::Ref<ReplayButton>& ref : m_rowList) {
        // Rows that are gone or have no label are skipped, so an index into the result need not
        // match one into m_rowList.
        if (const ReplayButton* row = ref.Get(); row != nullptr && row->m_label.Get() != nullptr) {
            texts.push_back(row->m_label.Get()->m_text);
        }
    }
    return texts;
}

// The old rows go before anything is checked, so a build that fails leaves the page without rows
// instead of with outdated ones.
void ReplaysMenu::BuildRows() {
    for (const engine::Ref<ReplayButton>& ref : m_rowList) {
        if (ReplayButton* row = ref.Get()) {
            // Deactivated as well as destroyed, so the row is out of use from here on, whenever
            // the world removes the object.
            row->GetObject().SetActive(false);
            GetWorld().Destroy(row->GetObject());
        }
    }
    m_rowList.clear();
    // The remembered selection may be one of the rows just destroyed.
    ClearLastSelected();
    engine::RectTransform* parent = m_rows.Get();
    const engine::Template* rowTemplate =
        GetWorld().HasAssets() ? GetWorld().Assets().Find<engine::Template>(m_rowTemplate) : nullptr;
    const engine::Strings* strings = GetWorld().GetSystem<engine::Strings>();
    if (parent == nullptr || rowTemplate == nullptr || !GetWorld().HasApplication() || strings == nullptr) {
        engine::Log::Error("The replays page has no rows: {}",
                           parent == nullptr ? "no place for rows"
                                             : "no row template \"" + m_rowTemplate + "\"");
        return;
    }
    ReplayStore store(GetWorld().App().PersistentDataPath());
    store.Load();
    std::vector<ReplayStore::Run> runs = store.Runs();
    // After the reversal index 0 is the newest run. The index decides only the position; the
    // object's name and the file go by m_number.
    std::reverse(runs.begin(), runs.end());
    const GameManager* manager = GameManager::Of(GetWorld()).m_game.Get();
    for (size_t i = 0; i < runs.size(); ++i) {
        const ReplayStore::Run& run = runs[i];
        // The stored name remains when there is no GameManager, no stage data or no matching entry
        // with a display name.
        std::string stage = run.m_stageName;
        if (manager != nullptr && manager->m_stageData != nullptr) {
            for (const auto& entry : manager->m_stageData->data) {
                if (entry.m_name == run.m_stageName && !entry.m_displayName.Empty()) {
                    stage = strings->Format(entry.m_displayName);
                }
            }
        }
        // The best mark brings its own two spaces, so an unmarked row starts directly with the
        // stage. The translated words are fixed in the string here; a change of language reaches
        // the rows at the next build.
        const std::string text = fmt::format(
            "{}{}  {}  {}  {}  {}  {}", store.IsBest(run) ? strings->Format(kBest) + "  " : std::string(),
            stage, strings->Format(run.m_hardMode ? kHard : kNormal), run.m_score,
            strings->Format(run.m_won ? kWin : kLoss), run.m_date, Length(run.m_seconds));
        engine::SceneObject& object = GetWorld().Instantiate(*rowTemplate, {}, 0.0f, &parent->GetObject());
        object.SetName(fmt::format("Run {}", run.m_number));
        if (auto* rect = object.GetComponent<engine::RectTransform>()) {
            // Counted from the position the template gives: with a spacing of 10, the third row (i
            // = 2) sits 20 lower.
            rect->m_anchoredPosition.y -= static_cast<float>(i) * m_rowSpacing;
        }
        // The template needs its ReplayButton on its root object, because the next build destroys
        // the object that holds the button.
        if (auto* button = object.GetComponentInChildren<ReplayButton>()) {
            button->Setup(store.FileOf(run.m_number));
            if (engine::Text* label = button->m_label.Get()) {
                label->SetText(text);
            }
            m_rowList.emplace_back(button);
        }
    }
    if (engine::Text* message = m_message.Get()) {
        if (runs.empty()) {
            message->SetText(kEmpty);
        } else {
            // Clears the note that an earlier build without runs may have left.
            message->SetText(std::string());
        }
    }
    if (const ReplayButton* first = m_rowList.empty() ? nullptr : m_rowList.front().Get()) {
        if (const auto* button = first->GetComponentInChildren<engine::Button>()) {
            defaultSelection = &button->GetObject();
        }
    }
}

} // namespace game
