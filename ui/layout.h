#pragma once

#include "platform/controls/text_box.h"

#include <QFont>
#include <QRect>
#include <QRgb>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string_view>

namespace ui {

enum class Kind { Panel, TextBox, Label, PushButton, Image };

inline constexpr int noTabIndex = -1;
inline constexpr int twipsPerPixel = 15;

// Timer1 moves the mascot on by a frame at every tick.
inline constexpr std::chrono::milliseconds tick{1000};
// imgRed and imgWh, the slots of the show of hands, have this many controls each.
inline constexpr std::size_t handRaisingSlots = 7;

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

// A face the layout names, then a free face with the same metrics for where
// the named one is missing.
struct Font {
    std::u16string_view face, sameMetrics;
    qreal points;
    QFont::Weight weight;
};

inline constexpr Font verdictFont{u"ＭＳ Ｐゴシック", u"IPAPGothic", 15.75, QFont::Bold};
inline constexpr Font optionFont{u"ＭＳ ゴシック", u"IPAGothic", 14.25, QFont::Normal};

using Border = platform::TextBox::Border;

// What a control shows beyond its place, by the control's name: the picture
// of a panel or image (a resource), a text box's border, a label's alignment,
// the text and background colours (0xRRGGBB), a label's font, a caption, and
// whether a label is read out each time it comes into view. {} where the kind
// keeps its own setting or has none.
struct Settings {
    std::string_view name;
    std::string_view picture;
    Border border;
    Qt::Alignment alignment;
    std::optional<QRgb> text, background;
    std::optional<Font> font;
    std::u16string_view caption;
    bool announced;
};

// clang-format off
inline constexpr std::array settings = {
//           name        picture                  border        alignment         text      background font         caption                  announced
    Settings{"Main",     ":/assets/main.bmp",     {},           {},               {},       {},        {},          {},                      false},
    Settings{"Kekka",    ":/assets/kekka.bmp",    {},           {},               {},       {},        {},          {},                      false},
    Settings{"Picture1", ":/assets/picture1.bmp", {},           {},               {},       {},        {},          {},                      false},
    Settings{"mKekka",   ":/assets/mkekka.bmp",   {},           {},               {},       {},        {},          {},                      false},
    Settings{"nupo2",    ":/assets/nupo2.ico",    {},           {},               {},       {},        {},          {},                      false},
    Settings{"nupo1",    ":/assets/nupo1.ico",    {},           {},               {},       {},        {},          {},                      false},

    Settings{"Odai",     {},                      Border::None, {},               {},       {},        {},          {},                      false},
    Settings{"txt1",     {},                      Border::Line, {},               {},       {},        {},          {},                      false},
    Settings{"txt2",     {},                      Border::Line, {},               {},       {},        {},          {},                      false},
    Settings{"txt3",     {},                      Border::Line, {},               {},       {},        {},          {},                      false},
    Settings{"txt4",     {},                      Border::Line, {},               {},       {},        {},          {},                      false},
    Settings{"txt5",     {},                      Border::Line, {},               {},       {},        {},          {},                      false},
    Settings{"txt6",     {},                      Border::Line, {},               {},       {},        {},          {},                      false},
    Settings{"txt7",     {},                      Border::Line, {},               {},       {},        {},          {},                      false},

    Settings{"lblKekka", {},                      {},           Qt::AlignHCenter, 0x800000, {},        verdictFont, {},                      true},
    Settings{"comBack",  {},                      {},           {},               {},       {},        {},          u"もういちど",           false},

    Settings{"mTxt1",    {},                      Border::None, {},               0x000000, 0xFFFFFF,  {},          {},                      false},
    Settings{"mTxt2",    {},                      Border::None, {},               {},       {},        {},          {},                      false},
    Settings{"mCom1",    {},                      {},           {},               {},       {},        {},          u"どちらかに手をあげて", false},

    Settings{"mLbl1",    {},                      {},           Qt::AlignLeft,    0xFFFFFF, {},        optionFont,  u"さんせい",             false},
    Settings{"mLbl2",    {},                      {},           Qt::AlignLeft,    0xFFFFFF, {},        optionFont,  u"はんたい",             false},
};
// clang-format on

// What a screen reader calls the controls that no caption of their own names,
// and the painted instructions it reads with them, which are pixels otherwise.
// The arrow painted before コレ points at the mascot, so its description drops it.
struct SpokenName {
    std::string_view name;
    std::u16string_view spoken;
    std::u16string_view description;
};

// clang-format off
inline constexpr std::array spokenNames = {
//             name        spoken                 description
    SpokenName{"Main",     u"入力画面",           u"Can't decide? Let me pick!"},
    SpokenName{"Kekka",    u"結果画面",           {}},
    SpokenName{"Picture1", u"挙手の入力画面",     {}},
    SpokenName{"mKekka",   u"挙手の結果画面",     {}},
    SpokenName{"Odai",     u"お題",               u"今日のお題は"},
    SpokenName{"txt1",     u"選択肢1",            {}},
    SpokenName{"txt2",     u"選択肢2",            {}},
    SpokenName{"txt3",     u"選択肢3",            {}},
    SpokenName{"txt4",     u"選択肢4",            {}},
    SpokenName{"txt5",     u"選択肢5",            {}},
    SpokenName{"txt6",     u"選択肢6",            {}},
    SpokenName{"txt7",     u"選択肢7",            {}},
    SpokenName{"imgJudge", u"ヌポに決めてもらう", u"お題と決めたいことを入力したら、コレを押してね。"},
    SpokenName{"mTxt1",    u"挙手の案1",          {}},
    SpokenName{"mTxt2",    u"挙手の案2",          {}},
};
// clang-format on

constexpr const Control &control(std::string_view name)
{
    for (const Control &c : layout)
        if (c.name == name)
            return c;
    throw "no such control"; // a compile-time error wherever it is used in a constant expression
}

// A control's name as the code writes it, checked against the layout's rows
// where it is written: a name that no row has stops the build.
template <std::size_t size>
struct ControlName {
    char written[size];

