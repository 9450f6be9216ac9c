/*
 * Splits text at any delimiter character and skips empty runs: "a,,b," with "," appends "a" and
 * "b". Empty text, or text made only of delimiters, appends nothing.
 */
#include "core/Tokenize.h"

void tokenize(const std::string& text, std::vector<std::string>& out, const std::string& delimiters) {
    std::string::size_type start = text.find_first_not_of(delimiters);
    std::string::size_type end = text.find_first_of(delimiters, start);
    while (start != std::string::npos || end != std::string::npos) {
        if (start == std::string::npos) break;
        out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = text.find_first_not_of(delimiters, end);
        end = text.find_first_of(delimiters, start);
    }
}
