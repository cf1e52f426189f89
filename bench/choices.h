#pragma once

// The texts the bench types into the program and the floor shows: a topic
// and seven choices, each its word repeated to a length in characters.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace bench {

inline constexpr std::string_view topic = "お昼ごはん";
inline constexpr std::array<std::string_view, 7> words = {"ラーメン", "カレー", "うどん", "そば",
                                                          "寿司",     "パスタ", "ピザ"};

// Choice `index` (0 to 6) in UTF-8, `length` characters long; the word itself
// when `length` is 0.
inline std::string choice(std::size_t index, std::size_t length)
{
    const std::string_view word = words.at(index);
    if (length == 0)
        return std::string(word);
    std::string text;
    std::size_t characters = 0;
    for (std::size_t at = 0; characters < length; at = (at + 1) % word.size()) {
        text += word[at];
        // Every byte but a continuation byte starts a character.
        const std::size_t next = (at + 1) % word.size();
        if ((static_cast<unsigned char>(word[next]) & 0xc0) != 0x80)
            ++characters;
    }
    return text;
}

// The verdict the program shows for that choice.
inline std::string verdict(std::size_t index, std::size_t length)
{
    return std::string(topic) + "は" + choice(index, length) + "に決まり！";
}

} // namespace bench
