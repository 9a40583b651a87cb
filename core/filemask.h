#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vodavav {

// A mask of file name patterns separated by ";", each with "*" and "?", matched ignoring ASCII
// case. The shapes that masks nearly always have ("*.sms", "GAME.SMS") are told apart once, when
// the mask is made, so that most names are matched without the general glob.
class FileMask {
public:
    // Keeps views of the text, which must outlive the mask.
    explicit FileMask(std::string_view text);

    // Whether the name matches one of the patterns.
    bool matches(std::string_view name) const;

private:
    class Pattern {
    public:
        explicit Pattern(std::string_view text);
        bool matches(std::string_view name) const;

    private:
        enum class Shape { Suffix, Exact, Glob };

        std::string_view m_text;
        Shape m_shape = Shape::Glob;
        std::string_view m_literal;
        std::string m_lowered;
    };

    std::vector<Pattern> m_patterns;
};

// Whether name matches one of the ";"-separated patterns ("*" and "?"), ignoring ASCII case.
bool matchesMask(std::string_view name, std::string_view mask);

} // namespace vodavav
