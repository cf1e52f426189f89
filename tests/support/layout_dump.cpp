// Prints the window's layout table as JSON, in pixels, so that the tests
// written in other languages click and look where the program places its
// controls.

#include "ui/layout.h"

#include <cstdio>
#include <string_view>

namespace {

void print(std::string_view key, const ui::Control &c, const char *after)
{
    const QRect r = c.pixels();
    std::printf(R"(  "%.*s": {"parent": "%.*s", "left": %d, "top": %d, "width": %d, "height": %d}%s)"
                "\n",
                int(key.size()), key.data(), int(c.parent.size()), c.parent.data(), r.x(), r.y(), r.width(),
                r.height(), after);
}

} // namespace

int main()
{
    std::printf("{\n");
    print("window", ui::window, ",");
    std::printf(R"(  "controls": {)" "\n");
    for (const ui::Control &c : ui::layout)
        print(c.name, c, &c == &ui::layout.back() ? "" : ",");
    std::printf("  }\n}\n");
}
