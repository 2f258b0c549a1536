#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A window's state, position and size as one value of the settings file: "2" for a maximised
// window, else "State Top Left Height Width" in decimal with single blanks.

enum class TWindowState { wsNormal, wsMinimized, wsMaximized };

struct TFormPlacement {
    std::int32_t Top = 0, Left = 0, Height = 0, Width = 0, State = 0;
    friend bool operator==(const TFormPlacement&, const TFormPlacement&) = default;
};

// wsNormal 0, wsMinimized 1, wsMaximized 2; reading maps every code but 1 and 2 to wsNormal.
int WindowStateToCode(TWindowState state);
TWindowState CodeToWindowState(int code);

std::string EncodePlacement(const TFormPlacement& placement);

// The state comes from the first character alone; then the first four blanks (the last
// character never counts as one) cut Top, Left, Height and Width, everything after the fourth
// being Width. The first run that is not a number, an empty one included, throws
// ZiploError("'%s' is not a valid integer value") with that run. A lone digit other than "2"
// has no runs and fails for the empty text.
TFormPlacement DecodePlacement(std::string_view text);

// What the placement functions need of a window.
class PlacementWindow {
public:
    virtual ~PlacementWindow() = default;
    virtual TWindowState WindowState() const = 0;
    virtual void SetWindowState(TWindowState state) = 0;
    virtual int Top() const = 0;
    virtual int Left() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void SetTop(int value) = 0;
    virtual void SetLeft(int value) = 0;
    virtual void SetWidth(int value) = 0;
    virtual void SetHeight(int value) = 0;
};

// Both work on "ZIPLO.INI" in the program's directory, or in the current directory when that
// cannot be entered. Saving throws ZiploError("Unable to write to %s") when refused.
void SaveFormPlacement(PlacementWindow& form, std::string_view section, std::string_view key);

// What of a stored placement a window takes: one of a fixed size takes only where it stood.
enum class PlacementPart { Position, PositionAndSize };

// A missing value ("Default") leaves the window as it is; an undecodable one throws before
// anything is applied.
void LoadFormPlacement(PlacementWindow& form, std::string_view section, std::string_view key,
                       PlacementPart part);