    consteval ControlName(const char (&name)[size])
    {
        std::copy_n(name, size, written);
        control(view());
    }
    constexpr std::string_view view() const { return {written, size - 1}; }
    constexpr const Control &row() const { return control(view()); }
};

inline constexpr Settings kindsOwnSettings{};

constexpr const Settings &settingsOf(std::string_view name)
{
    for (const Settings &s : settings)
        if (s.name == name)
            return s;
    return kindsOwnSettings;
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

// The window builds the controls in the table's order, each into its parent.
static_assert([] {
    for (auto c = layout.begin(); c != layout.end(); ++c)
        if (c->parent != window.name && &control(c->parent) >= c)
            return false;
    return true;
}());

// Every row of the other tables names a control of the layout.
static_assert([] {
    for (const Settings &s : settings)
        control(s.name);
    for (const SpokenName &s : spokenNames)
        control(s.name);
    return true;
}());

// A control array has its slots 0 to handRaisingSlots - 1 side by side, slot i
// at 495 twips times i + 1.
constexpr bool slotsSideBySide(std::string_view array)
{
    unsigned seen = 0;
    for (const Control &c : layout)
        if (c.name.size() == array.size() + 3 && c.name.starts_with(array) && c.name[array.size()] == '('
            && c.name.back() == ')') {
            const int index = c.name[array.size() + 1] - '0';
            if (index < 0 || index >= static_cast<int>(handRaisingSlots) || c.left != 495 * (index + 1)
                || seen & 1u << index)
                return false;
            seen |= 1u << index;
        }
    return seen == (1u << handRaisingSlots) - 1;
}
static_assert(slotsSideBySide("imgRed") && slotsSideBySide("imgWh"));

} // namespace ui
