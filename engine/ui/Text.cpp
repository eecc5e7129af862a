/*
 * Keeps a label's text in step with its key and draws it line by line. A label is either plain or
 * keyed: both SetText overloads write m_text, m_key and m_args together, and Relabel rebuilds
 * m_text from the key and arguments. Enabling registers the label with Strings and relabels it;
 * disabling takes it out again. DrawGraphic reads just the finished m_text, so it does no key
 * lookup, and it works in device pixels throughout.
 */
#include "engine/ui/Text.h"

#include "engine/core/World.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/DrawContext.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Strings.h"
#include "engine/ui/UiSystem.h"

#include <cmath>

namespace engine {

void Text::DeclareFields(ComponentFields<Text>& fields) {
    DeclareGraphicFields(fields);
    fields.Field("m_text", &Text::m_text)
        .Field("m_key", &Text::m_key)
        .Field("m_fontSize", &Text::m_fontSize, InRange<0, 1000>)
        .Field("m_alignment", &Text::m_alignment)
        .Field("m_wrap", &Text::m_wrap)
        .Field("m_lineSpacing", &Text::m_lineSpacing)
        .Field("m_outlineColor", &Text::m_outlineColor)
        .Field("m_outlineWidth", &Text::m_outlineWidth)
        .Field("m_shadowColor", &Text::m_shadowColor)
        .Field("m_shadowOffset", &Text::m_shadowOffset);
}

void Text::SetText(std::string text) {
    m_text = std::move(text);
    // Without clearing the key, the next Relabel, such as the one in OnEnable, would replace this
    // text with the key's.
    m_key = {};
    m_args.clear();
}

void Text::SetText(TextKey key, std::vector<TextArg> args) {
    m_key = std::move(key);
    m_args = std::move(args);
    Relabel();
}

void Text::Relabel() {
    if (m_key.Empty()) {
        return;
    }
    // A world without a Strings system shows the key's own name, so the label is still visible.
    const Strings* strings = GetWorld().GetSystem<Strings>();
    m_text = strings != nullptr ? strings->Format(m_key, m_args) : m_key.Name();
}

void Text::OnEnable() {
    // Registered even without a key, so a later SetText with a key needs no registration of its
    // own.
    if (Strings* strings = GetWorld().GetSystem<Strings>()) {
        strings->AddText(*this);
    }
    Relabel();
}

void Text::OnDisable() {
    // Strings holds plain pointers to its labels, so one that is no longer active must be taken
    // off the list.
    if (Strings* strings = GetWorld().GetSystem<Strings>()) {
        strings->RemoveText(*this);
    }
}

void Text::DrawGraphic(const DrawContext& context) {
    const RectTransform* rect = GetRectTransform();
    UiSystem* ui = GetWorld().GetSystem<UiSystem>();
    const Color color = DrawColor();
    if (rect == nullptr || ui == nullptr || m_text.empty() || color.a <= 0.0f) {
        return;
    }
    TextRenderer& renderer = ui->Text();
    // Text is drawn at the screen's own resolution: the canvas's scale decides the pixel size.
    const std::array<Vec2, 4> corners = context.WorldToDevice(rect->WorldCorners());
    const Rect local = rect->LocalRect();
    // Guards the division by the width below.
    if (local.width <= 0.0f || local.height <= 0.0f) {
        return;
    }
    // Device pixels per canvas unit, measured along one edge: a box 200 units wide that covers 400
    // pixels gives 2, and font size 14 becomes 28 pixels. A size that rounds to 0 draws nothing.
    const float scale = Vec2::Distance(corners[0], corners[1]) / local.width;
    const int pixelSize = static_cast<int>(std::lround(m_fontSize * scale));
    if (pixelSize <= 0) {
        return;
    }
    const float boxWidth = local.width * scale;
    const float boxHeight = local.height * scale;
    const std::vector<std::string> lines =
        renderer.BreakLines(m_text, pixelSize, m_wrap ? static_cast<int>(boxWidth) : 0);
    const float lineHeight = static_cast<float>(renderer.LineHeight(pixelSize)) * m_lineSpacing;
    const float textHeight = lineHeight * static_cast<float>(lines.size());
    // Relies on the order of Alignment, three columns by three rows: MiddleRight is 5, so column 2
    // and row 1. Reordering the enum would misplace text.
    const int column = static_cast<int>(m_alignment) % 3;
    const int row = static_cast<int>(m_alignment) / 3;
    // The box's top-left corner in device pixels; the canvas keeps text upright.
    const Vec2 topLeft = corners[3];
    // Middle text of height 60 in a box of 100 starts 20 below the top. Text taller than the box
    // makes the difference negative and sticks out at the top: on both sides if centred, upwards
    // alone if aligned low.
    float y = topLeft.y + (row == 0   ? 0.0f
                           : row == 1 ? (boxHeight - textHeight) * 0.5f
                                      : boxHeight - textHeight);
    // The colour's alpha alone turns the outline off; with a visible colour even a width that
    // rounds to 0 gives 1 pixel.
    const int outline =
        m_outlineColor.a > 0.0f ? std::max(1, static_cast<int>(std::lround(m_outlineWidth * scale))) : 0;
    // Canvas y points up and device y down, hence the sign change: the default {1, -1} at scale 2
    // becomes {2, 2}, right and below.
    const Vec2 shadow{m_shadowOffset.x * scale, -m_shadowOffset.y * scale};

    auto draw = [&](const TextRenderer::Line& line, Vec2 at, Color tint) {
        const SDL_Color c = ToSdlColor(tint);
        // Whole-pixel corners, with the size taken from the line itself, keep one texel on one
        // pixel, so the glyphs stay sharp.
        const float x0 = std::round(at.x);
        const float y0 = std::round(at.y);
        const float x1 = x0 + static_cast<float>(line.width);
        const float y1 = y0 + static_cast<float>(line.height);
        const SDL_Vertex vertices[4] = {
            {{x0, y0}, c, {0, 0}}, {{x1, y0}, c, {1, 0}}, {{x1, y1}, c, {1, 1}}, {{x0, y1}, c, {0, 1}}};
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        context.device.DrawTriangles(line.texture, vertices, indices);
    };
    for (const std::string& text : lines) {
        const TextRenderer::Line* line = renderer.Render(context.device, text, pixelSize, 0);
        // A line that gives no image is skipped, but y still advances below, so it keeps its
        // height.
        if (line != nullptr) {
            const float width = static_cast<float>(line->width);
            const float x = topLeft.x + (column == 0   ? 0.0f
                                         : column == 1 ? (boxWidth - width) * 0.5f
                                                       : boxWidth - width);
            const Vec2 at{x, y};
            const Color alpha{1, 1, 1, color.a};
            // Shadow, outline and fill are drawn in this order so that each covers the one before.
            // Shadow and outline alpha are multiplied by the label's, so they fade with it: 0.5 at
            // a label alpha of 0.5 gives 0.25.
            if (m_shadowColor.a > 0.0f) {
                draw(*line, at + shadow,
                     Color{m_shadowColor.r, m_shadowColor.g, m_shadowColor.b, m_shadowColor.a * alpha.a});
            }
            if (outline > 0) {
                if (const TextRenderer::Line* ring =
                        renderer.Render(context.device, text, pixelSize, outline)) {
                    const float o = static_cast<float>(outline);
                    // Moved up and left by the outline's width so that the ring surrounds the fill
                    // drawn at the unshifted place.
                    draw(*ring, at - Vec2{o, o},
                         Color{m_outlineColor.r, m_outlineColor.g, m_outlineColor.b,
                               m_outlineColor.a * alpha.a});
                }
            }
            draw(*line, at, color);
        }
        y += lineHeight;
    }
}

} // namespace engine
