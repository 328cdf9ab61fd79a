#pragma once
// Builds level texts for the reader tests: a small sound level whose steps
// can be replaced one by one.
#include <string>
#include <utility>
#include <vector>

namespace vqtest {

class LevelTextBuilder {
public:
    // A 4 x 3 board, two cars, one gas station, two flags.
    LevelTextBuilder()
    {
        steps = {
            {"header", "1\n7\n0\n0"},
            {"name", "Test\\rLevel"},
            {"solved", "Solved!"},
            {"gridextra", "0"},
            {"rows", "4"},
            {"cols", "3"},
            {"boardy", "213"},
            {"boardx", "257"},
            {"rowpitch", "58"},
            {"colpitch", "58"},
            {"margin", "10"},
            {"goals", "2\n12\n20"},
            {"map", "DBC\nC0C\nDBD\nBB0"},
            {"reserve", "40\n0"},
            {"cars", "2\n0002070\n0302170"},
            {"oil", "0\n0\n0\n0\n0"},
            {"fuel", "10\n0"},
            {"stations", "1\n02003"},
            {"pits", "0"},
            {"stopsigns", "0"},
            {"oilspills", "0"},
            {"mud", "0"},
            {"extraA", "0\n0\n0\n0\n0\n0\n0\n0"},
            {"extraB", "0\n0"},
            {"motorcycles", "0\n15\n90\n250\n5"},
            {"extraCD", "0\n0"},
            {"rivers", "0"},
            {"rivercross", "0"},
            {"bridges", "0\n0"},
            {"trains", "0\n120\n1000\n3"},
            {"rails", "0"},
            {"railcross", "0"},
            {"flagpoints", "250"},
            {"flags", "2\n00000301\n02011301"},
            {"end", "END"},
        };
    }

    // Replaces the lines of one step ("\n" separates lines).
    LevelTextBuilder& Set(const std::string& key, const std::string& lines)
    {
        for (auto& step : steps)
            if (step.first == key)
                step.second = lines;
        return *this;
    }

    // Puts extra lines before a step.
    LevelTextBuilder& Before(const std::string& key, const std::string& lines)
    {
        for (auto& step : steps)
            if (step.first == key)
                step.second = lines + "\n" + step.second;
        return *this;
    }

    // Drops every step from `key` on.
    LevelTextBuilder& CutFrom(const std::string& key)
    {
        for (size_t i = 0; i < steps.size(); ++i)
            if (steps[i].first == key) {
                steps.resize(i);
                break;
            }
        return *this;
    }

    // The text with each line ended by `eol`.
    std::string Build(const std::string& eol = "\n") const
    {
        std::string text;
        for (const auto& step : steps) {
            std::string lines = step.second + "\n";
            for (char c : lines) {
                if (c == '\n')
                    text += eol;
                else
                    text += c;
            }
        }
        return text;
    }

    // 1-based line of the first line of a step in Build("\n").
    int LineOf(const std::string& key) const
    {
        int line = 1;
        for (const auto& step : steps) {
            if (step.first == key)
                return line;
            for (char c : step.second)
                line += c == '\n';
            ++line;
        }
        return 0;
    }

private:
    std::vector<std::pair<std::string, std::string>> steps;
};

}  // namespace vqtest
