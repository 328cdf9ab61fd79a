#include "Params.h"

#include <stdexcept>

namespace vqassets {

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
    std::size_t used = 0;
    int v = 0;
    try {
        v = std::stoi(it->second, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != it->second.size())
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
