#pragma once

#include <QRect>

#include <array>
#include <string_view>

namespace ui {

enum class Kind { Panel, TextBox, Label, PushButton, Image };

inline constexpr int noTabIndex = -1;
inline constexpr int twipsPerPixel = 15;

// One control as the window's layout gives it: place and size in twips from
// the parent's top-left corner; z is its place among its siblings, 0 on top.
struct Control {
    std::string_view name;
    Kind kind;
    std::string_view parent;
    int left, top, width, height;
    int tabIndex;
    int z;

    constexpr QRect pixels() const
    {
        return {left / twipsPerPixel, top / twipsPerPixel, width / twipsPerPixel, height / twipsPerPixel};
    }
};

using enum Kind;

// clang-format off
inline constexpr std::array layout = {
//          name         kind        parent      left   top   width height  tab  z
    Control{"Main",      Panel,      "Form1",       0,    0,  4935, 4815,    8,  3},
    Control{"Kekka",     Panel,      "Form1",       0,    0,  4905, 4695,    9,  2},
    Control{"Picture1",  Panel,      "Form1",    5040,  120,  4785, 4650,   12,  1},
    Control{"mKekka",    Panel,      "Form1",    4950,   60,  4815, 4695,   16,  0},
    Control{"nupo2",     Image,      "Form1",     720, 6180,   480,  480, noTabIndex, 4},
    Control{"nupo1",     Image,      "Form1",     150, 6180,   480,  480, noTabIndex, 5},

    Control{"Odai",      TextBox,    "Main",     1155,  285,  2865,  270,    0,  7},
    Control{"txt1",      TextBox,    "Main",      600, 1020,  1695,  270,    1,  4},
    Control{"txt2",      TextBox,    "Main",      600, 1320,  1695,  270,    2,  5},
    Control{"txt3",      TextBox,    "Main",      600, 1620,  1695,  270,    3,  6},
    Control{"txt4",      TextBox,    "Main",      600, 1920,  1695,  270,    4,  3},
    Control{"txt5",      TextBox,    "Main",      600, 2220,  1695,  270,    5,  2},
    Control{"txt6",      TextBox,    "Main",      600, 2520,  1695,  270,    6,  1},
    Control{"txt7",      TextBox,    "Main",      600, 2820,  1695,  270,    7,  0},
    Control{"imgJudge",  Image,      "Main",      405, 4005,   480,  480, noTabIndex, 8},

    Control{"lblKekka",  Label,      "Kekka",     600,  840,  3630, 1095,   10,  1},
    Control{"comBack",   PushButton, "Kekka",    3600, 4245,  1095,  315,   11,  0},

    Control{"mTxt1",     TextBox,    "Picture1",  840,  840,  1680,  240,   13,  2},
    Control{"mTxt2",     TextBox,    "Picture1",  840, 1920,  1665,  255,   14,  1},
    Control{"mCom1",     PushButton, "Picture1",  600, 2700,  1935,  255,   15,  0},

    Control{"mLbl1",     Label,      "mKekka",    825, 1380,  3315,  315,   17,  1},
    Control{"mLbl2",     Label,      "mKekka",    825, 2520,  3315,  315,   18,  0},
    Control{"imgRed(0)", Image,      "mKekka",    495, 1740,   480,  480, noTabIndex, 15},
    Control{"imgRed(1)", Image,      "mKekka",    990, 1740,   480,  480, noTabIndex, 14},
    Control{"imgRed(2)", Image,      "mKekka",   1485, 1740,   495,  495, noTabIndex, 13},
    Control{"imgRed(3)", Image,      "mKekka",   1980, 1740,   495,  495, noTabIndex, 12},
    Control{"imgRed(4)", Image,      "mKekka",   2475, 1740,   495,  495, noTabIndex, 11},
    Control{"imgRed(5)", Image,      "mKekka",   2970, 1740,   495,  495, noTabIndex, 10},
    Control{"imgRed(6)", Image,      "mKekka",   3465, 1740,   495,  495, noTabIndex,  9},
    Control{"imgWh(0)",  Image,      "mKekka",    495, 2940,   480,  480, noTabIndex,  8},
    Control{"imgWh(1)",  Image,      "mKekka",    990, 2940,   480,  480, noTabIndex,  7},
    Control{"imgWh(2)",  Image,      "mKekka",   1485, 2940,   480,  480, noTabIndex,  6},
    Control{"imgWh(3)",  Image,      "mKekka",   1980, 2940,   480,  480, noTabIndex,  5},
    Control{"imgWh(4)",  Image,      "mKekka",   2475, 2940,   480,  480, noTabIndex,  4},
    Control{"imgWh(5)",  Image,      "mKekka",   2970, 2940,   480,  480, noTabIndex,  3},
    Control{"imgWh(6)",  Image,      "mKekka",   3465, 2940,   480,  480, noTabIndex,  2},
};
// clang-format on

// The window: client area and where its top-left corner lies on the screen, in twips.
inline constexpr Control window{"Form1", Panel, "", 2805, 2115, 4905, 4755, noTabIndex, 0};

constexpr const Control &control(std::string_view name)
{
    for (const Control &c : layout)
        if (c.name == name)
            return c;
    throw "no such control"; // a compile-time error wherever it is used in a constant expression
}

constexpr bool wholePixels(const Control &c)
{
    return c.left % twipsPerPixel == 0 && c.top % twipsPerPixel == 0 && c.width % twipsPerPixel == 0
        && c.height % twipsPerPixel == 0;
}

static_assert(wholePixels(window));
static_assert([] {
    for (const Control &c : layout)
        if (!wholePixels(c))
            return false;
    return true;
}());

} // namespace ui
