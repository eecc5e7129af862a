#pragma once

#include "engine/core/Result.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/Json.h"

#include <limits>
#include <string>
#include <string_view>

namespace engine {

// The text of a file the game keeps for the player (a save, a remembered sign-in) and the declared
// record it holds. Numbers there are bounded only by their type: they are counts the game wrote
// itself, not tuning values.

// Reads json into record; an error saying what is wrong with it and where, in words, unless it is a
// valid record. The keys that read are read even then (see RecordFields::Read).
template <DeclaredRecord R> Outcome DecodeStoredRecord(const Json& json, const std::string& file, R& record) {
    DecodeContext context(file, nullptr);
    context.SetNumberLimit(std::numeric_limits<double>::max());
    try {
        FieldCodec<R>::Fields().Read(record, json, context);
    } catch (const DataError& error) {
        return Unexpected(error.Problem());
    }
    return {};
}

// The same from the record's text, which must be JSON.
template <DeclaredRecord R>
Outcome ReadStoredRecord(std::string_view text, const std::string& file, R& record) {
    const Result<Json> json = ParseJsonText(text);
    if (!json) {
        return Unexpected(json.error());
    }
    return DecodeStoredRecord(*json, file, record);
}

// The record's text: on one line without spaces for indent -1, else indented and ending with a new
// line. Text that is not valid UTF-8 is written with replacement characters rather than lost.
template <DeclaredRecord R> std::string StoredRecordText(const R& record, int indent) {
    Json json;
    FieldCodec<R>::Encode(record, json);
    const std::string text = json.dump(indent, ' ', false, Json::error_handler_t::replace);
    return indent < 0 ? text : text + "\n";
}

} // namespace engine
