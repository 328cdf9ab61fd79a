/*
 * Turns text into checked numbers and looks up stored parameters. Both number functions insist
 * that the whole text is used and report failures through NotANumber as std::invalid_argument, so
 * callers need to catch only one type.
 */
#include "Params.h"

#include <cmath>
#include <stdexcept>

namespace vqassets {

namespace {

[[noreturn]] void NotANumber(const std::string& text)
{
    throw std::invalid_argument("not a number: '" + text + "'");
}

}  // namespace

int WholeNumber(const std::string& text)
{
    std::size_t used = 0;
    int value = 0;
    try {
        // A number too large for int throws as well and is reported like any other bad text.
        value = std::stoi(text, &used);
    } catch (const std::exception&) {
        NotANumber(text);
    }
    // Parsing stops at the first character that does not fit: "12x" gives 12 with used at 2 of 3.
    if (used != text.size())
        NotANumber(text);
    return value;
}

double Decimal(const std::string& text)
{
    std::size_t used = 0;
    double value = 0;
    try {
        value = std::stod(text, &used);
    } catch (const std::exception&) {
        NotANumber(text);
    }
    // std::stod accepts "inf" and "nan", so finiteness is checked separately.
    if (used != text.size() || !std::isfinite(value))
        NotANumber(text);
    return value;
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
    // Caught and thrown again so that the message names the key.
    try {
        return WholeNumber(it->second);
    } catch (const std::invalid_argument&) {
        throw std::invalid_argument("parameter '" + key + "' is not a number: '" + it->second + "'");
    }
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
