#include "Params.h"

#include <stdexcept>

namespace vqassets {

bool ParseWholeNumber(const std::string& text, int* value)
{
    std::size_t used = 0;
    try {
        *value = std::stoi(text, &used);
    } catch (const std::exception&) {
        return false;
    }
    return used != 0 && used == text.size();
}

std::string Params::Text(const std::string& key, const std::string& fallback) const
{
    auto it = values.find(key);
    return it == values.end() ? fallback : it->second;
}

int Params::Int(const std::string& key) const
{
    auto it = values.find(key);
    if (it == values.end())
        throw std::invalid_argument("missing parameter '" + key + "'");
    int v = 0;
    if (!ParseWholeNumber(it->second, &v))
        throw std::invalid_argument("parameter '" + key + "' is not a number: '" + it->second + "'");
    return v;
}

std::string Params::Describe() const
{
    std::string out;
    for (const auto& [key, value] : values) {
        if (!out.empty())
            out += ' ';
        out += value.empty() ? key : key + "=" + value;
    }
    return out;
}

}  // namespace vqassets
