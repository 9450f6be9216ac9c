#pragma once

#include <string>
#include <vector>

// Appends every maximal run of characters not in delimiters, in order.
void tokenize(const std::string& text, std::vector<std::string>& out, const std::string& delimiters);
