// A string table (strings/<language>.json) read by the real loader, then every text of it formatted:
// a bad table is refused naming the file, and in a loaded one every placeholder that has an argument
// is filled in.
#include "engine/ui/StringTables.h"
#include "engine/ui/Strings.h"
#include "fuzz/FuzzSupport.h"

#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto file = fuzzing::Fresh("strings/fuzz.json", fuzzing::AsText(data, size));
    fuzzing::LoadOrRefuse([&] {
        const engine::StringTables tables = engine::StringTables::Read({file});
        engine::Strings strings(&tables);
        // Plain arguments that cannot make a placeholder with the text around them.
        const std::vector<engine::TextArg> plain = {"<a>", "<b>"};
        for (const auto& [key, text] : tables.Default().texts) {
            const std::string shown = strings.Format(engine::TextKey(key), plain);
            for (size_t at = 0; at < shown.size(); ++at) {
                const auto placeholder = engine::StringTables::PlaceholderAt(shown, at);
                if (placeholder && placeholder->number < plain.size()) {
                    __builtin_trap();
                }
            }
            // Other keys' texts as arguments, the table's own key among them.
            const std::vector<engine::TextArg> keys = {engine::TextKey(key), engine::TextKey("no.such.key"),
                                                       7};
            strings.Format(engine::TextKey(key), keys);
        }
    });
    return 0;
}
