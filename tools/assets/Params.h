#pragma once
// The key=value parameters of a manifest line; a bare word is a flag.
#include <map>
#include <string>

namespace vqassets {

// The whole text as a decimal whole number, or as a finite decimal number;
// throws std::invalid_argument ("not a number: 'text'") for anything else.
int WholeNumber(const std::string& text);
double Decimal(const std::string& text);

class Params {
public:
    void Set(const std::string& key, const std::string& value) { values[key] = value; }
    bool Has(const std::string& key) const { return values.count(key) != 0; }
    // The value, or fallback when the key is absent.
    std::string Text(const std::string& key, const std::string& fallback = "") const;
    // The value as a whole number; throws std::invalid_argument when absent
    // or not a number.
    int Int(const std::string& key) const;
    // Every key=value in key order, for labels.
    std::string Describe() const;

private:
    std::map<std::string, std::string> values;
};

}  // namespace vqassets
