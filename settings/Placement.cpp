/*
 * Converts a window's placement to and from one line of text and moves it between a window and the
 * settings file. Saving collects the window's values, encodes them and writes the string under a
 * section and key. Loading reads the string back, decodes it completely and only then calls the
 * window's setters.
 */
#include "Placement.h"

#include "IniFile.h"
#include "Numbers.h"
#include "program/Locations.h"

#include <array>
#include <cstddef>

namespace {
constexpr std::string_view NoPlacement = "Default";

// Characters `first` to `last` of the text, counted from 1; empty when last is before first.
std::string_view Run(std::string_view text, std::size_t first, std::size_t last) {
    // Two blanks side by side give last = first - 1, and so an empty run.
    if (last < first) {
        return {};
    }
    return text.substr(first - 1, last - first + 1);
}
} // namespace

int WindowStateToCode(TWindowState state) {
    switch (state) {
    case TWindowState::wsMinimized:
        return 1;
    case TWindowState::wsMaximized:
        return 2;
    case TWindowState::wsNormal:
        break;
    }
    return 0;
}

TWindowState CodeToWindowState(int code) {
    switch (code) {
    case 1:
        return TWindowState::wsMinimized;
    case 2:
        return TWindowState::wsMaximized;
    default:
        return TWindowState::wsNormal;
    }
}

std::string EncodePlacement(const TFormPlacement& placement) {
    // A maximised window's coordinates are dropped here, so loading cannot bring them back.
    if (placement.State == 2) {
        return "2";
    }
    return std::to_string(placement.State) + ' ' + std::to_string(placement.Top) + ' ' +
           std::to_string(placement.Left) + ' ' + std::to_string(placement.Height) + ' ' +
           std::to_string(placement.Width);
}

TFormPlacement DecodePlacement(std::string_view text) {
    TFormPlacement placement;
    // Empty text makes this an empty string, on which StrToInt throws.
    placement.State = StrToInt(text.substr(0, 1));
    if (placement.State == 2) {
        return placement;
    }
    // Positions count from 1; 0 means "no such blank". The last character is never examined,
    // so a text of one character has no blanks at all.
    std::array<std::size_t, 5> blank{}; // blank[1] to blank[4]
    std::size_t found = 0;
    // For "0 10 20 300 400" the blanks are at 2, 5, 8 and 12, so Top is characters 3 to 4, Left 6
    // to 7, Height 9 to 11 and Width 13 to 15.
    for (std::size_t pos = 1; pos < text.size() && found < 4; ++pos) {
        if (text[pos - 1] == ' ') {
            blank[++found] = pos;
        }
    }
    // A run that ends at a blank that was not found is empty.
    const auto runBetween = [&](std::size_t from, std::size_t to) {
        return to == 0 ? std::string_view{} : Run(text, from + 1, to - 1);
    };
    placement.Top = StrToInt(runBetween(blank[1], blank[2]));
    placement.Left = StrToInt(runBetween(blank[2], blank[3]));
    placement.Height = StrToInt(runBetween(blank[3], blank[4]));
    // Reached only with all four blanks found, since a missing one has already made an earlier run
    // empty and thrown. Another blank after the width's digits makes StrToInt throw.
    placement.Width = StrToInt(Run(text, blank[4] + 1, text.size()));
    return placement;
}

void SaveFormPlacement(PlacementWindow& form, std::string_view section, std::string_view key) {
    TIniFile ini(SettingsFilePathIgnoringErrors(SettingsAccess::Write));
    TFormPlacement placement;
    placement.State = WindowStateToCode(form.WindowState());
    placement.Top = form.Top();
    placement.Left = form.Left();
    placement.Width = form.Width();
    placement.Height = form.Height();
    ini.WriteString(section, key, EncodePlacement(placement));
}

void LoadFormPlacement(PlacementWindow& form, std::string_view section, std::string_view key,
                       PlacementPart part) {
    const std::string text = TIniFile(SettingsFilePathIgnoringErrors(SettingsAccess::Read))
                                 .ReadString(section, key, NoPlacement);
    if (text == NoPlacement) {
        return;
    }
    const TFormPlacement placement = DecodePlacement(text);
    form.SetWindowState(CodeToWindowState(placement.State));
    // The decoder left the coordinates at 0 for this state, so they must not reach the window.
    if (placement.State == 2) {
        return;
    }
    form.SetTop(placement.Top);
    form.SetLeft(placement.Left);
    // The size is decoded, and must be valid, even when only the position is applied.
    if (part == PlacementPart::PositionAndSize) {
        form.SetWidth(placement.Width);
        form.SetHeight(placement.Height);
    }
}
