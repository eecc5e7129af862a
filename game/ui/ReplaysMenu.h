#pragma once

#include "engine/core/Ref.h"
#include "engine/data/Declarations.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/Menu.h"

#include <string>
#include <vector>

namespace game {

class ReplayButton;

// The title's list of recorded runs, newest first: each row names the stage, the difficulty, the
// score, whether it was won, the date and the length, with the best run of its stage and difficulty
// marked; choosing a row watches it. The list is read from the replay store each time the menu opens.
class ReplaysMenu : public Menu {
public:
    std::string m_rowTemplate;
    engine::Ref<engine::RectTransform> m_rows;
    float m_rowSpacing = 10.0f;
    engine::Ref<engine::Text> m_message;

    static void DeclareFields(engine::ComponentFields<ReplaysMenu>& fields);

    void OnEnable() override;

    // The rows' texts, in the order shown (for tests).
    std::vector<std::string> RowTexts() const;

private:
    void BuildRows();

    std::vector<engine::Ref<ReplayButton>> m_rowList;
};

} // namespace game
