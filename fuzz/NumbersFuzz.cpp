// The settings' number syntax: TextToInt, StrToInt and ColorFromText against a slow reading of
// the rule.
#include "FuzzCheck.h"
#include "NumberSyntax.h"
#include "program/Error.h"
#include "settings/Numbers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = AsText(data, size);
    const std::optional<std::int32_t> expected = ReferenceTextToInt(text);
    Require(TextToInt(text) == expected, "TextToInt follows the number syntax");

    bool threw = false;
    try {
        // A text that is no number must make StrToInt throw before Require runs. If it returned 0
        // instead, value_or(0) would let this line pass, and only the check of threw after the
        // catch would notice.
        Require(StrToInt(text) == expected.value_or(0), "StrToInt gives the number");
    } catch (const ZiploError& e) {
        threw = true;
        Require(e.what() == ReferenceConversionError(text), "StrToInt's error names the text");
    }
    Require(threw == !expected, "StrToInt fails exactly when the text is not a number");

    // Two fallbacks are needed: a function that returned 0 for every bad text would satisfy the
    // second call but not the first.
    Require(ColorFromText(text, 16777215) == expected.value_or(16777215) &&
                ColorFromText(text, 0) == expected.value_or(0),
            "ColorFromText falls back exactly when the text is not a number");
    return 0;
}
